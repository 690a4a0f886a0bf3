// The address book's windows as a person meets them: every caption wide
// enough for its text, and the Tab order of the search and print dialogs.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "contacts/frmStrRubrica.h"
#include "contacts/frmStrRubricaCerca.h"
#include "contacts/frmStrRubricaStampa.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/modali.h"
#include "tests/support/registro.h"

using zoqtest::Rubrica;

namespace {

// The visible labels, buttons and frames of a window narrower than their
// caption needs, with the width they have and the width they need.
QStringList Tagliati(QWidget* finestra) {
    QStringList tagliati;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(finestra)) continue;
        int serve = 0;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || l->text().isEmpty()) continue;
            serve = l->minimumSizeHint().width();
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            serve = w->sizeHint().width();
        } else if (auto* p = qobject_cast<QPushButton*>(w)) {
            QString testo = p->text();
            testo.remove(QLatin1Char('&'));
            serve = p->fontMetrics().horizontalAdvance(testo) + 6;
            if (!p->icon().isNull()) serve += p->iconSize().width() + 4;
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QString titolo = g->title();
            titolo.remove(QLatin1Char('&'));
            serve = g->fontMetrics().horizontalAdvance(titolo) + 12;
        } else {
            continue;
        }
        if (w->width() < serve)
            tagliati << QString("%1 %2<%3").arg(w->objectName()).arg(w->width()).arg(serve);
    }
    return tagliati;
}

// The object names the focus visits in that many presses of Tab.
QString Giro(int passi) {
    QStringList nomi;
    for (int i = 0; i < passi; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        nomi << QApplication::focusWidget()->objectName();
    }
    return nomi.join(',');
}

}  // namespace

class tst_Vista : public QObject {
    Q_OBJECT

private slots:
    void rubrica() {
        Rubrica r;
        r.Voce("Bar \"Da Mario\"", {{"Cit", "Milano"}, {"tel1", "02 1234567"}});
        frmStrRubrica& f = r.Apri();
        QCOMPARE(Tagliati(&f), QStringList());
        f.cmdVaria->click();
        QCOMPARE(Tagliati(&f), QStringList());
        f.cmdAnnulla->click();
    }

    // The dialog opens with the focus in the text, and puts it there again
    // when it becomes active; the frames follow, each group of options one
    // stop, then the buttons.
    void cerca() {
        Rubrica r;
        r.Voce("Carta");
        frmStrRubrica& f = r.Apri();
        QStringList tagliati;
        QWidget *fuoco = nullptr, *riattivata = nullptr;
        QString giro;
        zoqtest::Modali m;
        m.Quando("frmStrRubricaCerca", [&](QWidget* w) {
            auto* c = static_cast<frmStrRubricaCerca*>(w);
            tagliati = Tagliati(c);
            fuoco = QApplication::focusWidget();
            giro = Giro(11);
            // Back from another program, the focus is in the text again.
            c->chkDis->setFocus();
            QApplication::setActiveWindow(nullptr);
            QApplication::setActiveWindow(c);
            riattivata = QApplication::focusWidget();
            c->cmdAnnulla->click();
        });
        f.cmdCerca->click();
        QCOMPARE(m.Rimaste(), 0);
        QCOMPARE(tagliati, QStringList());
        QCOMPARE(fuoco ? fuoco->objectName() : QString(), QString("txtCerca"));
        QCOMPARE(giro, QString("chkDov(0),chkDov(1),chkDov(2),chkDov(3),chkDov(4),chkDov(5),"
                               "optCor(0),chkDis,cmdCerca,cmdAnnulla,txtCerca"));
        QCOMPARE(riattivata ? riattivata->objectName() : QString(), QString("txtCerca"));
    }

    void stampa() {
        Rubrica r;
        r.Voce("Carta");
        frmStrRubricaStampa d;
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(Tagliati(&d), QStringList());
        d.optRubComp->setFocus();
        QCOMPARE(Giro(7),
                 QString("cboSoggetto,txtDa,txtA,cmdStampe,cmdAiuto,cmdEsci,optRubComp"));
    }
};

ZOQ_TEST(tst_Vista)
#include "tst_Vista.moc"
