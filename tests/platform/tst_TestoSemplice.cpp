// Labels show text as written unless their window chose rich text: a label
// made anywhere and a tool tip show a tag as typed; a label that asks for
// rich text keeps it.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include "tests/support/registro.h"

namespace {

QLabel* Suggerimento() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

}  // namespace

class tst_TestoSemplice : public QObject {
    Q_OBJECT
private slots:
    void etichette() {
        QWidget w;
        auto* qualunque = new QLabel(QStringLiteral("<b>Casa</b>"), &w);
        auto* ricca = new QLabel(&w);
        ricca->setTextFormat(Qt::RichText);
        ricca->setText(QStringLiteral("<b>Prelievo</b>"));
        w.show();
        QCOMPARE(qualunque->textFormat(), Qt::PlainText);
        QCOMPARE(ricca->textFormat(), Qt::RichText);
    }

    void suggerimenti() {
        QWidget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QToolTip::showText(w.mapToGlobal(QPoint(2, 2)), QStringLiteral("<b>Euro</b>"), &w);
        QTRY_VERIFY(Suggerimento());
        QCOMPARE(Suggerimento()->text(), QStringLiteral("<b>Euro</b>"));
        QCOMPARE(Suggerimento()->textFormat(), Qt::PlainText);
        QToolTip::hideText();
    }
};

ZOQ_TEST(tst_TestoSemplice)
#include "tst_TestoSemplice.moc"
