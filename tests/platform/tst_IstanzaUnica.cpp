// The one-window-per-class holder: a failed load leaves nothing behind, and
// each way of unloading lets the window go when it says.
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "platform/win/IstanzaUnica.h"
#include "tests/support/registro.h"

namespace {

// Constructor and Form_Load are private, so windows come only through the befriended holder.
class Finestra : public QWidget {
public:
    // Static because the holder builds the window itself: the test has no object to prepare
    // beforehand.
    static inline bool guasta = false;
    static inline int vive = 0;
    ~Finestra() override { --vive; }

private:
    friend class win::IstanzaUnica<Finestra>;
    Finestra() { ++vive; }
    void Form_Load() {
        if (guasta) throw std::runtime_error("caricamento");
    }
};

using Unica = win::IstanzaUnica<Finestra>;

}  // namespace

class tst_IstanzaUnica : public QObject {
    Q_OBJECT
private slots:
    void caricamentoFallitoNonLasciaNulla() {
        Finestra::guasta = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, Unica::IstanzaCaricata());
        QVERIFY(!Unica::Caricata());
        // The constructor had raised the count to 1 before Form_Load threw; 0 means that window
        // was destroyed.
        QCOMPARE(Finestra::vive, 0);
        Finestra::guasta = false;
        Finestra* f = &Unica::IstanzaCaricata();
        QCOMPARE(&Unica::IstanzaCaricata(), f);
        QCOMPARE(&Unica::Istanza(), f);
        // The held window would otherwise outlive this test and be the one the next test gets.
        Unica::Scarica(win::Eliminazione::Subito);
    }

    void scaricaSubitoODifferita() {
        // QPointer turns null on destruction, which tells a window awaiting deletion from one
        // already gone.
        QPointer<Finestra> f = &Unica::Istanza();
        Unica::Scarica(win::Eliminazione::Differita);
        QVERIFY(!Unica::Caricata());
        QVERIFY(f);
        QVERIFY(f->isHidden());
        // Both windows are alive here, so their addresses must differ; the new one stays held.
        QVERIFY(&Unica::Istanza() != f.data());
        // No event loop runs here, so the pending deletion is delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f);

        f = &Unica::Istanza();
        Unica::Scarica(win::Eliminazione::Subito);
        QVERIFY(!f);
        QVERIFY(!Unica::Caricata());
        Unica::Scarica(win::Eliminazione::Subito);  // none: nothing happens

        // A window that goes by itself is forgotten; another is not.
        Finestra* g = &Unica::Istanza();
        Unica::Dimentica(nullptr);
        QVERIFY(Unica::Caricata());
        Unica::Dimentica(g);
        QVERIFY(!Unica::Caricata());
        // Forgetting does not delete, so the test must.
        delete g;
    }
};

ZOQ_TEST(tst_IstanzaUnica)
#include "tst_IstanzaUnica.moc"
