// The chart window's computations: the breakdown of a period's settled rows
// by a name column, and the availability after each settled transaction.
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "analyses/frmAnaGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "register/modMov.h"
#include "startup/DatiArchivio.h"
#include "startup/Grafici.h"
#include "startup/Griglie.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

// The name column and the title word of each breakdown kind.
struct Ripartizione {
    const char* colonna;
    const char* parola;
};
Ripartizione RipartizioneDi(qint32 tipo) {
    switch (tipo) {
        case frmAnaGrafici::Sottogruppi:
            return {"Sottogruppo", ""};
        case frmAnaGrafici::Soggetti:
            return {"Soggetto", "Soggetto"};
        case frmAnaGrafici::Destinazioni:
            return {"Destinazione", "Destinazione"};
        case frmAnaGrafici::Risorse:
            return {"Risorsa", "Risorsa"};
        default:
            return {"Gruppo", "Gruppo"};
    }
}

// One settled row of the availability chart, read ahead of its use.
struct RigaSaldo {
    QDate data;
    double importo = 0;  // income - expense, in the account's currency
    double cambio = 0;
    qint32 giroconto = 0;
    QString gruppo;
};

// The settled rows of a period in date order, read a year at a time: the
// sort of the order then holds one year's rows, not all the archive's. The
// row after the current one is read ahead, so a transfer's legs can be
// merged without stepping back; a day never spans two years.
class RigheSaldo {
public:
    // `condizione` chooses the rows by columns of T_Mov, apart from their
    // dates; `campi` are read from Q_Mov, each year ordered by `ordine`.
    RigheSaldo(const QString& campi, const QString& condizione, const QVariantList& valori,
               const QString& ordine, const QDate& da, const QDate& a)
        : sql_(QStringLiteral("SELECT ") + campi + QStringLiteral(" FROM Q_Mov WHERE ") +
               condizione),
          condizione_(condizione), valori_(valori), ordine_(ordine), da_(da), a_(a),
          anno_(da.year() - 1) {}

    // Counted on T_Mov alone: the view adds columns, never rows, and its
    // order would walk the table by date.
    long Numero() const {
        QVariantList v = valori_;
        v << da_ << a_;
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT count(*) FROM T_Mov WHERE ") + condizione_ +
                QStringLiteral(" AND dtA BETWEEN ? AND ?"),
            jet::dbOpenSnapshot, v);
        return rs->Fields(0).Value().toLongLong();
    }

    bool Leggi(RigaSaldo& r) {
        while (!rs_ || rs_->Eof()) {
            if (rs_) rs_->Close();
            rs_.reset();
            if (++anno_ > a_.year()) return false;
            // The last year keeps the period's own end; the others end
            // before the next 1 January, whatever the time of their rows.
            QVariantList v = valori_;
            v << (anno_ == da_.year() ? da_ : QDate(anno_, 1, 1));
            QString sql = sql_ + QStringLiteral(" AND dtA >= ?");
            if (anno_ == a_.year()) {
                sql += QStringLiteral(" AND dtA <= ?");
                v << a_;
            } else {
                sql += QStringLiteral(" AND dtA < ?");
                v << QDate(anno_ + 1, 1, 1);
            }
            rs_ = DatiArchivio().DbArchivio->OpenRecordset(sql + ordine_, jet::dbOpenSnapshot, v);
        }
        jet::Recordset& rs = *rs_;
        r.data = jet::ComeData(rs["dtA"].Value()).toDateTime().date();
        r.importo = rs["Ent"].Value().toDouble() - rs["Usc"].Value().toDouble();
        r.cambio = rs["cambio"].Value().toDouble();
        r.giroconto = rs["Giroconto"].Value().toInt();
        r.gruppo = rs["Gruppo"].Value().toString();
        rs.MoveNext();
        return true;
    }

    ~RigheSaldo() {
        if (rs_) rs_->Close();
    }

private:
    QString sql_, condizione_;
    QVariantList valori_;
    QString ordine_;
    QDate da_, a_;
    int anno_;
    jet::RecordsetPtr rs_;
};

}  // namespace

void frmAnaGrafici::cmdRicalcola_Click() {
    const QVariant da = DataDaTesto(txt_Da->text()), a = DataDaTesto(txt_A->text());
    if (!da.isValid() || !a.isValid()) {
        RifiutaValore(QStringLiteral("Date non corrette!"), da.isValid() ? txt_A : txt_Da);
        return;
    }
    if (da.toDate() > a.toDate()) {
        RifiutaValore(
            QStringLiteral("La data di inizio non deve essere maggiore della data finale!"),
            txt_Da);
        return;
    }
    Ricalcola();
}

void frmAnaGrafici::AzzeraDati() {
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->CancellaArea(3);
    grd->SelezionaArea(1, 1, 1, 1);
    grd->PrimaRigaVisibile(1);
    grd->PrimaColonnaVisibile(1);
}

