// The home page: header, sections and scroll range, the "Situazione" texts,
// links with their keys, highlight and availability, the commands left usable,
// the tips through the page, and the day's alerts grid with its date controls
// and print.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "guide/frmZumboMain.h"
#include "masterdata/AggiornamentoRegistro.h"
#include "platform/grid/F1Book.h"
#include "platform/help/cHtmlHelp.h"
#include "platform/win/Cartelle.h"
#include "register/Aperture.h"
#include "register/SSScroll.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/LeggiSuggerimento.h"
#include "startup/frmCalendario.h"
#include "startup/frmStampaGrid.h"
#include "startup/modUtilKTV.h"
#include "tests/support/ambiente.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/paginestampate.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// The fixed "today" of these tests, a Tuesday. Pagina sets both the scripted clock and the day of
// the alerts to it, so expected dates can be written out: seven days before is 08-03-05.
const QDate kOggi(2005, 3, 15);

// A program folder of the test: the pictures of the build, a tips file with
// A, B and C, and the machine hive when the earlier product is installed.
QString CartellaProgrammaProva(bool domanzo = false) {
    // Each call makes a folder of its own, so the tips that one test moves through do not reach
    // the next.
    const QString c = NuovoPercorso("-bin") + "/";
    QDir().mkpath(c);
    QFile::link(CartellaProgramma() + "img", c + "img");
    // The pictures are only linked, but the tips file is copied because its table is rewritten
    // below. A copy takes over the permissions of its source, so write access is set before the
    // database is opened.
    QFile::copy(CartellaProgramma() + "SIN.SIN", c + "SIN.SIN");
    QFile::setPermissions(c + "SIN.SIN", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    jet::DatabasePtr db = jet::OpenDatabase(c + "SIN.SIN");
    // The tips go in as A, B, C after the table is emptied; the order in which suggerimenti
    // expects them rests on this.
    db->Execute("DELETE FROM SIN");
    for (const char* t : {"A", "B", "C"})
        db->Execute("INSERT INTO SIN (Chiave, grp, Note) VALUES (?, 'MAIN', ?)",
                    {QString(t), QString("Suggerimento ") + t});
    db->Close();
    if (domanzo) {
        // The file is closed, and so written out, when f leaves this block, before the caller
        // points the program at the folder.
        QFile f(c + "hklm.ini");
        f.open(QIODevice::WriteOnly);
        f.write("[Software\\Vobra\\Domanzo]\nDirectory=sz:/opt/domanzo\n");
    }
    return c;
}

// Labels are numbered from 1 and the walk ends at the first number without a label, so a gap hides
// what follows it. The list counts from 0: entry 3 is lblHPTesto(4).
QStringList Testi(frmMain& f) {
    QStringList r;
    for (short i = 1; f.lblHPTesto(i); ++i) r << f.lblHPTesto(i)->text();
    return r;
}

// Gives the key of each link rather than its caption, with " (no)" after it when the link is
// disabled. One comparison thus covers order, keys and availability. Entry 4 is lblHPLink(5).
QStringList Link(frmMain& f) {
    QStringList r;
    for (short i = 1; f.lblHPLink(i); ++i)
        r << f.lblHPLink(i)->property("Tag").toString() +
                 (f.lblHPLink(i)->isEnabled() ? "" : " (no)");
    return r;
}

QStringList Sezioni(frmMain& f) {
    QStringList r;
    for (short i = 1; f.lblHPSezione(i); ++i) r << f.lblHPSezione(i)->text().trimmed();
    return r;
}

// The text colour as the palette holds it, which is where the tests look for the highlight of a
// link.
QColor Colore(QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The pointer moved over a control, or a click released on it.
void Mouse(QWidget* w, QEvent::Type tipo = QEvent::MouseMove) {
    // A type other than MouseMove is treated as a click of the left button. The held buttons stay
    // empty in both cases, as Qt reports them at a release.
    const bool clic = tipo != QEvent::MouseMove;
    QMouseEvent e(tipo, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                  clic ? Qt::LeftButton : Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, without the event queue, so the caller can check the effect on
    // the next line.
    QCoreApplication::sendEvent(w, &e);
}

// The alerts grid as "column 1|column 2" lines.
QStringList Avvisi(frmMain& f) {
    // A section heading has nothing in column 2 and so ends with the bar, as in "Agenda oggi|".
    QStringList r;
    for (int i = 1; i <= f.grdAvvisi->UltimaRiga(); ++i)
        r << f.grdAvvisi->TestoCella(i, 1) + "|" + f.grdAvvisi->TestoCella(i, 2);
    return r;
}

// The page of an open master copy, on the day kOggi.
struct Pagina {
    // Members are built in this order: the archive and the script exist before the main window is
    // asked for. The window is only referred to, not owned: it outlives Pagina until
    // frmMain::Distruggi is called.
    Mese m;
    Copione c;
    frmMain& f = frmMain::Istanza();
    int banca = 0;
    int gruppoUscite = 0;

    explicit Pagina(bool domanzo = false) {
        win::ImpostaCartellaProgramma(CartellaProgrammaProva(domanzo));
        c.Ora = QDateTime(kOggi, QTime(9, 0));
        // These settings are shared by the whole program and outlive a test, so each page starts
        // again from the defaults.
        ImpostazioniHP() = TImpostazioniHP();
        f.DataAvvisi = kOggi;
        banca = m.Risorsa("Banca");
        m.archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Spesa', 1)");
        // The highest key is that of the group just inserted. Its tpo of 1 makes it an expense
        // category, used by the tests for their transactions.
        gruppoUscite = m.archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
    }
    // Puts back the real program folder, so that code running after this page does not read the
    // test's tips file.
    ~Pagina() { win::ImpostaCartellaProgramma(CartellaProgramma()); }

    // The tests pass -1 in ricorda for an entry that must appear among the alerts and 0 for one
    // that must not. The note is a QVariant so that it can also be null.
    void Agenda(const QDate& d, const QVariant& nota, const QVariant& ricorda) {
        m.archivio.db().Execute("INSERT INTO T_Agenda (Data, Note, Ricorda) VALUES (?,?,?)",
                                {d, nota, ricorda});
    }
};

}  // namespace

// Each test builds a Pagina, prepares data or settings, has the page built with HPRefresh or
// ModalitaMain, and reads it back through the list helpers above. Data and settings must be in
// place before the build, since that is when the page picks them up. The window and the registered
// openings are shared state, which cleanup clears between tests.
class tst_PaginaAvvio : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and after each data row, also when a check has
    // failed. Emptying frmAnaDisp matters because the handler set by
    // linkDisponibileConLaSuaFinestra refers to a local variable of that test.
    void cleanup() {
        RigaInModifica = 0;
        frmMain::Distruggi();
        aperture::frmAnaDisp.Svuota();
    }

    void intestazione() {
        Pagina p;
        p.f.HPRefresh();
        QCOMPARE(p.f.lblHPRiga1->text(), QString("Benvenuto!"));
        QCOMPARE(p.f.lblHPRiga2->text(), QString("Vobra Fintello - versione 5.0 - revisione 18"));
        QCOMPARE(p.f.lblHPArchivio->text(), QFileInfo(p.m.archivio.percorso()).fileName());
        // Markup typed by the user must appear as typed: the text keeps its tags and the label is
        // set to plain text, so Qt does not render them.
        ImpostazioniHP().HPRiga2 = "<b>Casa</b> Rossi";
        p.f.HPRefresh();
        QCOMPARE(p.f.lblHPRiga2->text(), QString("<b>Casa</b> Rossi"));
        QCOMPARE(p.f.lblHPRiga2->textFormat(), Qt::PlainText);
        QCOMPARE(p.c.Chiamate().size(), 0);
    }

    void sezioni_data() {
        QTest::addColumn<bool>("iniziare");
        QTest::addColumn<bool>("avvisi");
        QTest::addColumn<bool>("situazione");
        QTest::addColumn<bool>("domanzo");
        QTest::addColumn<QStringList>("sezioni");
        QTest::addColumn<QStringList>("link");
        // With the sections in this order, the first gives three links, the alerts one and
        // "Situazione" three. Other tests rely on these positions: 4 is "stampaavvisi" and 5 is
        // "disp".
        QTest::newRow("tutte") << true << true << true << false
                               << QStringList{"Per iniziare...", "Avvisi del giorno", "Situazione"}
                               << QStringList{"video",          "zumbo (no)", "tomov",
                                              "stampaavvisi",   "disp (no)",  "copie",
                                              "autoupdate (no)"};
        QTest::newRow("con Domanzo")
            << true << false << false << true << QStringList{"Per iniziare..."}
            << QStringList{"video", "zumbo (no)", "tomov", "importa (no)"};
        QTest::newRow("solo avvisi")
            << false << true << false << false << QStringList{"Avvisi del giorno"}
            << QStringList{"stampaavvisi"};
        // Domanzo is installed here too, yet no import link is expected: that link belongs to "Per
        // iniziare...", which is switched off.
        QTest::newRow("nessuna") << false << false << false << true << QStringList()
                                 << QStringList();
    }
    void sezioni() {
        QFETCH(bool, iniziare);
        QFETCH(bool, avvisi);
        QFETCH(bool, situazione);
        QFETCH(bool, domanzo);
        QFETCH(QStringList, sezioni);
        QFETCH(QStringList, link);
        Pagina p(domanzo);
        // A reference, so the switches act on the shared settings that HPRefresh reads.
        TImpostazioniHP& hp = ImpostazioniHP();
        hp.HPSecPerIniziare = iniziare;
        hp.HPSecAvvisiGiorno = avvisi;
        hp.HPSecSituazione = situazione;
        p.f.HPRefresh();
        QCOMPARE(Sezioni(p.f), sezioni);
        QCOMPARE(Link(p.f), link);
        // The grid and the calendar button are hidden, not removed, when the alerts section is
        // off.
        QCOMPARE(p.f.grdAvvisi->isHidden(), !avvisi);
        QCOMPARE(p.f.cmdHPData->isHidden(), !avvisi);
        if (domanzo && iniziare)
            QCOMPARE(p.f.lblHPLink(4)->text(), QString("Importa archivi Domanzo"));
        if (!iniziare && !avvisi && !situazione) QCOMPARE(p.f.scrStart->Intervallo(), 1380);
        // A second build replaces the page: no element of the first is left.
        p.f.HPRefresh();
        // Widgets dropped with deleteLater stay children of the window until this event is
        // delivered, and no event loop runs here to do it. Without this line the count below could
        // include them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Link(p.f), link);
        // One label more than the links shown bears this name, outside the numbering from 1 that
        // Link walks: seven links give eight labels.
        QCOMPARE(p.f.findChildren<QLabel*>(QRegularExpression("^lblHPLink_")).size(),
                 link.size() + 1);
    }

    // A rebuild writes over the labels of the page before: rebuilt however
    // often with nothing to delete what it drops (a modal window's loop),
    // the page holds the same widgets; a page with fewer entries drops the
    // rest, and a larger one again makes what it needs.
    void ricostruzioniSenzaAccumulo() {
        Pagina p;
        p.f.HPRefresh();
        const QStringList testi = Testi(p.f), link = Link(p.f);
        // Counts the widgets of the whole program, not just the labels, so a leftover of whatever
        // kind shows.
        const int widget = QApplication::allWidgets().size();
        // No events are processed between the builds, so a label replaced instead of reused would
        // still exist and raise the count.
        for (int i = 0; i < 20; ++i) p.f.HPRefresh();
        QCOMPARE(QApplication::allWidgets().size(), widget);
        QCOMPARE(Testi(p.f), testi);
        QCOMPARE(Link(p.f), link);

        ImpostazioniHP().HPSecSituazione = false;
        p.f.HPRefresh();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // "Situazione" is the last section and has three texts, so switching it off cuts the list
        // from six to its first three.
        QCOMPARE(Testi(p.f), testi.mid(0, testi.size() - 3));
        // The three texts left and the one extra label outside the numbering make four.
        QCOMPARE(p.f.findChildren<QLabel*>(QRegularExpression("^lblHPTesto_")).size(),
                 testi.size() - 3 + 1);
        // Growing again must give the same texts and links as the first build, in the same places.
        ImpostazioniHP().HPSecSituazione = true;
        p.f.HPRefresh();
        QCOMPARE(Testi(p.f), testi);
        QCOMPARE(Link(p.f), link);
    }

    void situazione() {
        Pagina p;
        const int cassa = p.m.Risorsa("Cassa", 1, 1000);
        // Banca gets 234.5 and Cassa opened with 1000, so the overall balance is 1234.5, shown in
        // the Italian form as 1.234,50.
        p.m.archivio.db().Execute("UPDATE T_Risorse SET Saldo=? WHERE RisorsaID=?",
                                  {234.5, p.banca});
        Q_UNUSED(cassa);
        p.f.HPRefresh();
        const QStringList t = Testi(p.f);
        // The first three texts belong to the sections above; those of "Situazione" are entries 3
        // to 5.
        QCOMPARE(t.size(), 6);
        QCOMPARE(t[3], QString("Il saldo finanziario complessivo è di 1.234,50 EUR"));
        // No DataUltimaCopia has been written in this archive, which is a different case from an
        // old copy, tested in etaCopia.
        QCOMPARE(
            t[4],
            QString("ATTENZIONE! Non è mai stata fatta una copia di sicurezza dell'archivio!"));
        QCOMPARE(t[5], QString("Vobra Fintello 5.0 è aggiornato alla revisione 18 del 30 Mar "
                               "2011. Puoi controllare tramite internet se esiste una nuova "
                               "revisione ed avviare il processo di aggiornamento automatico."));
        // Each link stands below its text, its icon beside it.
        QVERIFY(TopTwips(p.f.lblHPLink(5)) > TopTwips(p.f.lblHPTesto(4)));
        // Icon 7 goes with link 5: the two series are numbered separately. Icon 0 is not part of
        // the page and stays hidden.
        QCOMPARE(TopTwips(p.f.imgHP[7]), TopTwips(p.f.lblHPLink(5)));
        QVERIFY(!p.f.imgHP[7]->isHidden() && p.f.imgHP[0]->isHidden());
    }

    // The rows stand on both sides of the limit: ten days is still a plain statement, eleven
    // brings the warning. Today and yesterday have words of their own instead of a number.
    void etaCopia_data() {
        QTest::addColumn<int>("giorni");
        QTest::addColumn<QString>("testo");
        const QString t = "L'ultima copia di sicurezza di questo archivio è stata fatta ";
        QTest::newRow("oggi") << 0 << t + "oggi.";
        QTest::newRow("ieri") << 1 << t + "ieri.";
        QTest::newRow("10") << 10 << t + "10 giorni fa.";
        QTest::newRow("11") << 11 << "ATTENZIONE! " + t + "11 giorni fa.";
    }
    void etaCopia() {
        QFETCH(int, giorni);
        QFETCH(QString, testo);
        Pagina p;
        // The date is stored as a serial number, and the age is counted from the scripted clock,
        // not from the real day.
        ConfWrite("DataUltimaCopia", "", jet::SerialeDaData(kOggi.addDays(-giorni)));
        p.f.HPRefresh();
        // value gives an empty text when the entry is missing, so the comparison fails with a
        // message instead of stopping on an index out of range.
        QCOMPARE(Testi(p.f).value(4), testo);
    }

    void link() {
        Pagina p;
        p.f.ModalitaMain(ModoPrincipale::PaginaIniziale);
        QCOMPARE(DatiArchivio().ModoMain, ModoPrincipale::PaginaIniziale);
        // A key in upper case still runs; an unknown one does nothing.
        p.f.HPAddLink(20, "Altro", 0, 0, "nessuna");
        // The number 20 lies far beyond the links of the page, so the added link does not replace
        // one of them.
        p.f.lblHPLink_Click(20);
        QCOMPARE(DatiArchivio().ModoMain, ModoPrincipale::PaginaIniziale);
        QCOMPARE(p.c.Chiamate().size(), 0);

        // Hover: red, and back to green over a text, the background, the page.
        QLabel* video = p.f.lblHPLink(1);
        QLabel* tomov = p.f.lblHPLink(3);
        QCOMPARE(Colore(video), QColor(48, 176, 96));
        QCOMPARE(video->cursor().shape(), Qt::PointingHandCursor);
        // Three ways to leave a link: over a text, over the background picture and over the
        // scrolled page itself. Each must put the colour back, and the link is highlighted anew on
        // each turn.
        for (QWidget* altrove : {static_cast<QWidget*>(p.f.lblHPTesto(1)),
                                 static_cast<QWidget*>(p.f.imgHPSfondo), p.f.scrStart->Pagina()}) {
            Mouse(video);
            QCOMPARE(Colore(video), QColor(255, 0, 0));
            QCOMPARE(p.f.LinkEvidenziato, short(1));
            Mouse(altrove);
            QCOMPARE(Colore(video), QColor(48, 176, 96));
            // -1 stands for no highlighted link.
            QCOMPARE(p.f.LinkEvidenziato, short(-1));
        }
        // From one link straight to another, with nothing in between: the second must take the
        // highlight from the first, so that no two links are red.
        p.f.lblHPLink_MouseMove(1);
        p.f.lblHPLink_MouseMove(3);
        QCOMPARE(Colore(video), QColor(48, 176, 96));
        QCOMPARE(Colore(tomov), QColor(255, 0, 0));

        // An unavailable link: grey, the arrow, no highlight, no action.
        QLabel* zumbo = p.f.lblHPLink(2);
        QVERIFY(!zumbo->isEnabled());
        QCOMPARE(zumbo->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(Colore(zumbo) != QColor(48, 176, 96));
        p.f.lblHPLink_MouseMove(2);
        // Still 3, the link highlighted before: passing over a disabled link neither takes the
        // highlight nor clears it.
        QCOMPARE(p.f.LinkEvidenziato, short(3));

        // The key is put in upper case to show that the comparison ignores case; the click below
        // must still open the register.
        tomov->setProperty("Tag", "TOMOV");
        // Acts on the release, since that is the event that runs a link. The disabled one must
        // leave both the script and the mode untouched.
        Mouse(zumbo, QEvent::MouseButtonRelease);
        QCOMPARE(p.c.Chiamate().size(), 0);
        Mouse(tomov, QEvent::MouseButtonRelease);
        QCOMPARE(DatiArchivio().ModoMain, ModoPrincipale::Registro);
    }

    void linkDisponibileConLaSuaFinestra() {
        Pagina p;
        p.f.HPRefresh();
        QCOMPARE(Link(p.f).value(4), QString("disp (no)"));
        int mostrate = 0;
        // The handler counts its calls and returns no dialog, so the click can be observed without
        // a window opening. Setting it is what makes the command available.
        aperture::frmAnaDisp.Imposta([&] {
            ++mostrate;
            return static_cast<QDialog*>(nullptr);
        });
        // The page is built again before the link is read, now without the " (no)".
        p.f.HPRefresh();
        QCOMPARE(Link(p.f).value(4), QString("disp"));
        // Entry 4 of the list is link number 5.
        p.f.lblHPLink_Click(5);
        QCOMPARE(mostrate, 1);
    }

    // The page follows the desktop's font as the rest of the window does:
    // at 14 points its side panel and its texts grow from theirs at 9 as
    // the font does,
    // and the side panel's captions are whole.
    void seguitoIlCarattereDelDesktop() {
        const QFont prima = QApplication::font();
        // The font belongs to the application, not to the page. The guard restores it also when a
        // check below returns early.
        const auto ripristina = qScopeGuard([&] { QApplication::setFont(prima); });
        struct Misure {
            int lato;
            double titolo;
            QStringList tagliati;
            double carattere;  // the points the desktop's font really has
        };
        // Measures a window made from scratch at the given size: the font is set first, then
        // Pagina asks for the window, and the window is destroyed at the end so that the next call
        // makes a new one.
        const auto misura = [](int punti) {
            QFont f = QApplication::font();
            f.setPointSize(punti);
            QApplication::setFont(f);
            Misure m;
            {
                Pagina p;
                p.f.HPRefresh();
                p.f.show();
                // Lets the layout settle after show, since widths read before that may not be the
                // final ones.
                QCoreApplication::processEvents();
                m = {p.f.panHPLaterale->width(),
                     p.f.lblHPRiga1->font().pointSizeF(),
                     {},
                     QFontInfo(QApplication::font()).pointSizeF()};
                // A button narrower than its own size hint cannot show its caption whole; such
                // captions are noted with their numbers.
                for (QToolButton* b : {p.f.cmdHPToMov, p.f.cmdHPOpzioni, p.f.cmdHPSitoVobra})
                    if (b->width() < b->sizeHint().width())
                        m.tagliati << QString("%1 a %2 punti: %3 < %4")
                                          .arg(b->text())
                                          .arg(punti)
                                          .arg(b->width())
                                          .arg(b->sizeHint().width());
            }
            // Called after the inner block, because Pagina holds a reference to the window and
            // must be gone first.
            frmMain::Distruggi();
            return m;
        };
        const Misure nove = misura(9);
        const Misure quattordici = misura(14);
        // Taken from the sizes the fonts really have, not from 14/9, because the system may supply
        // a size near the one asked for.
        const double scala = quattordici.carattere / nove.carattere;
        QVERIFY(scala > 1.5);
        // The width is in whole pixels, so rounding is allowed for; the title is compared in
        // points, more closely.
        QVERIFY2(qAbs(quattordici.lato - nove.lato * scala) <= 2,
                 qPrintable(QString("%1 da %2").arg(quattordici.lato).arg(nove.lato)));
        QVERIFY(qAbs(quattordici.titolo - nove.titolo * scala) <= 0.2);
        // Comparing with an empty list, instead of testing a count, makes a failure print the
        // captions that are cut.
        QCOMPARE(nove.tagliati + quattordici.tagliati, QStringList());
    }

    void comandiDellaPagina() {
        Pagina p;
        // Numbers of toolbar buttons that the home page must disable, against button 9, which it
        // must leave alone.
        const QList<short> senzaTag{10, 15, 19, 3, 7, 20};
        // Goes through the register first, so that the page has enabled commands to switch off.
        p.f.ModalitaMain(ModoPrincipale::Registro);
        p.f.ModalitaMain(ModoPrincipale::PaginaIniziale);
        for (short i : senzaTag)
            QVERIFY2(!p.f.cmdTB(i)->isEnabled(), qPrintable(QString::number(i)));
        QVERIFY(p.f.cmdTB(9)->isEnabled());  // tagged: stays usable
        for (const char* m : {"mnuModifica", "mnuOperazioni", "mnuScala"})
            QVERIFY(!p.f.findChild<QMenu*>(m)->menuAction()->isEnabled());
        p.f.ModalitaMain(ModoPrincipale::Registro);
        for (const char* m : {"mnuModifica", "mnuOperazioni", "mnuScala"})
            QVERIFY(p.f.findChild<QMenu*>(m)->menuAction()->isEnabled());
        // Back on the register only the buttons whose command is there.
        QVERIFY(p.f.cmdTB(15)->isEnabled());
        // Buttons 7 and 3 stay off on the register as well, so returning must not simply enable
        // all that the page had disabled.
        QVERIFY(!p.f.cmdTB(7)->isEnabled());
        QVERIFY(!p.f.cmdTB(3)->isEnabled());
        // Button 10 follows its command: it is usable exactly when the print of the current month
        // is available.
        QCOMPARE(p.f.cmdTB(10)->isEnabled(), aperture::StampaMeseCorrente.Disponibile());
    }

    // The overall balance follows its data while the page is shown: an
    // account added in its editor, a transaction of the guided mode; the tip
    // stays, since the page is not shown anew.
    void saldoCheSegueIDati() {
        Pagina p;
        p.f.ModalitaMain(ModoPrincipale::Registro);
        p.f.ModalitaMain(ModoPrincipale::PaginaIniziale);
        const QString saldo = "Il saldo finanziario complessivo è di %1 EUR";
        QCOMPARE(Testi(p.f)[3], saldo.arg("0,00"));
        // Kept as a witness: HPRefresh moves on to the next tip, so an unchanged tip shows that
        // only the balance was renewed.
        const QString suggerimento = p.f.txtHPSugg->toPlainText();

        // The accounts editor's exit tells the register its accounts changed.
        p.m.Risorsa("Cassa", 1, 250);
        AggiornaRegistroRisorse(false);
        QCOMPARE(Testi(p.f)[3], saldo.arg("250,00"));

        // The guided mode hides the main window; leaving it shows it again.
        p.f.hide();
        frmZumboMain::Mostra();
        // Changes the balance directly in the archive while the main window is hidden. Banca goes
        // from 0 to -20.5, and with the 250 of Cassa the total becomes 229.50.
        p.m.archivio.db().Execute("UPDATE T_Risorse SET Saldo=Saldo-20.5 WHERE RisorsaID=?",
                                  {p.banca});
        frmZumboMain::Attuale()->close();
        QVERIFY(p.f.isVisible());
        QCOMPARE(Testi(p.f)[3], saldo.arg("229,50"));
        QCOMPARE(p.f.txtHPSugg->toPlainText(), suggerimento);
        QCOMPARE(p.c.Chiamate().size(), 0);
    }

    void suggerimenti() {
        Pagina p;
        const QString sin = win::CartellaProgramma() + "/SIN.SIN";
        // Every rebuild shows the next tip; the buttons step both ways.
        p.f.HPRefresh();
        // The first build already steps forward, so it shows B and not A.
        QCOMPARE(p.f.txtHPSugg->toPlainText(), QString("Suggerimento B"));
        p.f.HPRefresh();
        QCOMPARE(p.f.txtHPSugg->toPlainText(), QString("Suggerimento C"));
        // Steps past the end: from C the next tip is A, and the step back from A is C again.
        QTest::mouseClick(p.f.cmdHPSuggSucc, Qt::LeftButton);
        QCOMPARE(p.f.txtHPSugg->toPlainText(), QString("Suggerimento A"));
        QTest::mouseClick(p.f.cmdHPSuggPrec, Qt::LeftButton);
        QCOMPARE(p.f.txtHPSugg->toPlainText(), QString("Suggerimento C"));
        // The mark lives in the file: a new start goes on from it.
        QCOMPARE(LeggiSuggerimento(sin, "MAIN", 0), QString("Suggerimento C"));
        p.f.HPRefresh();
        QCOMPARE(p.f.txtHPSugg->toPlainText(), QString("Suggerimento A"));
    }

    void avvisiVuoti() {
        Pagina p;
        // An agenda entry of the day itself, but without the reminder: the day must still count as
        // empty.
        p.Agenda(kOggi, "senza promemoria", 0);
        p.f.HPRefresh();
        QCOMPARE(Avvisi(p.f), QStringList{"Oggi niente da segnalare!|"});
        QVERIFY(p.f.grdAvvisi->Foglio().formatoCella(1, 1).grassetto);
        // The colour is packed as red + green * 256 + blue * 65536; equal parts of 227 give a
        // light grey.
        QCOMPARE(p.f.grdAvvisi->Foglio().formatoCella(1, 2).coloreMotivo,
                 227 + 227 * 256 + 227 * 65536);
        // The height of a grid with little in it; altezzaEData checks the upper end, 10000.
        QCOMPARE(HeightTwips(p.f.grdAvvisi), 1500);
        QCOMPARE(p.f.grdAvvisi->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(p.f.panHPData->text(), QString("martedì 15 marzo 2005"));
    }

    void agenda_data() {
        QTest::addColumn<QVariant>("nota");
        QTest::addColumn<QStringList>("righe");
        QTest::newRow("nota") << QVariant("Dentista alle 10")
                              << QStringList{"Agenda oggi|", "15-03-05|Dentista alle 10"};
        // A null note does not suppress the entry: the line keeps its date and has an empty text.
        QTest::newRow("vuota") << QVariant() << QStringList{"Agenda oggi|", "15-03-05|"};
    }
    void agenda() {
        QFETCH(QVariant, nota);
        QFETCH(QStringList, righe);
        Pagina p;
        p.Agenda(kOggi, nota, -1);
        // A reminder of the day before, to show that only the day of the alerts is listed.
        p.Agenda(kOggi.addDays(-1), "ieri", -1);
        p.f.HPRefresh();
        QCOMPARE(Avvisi(p.f), righe);
    }

    // The number of days widens the list backwards only. Today's unsettled transactions have a
    // section of their own and appear even with 0.
    void movimentiNonSaldati_data() {
        QTest::addColumn<int>("giorni");
        QTest::addColumn<QStringList>("righe");
        // The limit is included: the transaction of exactly seven days before is listed, the one
        // of eight days before is not.
        QTest::newRow("7") << 7
                           << QStringList{"Movimenti da saldare oggi|",
                                          "15-03-05|Uscita EUR -3,00 Banca\r\nOggi\r\nSpesa",
                                          "Movimenti non saldati negli ultimi 7 giorni|",
                                          "08-03-05|Uscita EUR -7,00 Banca\r\nSette\r\nSpesa"};
        // One day back reaches 14-03-05, where there is no transaction, so the second heading is
        // left out as well.
        QTest::newRow("1") << 1
                           << QStringList{"Movimenti da saldare oggi|",
                                          "15-03-05|Uscita EUR -3,00 Banca\r\nOggi\r\nSpesa"};
        QTest::newRow("0") << 0
                           << QStringList{"Movimenti da saldare oggi|",
                                          "15-03-05|Uscita EUR -3,00 Banca\r\nOggi\r\nSpesa"};
    }
    void movimentiNonSaldati() {
        QFETCH(int, giorni);
        QFETCH(QStringList, righe);
        Pagina p;
        // Must be set before HPRefresh, which fills the grid. Pagina has just reset it to the
        // default.
        ImpostazioniHP().HPSecAvvisiGiornoNr = short(giorni);
        const int g = p.gruppoUscite;
        // Amounts and descriptions repeat the distance in days, so a wrong line is recognised at
        // sight: "Sette" is the expense of 7 made seven days before.
        p.m.Mov(p.banca, kOggi.addDays(-8), 0, 8, false, 0, "Otto", g);
        p.m.Mov(p.banca, kOggi.addDays(-7), 0, 7, false, 0, "Sette", g);
        // Falls inside the seven days but is already settled, so it must not appear.
        p.m.Mov(p.banca, kOggi.addDays(-2), 0, 2, true, 0, "Saldato", g);
        p.m.Mov(p.banca, kOggi, 0, 3, false, 0, "Oggi", g);
        // Unsettled but dated tomorrow: the list does not look ahead.
        p.m.Mov(p.banca, kOggi.addDays(1), 0, 1, false, 0, "Domani", g);
        p.f.HPRefresh();
        QCOMPARE(Avvisi(p.f), righe);
    }

    void testiDeiMovimenti() {
        Pagina p;
        auto& db = p.m.archivio.db();
        // Adds a row with a description and, if asked, one more column, and returns its key as the
        // highest of the table. With "tpo" and 2 the statement ends in (Desc, tpo) VALUES (?,?).
        // Table and column names are put into the text because placeholders can carry values only.
        const auto nuovo = [&](const char* tabella, const char* chiave, const QString& desc,
                               const QString& altro = "", const QVariant& valore = {}) {
            db.Execute(
                QString("INSERT INTO %1 (Desc%2) VALUES (?%3)")
                    .arg(tabella, altro.isEmpty() ? "" : ", " + altro, altro.isEmpty() ? "" : ",?"),
                altro.isEmpty() ? QVariantList{desc} : QVariantList{desc, valore});
            return p.m.archivio.Valore(QString("SELECT max(%1) FROM %2").arg(chiave, tabella))
                .toInt();
        };
        const int misto = nuovo("T_Gruppi", "GruppoID", "Misto", "tpo", 2);
        const int rossi = nuovo("T_Soggetti", "SoggettoID", "Rossi");
        // A transfer leg, an expense, a mixed category under 1 and above -1.
        p.m.Mov(p.banca, kOggi, 100, 0, false, 7);
        // No description is given: its line is left out and the category follows the account
        // directly.
        p.m.Mov(p.banca, kOggi, 0, 50, false, 0, QString(), p.gruppoUscite);
        // The key is kept because the subject is added to this row afterwards.
        const int piccola = p.m.Mov(p.banca, kOggi, 0.5, 0, false, 0, QString(), misto);
        p.m.Mov(p.banca, kOggi, 0, 0.5, false, 0, QString(), misto);
        db.Execute("UPDATE T_Mov SET SoggettoID=? WHERE MovID=?", {rossi, piccola});
        // Every name at its longest: the text whole, past 255 characters.
        const QString trenta = QString("n").repeated(30);
        const int conto = p.m.Risorsa(QString("r").repeated(30));
        const int gruppo = nuovo("T_Gruppi", "GruppoID", QString("g").repeated(30), "tpo", 1);
        const int sotto =
            nuovo("T_Sottogruppi", "SottogruppoID", QString("s").repeated(30), "GruppoID", gruppo);
        const int dest = nuovo("T_Destinazioni", "DestinazioneID", QString("d").repeated(30));
        const int sogg = nuovo("T_Soggetti", "SoggettoID", QString("p").repeated(30));
        const int lungo = p.m.Mov(conto, kOggi, 0, 1, false, 0, QString("x").repeated(80), gruppo);
        // The call to Mov sets only the category, so the other three names are written on the
        // finished row.
        db.Execute("UPDATE T_Mov SET SottogruppoID=?, DestinazioneID=?, SoggettoID=? WHERE MovID=?",
                   {sotto, dest, sogg, lungo});
        p.f.HPRefresh();
        const QStringList r = Avvisi(p.f);
        // Entry 0 is the section heading, so the transactions start at 1. A transfer has no
        // category here, and its text ends with the line break.
        QCOMPARE(r.value(1), QString("15-03-05|Entrata EUR 100,00 Banca\r\n"));
        QCOMPARE(r.value(2), QString("15-03-05|Uscita EUR -50,00 Banca\r\nSpesa"));
        // The two transactions of the mixed category differ only in sign and amount, yet get
        // different words: 0.50 is called "Entrata o Uscita", -0.50 "Uscita".
        QCOMPARE(r.value(3), QString("15-03-05|Entrata o Uscita EUR 0,50 Banca\r\nMisto / Rossi"));
        QCOMPARE(r.value(4), QString("15-03-05|Uscita EUR -0,50 Banca\r\nMisto"));
        const QString atteso = "Uscita EUR -1,00 " + QString("r").repeated(30) + "\r\n" +
                               QString("x").repeated(80) + "\r\n" + QString("g").repeated(30) +
                               " / " + QString("s").repeated(30) + " / " +
                               QString("d").repeated(30) + " / " + QString("p").repeated(30);
        // Grid rows count from 1 and the heading takes the first, so the fifth transaction is in
        // row 6.
        QCOMPARE(p.f.grdAvvisi->TestoCella(6, 2), atteso);
        // Makes sure the case is long enough to prove something: 47 characters in the first line,
        // 80 in the second and 129 in the third, with two line breaks of two characters, make 260.
        QVERIFY(atteso.size() > 255);
        Q_UNUSED(trenta);
    }

    // Every line of a notice shows, on screen and on paper: the account's
    // line that wraps, the description, and the names of the last line.
    void avvisiInteri() {
        Pagina p;
        auto& db = p.m.archivio.db();
        // A name long enough to make the first line of the notice wrap, in the width of the grid's
        // second column.
        const int conto = p.m.Risorsa("Conto corrente Banca Popolare");
        db.Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Immobiliare Rossi')");
        const QString desc =
            "Bonifico per l'affitto dell'appartamento di via Roma, mesi di marzo e aprile";
        const int mov = p.m.Mov(conto, kOggi, 0, 1250, false, 0, desc, p.gruppoUscite);
        db.Execute("UPDATE T_Mov SET SoggettoID=(SELECT max(SoggettoID) FROM T_Soggetti) "
                   "WHERE MovID=?",
                   {mov});
        p.f.HPRefresh();
        QCOMPARE(p.f.grdAvvisi->TestoCella(2, 2),
                 "Uscita EUR -1.250,00 Conto corrente Banca Popolare\r\n" + desc +
                     "\r\nSpesa / Immobiliare Rossi");
        // The screen drawing and the printed page are captured in the same form, so the loop below
        // can put the same demands on both.
        const PaginaStampata schermo = TestiDisegnati(*p.f.grdAvvisi);
        const auto pagine = PagineStampate(*p.f.grdAvvisi);
        QCOMPARE(int(pagine.size()), 1);
        for (const PaginaStampata* vista : {&schermo, &pagine[0]}) {
            QCOMPARE(vista->Tagliati(), QStringList());
            // The pieces are joined with a blank, so a phrase broken between two lines is still
            // found.
            const QString testo = vista->Testi().join(' ');
            for (const char* parte : {"Banca Popolare", "marzo e aprile", "Immobiliare Rossi"})
                QVERIFY2(testo.contains(parte), qPrintable(testo));
        }
    }

    // Printed, the alerts lose no letter of a description without blanks and
    // leave no empty space under their lines: one alert follows the other.
    void avvisiStampati() {
        Pagina p;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // The script hands this printer to the code under test in place of one chosen by the user.
        p.c.Stampante = &pdf;
        const QString unita(80, 'x');
        // The alert with the unbroken description is the middle one, so that it has a neighbour on
        // either side for the check of the gaps.
        for (int i = 0; i < 3; ++i)
            p.m.Mov(p.banca, kOggi, 0, 10 + i, false, 0, i == 1 ? unita : "Bonifico",
                    p.gruppoUscite);
        p.f.HPRefresh();
        std::vector<PaginaStampata> pagine;
        Comparse comparse;
        // Has to be registered before Mostra, since it runs while that window is open. The pages
        // are captured after PreparaStampa and before cmdEsci_Click leaves the window.
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid::Istanza().PreparaStampa();
            pagine = PagineStampate(*p.f.grdAvvisi);
            frmStampaGrid::Istanza().cmdEsci_Click();
        });
        frmStampaGrid::Istanza().Mostra(p.f.grdAvvisi, "AvvisiGiorno", true);
        QCOMPARE(int(pagine.size()), 1);
        const PaginaStampata& pagina = pagine[0];
        QCOMPARE(pagina.Tagliati(), QStringList());
        QCOMPARE(pagina.Sovrapposti(), QStringList());
        // Adds up the pieces made of x, however the text was divided: each of the 80 letters must
        // be drawn once, neither lost nor repeated.
        qsizetype lettere = 0;
        for (const TestoStampato& t : pagina.testi)
            if (t.testo.startsWith('x')) lettere += t.testo.size();
        QCOMPARE(lettere, 80);
        // The lines of the alerts one under the other, but for the headings'.
        std::vector<QRectF> righe;
        for (const TestoStampato& t : pagina.testi)
            if (t.testo.contains("Uscita") || t.testo.contains("Spesa") ||
                t.testo.contains("Bonifico") || t.testo.startsWith('x'))
                righe.push_back(t.dove);
        // Sorted from top to bottom, because the check of the gaps compares each line with the one
        // above it.
        std::sort(righe.begin(), righe.end(),
                  [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
        // The two plain alerts have three lines each: amount, description and category. The long
        // one has four, as its description takes two.
        QCOMPARE(int(righe.size()), 3 + 4 + 3);  // the long one on two lines
        // Starts from the second line. A row made too high for its text would show here as a large
        // distance between one alert and the next.
        for (size_t i = 1; i < righe.size(); ++i)
            QVERIFY2(righe[i].top() - righe[i - 1].bottom() < 100, qPrintable(QString::number(i)));
    }

    // On paper an alert is whole however long: an agenda note of 600
    // characters ends with its last word, a movement's names at their
    // longest (30 letters without a blank) print to their last letter.
    void avvisiLunghiStampati() {
        Pagina p;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        p.c.Stampante = &pdf;
        // The sentence has 56 characters, so eleven of them are enough to cut at 590. The closing
        // word stands once, at the very end, and can be printed only if nothing before it was
        // dropped.
        const QString nota =
            QString("Chiamare l'amministratore per la riunione di condominio ").repeated(11).left(590) +
            " FINENOTA";
        p.Agenda(kOggi, nota, -1);
        auto& db = p.m.archivio.db();
        const QString nome = "SupermercatoSenzaSpaziLunghiss";
        // Holds the sample to the length the test is about, should someone change the name.
        QCOMPARE(nome.size(), 30);
        db.Execute("INSERT INTO T_Soggetti (Desc) VALUES (?)", {nome});
        // The account name is also 30 letters without a blank, and the description 80, so no line
        // of this alert offers a place to break.
        const int mov = p.m.Mov(p.m.Risorsa(QString("Conto").repeated(6)), kOggi, 0, 10, false, 0,
                                QString("y").repeated(80), p.gruppoUscite);
        db.Execute("UPDATE T_Mov SET SoggettoID=(SELECT max(SoggettoID) FROM T_Soggetti) "
                   "WHERE MovID=?",
                   {mov});
        p.f.HPRefresh();
        std::vector<PaginaStampata> pagine;
        Comparse comparse;
        comparse.Quando("frmStampaGrid", [&](QWidget*) {
            frmStampaGrid::Istanza().PreparaStampa();
            pagine = PagineStampate(*p.f.grdAvvisi);
            frmStampaGrid::Istanza().cmdEsci_Click();
        });
        frmStampaGrid::Istanza().Mostra(p.f.grdAvvisi, "AvvisiGiorno", true);
        // The number of pages is left open, but there must be at least one: the loop below would
        // pass over an empty list without checking a thing.
        QVERIFY(!pagine.empty());
        QString testo;
        for (const PaginaStampata& pagina : pagine) {
            QCOMPARE(pagina.Tagliati(), QStringList());
            // The texts of all pages are put together, as the note and the transaction may end on
            // different pages.
            testo += pagina.Testi().join(' ') + ' ';
        }
        QVERIFY2(testo.contains("FINENOTA"), qPrintable(testo));
        QVERIFY2(testo.contains(nome), qPrintable(testo));
    }

    // F1 on the home page opens its page; on the register, the register's.
    void guidaDellaPagina() {
        Pagina p;
        GuidaHtml().HelpFilePath = CartellaProgramma() + "help/index.html";
        p.f.ModalitaMain(ModoPrincipale::Registro, false);
        p.f.ModalitaMain(ModoPrincipale::PaginaIniziale, false);
        // Presses F1 on the main window and returns the name of the help page then shown, so the
        // same key can be tried in both modes.
        const auto pagina = [&] {
            QTest::keyClick(&p.f, Qt::Key_F1);
            return QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName();
        };
        QCOMPARE(pagina(), QString("110.html"));
        p.f.ModalitaMain(ModoPrincipale::Registro, false);
        QCOMPARE(pagina(), QString("109.html"));
        // The help object is shared and cleanup does not touch it, so the test closes its window
        // and clears the path itself.
        GuidaHtml().Finestra()->close();
        GuidaHtml().HelpFilePath.clear();
    }

    void scadenze() {
        Pagina p;
        auto& db = p.m.archivio.db();
        // Ten days ago is the last day that counts and eleven is too old. An end dated today is
        // not listed either.
        for (const auto& [desc, giorni] :
             {std::pair{"Affitto", 10}, std::pair{"Luce", 11}, std::pair{"Gas", 0}})
            db.Execute("INSERT INTO T_Scadenze (Desc, lastdate) VALUES (?, ?)",
                       {QString(desc), kOggi.addDays(-giorni)});
        // The description is left null: the entry still appears, with nothing after the colon.
        db.Execute("INSERT INTO T_Scadenze (lastdate) VALUES (?)", {kOggi.addDays(-1)});
        p.f.HPRefresh();
        QCOMPARE(Avvisi(p.f), (QStringList{"Voci scadenzario terminate negli ultimi 10 giorni|",
                                           "05-03-05|Ultima scadenza per: Affitto",
                                           "14-03-05|Ultima scadenza per: "}));
    }

    void altezzaEData() {
        Pagina p;
        for (int i = 0; i < 60; ++i) p.m.Mov(p.banca, kOggi, 0, 1 + i, false, 0, "Riga");
        p.f.HPRefresh();
        // Sixty transactions would need more room than this, so the grid stops at its greatest
        // height and scrolls by itself.
        QCOMPARE(HeightTwips(p.f.grdAvvisi), 10000);
        QCOMPARE(p.f.grdAvvisi->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        const int intervallo = p.f.scrStart->Intervallo();

        // The arrows and the calendar refill the grid at the same height.
        QTest::mouseClick(p.f.UpDown2->findChild<QToolButton*>("UpDown2_Giu"), Qt::LeftButton);
        QCOMPARE(p.f.DataAvvisi, kOggi.addDays(-1));
        QCOMPARE(Avvisi(p.f), QStringList{"Oggi niente da segnalare!|"});
        // Moving to another day changes the contents but not the height, even when a single line
        // is left.
        QCOMPARE(HeightTwips(p.f.grdAvvisi), 10000);
        p.f.UpDown2_UpClick();
        QCOMPARE(p.f.DataAvvisi, kOggi);
        // The sixty transactions and their heading.
        QCOMPARE(Avvisi(p.f).size(), 61);

        Comparse comparse;
        // Two answers for two openings of the calendar: the first picks a day and accepts, the
        // second leaves with Command1_Click and must change nothing.
        comparse.Quando("frmCalendario", [](QWidget* w) {
            auto* c = static_cast<frmCalendario*>(w);
            // The calendar must open on the day being shown.
            QCOMPARE(c->DataScelta, kOggi);
            c->DataScelta = QDate(2005, 2, 1);
            c->accept();
        });
        comparse.Quando("frmCalendario",
                        [](QWidget* w) { static_cast<frmCalendario*>(w)->Command1_Click(); });
        QTest::mouseClick(p.f.cmdHPData, Qt::LeftButton);
        QCOMPARE(p.f.DataAvvisi, QDate(2005, 2, 1));
        QCOMPARE(p.f.panHPData->text(), QString("martedì 1 febbraio 2005"));
        p.f.cmdHPData_Click();
        QCOMPARE(p.f.DataAvvisi, QDate(2005, 2, 1));
        // Both answers were used, so the calendar did open twice.
        QCOMPARE(comparse.Rimaste(), 0);
        // A rebuild keeps the chosen day and sizes the grid again.
        p.f.HPRefresh();
        QCOMPARE(p.f.DataAvvisi, QDate(2005, 2, 1));
        QCOMPARE(HeightTwips(p.f.grdAvvisi), 1500);
        // The grid goes from 10000 to 1500 twips, and the scroll range of the page shrinks by the
        // same 8500.
        QCOMPARE(p.f.scrStart->Intervallo(), intervallo - 8500);
    }

    void erroriDuranteLaCostruzione() {
        // Two failures at different depths: one inside the filling of the alerts, which the build
        // survives, and one in HPRefresh itself, which ends it.
        Pagina p;
        // The alerts fail: reported, the rest of the page is built.
        p.m.archivio.db().Execute("ALTER TABLE T_Scadenze RENAME TO T_Altro");
        // The answer has to be ready before the build, because the message box opens during it.
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        p.f.HPRefresh();
        QVERIFY(
            p.c.Ultima("MsgBox").Argomenti["testo"].toString().contains("frmMain!HPCaricaAvvisi"));
        // "Situazione" comes after the alerts, so its presence shows that the build went on past
        // the failure.
        QCOMPARE(Sezioni(p.f).value(2), QString("Situazione"));
        // No override cursor may be left after an error, or the pointer would stay changed for the
        // whole program.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The page's own step fails: reported, the page as far as built.
        p.m.archivio.db().Execute("ALTER TABLE T_Altro RENAME TO T_Scadenze");
        // The table has its name back, so the alerts work again and the closed currency recordset
        // is the only cause of the second failure.
        DatiArchivio().rsValute->Close();
        p.c.Rispondi("MsgBox", win::Pulsante::OK);
        p.f.HPRefresh();
        QVERIFY(p.c.Ultima("MsgBox").Argomenti["testo"].toString().contains("frmMain!HPRefresh"));
        // The three headings are there although the build broke off: what was made before the
        // error stays on the page.
        QCOMPARE(Sezioni(p.f), (QStringList{"Per iniziare...", "Avvisi del giorno", "Situazione"}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // Exactly two message boxes were answered, one for each failure.
        QCOMPARE(p.c.RisposteRimaste(), 0);
    }

    void stampaAvvisi() {
        Pagina p;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        // A real file is needed here, since its size is the proof that something was printed.
        pdf.setOutputFileName(NuovoPercorso(".pdf"));
        p.c.Stampante = &pdf;
        p.f.HPRefresh();
        QString titolo;
        // Must be set before the click: opening the print window holds the test until that window
        // is left, and this runs in the meantime. It prints and then leaves, which lets the click
        // return.
        QTimer::singleShot(0, [&] {
            frmStampaGrid& s = frmStampaGrid::Istanza();
            titolo = s.windowTitle();
            s.cmdStampa_Click();
            s.cmdEsci_Click();
        });
        // Link 4 is "stampaavvisi" when all the sections are shown.
        p.f.lblHPLink_Click(4);
        // The title is filled in only by the timer's code, so this shows that the window really
        // was reached.
        QVERIFY(!titolo.isEmpty());
        QVERIFY(QFileInfo(pdf.outputFileName()).size() > 0);
    }
};

ZOQ_TEST(tst_PaginaAvvio)
#include "tst_PaginaAvvio.moc"
