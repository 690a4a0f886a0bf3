#include "register/StampeMese.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMap>
#include <cmath>
#include <vector>

#include "platform/grid/F1Book.h"
#include "platform/win/Numeri.h"
#include "register/Aperture.h"
#include "register/ChiaviGriglia.h"
#include "register/ColonneGriglia.h"
#include "register/ComandiFinestre.h"
#include "register/GrdRefresh.h"
#include "register/GrigliaMese.h"
#include "register/LettoriSaldi.h"
#include "register/SalvaRec.h"
#include "register/StatoRegistro.h"
#include "register/StiliRegistro.h"
#include "register/TotaliCorrenti.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr short kSinistra = 2;
constexpr short kDestra = 4;

// A summary cell: texts left, amounts right, negative amounts red.
void Cella(F1Book* g, const QVariant& valore, int riga, int colonna, bool grassetto = false) {
    if (colonna < 1) return;
    const bool numero = valore.typeId() == QMetaType::Double;
    ScriviCella(g, valore, riga, colonna, numero ? kDestra : kSinistra,
                {.grassetto = grassetto, .rossoSeNegativo = true});
}

void BordoSotto(F1Book* g, int riga, int c1, int c2, short stile) {
    g->SelezionaArea(riga, c1, riga, c2);
    g->ImpostaBordi({.sotto = {stile, 0}});
}

// The register's columns as they were before a print laid the sheet out its
// own way (the blank grid hides the currency column with a width of 0): the
// widths and hidden columns are put back when the guard goes, however the
// print ended, before the month is reloaded.
class ColonneRegistro {
public:
    explicit ColonneRegistro(F1Book* g) : g_(g) {
        for (int c = 1; c <= g->UltimaColonna(); ++c)
            colonne_.push_back({g->LarghezzaColonnaTwip(c), g->ColonnaNascosta(c)});
    }
    ~ColonneRegistro() {
        try {
            for (int c = 1; c <= int(colonne_.size()) && c <= g_->UltimaColonna(); ++c) {
                const Colonna& x = colonne_[size_t(c - 1)];
                if (!x.nascosta) g_->LarghezzaColonnaTwip(c, x.larghezza);
                g_->ColonnaNascosta(c, x.nascosta);
            }
        } catch (...) {
            // No throw from a destructor, which also runs while the print's
            // own error unwinds: that error is the one told.
        }
    }
    ColonneRegistro(const ColonneRegistro&) = delete;
    ColonneRegistro& operator=(const ColonneRegistro&) = delete;

private:
    struct Colonna {
        int larghezza;  // twips as shown
        bool nascosta;
    };
    F1Book* g_;
    std::vector<Colonna> colonne_;
};

// Where the user stood in the month before its sheet was laid out for
// printing.
struct PosizioneRegistro {
    int riga, colonna, primaRiga, primaColonna;
    explicit PosizioneRegistro(const F1Book* g)
        : riga(g->RigaAttiva()),
          colonna(g->ColonnaAttiva()),
          primaRiga(g->PrimaRigaVisibile()),
          primaColonna(g->PrimaColonnaVisibile()) {}
};

// The sheet goes back to the month and the grid paints again, however the
// print ended; the active cell and the view are where they were.
void RiportaMese(F1Book* g, const PosizioneRegistro& prima) {
    try {
        frmMain::Istanza().FiltraLettura();
        if (prima.riga <= g->UltimaRiga() && prima.colonna <= g->UltimaColonna()) {
            g->RigaAttiva(prima.riga);
            g->ColonnaAttiva(prima.colonna);
            g->PrimaRigaVisibile(prima.primaRiga);
            g->PrimaColonnaVisibile(prima.primaColonna);
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!FiltraLettura"));
    }
    g->Ridisegno(true);
}

}  // namespace

