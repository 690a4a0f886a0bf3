// The filtered list's statement and its grid: the transactions that pass the
// filters, one row each ("Sintetico") or two ("Esteso"), then the settled,
// unsettled and overall totals in one currency: the account's with the
// account filter on, else the main currency, every amount converted at its
// account currency's rate.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

#include "analyses/frmAnaElencoMov.h"
#include "masterdata/CondizioneRaggruppamento.h"
#include "platform/grid/F1Book.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

// Where each part of a transaction goes: a column number, 0 when not shown.
struct Colonne {
    int descrizione = 0;
    bool descrizioneSotto = false;  // on the second row of "Esteso"
    int destinazione = 0, soggetto = 0, rif = 0, check = 0;
    int ultima = 7;
};

// Positions of the statement's fields, looked up once.
struct Campi {
    int dta, gruppo, sottogruppo, risorsa, modalita, destinazione, soggetto, valuta, ent, usc,
        sal, desc, check, rif, giroconto, cambio;
    explicit Campi(const jet::Recordset& rs)
        : dta(rs.IndiceCampo("dtA")),
          gruppo(rs.IndiceCampo("Gruppo")),
          sottogruppo(rs.IndiceCampo("Sottogruppo")),
          risorsa(rs.IndiceCampo("risorsa")),
          modalita(rs.IndiceCampo("modalita")),
          destinazione(rs.IndiceCampo("destinazione")),
          soggetto(rs.IndiceCampo("Soggetto")),
          valuta(rs.IndiceCampo("Valuta")),
          ent(rs.IndiceCampo("Ent")),
          usc(rs.IndiceCampo("Usc")),
          sal(rs.IndiceCampo("sal")),
          desc(rs.IndiceCampo("Desc")),
          check(rs.IndiceCampo("check")),
          rif(rs.IndiceCampo("Rif")),
          giroconto(rs.IndiceCampo("Giroconto")),
          cambio(rs.IndiceCampo("cambio")) {}
};

// Repaint off while the sheet is written, back on however the build ends.
struct SenzaRidisegno {
    F1Book* grd;
    explicit SenzaRidisegno(F1Book* g) : grd(g) { grd->Ridisegno(false); }
    ~SenzaRidisegno() { grd->Ridisegno(true); }
};

struct Clessidra {
    Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

QString Totale(double entrate, double uscite) {
    return QStringLiteral("(ent. ") + FormattaNumero(entrate) + QStringLiteral(" - usc. ") +
           FormattaNumero(uscite) + QStringLiteral(")");
}

}  // namespace

void frmAnaElencoMov::PreparaSQL(QString& sql, QVariantList& valori, qint32& risorsaID) {
    valori.clear();
    sql = QStringLiteral("SELECT * FROM Q_Mov WHERE dtA BETWEEN ? AND ?");
    valori << DataDaTesto(txt_Da->text()) << DataDaTesto(txt_A->text());
    if (optEnt->isChecked()) sql += QStringLiteral(" AND Ent > 0");
    if (optUsc->isChecked()) sql += QStringLiteral(" AND Usc > 0");
    if (optSal1->isChecked()) sql += QStringLiteral(" AND sal = '*'");
    if (optSal2->isChecked()) sql += QStringLiteral(" AND (sal IS NULL OR sal = '')");
    if (chkRaggruppamento->isChecked()) {
        const CondizioneLegata c = CondizioneRaggruppamentoLegata(LeggiID(cboRaggruppamento));
        sql += QStringLiteral(" AND ") + c.testo;
        valori += c.valori;
    }
    const auto uguale = [&](const char* campo, QComboBox* lista) {
        sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(campo));
        valori << LeggiID(lista);
    };
    if (chkGruppo->isChecked()) uguale("GruppoID", cboGruppo);
    if (chkSottogruppo->isChecked()) uguale("SottogruppoID", cboSottogruppo);
    risorsaID = 0;
    if (chkRisorsa->isChecked()) {
        uguale("RisorsaID", cboRisorsa);
        risorsaID = LeggiID(cboRisorsa);
    } else {
        sql += QStringLiteral(" AND IFNULL(Giroconto, 0) = 0");
    }
    // A ticked filter with nothing chosen keeps the rows without that field.
    const auto ugualeONessuno = [&](QCheckBox* chk, const char* campo, QComboBox* lista) {
        if (!chk->isChecked()) return;
        if (LeggiID(lista) != 0)
            uguale(campo, lista);
        else
            sql += QStringLiteral(" AND IFNULL(%1, 0) = 0").arg(QLatin1String(campo));
    };
    ugualeONessuno(chkModalita, "ModalitaID", cboModalita);
    ugualeONessuno(chkDestinazione, "DestinazioneID", cboDestinazione);
    ugualeONessuno(chkSoggetto, "SoggettoID", cboSoggetto);
    for (QLineEdit* t : {txtDescrizione, txtRif, txtCheck}) t->setText(t->text().trimmed());
    // Typed texts are bound: the user's *, ?, # and [...] keep their meaning,
    // everything else matches itself.
    if (colDescrizione_ && !txtDescrizione->text().isEmpty()) {
        sql += QStringLiteral(" AND JETLIKE(\"Desc\", ?)");
        valori << QStringLiteral("*") + txtDescrizione->text() + QStringLiteral("*");
    }
    if (colRif_ && !txtRif->text().isEmpty()) {
        sql += QStringLiteral(" AND JETLIKE(Rif, ?)");
        valori << QStringLiteral("*") + txtRif->text() + QStringLiteral("*");
    }
    if (colCheck_ && !txtCheck->text().isEmpty()) {
        sql += QStringLiteral(" AND \"check\" = ?");
        valori << txtCheck->text();
    }
    sql += QStringLiteral(" ORDER BY dtA, MovID");
}