void frmAnaGrafici::Ricalcola() {
    // While the availability rows are read, events run: the guard refuses
    // commands and closing meanwhile.
    Elaborazione occupata(this);
    if (!occupata) return;
    Clessidra clessidra;
    try {
        if (Ricalcola_()) MostraElab(true);
    } catch (...) {
        grf->RidisegnoGrafico(true);
        Progress->setVisible(false);
        GestioneErrore(QStringLiteral("frmAnaGrafici!Ricalcola"));
    }
}

bool frmAnaGrafici::Ricalcola_() {
    AzzeraDati();
    bCambioLista = true;
    bTorta = optTorta->isChecked() ? 1 : 0;
    b3D = bTorta == 1;
    (b3D ? cmd3D : cmd2D)->setChecked(true);
    bCambioLista = false;
    TipoAnalisi = short(LeggiID(cboTipo));
    MostraEtichettaPunto(grf, false, 0, 0, 0);
    // A chart computed from the data view is shown, not left behind the grid.
    MostraDati(false);

    if (TipoAnalisi == Disponibilita) {
        ImpostaAbilitato(cmdDati, false);
        ImpostaAbilitato(chkLegenda, false);
        RicalcolaDispRisorse();
        return true;
    }
    ImpostaAbilitato(chkLegenda, true);
    ImpostaAbilitato(cmdDati, true);

    const qint32 risorsa = LeggiID(cboRisorsa);
    const QString importo = risorsa != 0 ? QStringLiteral("Valore") : QStringLiteral("ValoreCambiato");
    const Ripartizione rip = RipartizioneDi(TipoAnalisi);
    const QDate da = DataDaTesto(txt_Da->text()).toDate(), a = DataDaTesto(txt_A->text()).toDate();

    // The names of the columns come from the program; every value is bound.
    QString sql = QStringLiteral("SELECT *, ") + importo + QStringLiteral(" AS Importo, ") +
                  QString::fromLatin1(rip.colonna) + QStringLiteral(" AS Voce FROM Q_Grafici_Step1 WHERE ");
    QVariantList valori;
    if (risorsa != 0) {
        sql += QStringLiteral("RisorsaID = ?");
        valori << risorsa;
    } else {
        sql += QStringLiteral("Giroconto = 0");
    }
    sql += QStringLiteral(" AND Dta BETWEEN ? AND ?");
    valori << da << a;
    if (TipoAnalisi == Sottogruppi) {
        sql += QStringLiteral(" AND GruppoID = ?");
        valori << LeggiID(cboGruppo);
    }
    if (optEnt->isChecked()) sql += QStringLiteral(" AND ") + importo + QStringLiteral(" > 0");
    if (optUsc->isChecked()) sql += QStringLiteral(" AND ") + importo + QStringLiteral(" < 0");
    sql = QStringLiteral("SELECT Voce AS voce, sum(Importo) AS SommaImporto FROM (") + sql +
          QStringLiteral(") GROUP BY Voce ORDER BY Voce");

    QApplication::processEvents();
    grf->RidisegnoGrafico(false);
    grf->NumRigheGrafico(1);
    grf->RigaGrafico(1);
    grf->EtichettaRigaGrafico(QString());
    grf->NumColonneGrafico(0);
    grf->LegendaGrafico(chkLegenda->isChecked());
    chart::Tracciato t = grf->AreaTracciato();
    t.Axis(0).AxisScale.Hide = false;
    grf->AreaTracciato(t);

    QString titolo = optEnt->isChecked()   ? QStringLiteral("Ripartizione delle entrate")
                     : optUsc->isChecked() ? QStringLiteral("Ripartizione delle uscite")
                                           : QStringLiteral("Ripartizione dei movimenti");
    if (TipoAnalisi == Sottogruppi)
        titolo += QStringLiteral(" del gruppo ") + cboGruppo->currentText().mid(2);
    else
        titolo += QStringLiteral(" per ") + QString::fromLatin1(rip.parola);
    titolo += QStringLiteral("\r\nDal ") + txt_Da->text().trimmed() + QStringLiteral(" al ") +
              txt_A->text().trimmed();
    if (cboRisorsa->currentIndex() >= 1)
        titolo += QStringLiteral(" - Risorsa ") + cboRisorsa->currentText();
    grf->TitoloGrafico(titolo);
    DimGrafico();

    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(sql, jet::dbOpenSnapshot, valori);
    double totale = 0;
    qint32 n = 0;
    grd->SelezionaArea(-1, 2, -1, 2);
    grd->FormatoNumeroSelezione(DatiArchivio().FormatoNumeri);
    for (; !rs->Eof(); rs->MoveNext()) {
        ++n;
        grf->NumColonneGrafico(n);
        grf->ColonnaGrafico(n);
        const double somma = (*rs)["SommaImporto"].Value().toDouble();
        grf->DatoGrafico(somma);
        QString voce = (*rs)["voce"].Value().toString();
        if (voce.isEmpty()) voce = QStringLiteral("< Nessuna desc. >");
        grf->EtichettaColonnaGrafico(voce);
        grd->TestoCella(n, 1, TestoFormulaSicuro(voce));
        grd->NumeroCella(n, 2, grf->DatoGrafico());
        totale += somma;
    }
    rs->Close();
    grd->SelezionaArea(1, 1, 1, 1);
    AutoLarghezzaColonne(grd);
    grf->NotaGrafico(QStringLiteral("Totale ") + DescValutaRisorsa(risorsa) + QStringLiteral(" = ") +
                     FormattaNumero(totale));
    grf->RidisegnoGrafico(true);
    return true;
}