void StampaMeseCorrente() {
    frmMain& f = frmMain::Istanza();
    F1Book* g = f.grd;
    try {
        SalvaRec();
        if (RigaInModifica != 0) return;
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileStampaMeseCorrente_Click"));
        return;
    }
    const PosizioneRegistro posizione(g);
    try {
        const QDate primo(Mostrato().Anno(), Mostrato().Mese(), 1);
        double si = 0, se = 0, ui = 0, ue = 0;
        CalcolaTotaliMese(primo, Mostrato().Risorsa(), si, se, ui, ue);
        const QString valuta = DescValutaRisorsa(Mostrato().Risorsa());
        g->Ridisegno(false);

        const short cGiorno = NumColonna(ChiaviGriglia::Giorno);
        const short cGruppo = NumColonna(ChiaviGriglia::Gruppo);
        const short cValuta = NumColonna(ChiaviGriglia::Valuta);
        const short cEntrata = NumColonna(ChiaviGriglia::Entrata);
        const short cUscita = NumColonna(ChiaviGriglia::Uscita);
        const short cSaldo = NumColonna(ChiaviGriglia::Saldo);
        // The result column: the first shown column from SALDO rightwards
        // wide enough for an amount.
        short cRisultato = -1;
        if (cSaldo > 0)
            for (int c = cSaldo; c <= g->UltimaColonna(); ++c)
                if (!g->ColonnaNascosta(c) && g->LarghezzaColonna(c) > 1000) {
                    cRisultato = short(c);
                    break;
                }

        const int n = NrRigheMese;
        // A month longer than the grid prints the rows the grid holds, and
        // the month's totals: the print says so above them.
        if (n == MaxRigheMese) {
            const long delMese = MovimentiMeseRegistro(primo, Mostrato().Risorsa());
            if (delMese > n)
                Cella(g,
                      QStringLiteral("Sono elencati solo i primi ") + QString::number(n) +
                          QStringLiteral(" dei ") + QString::number(delMese) +
                          QStringLiteral(" movimenti del mese; i totali sono dell'intero mese."),
                      n + 2, cGiorno);
        }
        Cella(g,
              QStringLiteral("Riepilogo movimenti ") + NomeMese(Mostrato().Mese()) +
                  QLatin1Char(' ') + QString::number(Mostrato().Anno()),
              n + 3, cGiorno, true);
        const auto totale = [&](int riga, const char* testo, double entrate, double uscite) {
            Cella(g, QString::fromUtf8(testo), riga, cGruppo);
            Cella(g, valuta, riga, cValuta);
            Cella(g, entrate, riga, cEntrata, true);
            Cella(g, 0.0 - uscite, riga, cUscita, true);
            Cella(g, entrate - uscite, riga, cRisultato, true);
        };
        totale(n + 4, "Totale mov. saldati", si, se);
        totale(n + 5, "Totale mov. non saldati", ui, ue);
        totale(n + 6, "Totale complessivo", si + ui, se + ue);

        if (cGruppo > 0) g->TestoCella(n + 1, cGruppo, QString());
        BordoSotto(g, n + 1, -1, -1, 2);
        const short cFine = cRisultato > 0 ? cRisultato : cSaldo > 0 ? cSaldo : cUscita;
        if (cGruppo > 0 && cFine > 0) BordoSotto(g, n + 5, cGruppo, cFine, 6);
        int ultima = n + 7;
        if (cRisultato > 0) {
            g->SelezionaArea(n + 4, cSaldo, n + 6, cSaldo);
            g->ImpostaBordi({.destro = {6, 0}});

            // The account block.
            const TTotaliCorrenti& t = TotaliCorrenti();
            const QDate fine = primo.addDays(-1);
            Cella(g,
                  QStringLiteral("Riepilogo disponibilità risorsa: ") +
                      f.cboRisorsa->currentText() + QLatin1Char(' '),
                  n + 8, cGiorno, true);
            const auto riga = [&](int r, const QString& testo, double importo) {
                Cella(g, testo, r, cGruppo);
                Cella(g, valuta, r, cValuta);
                Cella(g, importo, r, cRisultato, true);
            };
            riga(n + 9,
                 QStringLiteral("Disponibilità al ") + QString::number(fine.day()) +
                     QLatin1Char(' ') + NomeMese(short(fine.month())) + QLatin1Char(' ') +
                     QString::number(fine.year()),
                 t.SaldoInizioMese);
            riga(n + 10, QStringLiteral("+ Totale mov. saldati"), si - se);
            int r = n + 10;
            if (Mostrato().Risorsa() == 0) {
                double te = 0, tu = 0;
                TotaliRead(primo, 0, PeriodoTotali::Mese, TotaliDi::SoloGiroconti, te, tu);
                // Compared at the archive's decimals: sums of converted legs
                // that differ only by rounding noise are no difference.
                if (ArrotondaImporto(te - tu, short(DatiArchivio().NumDecimali)) != 0)
                    riga(++r, QStringLiteral("+ Differenze su cambi in giroconti"), te - tu);
            }
            if (cGruppo > 0) BordoSotto(g, r, cGruppo, cRisultato, 6);
            riga(r + 1,
                 QStringLiteral("Disponibilità al ") +
                     QString::number(UltimoGiornoMese(Mostrato().Mese(), Mostrato().Anno())) +
                     QLatin1Char(' ') + NomeMese(Mostrato().Mese()) + QLatin1Char(' ') +
                     QString::number(Mostrato().Anno()),
                 t.SaldoFineMese);
            ultima = r + 2;
        }

        g->UltimaRiga(ultima);
        g->OggettoVisibile(f.IDPulsante, false);
        for (short c : {cEntrata, cUscita, cRisultato})
            if (c > 0) AutoLarghezzaColonnaGrd(g, c);
        // On paper the day and the category name every row on every band of
        // columns, and each summary stays whole on its page.
        grid::DisposizioneStampa disposizione;
        for (short c : {cGiorno, cGruppo, NumColonna(ChiaviGriglia::Sottogruppo)})
            if (c > 0) disposizione.colonneTitolo.push_back(c);
        for (int r = n + 3; r < ultima - 1; ++r)
            if (r != n + 6 && r != n + 7) disposizione.conLaSeguente.push_back(r);
        // A row's currency, income, expense and settled mark stay on one
        // band, where they stand side by side.
        const auto seguente = [g](short c) {
            for (int d = c + 1; d <= g->UltimaColonna(); ++d)
                if (!g->ColonnaNascosta(d) && g->LarghezzaColonnaTwip(d) > 0) return d;
            return 0;
        };
        const short insieme[] = {cValuta, cEntrata, cUscita, cSaldo};
        for (size_t i = 0; i + 1 < std::size(insieme); ++i)
            if (insieme[i] > 0 && insieme[i + 1] > 0 && seguente(insieme[i]) == insieme[i + 1])
                disposizione.colonneConLaSeguente.push_back(insieme[i]);
        frmStampaGrid::Istanza().Mostra(g, QStringLiteral("Mese"), true, disposizione,
                                        QStringLiteral("Registro ") +
                                            NomeMese(Mostrato().Mese()).toLower() +
                                            QLatin1Char(' ') + QString::number(Mostrato().Anno()));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileStampaMeseCorrente_Click"));
    }
    RiportaMese(g, posizione);
}

