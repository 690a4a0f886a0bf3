// The home page's day's alerts: the reminded agenda note, the unsettled
// transactions of the day and of the days before, the due-date rules that
// ended in the ten days before, in the grid grdAvvisi; the date controls.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "register/MovimentoSaldato.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/PosizioneForm.h"
#include "startup/frmCalendario.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

constexpr long kGrigio = 227 + 227 * 256 + 227 * 65536;
constexpr long kVerdeChiaro = 200 + 255 * 256 + 200 * 65536;

// The text of one unsettled transaction of Q_Mov.
QString TestoMovimento(jet::Recordset& rs) {
    const double importo =
        NzNum(rs.Fields("Ent").Value()).toDouble() - NzNum(rs.Fields("Usc").Value()).toDouble();
    QString tipo;
    switch (TipoGruppo(NzNum(rs.Fields("GruppoID").Value()).toInt())) {
        case 0:
            tipo = QStringLiteral("Entrata ");
            break;
        case 1:
            tipo = QStringLiteral("Uscita ");
            break;
        default: {
            const double intero = std::floor(importo);
            tipo = intero > 0   ? QStringLiteral("Entrata ")
                   : intero < 0 ? QStringLiteral("Uscita ")
                                : QStringLiteral("Entrata o Uscita ");
        }
    }
    QString t = tipo + NzStr(rs.Fields("Valuta").Value()) + QLatin1Char(' ') +
                FormattaNumero(importo) + QLatin1Char(' ') + NzStr(rs.Fields("risorsa").Value()) +
                QStringLiteral("\r\n");
    const QString desc = NzStr(rs.Fields("Desc").Value());
    if (!desc.isEmpty()) t += desc + QStringLiteral("\r\n");
    QStringList nomi;
    for (const char* campo : {"Gruppo", "Sottogruppo", "destinazione", "Soggetto"}) {
        const QString nome = NzStr(rs.Fields(campo).Value());
        if (!nome.isEmpty()) nomi << nome;
    }
    return t + nomi.join(QStringLiteral(" / "));
}

// The panel keeps its designed width: a long date that does not fit is
// written in a smaller font (not below 6 points) rather than cut; one that
// fits gets the designed size back.
void AdattaCarattere(QLabel* etichetta) {
    QFont f = etichetta->font();
    if (!etichetta->property("PuntiProgetto").isValid())
        etichetta->setProperty("PuntiProgetto", f.pointSizeF());
    f.setPointSizeF(etichetta->property("PuntiProgetto").toDouble());
    const int spazio = etichetta->contentsRect().width() - 4;
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(etichetta->text()) > spazio)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    etichetta->setFont(f);
}

// An alert's text in pieces of at most kPezzoAvviso characters, each ended
// at a line break or else at a blank where there is one: a long note goes
// on as many rows, none taller than a screen or a page.
constexpr qsizetype kPezzoAvviso = 1000;

QStringList PezziAvviso(const QString& testo) {
    QStringList pezzi;
    QString resto = testo;
    while (resto.size() > kPezzoAvviso) {
        qsizetype fine = resto.lastIndexOf('\n', kPezzoAvviso - 1) + 1;
        if (fine <= 0) fine = resto.lastIndexOf(' ', kPezzoAvviso - 1) + 1;
        if (fine <= 0) fine = resto[kPezzoAvviso - 1].isHighSurrogate() ? kPezzoAvviso - 1
                                                                        : kPezzoAvviso;
        QString pezzo = resto.left(fine);
        while (pezzo.endsWith('\n') || pezzo.endsWith('\r') || pezzo.endsWith(' ')) pezzo.chop(1);
        if (!pezzo.isEmpty()) pezzi << pezzo;
        resto = resto.mid(fine);
    }
    pezzi << resto;
    return pezzi;
}

}  // namespace

void frmMain::HPSeparatore(short riga, const QString& testo) {
    ScriviCella(grdAvvisi, testo, riga, 1, 2, {.grassetto = true});
    grdAvvisi->SelezionaArea(riga, -1, riga, -1);
    grdAvvisi->ImpostaRiempimento(1, kGrigio, kGrigio);
}

short frmMain::HPAddNota(short riga, const QDate& data, const QString& testo) {
    F1Book* g = grdAvvisi;
    const QStringList pezzi = PezziAvviso(testo);
    const short ultima = short(riga + pezzi.size() - 1);
    g->TestoCella(riga, 1, data.toString(QStringLiteral("dd-MM-yy")));
    for (short r = riga; r <= ultima; ++r) g->TestoCella(r, 2, pezzi[r - riga]);
    g->SelezionaArea(ultima, -1, ultima, -1);
    g->ImpostaBordi({.sotto = {1, kGrigio}});
    g->SelezionaArea(riga, 1, ultima, 2);
    g->ImpostaAllineamento(2, true, 1, 0);
    g->AdattaRighe(riga, 1, ultima, 2, false);
    g->SelezionaArea(riga, 1, ultima, 1);
    g->ImpostaRiempimento(1, kVerdeChiaro, kVerdeChiaro);
    return ultima;
}