void frmAnaGrafici::RicalcolaDispRisorse() {
    const qint32 risorsa = LeggiID(cboRisorsa);
    const bool tutte = risorsa == 0;
    const QDate da = DataDaTesto(txt_Da->text()).toDate(), a = DataDaTesto(txt_A->text()).toDate();
    const QDate inizioMese(da.year(), da.month(), 1);

    QString condizione = QStringLiteral("sal = '*'");
    QVariantList valori;
    if (!tutte) {
        condizione += QStringLiteral(" AND RisorsaID = ?");
        valori << risorsa;
    }
    double saldo = SaldiRead(inizioMese.addDays(-1), risorsa);

    QApplication::processEvents();
    grf->RidisegnoGrafico(false);
    grf->NumRigheGrafico(0);
    grf->RigaGrafico(0);
    grf->NumColonneGrafico(1);
    grf->ColonnaGrafico(1);
    grf->EtichettaColonnaGrafico(QString());
    grf->LegendaGrafico(false);
    chart::Tracciato t = grf->AreaTracciato();
    t.Axis(0).AxisScale.Hide = true;
    grf->AreaTracciato(t);
    grf->TitoloGrafico(QStringLiteral("Disponibilità risorsa ") + cboRisorsa->currentText() +
                       QStringLiteral(" dal ") + txt_Da->text() + QStringLiteral(" al ") +
                       txt_A->text());
    DimGrafico();

    RigheSaldo righe(QStringLiteral("dtA, Ent, Usc, cambio, Giroconto, Gruppo"), condizione, valori,
                     QStringLiteral(" ORDER BY dtA, ifnull(Giroconto, 0), MovID"), inizioMese, a);
    ImpostaProgresso(Progress, righe.Numero());
    double iniziale = 0, minimo = 0, massimo = 0;
    qint32 punti = 0;
    // A transfer's legs follow one another: the merge reads ahead.
    // The bar moves, and events run, every 20 ms rather than at every row.
    QElapsedTimer orologio;
    orologio.start();
    int letti = 0;
    const auto avanza = [&] {
        ++letti;
        if (orologio.elapsed() < 20) return;
        Progress->setValue(std::min(letti - 1, Progress->maximum()));
        AvanzaProgresso(Progress);
        orologio.restart();
    };
    RigaSaldo riga, avanti;
    bool altra = righe.Leggi(avanti);
    while (altra) {
        riga = avanti;
        altra = righe.Leggi(avanti);
        avanza();
        const double prima = saldo;
        saldo += tutte ? riga.importo * riga.cambio : riga.importo;
        const bool giroconto = riga.giroconto != 0;
        if (tutte && giroconto) {
            while (altra && avanti.giroconto == riga.giroconto) {
                saldo += avanti.importo * avanti.cambio;
                altra = righe.Leggi(avanti);
                avanza();
            }
        }
        if (riga.data < da) continue;
        if (tutte && giroconto && std::abs(saldo - prima) < 0.2) continue;
        if (punti == 0) {
            // The balance before the rows of the first point.
            iniziale = prima;
            minimo = massimo = iniziale;
        }
        massimo = std::max(massimo, saldo);
        minimo = std::min(minimo, saldo);
        ++punti;
        grf->NumRigheGrafico(punti);
        grf->RigaGrafico(punti);
        grf->DatoGrafico(saldo);
        const QString nome = !giroconto ? riga.gruppo
                             : tutte    ? QStringLiteral("Scompenso giroconto")
                                        : QStringLiteral("Giroconto");
        grf->EtichettaRigaGrafico(nome + QLatin1Char(' ') +
                                  riga.data.toString(QStringLiteral("dd/MM/yyyy")));
    }
    grf->NotaGrafico(QStringLiteral("Disponibilità ") + DescValutaRisorsa(risorsa) +
                     QStringLiteral("   iniz. ") + FormattaNumero(iniziale) +
                     QStringLiteral("  min ") + FormattaNumero(minimo) + QStringLiteral("  max ") +
                     FormattaNumero(massimo) + QStringLiteral("  fin. ") + FormattaNumero(saldo));
    grf->RidisegnoGrafico(true);
    Progress->setVisible(false);
}
