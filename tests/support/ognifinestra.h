#pragma once
// Every window of the program, each with the way it is opened, for the tests
// that look at all of them as they come up (where they lie, where the focus
// lands). The main window must exist and be shown, on an archive with an
// account; the openers filled (RiempiAperture).

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace zoqtest {

class Copione;

// The script every window is opened under: 15 March 2005 at 9, the PDF
// printer pdf as the printer, and OK to the two budget windows, which say
// there is nothing to show.
void CopionePerOgniFinestra(Copione& c, QPrinter& pdf);

struct DaAprire {
    const char* nome;
    std::function<void()> apri;
};

// In the order they are opened; the last two are placed by rules of their own
// (the totals where they were last, a pop-up over a control).
QList<DaAprire> OgniFinestra();

// Then the windows opened from those: the chart window, the archive manager
// on the folder cartellaArchivi with its settings and folder picker, the print
// window of the register's grid, and the main window on its home page. Unload
// them after with ScaricaAltreFinestre.
QList<DaAprire> AltreFinestre(const QString& cartellaArchivi);
void ScaricaAltreFinestre();

// What a user could not reach or read in the window shown: a button cut
// by the edge of the window or of its panel (one within a scrolled area
// counts as reached), a caption, label or button text cut short, a name of an
// icon list cut short, the frame out of the screen's available area; and the
// controls that must be in view as it opens (a window's command buttons,
// which stay outside its scrolled part: the editors' Conferma, Annulla and
// Esci, every button of the budget window, the address book's bottom row)
// cut or out of view. Each named with the control and its sizes.
QStringList Difetti(QWidget* finestra);

// Saves the window as a PNG picture in the folder ZOQ_SCHERMI_PNG names,
// when it names one: <folder>/<prefisso>-<window>.png.
void SalvaImmagine(QWidget* finestra, const QString& prefisso);

// Records the frame of the first window of that name that shows, once it is
// on the screen, and closes it (a dialog is rejected); the main window stays.
class Finestra : public QObject {
public:
    explicit Finestra(const QString& nome);

    bool Vista() const { return vista_; }
    QRect Cornice;
    QStringList Inattese;
    // Run on the window before it is closed.
    std::function<void(QWidget*)> Azione;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString nome_;
    bool vista_ = false;
    bool inAttesa_ = false;
};

}  // namespace zoqtest
