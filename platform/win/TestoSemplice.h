#pragma once
// Texts the program did not write (file and archive names, paths, the names,
// descriptions and notes of an archive, the cells of an imported file, what a
// server sends) are shown as they are, never read as markup: a picture named
// in a file name is not loaded, a tag is shown as typed. Every label whose
// format nobody chose shows plain text: the program's labels, tool tips and
// the labels of the toolkit's own boxes alike, set when the label is first
// polished, before it is laid out or drawn. A label whose own words need rich
// text says so (Qt::RichText) and escapes any outside text in it
// (QString::toHtmlEscaped). Header only: zoqcalc uses it too.

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QString>

namespace win {

namespace dettaglio {

class TestoSemplice : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Polish)
            if (auto* l = qobject_cast<QLabel*>(o))
                if (l->textFormat() == Qt::AutoText) l->setTextFormat(Qt::PlainText);
        return false;
    }
};

}  // namespace dettaglio

// Once, after the application object exists.
inline void AttivaTestoSemplice() {
    static QPointer<dettaglio::TestoSemplice> filtro;
    if (filtro || !qApp) return;
    filtro = new dettaglio::TestoSemplice(qApp);
    qApp->installEventFilter(filtro);
}

// A window title that shows the text as it is: the toolkit reads "[*]" in a
// title as the place of the modified mark.
inline QString TitoloLetterale(const QString& testo) {
    QString t = testo;
    return t.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace win
