// frmImportExcel::ImportExcelFile: the sheet read whole, the rows checked
// and planned (netting, settled mark, transfer groups), the sheet let go,
// then every planned row stored with its master rows and totals in one
// write: each name searched once, each totals row and balance read and
// stored once (TotaliRaccolti). The plan keeps a row's values only, its texts shared with the
// sheet's: the largest sheet accepted stays well within memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QVector>
#include <optional>

#include "exchange/CelleImportExcel.h"
#include "exchange/ColonneImportExcel.h"
#include "exchange/frmImportExcel.h"
#include "platform/grid/LeggiFoglio.h"
#include "register/MovimentoSaldato.h"
#include "register/ScritturaMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

using namespace importazione;

namespace {

constexpr int kRigheIntestazione = 20;
constexpr int kMassimoEntrate = 3;

// A row that passed its checks, to be stored.
struct RigaPronta {
    int riga = 0;          // in the sheet
    int gruppo = -1;       // index of its transfer group, -1 for none
    QDate data;            // dtA (a transfer's date for its legs)
    bool saldato = false;
    double entrata = 0, uscita = 0;
    QString categoria;  // "" within a transfer
    QString sottogruppo, risorsa, modalita, soggetto, destinazione;
    QString desc, rif, check;  // "" for Null
};

struct Giroconto {
    QDate data;
    bool saldato = false;
    int entrate = 0, uscite = 0;
    QVector<int> righe;  // indexes of its legs in the plan
};

}  // namespace

class ImportazioneFoglio {
public:
    ImportazioneFoglio(frmImportExcel& f, grid::FoglioLetto&& foglio)
        : f_(f), foglio_(std::move(foglio)) {}

    void Esegui();

private:
    QString Testo(int r, Colonna c) const {
        return p_[c] ? TestoCella(foglio_.Cella(r, p_[c])) : QString();
    }
    std::optional<double> Importo(int r, Colonna c) const {
        return p_[c] ? importi_.Importo(foglio_.Cella(r, p_[c])) : 0.0;
    }
    // "Testo non leggibile nella cella C5! " for the first cell of row r
    // the reader could not read whole, "" when none.
    QString Illeggibile(int r) const {
        for (int c = 1; c <= grid::kColonneLette; ++c)
            if (foglio_.Cella(r, c).illeggibile)
                return QStringLiteral("Testo non leggibile nella cella %1! ")
                    .arg(grid::RiferimentoCella(r, c));
        return QString();
    }
    void Scarta(int r, const QString& messaggio) {
        ++f_.scartate_;
        f_.AddStato(QStringLiteral("ERRORE riga %1: %2").arg(r).arg(messaggio));
    }
    void Pianifica(int rigaIntestazione, int fine);
    void RigheSeguenti(int vuota);
    void ChiudiGiroconto();
    void Scrivi();

    frmImportExcel& f_;
    grid::FoglioLetto foglio_;
    PosizioniColonne p_{};
    ImportiFoglio importi_{DatiArchivio().NumDecimali, DescValutaRisorsa(0)};
    DateFoglio date_;
    QVector<RigaPronta> piano_;
    QVector<Giroconto> giroconti_;
    int corrente_ = -1;  // the running transfer group
};

void ImportazioneFoglio::Esegui() {
    // Header row: the first of rows 1-20 whose column A holds a text.
    int intestazione = 1;
    while (intestazione <= kRigheIntestazione &&
           TestoCella(foglio_.Cella(intestazione, 1)).isEmpty())
        ++intestazione;
    // The rows read end at the first empty one.
    int fine = intestazione + 1;
    while (!foglio_.RigaVuota(fine)) ++fine;
    grid::ControllaFormule(foglio_, fine);

    if (intestazione > kRigheIntestazione) {
        f_.scartate_ = 1;
        f_.AddStato(QStringLiteral("ERRORE: Intestazione non trovata nelle prime %1 righe "
                                   "(nessuna ha un testo nella colonna A)!")
                        .arg(kRigheIntestazione));
        return;
    }
    p_ = ColonneImportExcel(foglio_, intestazione);
    const QString mancanti =
        ColonneMancanti(p_) + IntestazioniIlleggibili(foglio_, intestazione, p_);
    if (!mancanti.isEmpty()) {
        f_.scartate_ = 1;
        f_.AddStato(QStringLiteral("ERRORE riga %1: %2").arg(intestazione).arg(mancanti));
        return;
    }
    // A text that reads two ways follows the convention of the amount
    // texts, and a date the order of the date texts, of all the rows read.
    for (int r = intestazione + 1; r < fine; ++r) {
        for (Colonna c : {Entrata, Uscita})
            if (p_[c]) importi_.Osserva(foglio_.Cella(r, p_[c]));
        date_.Osserva(foglio_.Cella(r, p_[Data]));
    }
    if (p_[Saldato] == 0)
        f_.AddStato(
            QStringLiteral("Colonna 'S' (saldo) non trovata: tutti i movimenti importati "
                           "saranno considerati saldati"));
    Pianifica(intestazione, fine);
    RigheSeguenti(fine);
    foglio_ = grid::FoglioLetto();
    if (!piano_.isEmpty()) Scrivi();
}