void frmMain::HPCaricaAvvisi() {
    F1Book* g = grdAvvisi;
    const bool ridisegno = g->Ridisegno();
    try {
        win::Clessidra clessidra;
        const QDate d = DataAvvisi;
        const short n = ImpostazioniHP().HPSecAvvisiGiornoNr;
        short r = 0;
        panHPData->setText(QLocale().toString(d, QLocale::LongFormat));
        AdattaCarattere(panHPData);

        g->Ridisegno(false);
        g->Svuota();
        g->SelezionaArea(-1, -1, -1, -1);
        g->ColoreCarattere(0);
        g->PrimaRigaVisibile(1);
        g->PrimaColonnaVisibile(1);

        // The agenda note of the day, when it is to be reminded.
        const jet::RecordsetPtr& agenda = DatiArchivio().rsAgenda;
        agenda->setIndex(QStringLiteral("00i"));
        agenda->Seek("=", d);
        if (!agenda->NoMatch() && agenda->Fields("Ricorda").Value().toBool()) {
            HPSeparatore(++r, QStringLiteral("Agenda oggi"));
            r = HPAddNota(r + 1,
                          jet::ComeData(agenda->Fields("Data").Value()).toDateTime().date(),
                          NzStr(agenda->Fields("Note").Value()));
        }

        // The unsettled transactions of the day, then of the n days before.
        const auto passo = [&](const QString& condizione, const QVariantList& valori,
                               const QString& titolo) {
            jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
                QStringLiteral("SELECT * FROM Q_Mov WHERE ") + SqlMovimentoNonSaldato() +
                    QStringLiteral(" AND ") + condizione,
                jet::dbOpenSnapshot, valori);
            if (!rs->Eof()) HPSeparatore(++r, titolo);
            for (; !rs->Eof(); rs->MoveNext())
                r = HPAddNota(r + 1,
                              jet::ComeData(rs->Fields("dtA").Value()).toDateTime().date(),
                              TestoMovimento(*rs));
            rs->Close();
        };
        // Whole days: a row whose date carries a time of day is in its day.
        passo(QStringLiteral("dtA>=? AND dtA<?"), {d, d.addDays(1)},
              QStringLiteral("Movimenti da saldare oggi"));
        if (n >= 1)
            passo(QStringLiteral("dtA>=? AND dtA<?"), {d.addDays(-n), d},
                  QStringLiteral("Movimenti non saldati negli ultimi ") + QString::number(n) +
                      QStringLiteral(" giorni"));

        // The due-date rules whose last occurrence fell in the ten days before.
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM T_Scadenze WHERE lastdate BETWEEN ? AND ?"),
            jet::dbOpenSnapshot, {d.addDays(-10), d.addDays(-1)});
        if (!rs->Eof())
            HPSeparatore(++r, QStringLiteral("Voci scadenzario terminate negli ultimi 10 giorni"));
        for (; !rs->Eof(); rs->MoveNext())
            r = HPAddNota(
                r + 1, jet::ComeData(rs->Fields("lastdate").Value()).toDateTime().date(),
                QStringLiteral("Ultima scadenza per: ") + NzStr(rs->Fields("Desc").Value()));
        rs->Close();

        if (r == 0) HPSeparatore(++r, QStringLiteral("Oggi niente da segnalare!"));
        g->UltimaRiga(r);
        g->SelezionaArea(-1, 2, -1, 2);
        g->ImpostaBordi({.destro = {1, kGrigio}});
        g->SelezionaArea(1, 1, 1, 1);
        g->Ridisegno(ridisegno);
    } catch (...) {
        g->Ridisegno(ridisegno);
        GestioneErrore(QStringLiteral("frmMain!HPCaricaAvvisi"));
    }
}

void frmMain::UpDown2_DownClick() {
    DataAvvisi = DataAvvisi.addDays(-1);
    HPCaricaAvvisi();
    if (grdAvvisi->isVisible()) grdAvvisi->setFocus();
}

void frmMain::UpDown2_UpClick() {
    DataAvvisi = DataAvvisi.addDays(1);
    HPCaricaAvvisi();
    if (grdAvvisi->isVisible()) grdAvvisi->setFocus();
}

void frmMain::cmdHPData_Click() {
    frmCalendario* c = nullptr;
    try {
        c = &frmCalendario::Istanza();
        c->MeseBloccato = false;
        c->DataScelta = DataAvvisi;
        CentraFormSuControllo(c, cmdHPData);
        c->exec();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!cmdHPData_Click"));
        return;
    }
    // Left with "Annulla" the calendar keeps the date it was given.
    if (c->DataScelta.isValid()) DataAvvisi = c->DataScelta;
    HPCaricaAvvisi();
    if (grdAvvisi->isVisible()) grdAvvisi->setFocus();
}
