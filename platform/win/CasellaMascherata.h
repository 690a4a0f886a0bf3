#pragma once
// The masked amount box: a text box that shows its number in a display
// format once it loses the focus (unless that would drop a decimal typed),
// passes every typed character through a key filter, and reads its text back
// as a number in the user's locale, the grouping of its own display included
// ("1.234,5", and "1.234" where the format shows no decimals). What is pasted
// or dropped into it is read as NumeroMascherato reads a text from elsewhere.

#include <QLineEdit>
#include <QLocale>
#include <functional>

class CasellaMascherata : public QLineEdit {
public:
    explicit CasellaMascherata(QWidget* parent = nullptr);

    // The display format, in the grid's number-format syntax ("#,##0.00");
    // empty: the text stays as typed.
    void ImpostaFormato(const QString& formato);
    QString Formato() const { return formato_; }

    // Each typed character's code goes through the filter before the box:
    // 0 drops it, another code is typed in its place. Empty: no filter.
    std::function<int(int)> FiltroTasti;

    // True when the text is a number; its value goes to *valore. While the
    // text is the one ImpostaValore wrote, the value is the one it was given,
    // whatever the display format rounded away.
    bool Numerico(double* valore = nullptr) const;
    // The text as the readings of amounts take it (NumeroMascherato,
    // DecimaliScritti): without the group separators of the box's own
    // display, edited or not, and without those of a box of whole numbers,
    // whose filter lets no separator be typed (a "." there only groups). A
    // separator that came from elsewhere since the program last wrote the
    // box (pasted, dropped, typed through no filter) stays as it is.
    QString TestoLetto() const;
    // True unless the text is the one ImpostaValore wrote: typed, pasted or
    // set as a text.
    bool Digitato() const;
    // Numerico for an amount: a number within win::ImportoNeiLimiti.
    bool Importo(double* valore = nullptr) const;
    // The number written in the display format (as it is without one).
    void ImpostaValore(double valore);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // The ways a text from elsewhere comes in besides the keys: the context
    // menu's paste, the middle button's paste of the selection, a drop.
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // True when every group separator of the text is one the box wrote, or
    // one that can only group (a box of whole numbers).
    bool GruppiPropri() const;

    QString formato_;
    double esatto_ = 0;
    QString mostrato_;       // the text ImpostaValore wrote; null: none
    bool estranei_ = false;  // a text came from elsewhere since then
};

// One key press through the character filter of a text box: true when it was
// used here (dropped, or its replacement typed), false when it goes on to the
// box. Ctrl alone makes the box's commands (copy, paste, undo...), and the box
// types nothing with it; Alt alone makes a command of the window, never a
// character: what reaches the box with it (no underlined letter of the window)
// types nothing and goes on to the window. Ctrl and Alt together are AltGr on
// some systems and type through the filter, as a key without them does.
bool FiltraTastoCasella(QLineEdit* casella, QKeyEvent* e, const std::function<int(int)>& filtro);

// The reading of an amount typed or pasted (a box's TestoLetto, a cell's
// text): blanks around, a sign, the decimal separator of the locale; group
// separators only every three digits of the whole part, after a first group
// of one to three digits that does not start with 0. A "." that cannot be
// grouping is read as the decimal point, as a "." typed is, so "0.8" and
// "0.125" are 0.8 and 0.125 also where the separator is ",". A lone group
// separator before exactly three digits and no decimal separator ("1.234",
// "1.000", "10.250") reads two ways, thousands or the decimal point, and is
// no number: never read as the other amount. "1.234,56" and "1.234.567"
// read one way only, and are numbers.
bool NumeroMascherato(const QString& testo, double* valore = nullptr,
                      const QLocale& locale = QLocale());
// The digits a number that NumeroMascherato reads writes after its decimal
// separator, its exponent counted: "1,000" 3, "1.234,5" 1, "1,5e-2" 3,
// "1,5e2" 0. -1 for a text it reads as no number.
int DecimaliScritti(const QString& testo, const QLocale& locale = QLocale());
