// Scratch: pictures of the windows (not committed).
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QComboBox>
#include <QApplication>
#include "planner/frmStrAgenda.h"
#include "planner/frmStrAgendaStampa.h"
#include "planner/frmStrNote.h"
#include "planner/frmStrScadenzeMese.h"
#include "register/StatoRegistro.h"
#include "startup/CasellaData.h"
#include "startup/frmStampaGrid.h"
#include "tests/planner/Agenda.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"
using namespace zoqtest;
// Fills an archive with notes and two movements of December 2026, opens the agenda's windows one
// after the other and saves a picture of each, with the agenda's print as a PDF. It checks
// nothing: the pictures and the logged lines are there to be looked at. The print dialogs block
// their caller, so what happens inside them is queued before the click that opens them.
class tst_ScattiAgenda : public QObject {
    Q_OBJECT
private slots:
    void scatti() {
        Agenda a;
        Modali m;
        a.Nota({2026, 12, 1}, "Primo del mese: pagare affitto\r\nE bollette");
        a.Nota({2026, 12, 14}, QString(300, 'x'));
        a.Nota({2026, 12, 31}, "Cenone");
        a.archivio.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES ('Banca',10,1,0,0)");
        a.archivio.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, Desc) VALUES (?,1,0,80,'Affitto di dicembre')", {QDate(2026,12,3)});
        a.archivio.db().Execute("INSERT INTO T_Mov (dtA, RisorsaID, Ent, Usc, Desc) VALUES (?,1,50,0,'Rimborso')", {QDate(2026,12,9)});
        frmStrAgenda& f = frmStrAgenda::Istanza();
        f.CaricaData({2026, 12, 14});
        f.show();
        QTest::qWait(50);
        // The folder must exist already: save does not create it and only returns false.
        f.grab().save("/tmp/agenda/agenda.png");
        QStringList ordine;
        f.activateWindow();
        f.cboMese->setFocus();
        // Follows the Tab key for sixteen steps; when no widget has the focus, the key goes to the
        // window.
        for (int i = 0; i < 16; ++i) { QWidget* w = QApplication::focusWidget(); ordine << (w ? w->objectName() : "-"); QTest::keyClick(w ? w : (QWidget*)&f, Qt::Key_Tab); }
        qInfo() << ordine;
        frmStrNote& n = frmStrNote::Istanza();
        qInfo() << "caricata" << frmStrNote::Caricata();
        n.Carica({2026, 3, 1});
        qInfo() << "caricata" << frmStrNote::Caricata();
        n.txtNote->setPlainText("Bollo auto\nRevisione caldaia");
        QTest::qWait(50);
        n.grab().save("/tmp/agenda/note.png");
        // Carica gets no date, so the month and year are set first.
        MeseCorrente = 12; AnnoCorrente = 2026;
        frmStrScadenzeMese& s = frmStrScadenzeMese::Istanza();
        s.Carica();
        // A modal window would block the agenda, which is clicked later while this one is still
        // open.
        s.setModal(false);
        s.show();
        QTest::qWait(50);
        s.grab().save("/tmp/agenda/scadenze.png");
        m.Quando("frmStrAgendaStampa", [&](QWidget* w) {
            auto& d = *static_cast<frmStrAgendaStampa*>(w);
            QTest::qWait(50);
            d.grab().save("/tmp/agenda/stampa.png");
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName("/tmp/agenda/agenda.pdf");
            // The printer is local to this handler, so the print has to finish before the handler
            // returns.
            a.copione.Stampante = &pdf;
            // Queued before the click below, which opens the second dialog inside the first.
            m.Quando("frmStampaGrid", [&](QWidget*) {
                frmStampaGrid& g = frmStampaGrid::Istanza();
                g.cmdStampa_Click();
                g.cmdEsci_Click();
            });
            d.cmdStampa->click();
            d.cmdEsci->click();
        });
        f.cmdStampa->click();
        delete &s;
    }
};
ZOQ_TEST(tst_ScattiAgenda)
#include "tst_ScattiAgenda.moc"