void ImportazioneFoglio::Pianifica(int intestazione, int fine) {
    piano_.reserve(qMax(0, fine - intestazione - 1));
    for (int r = intestazione + 1; r < fine; ++r) {
        DateFoglio::Esito esito;
        const QDate data = date_.Data(foglio_.Cella(r, p_[Data]), &esito);
        const QString categoria = Testo(r, Gruppo).trimmed();
        QString messaggi;
        if (esito == DateFoglio::NonValida) messaggi += QStringLiteral("Data non valida! ");
        if (esito == DateFoglio::Ambigua)
            messaggi += QStringLiteral(
                "Data ambigua: giorno e mese si possono scambiare e il file scrive le date in "
                "entrambi gli ordini! ");
        if (corrente_ < 0 && categoria.isEmpty()) messaggi += QStringLiteral("Gruppo assente! ");
        if (Testo(r, Risorsa).trimmed().isEmpty()) messaggi += QStringLiteral("Risorsa assente! ");
        // An amount cell is stored as the file holds it, or not at all.
        const std::optional<double> ent = Importo(r, Entrata), usc = Importo(r, Uscita);
        if (!ent || !usc) messaggi += QStringLiteral("Importo non valido! ");
        messaggi += Illeggibile(r);
        if (!messaggi.isEmpty()) {
            Scarta(r, messaggi);
            continue;
        }

        RigaPronta m;
        m.riga = r;
        double entrata = *ent, uscita = *usc;
        if (entrata != 0 && uscita != 0) {
            entrata -= uscita;
            uscita = 0;
            if (entrata < 0) {
                uscita = -entrata;
                entrata = 0;
            }
        }
        m.entrata = entrata;
        m.uscita = uscita;
        m.saldato = p_[Saldato] == 0 || !Testo(r, Saldato).trimmed().isEmpty();

        if (categoria.toLower() == QLatin1String("<giroconto>")) {
            ChiudiGiroconto();
            Giroconto g;
            g.data = data;
            g.saldato = m.saldato;
            giroconti_ << g;
            corrente_ = int(giroconti_.size()) - 1;
        } else if (!categoria.isEmpty()) {
            ChiudiGiroconto();
            m.categoria = Testo(r, Gruppo);
        }

        m.data = data;
        if (corrente_ >= 0) {
            Giroconto& g = giroconti_[corrente_];
            if (entrata > 0 && g.entrate == kMassimoEntrate) {
                Scarta(r, QStringLiteral("non è possibile importare più di 3 entrate per singolo "
                                         "giroconto!"));
                continue;
            }
            if (uscita > 0 && g.uscite == 1) {
                Scarta(r, QStringLiteral("non è possibile importare più di una uscita per singolo "
                                         "giroconto!"));
                continue;
            }
            if (entrata > 0) ++g.entrate;
            if (uscita > 0) ++g.uscite;
            m.gruppo = corrente_;
            m.data = g.data;
            m.saldato = g.saldato;
            g.righe << int(piano_.size());
        }
        if (p_[Sottogruppo] && !m.categoria.isEmpty()) m.sottogruppo = Testo(r, Sottogruppo);
        m.risorsa = Testo(r, Risorsa);
        if (p_[Modalita]) m.modalita = Testo(r, Modalita);
        if (p_[Descrizione]) m.desc = TestoTagliato(Testo(r, Descrizione), 80);
        if (p_[Riferimento]) m.rif = TestoTagliato(Testo(r, Riferimento), 30);
        if (p_[Controllo]) m.check = TestoTagliato(Testo(r, Controllo), 1);
        if (p_[Soggetto]) m.soggetto = Testo(r, Soggetto);
        if (p_[Destinazione]) m.destinazione = Testo(r, Destinazione);
        piano_ << m;
    }
    ChiudiGiroconto();
}

// The rows below the empty row that ends the import are not read: when
// some hold values the log says so, and they count as not imported, so the
// summary never reads as a full import.
void ImportazioneFoglio::RigheSeguenti(int vuota) {
    int seguenti = 0;
    for (int r = vuota + 1; r <= int(foglio_.righe.size()); ++r)
        if (!foglio_.RigaVuota(r)) ++seguenti;
    if (seguenti == 0) return;
    f_.scartate_ += seguenti;
    f_.AddStato(
        QStringLiteral("Riga %1 vuota: le righe seguenti non sono state importate.").arg(vuota));
}

