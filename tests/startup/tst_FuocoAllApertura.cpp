// Every window of the program opens ready for typing: once it is active the
// keyboard is on one of its own controls, the one its code names when it
// names one (the agenda's and the notes' text), and keys typed there land in
// it. Where the keyboard is can be seen: on a picture button, and in a group
// of options on the option chosen.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "register/Aperture.h"
#include "register/RiempiAperture.h"
#include "register/frmMain.h"
#include "tests/support/aperture.h"
#include "tests/support/copione.h"
#include "tests/support/mese.h"
#include "tests/support/ognifinestra.h"
#include "tests/support/registro.h"

using namespace zoqtest;

class tst_FuocoAllApertura : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmMain::Distruggi(); }
    void cleanupTestCase() { SvuotaAperture(); }

    void ogniFinestraProntaPerScrivere() {
        Mese m;
        Copione c;
        c.Ora = QDateTime(QDate(2005, 3, 15), QTime(9, 0));
        // The budget windows say there is nothing to show.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        const int banca = m.Risorsa("Banca", 1, 1000);
        m.Mov(banca, QDate(2005, 3, 2), 0, 12.5, true, 0, "Caffè");
        m.Vedi(3, 2005, banca);
        RiempiAperture();
        frmMain& f = frmMain::Istanza();
        f.show();
        const QHash<QString, QString> nominati = {{"frmStrAgenda", "txtNote"},
                                                  {"frmStrNote", "txtNote"}};
        QStringList senza;
        for (const DaAprire& a : OgniFinestra()) {
            Finestra w(QString::fromLatin1(a.nome));
            w.Azione = [&](QWidget* finestra) {
                // As the window system gives it the keyboard.
                if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == finestra; }, 5000)) {
                    senza << QString("%1: non attiva").arg(a.nome);
                    return;
                }
                QWidget* fuoco = QApplication::focusWidget();
                const QString atteso = nominati.value(a.nome);
                if (!fuoco || fuoco->window() != finestra)
                    senza << QString("%1: fuoco su %2").arg(a.nome, fuoco ? fuoco->objectName() : "nessuno");
                else if (!atteso.isEmpty() && fuoco->objectName() != atteso)
                    senza << QString("%1: fuoco su %2, non %3").arg(a.nome, fuoco->objectName(), atteso);
                else if (auto* testo = qobject_cast<QPlainTextEdit*>(fuoco)) {
                    QTest::keyClicks(fuoco, "Dentista");
                    if (!testo->toPlainText().contains("Dentista"))
                        senza << QString("%1: il testo scritto non è in %2").arg(a.nome, atteso);
                }
                else if (!fuoco->isVisible() || !fuoco->isEnabled())
                    senza << QString("%1: fuoco su %2 nascosto o spento").arg(a.nome, fuoco->objectName());
            };
            a.apri();
            QVERIFY2(QTest::qWaitFor([&] { return w.Vista(); }, 5000), a.nome);
            QVERIFY2(w.Inattese.isEmpty(), qPrintable(a.nome + QString(": ") + w.Inattese.join(", ")));
        }
        QVERIFY2(senza.isEmpty(), qPrintable(senza.join("; ")));
    }

    // Tab into a group of options, from either side, lands on the option
    // chosen: Space there changes nothing.
    void gruppoDiOpzioniSullaScelta() {
        QDialog d;
        auto* l = new QVBoxLayout(&d);
        auto* prima = new QLineEdit(&d);
        auto* gruppo = new QWidget(&d);
        auto* lg = new QVBoxLayout(gruppo);
        QRadioButton* opzioni[3];
        for (int i = 0; i < 3; ++i) lg->addWidget(opzioni[i] = new QRadioButton(QString::number(i), gruppo));
        opzioni[2]->setChecked(true);
        auto* dopo = new QLineEdit(&d);
        l->addWidget(prima);
        l->addWidget(gruppo);
        l->addWidget(dopo);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        for (auto [da, tasto] : {std::pair{prima, Qt::NoModifier}, std::pair{dopo, Qt::ShiftModifier}}) {
            da->setFocus();
            QTest::keyClick(da, Qt::Key_Tab, tasto);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(opzioni[2]));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QVERIFY(opzioni[2]->isChecked() && !opzioni[0]->isChecked() && !opzioni[1]->isChecked());
        }
    }

    // A picture button reached by Tab is framed where it can be seen, on
    // its edge, not under its picture.
    void pulsanteImmagineIncorniciato() {
        QDialog d;
        auto* l = new QVBoxLayout(&d);
        auto* prima = new QLineEdit(&d);
        auto* b = new QToolButton(&d);
        b->setAutoRaise(true);
        b->setIcon(d.style()->standardIcon(QStyle::SP_DirHomeIcon));
        l->addWidget(prima);
        l->addWidget(b);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        prima->setFocus();
        const QImage senza = b->grab().toImage();
        QTest::keyClick(prima, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
        const QImage con = b->grab().toImage();
        int diversi = 0;
        for (int y = 0; y < con.height(); ++y)
            for (int x : {1, 2, con.width() - 3, con.width() - 2})
                diversi += con.pixel(x, y) != senza.pixel(x, y);
        QVERIFY2(diversi > con.height(), qPrintable(QString::number(diversi)));
    }
};

ZOQ_TEST(tst_FuocoAllApertura)
#include "tst_FuocoAllApertura.moc"
