// The pick lists: what each kind lists, the preselected entry, type-ahead,
// the ways a pick ends and what it returns, and the editor button with its
// slots.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpontaneKeyEvent>
#include <QTest>

#include "platform/grid/F1Book.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "tests/register/Editore.h"
#include "tests/support/comparse.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QStringList VociLista(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

QString Selezionata(QListWidget* l) {
    return l->currentRow() >= 0 ? l->item(l->currentRow())->text() : QString();
}

// One pick on that list, the action run while it is open.
qint32 Scegli(TipoLista tipo, qint32 id, int carattere, std::function<void(frmLST&)> azione) {
    Comparse p;
    frmLST& f = frmLST::Istanza();
    p.Quando("frmLST", [&f, azione](QWidget*) { azione(f); });
    const qint32 r = f.Mostra(tipo, id, carattere);
    if (p.Rimaste() != 0) QTest::qFail("la lista non si è aperta", __FILE__, __LINE__);
    return r;
}

void Tasto(frmLST& f, Qt::Key tasto) {
    QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, tasto);
}

void Caratteri(frmLST& f, const QString& testo) {
    for (QChar c : testo) QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, c.toLatin1());
}

// Leaves the slots as the program starts: empty.
struct Slot {
    ~Slot() {
        aperture::frmTabSoggetti.Svuota();
        aperture::frmTabGruppi.Svuota();
        aperture::frmTabModalita.Svuota();
    }
};

}  // namespace