bool frmAnaElencoMov::ElaboraElenco() {
    using namespace colori_analisi;
    const auto svuota = [this] {
        grd->SelezionaArea(-1, -1, -1, -1);
        grd->EliminaArea(3);
        grd->UltimaRiga(1);
    };
    try {
        QString sql;
        QVariantList valori;
        qint32 risorsaID = 0;
        PreparaSQL(sql, valori, risorsaID);
        QCoreApplication::processEvents();
        const bool esteso = optEsteso->isChecked();

        jet::RecordsetPtr rs;
        int k = 0;  // the row under the transactions, with the medium border
        double entS = 0, uscS = 0, entN = 0, uscN = 0;
        Colonne col;
        {
            SenzaRidisegno ridisegno(grd);
            grd->SelezionaArea(-1, -1, -1, -1);
            grd->EliminaArea(3);
            grd->SelezionaArea(-1, -1, -1, -1);
            grd->ColoreCarattere(Nero);
            grd->PrimaRigaVisibile(1);
            grd->PrimaColonnaVisibile(1);

            QStringList titoli{QStringLiteral("   Data   "),
                               esteso ? QStringLiteral("Gruppo / Sottogruppo")
                                      : QStringLiteral("Gruppo"),
                               QStringLiteral("   Sottogruppo   "), QStringLiteral("  Risorsa  "),
                               QStringLiteral("Val"), QStringLiteral("    Importo    "),
                               QStringLiteral("S")};
            const auto aggiungi = [&](int& posto, const QString& titolo) {
                titoli << titolo;
                posto = int(titoli.size());
            };
            if (esteso) {
                if (colDestinazione_) aggiungi(col.destinazione, QStringLiteral("Destinazione"));
                if (colSoggetto_) aggiungi(col.soggetto, QStringLiteral("Soggetto"));
                if (colRif_) aggiungi(col.rif, QStringLiteral("Rif"));
                if (colCheck_) aggiungi(col.check, QStringLiteral("C"));
                if (colDescrizione_) {
                    if (titoli.size() == 7) {
                        aggiungi(col.descrizione, QStringLiteral("Descrizione"));
                    } else {
                        col.descrizione = 8;
                        col.descrizioneSotto = true;
                        titoli[7] += QStringLiteral(" / Descrizione");
                    }
                }
            } else {
                if (colDescrizione_) aggiungi(col.descrizione, QStringLiteral("Descrizione"));
                if (colCheck_) aggiungi(col.check, QStringLiteral("C"));
            }
            col.ultima = int(titoli.size());
            grd->UltimaColonna(col.ultima);
            for (int c = 1; c <= col.ultima; ++c) grd->TitoloColonna(c, titoli[c - 1]);
            grd->ColonnaNascosta(3, esteso);

            rs = DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
            if (rs->Eof()) {
                rs->Close();
                grd->UltimaRiga(1);
            } else {
                const long n = rs->RecordCount();
                k = esteso ? int(2 * n) : int(n + 1);
                if (qint64(k) + 6 > grid::Foglio::MaxRighe) {
                    rs->Close();
                    grd->UltimaRiga(1);
                }
            }
        }
        if (!rs->IsOpen()) {
            Messaggio(k == 0 ? QStringLiteral("Nessun movimento trovato!")
                             : QStringLiteral(
                                   "Troppi movimenti trovati: restringere i criteri di ricerca!"),
                      0);
            return false;
        }

        {
            SenzaRidisegno ridisegno(grd);
            Clessidra clessidra;
            grd->UltimaRiga(k + 6);
            ImpostaProgresso(Progress, rs);
            const Campi f(*rs);
            jet::Recordset& r = *rs;
            const auto testo = [&](int campo) { return NzStr(r.Fields(campo).Value()); };
            int riga = esteso ? -1 : 0;
            bool banda = false;
            while (!r.Eof()) {
                riga += esteso ? 2 : 1;
                AvanzaProgresso(Progress);
                const double fattore =
                    risorsaID != 0 ? 1.0 : NzNum(r.Fields(f.cambio).Value()).toDouble();
                const double ent = NzNum(r.Fields(f.ent).Value()).toDouble();
                const double usc = NzNum(r.Fields(f.usc).Value()).toDouble();
                const QString sal = testo(f.sal);
                const bool saldato = sal == QLatin1String("*");
                (saldato ? entS : entN) += ent * fattore;
                (saldato ? uscS : uscN) += usc * fattore;
                const bool giroconto = NzNum(r.Fields(f.giroconto).Value()).toDouble() != 0;
                const auto scrivi = [&](const QVariant& v, int rr, int c, short allineamento) {
                    ScriviCella(grd, v, rr, c, allineamento, false, giroconto, saldato,
                                saldato ? Nero : Grigio);
                };
                const QVariant giorno = r.Fields(f.dta).Value();
                scrivi(giorno.isNull() ? QString()
                                       : giorno.toDateTime().date().toString(
                                             QStringLiteral("dd/MM/yy")),
                       riga, 1, 3);
                scrivi(giroconto ? QStringLiteral("<< Giroconto >>") : testo(f.gruppo), riga, 2,
                       2);
                if (esteso)
                    scrivi(testo(f.sottogruppo), riga + 1, 2, 2);
                else
                    scrivi(testo(f.sottogruppo), riga, 3, 2);
                scrivi(testo(f.risorsa), riga, 4, 2);
                if (esteso && colModalita_) scrivi(testo(f.modalita), riga + 1, 4, 2);
                scrivi(testo(f.valuta), riga, 5, 2);
                if (ent - usc != 0) scrivi(ent - usc, riga, 6, 4);
                scrivi(sal, riga, 7, 3);
                if (col.destinazione) scrivi(testo(f.destinazione), riga, col.destinazione, 2);
                if (col.soggetto) scrivi(testo(f.soggetto), riga, col.soggetto, 2);
                if (col.rif) scrivi(testo(f.rif), riga, col.rif, 2);
                if (col.check) scrivi(testo(f.check), riga, col.check, 2);
                // In "Esteso" the descriptions come in a pass of their own.
                if (!esteso && col.descrizione) scrivi(testo(f.desc), riga, col.descrizione, 2);
                const int ultimaDelMov = esteso ? riga + 1 : riga;
                if (esteso) {
                    Riempi(riga, -1, riga + 1, -1, banda ? Bianco : GrigioChiaro);
                    banda = !banda;
                }
                grd->SelezionaArea(ultimaDelMov, -1, ultimaDelMov, -1);
                grd->ImpostaBordi(-1, -1, -1, -1, 1, -1, -1, -1, -1, -1, GrigioChiaro);
                r.MoveNext();
            }

            grd->AdattaColonne(-1, -1, -1, -1, true);

            // The totals block, under a medium black line across the sheet.
            grd->SelezionaArea(k, -1, k, -1);
            grd->ImpostaBordi(-1, -1, -1, -1, 2, -1, -1, -1, -1, -1, Nero);
            const QString valuta = DescValutaRisorsa(risorsaID);
            const auto blocco = [&](int rr, const QString& etichetta, double e, double u) {
                ScriviCella(grd, etichetta, rr, 2, 2, true, false, true, Nero);
                ScriviCella(grd, Totale(e, u), rr + 1, 2, 2, false, false, true, Nero);
                ScriviCella(grd, valuta, rr + 1, 5, 2, true, false, true, Nero);
                ScriviCella(grd, e - u, rr + 1, 6, 4, true, false, true, Nero);
            };
            blocco(k + 1, QStringLiteral("Totale mov. saldati"), entS, uscS);
            blocco(k + 3, QStringLiteral("Totale mov. non saldati"), entN, uscN);
            blocco(k + 5, QStringLiteral("Totale complessivo"), entS + entN, uscS + uscN);
            grd->SelezionaArea(k + 4, 5, k + 4, 6);
            grd->ImpostaBordi(-1, -1, -1, -1, 2, -1, -1, -1, -1, -1, Nero);
            grd->UltimaRiga(k + 6);

            grd->AdattaColonne(-1, 5, -1, 6, true);
            if (esteso) grd->ColonnaNascosta(3, true);

            if (esteso && col.descrizione) {
                Progress->setValue(0);
                riga = -1;
                for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
                    riga += 2;
                    AvanzaProgresso(Progress);
                    const bool saldato = testo(f.sal) == QLatin1String("*");
                    const bool giroconto = NzNum(r.Fields(f.giroconto).Value()).toDouble() != 0;
                    ScriviCella(grd, testo(f.desc), col.descrizioneSotto ? riga + 1 : riga,
                                col.descrizione, 2, false, giroconto, saldato,
                                saldato ? Nero : Grigio);
                }
                int larghezza = 0;
                for (int c = 8; c <= col.ultima; ++c) larghezza += grd->LarghezzaColonna(c);
                if (larghezza < 14000)
                    grd->LarghezzaColonna(8, grd->LarghezzaColonna(8) + 14000 - larghezza);
            }
        }
        Progress->setVisible(false);
        rs->Close();
        return true;
    } catch (...) {
        Progress->setVisible(false);
        try {
            svuota();
        } catch (...) {
        }
        GestioneErrore(QStringLiteral("frmAnaElencoMov!ElaboraElenco"));
        return false;
    }
}