// A transfer moves money from one account to others: a group left without
// its one withdrawal or without a deposit is not stored.
void ImportazioneFoglio::ChiudiGiroconto() {
    if (corrente_ < 0) return;
    Giroconto& g = giroconti_[corrente_];
    corrente_ = -1;
    if (g.uscite == 1 && g.entrate >= 1) return;
    for (int i : g.righe) {
        Scarta(piano_[i].riga, QStringLiteral("giroconto incompleto: servono un'uscita e da una a "
                                              "tre entrate!"));
        piano_[i].riga = 0;
    }
}

void ImportazioneFoglio::Scrivi() {
    TDatiArchivio& d = DatiArchivio();
    AnagrafichePerNome& a = f_.Anagrafiche;
    int importate = 0;
    QElapsedTimer passo;
    passo.start();
    try {
        // No limits are checked; the totals are gathered and stored once.
        ScritturaMovimenti scrittura({.limiti = false, .totaliRaccolti = true});
        const AnagrafichePerNome::Ricordo ricordo(a);
        QVector<qint32> numeri(giroconti_.size(), 0);
        for (RigaPronta& m : piano_) {
            if (m.riga == 0) continue;  // a leg of an incomplete transfer
            qint32 giroconto = 0;
            if (m.gruppo >= 0) {
                if (numeri[m.gruppo] == 0) numeri[m.gruppo] = NuovoNumeroGiroconto();
                giroconto = numeri[m.gruppo];
            }
            QVariant gruppo, sottogruppo;
            if (!m.categoria.isEmpty()) {
                gruppo = a.IDGruppo(m.categoria, m.entrata - m.uscita);
                if (gruppo.isValid() && !m.sottogruppo.isEmpty())
                    sottogruppo = a.IDSottogruppo(m.sottogruppo, gruppo.toInt());
            }
            const QVariant risorsa = a.IDRisorsa(m.risorsa);
            const QVariant modalita =
                m.modalita.isEmpty() ? QVariant() : a.IDModalita(m.modalita, risorsa.toInt());
            const QVariant soggetto = a.IDSoggetto(m.soggetto);
            const QVariant destinazione = a.IDDestinazione(m.destinazione);

            scrittura.Aggiungi([&](jet::Recordset& mov) {
                mov["dtA"] = m.data;
                mov["Ent"] = m.entrata;
                mov["Usc"] = m.uscita;
                mov["sal"] = MarcaSaldato(m.saldato);
                mov["Giroconto"] = giroconto;
                mov["GruppoID"] = gruppo;
                mov["SottogruppoID"] = sottogruppo;
                mov["RisorsaID"] = risorsa;
                mov["ModalitaID"] = modalita;
                mov["Desc"] = NullSeVuoto(QVariant(m.desc));
                mov["Rif"] = NullSeVuoto(QVariant(m.rif));
                mov["check"] = NullSeVuoto(QVariant(m.check));
                mov["SoggettoID"] = soggetto;
                mov["DestinazioneID"] = destinazione;
            });

            // The count and the window's events at the first row, then about
            // twenty times a second: a yield per row cost more than the row.
            f_.importate_ = ++importate;
            if (importate == 1 || passo.elapsed() >= 50) {
                f_.MostraConteggio();
                QApplication::processEvents();
                passo.restart();
            }
        }
        f_.MostraConteggio();
        scrittura.Commit();
    } catch (...) {
        f_.errore_ = TestoErrore(ErroreCorrente());
        SegnalaErroreMovimenti(QStringLiteral("frmImportExcel!ImportExcelFile"));
        f_.AddStato(QStringLiteral("Importazione annullata: nessuna riga è stata registrata."));
        f_.importate_ = 0;
        f_.MostraConteggio();
        return;
    }
    if (importate > 0) d.bMovModificati = true;
}

void frmImportExcel::ImportExcelFile(const QString& percorso) {
    importate_ = 0;
    scartate_ = 0;
    errore_.clear();
    try {
        const auto lettura = [this](int millesimi) { MostraLettura(millesimi); };
        ImportazioneFoglio(*this, grid::LeggiFoglio(percorso, lettura)).Esegui();
    } catch (const grid::ErroreLettura& e) {
        Avviso(QStringLiteral("Impossibile aprire il file ") + percorso + QStringLiteral("\r\n") +
               e.Motivo);
        AddStato(QStringLiteral("ERRORE: ") + e.Motivo);
        scartate_ = 1;
    } catch (...) {
        // Anything else ends the import with its summary; the write, if any,
        // has handled its own errors.
        errore_ = TestoErrore(ErroreCorrente());
        GestioneErrore(QStringLiteral("frmImportExcel!ImportExcelFile"));
    }
}