class tst_frmLST : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    void elenchi() {
        Editore e;
        auto& a = e.archivio;
        a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES ('Vecchio', 1, 0)");
        a.db().Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID, InUso) VALUES ('Dolci', ?, 0)",
                       {e.spesa});
        a.db().Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, InUso) VALUES ('Chiusa',0,1,0)");
        a.db().Execute("INSERT INTO T_Soggetti (Desc, InUso) VALUES ('Bianchi', 0)");
        a.db().Execute("INSERT INTO T_Destinazioni (Desc, InUso) VALUES ('Ufficio', 0)");
        a.db().Execute("INSERT INTO T_Descrizioni (Desc) VALUES ('Bolletta')");
        frmLST& f = frmLST::Istanza();
        QCOMPARE(f.windowTitle(), "Lista");
        QCOMPARE(f.cmdAnnulla->toolTip(), "Esci");
        QCOMPARE(f.cmdTabelle->toolTip(), "Aggiungi, modifica, cancella voci in elenco");
        for (TipoLista t : {ListaGruppi, ListaSottogruppi, ListaRisorse, ListaSoggetti,
                            ListaDescrizioni, ListaDestinazioni, ListaModalita})
            f.Carica(t, t == ListaSottogruppi ? e.spesa : t == ListaModalita ? e.banca : 0);
        // Rows in use only, in name order, categories with their type; the
        // descriptions and the payment modes have no in-use mark.
        QCOMPARE(VociLista(f.lst[0]), QStringList({"- Spesa", "+ Stipendio", "± Varie"}));
        QCOMPARE(VociLista(f.lst[1]), QStringList({"Frutta", "Pane"}));
        QCOMPARE(VociLista(f.lst[2]), QStringList({"Banca", "Cassa"}));
        QCOMPARE(VociLista(f.lst[3]), QStringList({"Rossi"}));
        QCOMPARE(VociLista(f.lst[4]), QStringList({"Affitto", "Bolletta"}));
        QCOMPARE(VociLista(f.lst[6]), QStringList({"Casa"}));
        QCOMPARE(VociLista(f.lst[7]), QStringList({"Assegno", "Bonifico"}));
        QCOMPARE(f.lst[7]->item(1)->data(Qt::UserRole).toInt(), e.bonifico);
        f.Carica(ListaModalita, e.cassa);
        QCOMPARE(f.lst[7]->count(), 0);
        // Kind 5 and kinds outside the lists do nothing.
        f.Carica(TipoLista(5), 0);
        f.Carica(TipoLista(9), 0);
        QCOMPARE(f.Mostra(TipoLista(5), 42, 0), 42);
    }

    // The list belongs to the cell: the cell scrolled into view, the list
    // under it, above it when the screen has no room below, whole on the
    // screen and never over the cell.
    void postoSottoLaCella_data() {
        QTest::addColumn<bool>("inBasso");  // the main window at the screen's foot
        QTest::newRow("sotto") << false;
        QTest::newRow("sopra") << true;
    }
    void postoSottoLaCella() {
        QFETCH(bool, inBasso);
        Editore e;
        e.Vedi(3, 2005, 0);
        frmMain& f = frmMain::Istanza();
        const QRect schermo = f.screen()->availableGeometry();
        // At the foot the register's first row lies near the screen's edge.
        f.move(schermo.left(), inBasso ? schermo.bottom() - 200 : schermo.top());
        // The payee's cell scrolled out of view.
        e.Vai(1, "SOGGETTO");
        e.grd->PrimaColonnaVisibile(e.grd->ColonnaAttiva() + 1);
        QVERIFY(!e.grd->viewport()->geometry().contains(
            e.grd->RettangoloCella(1, e.grd->ColonnaAttiva())));
        QRect cella, lista;
        bool inVista = false;
        Comparse p;
        p.Quando("frmLST", [&](QWidget* w) {
            const QRect r = e.grd->RettangoloCella(1, e.grd->ColonnaAttiva());
            inVista = e.grd->viewport()->geometry().contains(r);
            cella = QRect(e.grd->mapToGlobal(r.topLeft()), r.size());
            lista = w->frameGeometry();
            Tasto(static_cast<frmLST&>(*w), Qt::Key_Escape);
        });
        e.Premi(Qt::Key_F2);
        QCOMPARE(p.Rimaste(), 0);
        QVERIFY(inVista);
        QVERIFY(schermo.contains(lista));
        QVERIFY(!lista.intersects(cella));
        if (inBasso)
            QVERIFY(lista.bottom() < cella.top());
        else
            QVERIFY(lista.top() > cella.bottom());
        QCOMPARE(lista.left(), std::min(cella.left(), schermo.right() + 1 - lista.width()));
    }

    void preselezione_data() {
        QTest::addColumn<bool>("inUso");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("in uso") << true << "+ Stipendio";
        QTest::newRow("non in uso: la prima") << false << "- Spesa";
    }
    void preselezione() {
        QFETCH(bool, inUso);
        QFETCH(QString, attesa);
        Editore e;
        if (!inUso) {
            e.archivio.db().Execute("UPDATE T_Gruppi SET InUso=0 WHERE GruppoID=?", {e.stipendio});
            frmLST::Istanza().Carica(ListaGruppi, 0);
        }
        QString vista;
        const qint32 r = Scegli(ListaGruppi, e.stipendio, 0, [&](frmLST& f) {
            vista = Selezionata(f.lst[0]);
            QVERIFY(f.lst[0]->isVisible() && f.lst[3]->isHidden());
            Tasto(f, Qt::Key_Escape);
        });
        QCOMPARE(vista, attesa);
        // Left without a choice: the ID it started with.
        QCOMPARE(r, e.stipendio);
    }

    void ricerca() {
        Editore e;
        auto& a = e.archivio;
        for (const char* nome : {"Auto", "alloggio", "Alimentari", "Animali"})
            a.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 1)", {QString(nome)});
        frmLST& f = frmLST::Istanza();
        f.Carica(ListaGruppi, 0);
        QStringList passi;
        const qint32 r = Scegli(ListaGruppi, 0, 'a', [&](frmLST& f) {
            const auto passo = [&] { passi << f.lblParola->text() + "=" + Selezionata(f.lst[0]); };
            passo();
            Caratteri(f, "l");
            passo();
            // No entry goes on with "alx": the x is dropped.
            Caratteri(f, "x");
            passo();
            Caratteri(f, "l");
            passo();
            Tasto(f, Qt::Key_Backspace);
            passo();
            // Delete empties the word and leaves the selection.
            Tasto(f, Qt::Key_Delete);
            passo();
            Tasto(f, Qt::Key_Return);
        });
        QCOMPARE(passi, QStringList({"a=- Alimentari", "al=- Alimentari", "al=- Alimentari",
                                     "all=- alloggio", "al=- Alimentari", "=- Alimentari"}));
        QCOMPARE(r, a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Alimentari'").toInt());
    }

    // Typed faster than the list comes up: the keys that wait in the queue
    // when it opens, and the Enter after them, reach its search after the
    // letter that opened it, in their order; none reaches the grid, where it
    // would open another pick, and the Enter chooses what the whole text
    // selects before the list needs to be seen.
    void digitatoPrimaDellaLista_data() {
        QTest::addColumn<QByteArray>("chiave");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("scelto");
        QTest::newRow("Tempo") << QByteArray("GRUPPO") << "Tempo"
                               << "Tempo libero";
        QTest::newRow("Conto U") << QByteArray("RISORSA") << "Conto U"
                                 << "Conto USA";
        QTest::newRow("alim") << QByteArray("GRUPPO") << "alim"
                              << "Alimentari";
    }
    void digitatoPrimaDellaLista() {
        QFETCH(QByteArray, chiave);
        QFETCH(QString, digitato);
        QFETCH(QString, scelto);
        Editore e;
        e.NomiSimili();
        frmLST& lista = frmLST::Istanza();
        e.Vedi(3, 2005, 0);
        e.Vai(1, chiave.constData());
        QWidget* grd = e.Bersaglio();
        const auto accoda = [grd](int tasto, const QString& testo) {
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(grd, new QKeyEvent(t, tasto, Qt::NoModifier, testo));
        };
        for (QChar c : digitato.mid(1)) accoda(c.toUpper().unicode(), QString(c));
        accoda(Qt::Key_Return, "\r");
        Comparse p;  // a list still waiting for keys fails the test
        QTest::keyClick(grd, digitato[0].toLatin1());
        QCOMPARE(e.Testo(1, chiave.constData()), scelto);
        // The Enter was the list's: the grid is still on the row.
        QCOMPARE(e.grd->RigaAttiva(), 1);
        QVERIFY(lista.isHidden());
        QVERIFY(!lista.SceltaInCorso());
    }

    // Keys typed after the Enter that chose, while the list was still coming
    // up, wait for the choice to be in its cell and then reach the grid:
    // the second Enter goes to the next row, which stores the chosen row.
    void digitatoDopoLaScelta() {
        Editore e;
        e.Vedi(3, 2005, e.banca);
        e.Vai(1, "GIORNO");
        e.Digita("10");
        e.Premi(Qt::Key_Tab);
        e.Vai(1, "GRUPPO");
        QWidget* grd = e.Bersaglio();
        for (int tasto : {int(Qt::Key_Return), int(Qt::Key_Return)})
            for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(grd, new QKeyEvent(t, tasto, Qt::NoModifier, "\r"));
        Comparse p;
        QTest::keyClick(grd, 's');
        QCOMPARE(e.Testo(1, "GRUPPO"), "Spesa");
        QTRY_COMPARE(e.grd->RigaAttiva(), 2);
        QCOMPARE(e.archivio.Valore("SELECT GruppoID FROM T_Mov").toInt(), e.spesa);
    }

    void fineDellaScelta_data() {
        QTest::addColumn<QString>("come");
        QTest::addColumn<bool>("scelta");
        QTest::addColumn<bool>("tab");
        QTest::newRow("escape") << "esc" << false << false;
        QTest::newRow("annulla") << "annulla" << false << false;
        QTest::newRow("chiusura") << "chiudi" << false << false;
        QTest::newRow("finestra principale") << "principale" << false << false;
        QTest::newRow("invio") << "invio" << true << false;
        QTest::newRow("tab") << "tab" << true << true;
        QTest::newRow("clic") << "clic" << true << false;
    }
    void fineDellaScelta() {
        QFETCH(QString, come);
        QFETCH(bool, scelta);
        QFETCH(bool, tab);
        Editore e;
        e.archivio.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Zeta')");
        frmLST::Istanza().Carica(ListaSoggetti, 0);
        const qint32 r = Scegli(ListaSoggetti, 0, 0, [&](frmLST& f) {
            // Rossi, then the arrow down to Zeta: arrows never end a pick.
            Tasto(f, Qt::Key_Down);
            QVERIFY(f.isVisible());
            if (come == "esc") Tasto(f, Qt::Key_Escape);
            if (come == "annulla") f.cmdAnnulla->click();
            if (come == "chiudi") {
                // The close box: a close that comes from the window system.
                QCloseEvent chiusura;
                QSpontaneKeyEvent::setSpontaneous(&chiusura);
                QApplication::sendEvent(&f, &chiusura);
            }
            if (come == "principale") frmMain::Istanza().activateWindow();
            if (come == "invio") Tasto(f, Qt::Key_Return);
            if (come == "tab") Tasto(f, Qt::Key_Tab);
            if (come == "clic") {
                QListWidget* l = f.lst[3];
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                                  l->visualItemRect(l->item(1)).center());
            }
        });
        const qint32 zeta =
            e.archivio.Valore("SELECT SoggettoID FROM T_Soggetti WHERE Desc='Zeta'").toInt();
        QCOMPARE(r, scelta ? zeta : 0);
        QCOMPARE(frmLST::Istanza().UscitaConTab, tab);
        QVERIFY(frmLST::Istanza().isHidden());
    }

    void invioSuListaVuota() {
        Editore e;
        frmLST::Istanza().Carica(ListaModalita, e.cassa);
        bool ancoraAperta = false;
        const qint32 r = Scegli(ListaModalita, 0, 0, [&](frmLST& f) {
            Tasto(f, Qt::Key_Return);
            QCoreApplication::processEvents();
            ancoraAperta = f.isVisible() && f.SceltaInCorso();
            // A pick asked while one runs returns at once.
            QCOMPARE(f.Mostra(ListaSoggetti, 77, 0), 77);
            Tasto(f, Qt::Key_Escape);
        });
        QVERIFY(ancoraAperta);
        QCOMPARE(r, 0);
    }

    void pulsanteTabelle() {
        Editore e;
        Slot slot;
        frmLST& lista = frmLST::Istanza();
        // No editor yet: the button is disabled and F2 opens nothing.
        Scegli(ListaSoggetti, 0, 0, [](frmLST& f) {
            QVERIFY(!f.cmdTabelle->isEnabled());
            Tasto(f, Qt::Key_F2);
            Tasto(f, Qt::Key_Escape);
        });

        // The payees' editor adds a payee and leaves it selected.
        QList<qint32> aperti;
        aperture::frmTabSoggetti.Imposta([&](qint32 id) {
            aperti << id;
            e.archivio.db().Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Neri')");
            lista.Carica(ListaSoggetti, 0);
            return e.archivio.Valore("SELECT SoggettoID FROM T_Soggetti WHERE Desc='Neri'").toInt();
        });
        const qint32 neri = Scegli(ListaSoggetti, e.rossi, 0, [&](frmLST& f) {
            QVERIFY(f.cmdTabelle->isEnabled());
            Tasto(f, Qt::Key_F4);
            QCOMPARE(Selezionata(f.lst[3]), "Neri");
            // The pick goes on.
            QVERIFY(f.isVisible());
            Tasto(f, Qt::Key_Return);
        });
        QCOMPARE(aperti, QList<qint32>{e.rossi});
        QCOMPARE(neri, e.archivio.Valore("SELECT SoggettoID FROM T_Soggetti WHERE Desc='Neri'").toInt());
        // An editor left with Escape chose nothing: the entry selected stays.
        aperture::frmTabSoggetti.Imposta([](qint32) { return 0; });
        Scegli(ListaSoggetti, e.rossi, 0, [&](frmLST& f) {
            Tasto(f, Qt::Key_F4);
            QCOMPARE(Selezionata(f.lst[3]), "Rossi");
            Tasto(f, Qt::Key_Escape);
        });

        // Sub-categories: only for a row with a category, the editor opened on it.
        QList<qint32> gruppi;
        aperture::frmTabGruppi.Imposta([&](qint32 id) {
            gruppi << id;
            return aperture::SceltaGruppo{id, e.pane};
        });
        lista.Carica(ListaSottogruppi, e.spesa);
        Scegli(ListaSottogruppi, 0, 0, [&](frmLST& f) {
            QVERIFY(f.cmdTabelle->isEnabled());
            f.cmdTabelle->click();
            QCOMPARE(Selezionata(f.lst[1]), "Frutta");
            Tasto(f, Qt::Key_Escape);
        });
        QVERIFY(gruppi.isEmpty());
        e.Scrivi(1, {{"GRUPPOID", e.spesa}});
        e.grd->RigaAttiva(1);
        Scegli(ListaSottogruppi, 0, 0, [&](frmLST& f) {
            f.cmdTabelle->click();
            QCOMPARE(Selezionata(f.lst[1]), "Pane");
            Tasto(f, Qt::Key_Escape);
        });
        QCOMPARE(gruppi, QList<qint32>{e.spesa});

        // Payment modes: the mode and the row's account.
        QList<QPair<qint32, qint32>> modi;
        aperture::frmTabModalita.Imposta([&](qint32 id, qint32 risorsa) {
            modi << qMakePair(id, risorsa);
            return e.assegno;
        });
        e.Scrivi(1, {{"RISORSAID", e.banca}});
        lista.Carica(ListaModalita, e.banca);
        Scegli(ListaModalita, e.bonifico, 0, [&](frmLST& f) {
            f.cmdTabelle->click();
            QCOMPARE(Selezionata(f.lst[7]), "Assegno");
            Tasto(f, Qt::Key_Escape);
        });
        QCOMPARE(modi, (QList<QPair<qint32, qint32>>{{e.bonifico, e.banca}}));
    }
};

ZOQ_TEST(tst_frmLST)
#include "tst_frmLST.moc"