void StampaGrigliaVuota() {
    frmMain& f = frmMain::Istanza();
    F1Book* g = f.grd;
    double righe = 0;
    try {
        SalvaRec();
        if (RigaInModifica != 0) return;
        const QString risposta =
            ChiediTesto(QStringLiteral("Numero di righe vuote che si desidera stampare:"),
                        QStringLiteral("30"), 3);
        if (!win::TestoNumerico(risposta, &righe) || righe <= 1) return;
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!mnuFileStampaGrigliaVuota_Click"));
        return;
    }
    const PosizioneRegistro posizione(g);
    {
        const ColonneRegistro colonne(g);
        try {
            PulisciFoglio();
            // The widths of the headings' columns, in the grid's own unit; a
            // key not listed takes the width of the column before it.
            static const QMap<QString, int> larghezze = {
                {ChiaviGriglia::Giorno, 1000},      {ChiaviGriglia::Gruppo, 4000},
                {ChiaviGriglia::Sottogruppo, 4000}, {ChiaviGriglia::Risorsa, 3000},
                {ChiaviGriglia::Valuta, 0},         {ChiaviGriglia::Entrata, 2000},
                {ChiaviGriglia::Uscita, 2000},      {ChiaviGriglia::Saldo, 400},
                {ChiaviGriglia::Modalita, 3000},    {ChiaviGriglia::Descrizione, 8000},
                {ChiaviGriglia::Rif, 3000},         {ChiaviGriglia::Destinazione, 3000},
                {ChiaviGriglia::Soggetto, 3000},    {ChiaviGriglia::Check, 400},
            };
            // A column stays as wide as its heading: the empty sheet is
            // fitted, which widens only the columns narrower than their
            // headings ("Giorno" needs more than 1000).
            int larghezza = 0;
            for (short c = 1; c <= UltimaColonnaVisibile; ++c) {
                larghezza = larghezze.value(NomeColonna(c).toUpper(), larghezza);
                if (g->ColonnaNascosta(c)) continue;
                g->LarghezzaColonna(c, larghezza);
                g->AdattaColonne(-1, c, -1, c, false);
            }
            g->UltimaRiga(int(std::nearbyint(righe)));
            g->Ridisegno(false);
            g->OggettoVisibile(f.IDPulsante, false);
            QCoreApplication::processEvents();
            // On paper the day's column starts every band of columns, so
            // the rows written by hand on each page match, and the grid's
            // lines are there to write on.
            grid::DisposizioneStampa disposizione{.lineeGriglia = true};
            if (const short cGiorno = NumColonna(ChiaviGriglia::Giorno);
                cGiorno > 0 && !g->ColonnaNascosta(cGiorno))
                disposizione.colonneTitolo.push_back(cGiorno);
            frmStampaGrid::Istanza().Mostra(g, QStringLiteral("GrigliaVuota"), true,
                                            disposizione);
        } catch (...) {
            GestioneErrore(QStringLiteral("frmMain!mnuFileStampaGrigliaVuota_Click"));
        }
    }
    RiportaMese(g, posizione);
}

void RiempiApertureStampe() {
    aperture::StampaMeseCorrente.Imposta(StampaMeseCorrente);
    aperture::StampaGrigliaVuota.Imposta(StampaGrigliaVuota);
}
