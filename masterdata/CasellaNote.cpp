/*
 * Sets up note boxes and converts their line ends between the stored form and the box's. A helper
 * object attached to each box listens to the document to learn where text was added, then trims
 * the excess once the change is complete. The same helper filters the box's focus events to switch
 * the confirm button's default state.
 */
#include "masterdata/CasellaNote.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

class Nota : public QObject {
public:
    Nota(QPlainTextEdit* casella, QPushButton* conferma, int massimo)
        : QObject(casella), casella_(casella), conferma_(conferma), massimo_(massimo) {
        casella->installEventFilter(this);
        // contentsChange comes before textChanged, so limita finds the position and length of the
        // change already recorded.
        connect(casella->document(), &QTextDocument::contentsChange, this,
                [this](int posizione, int, int aggiunti) {
                    posizione_ = posizione;
                    aggiunti_ = aggiunti;
                });
        connect(casella, &QPlainTextEdit::textChanged, this, [this] { limita(); });
    }

protected:
    // txtNote_GotFocus, txtNote_LostFocus
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == casella_ && conferma_) {
            if (e->type() == QEvent::FocusIn) conferma_->setDefault(false);
            if (e->type() == QEvent::FocusOut) conferma_->setDefault(true);
        }
        return false;
    }

private:
    // Only what the user adds is cut: text the program shows stays whole.
    void limita() {
        // taglio_ stops the nested call that removeSelectedText triggers through textChanged.
        if (taglio_ || !casella_->hasFocus() || aggiunti_ <= 0) return;
        QTextDocument* d = casella_->document();
        // characterCount includes the final paragraph separator, hence the -1.
        const int eccesso = d->characterCount() - 1 - massimo_;
        if (eccesso <= 0) return;
        const int fine = posizione_ + aggiunti_;
        QTextCursor c(d);
        // The cut takes the tail of the added text. With a limit of 32000, pasting 25 characters
        // at position 100 into 31990 gives an excess of 15: 110 to 125 goes, and the first 10
        // pasted characters stay. The max keeps the cut off older text when the box was already
        // over the limit.
        c.setPosition(std::max(posizione_, fine - eccesso));
        c.setPosition(fine, QTextCursor::KeepAnchor);
        taglio_ = true;
        c.removeSelectedText();
        taglio_ = false;
        aggiunti_ = 0;
    }

    QPlainTextEdit* casella_;
    QPointer<QPushButton> conferma_;
    int massimo_;
    int posizione_ = 0;
    int aggiunti_ = 0;
    bool taglio_ = false;
};

}  // namespace

void ImpostaCasellaNote(QPlainTextEdit* casella, QPushButton* conferma, int massimo) {
    if (!casella) return;
    // The box is the helper's parent and deletes it.
    new Nota(casella, conferma, massimo);
}

QPlainTextEdit* NuovaCasellaNote(QPushButton* conferma) {
    auto* casella = new QPlainTextEdit;
    casella->setObjectName(QStringLiteral("txtNote"));
    casella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    casella->setTabChangesFocus(true);
    casella->setMinimumSize(260, 140);
    ImpostaCasellaNote(casella, conferma);
    return casella;
}

QString TestoNote(const QPlainTextEdit* casella) {
    return casella->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void MostraNote(QPlainTextEdit* casella, const QString& testo) {
    QString t = testo;
    // CR LF must be replaced first, or each pair would become two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    casella->setPlainText(t);
}
