#pragma once
// Windows and commands of later subsystems that the main window reaches
// through a slot: the issue that builds one fills its slot at start-up, and
// while a slot is empty the window is not available and the controls that
// open it stay disabled. Tests fill slots with scripted windows.

#include <QDate>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

template <class Firma>
class Apertura;

template <class R, class... A>
class Apertura<R(A...)> {
public:
    bool Disponibile() const { return bool(f_); }
    void Imposta(std::function<R(A...)> f) { f_ = std::move(f); }
    void Svuota() { f_ = nullptr; }
    R operator()(A... argomenti) const { return f_(argomenti...); }

private:
    std::function<R(A...)> f_;
};

namespace aperture {

// The per-archive settings window, created on first use; its tab control
// is named "tab". The caller shows it modal.
extern Apertura<QDialog*()> frmVarImpostazioni;
// The day-by-day availability of the shown month, created on first use;
// the caller shows it modal.
extern Apertura<QDialog*()> frmAnaDispGiornaliera;
// The export of transactions: from, to, kind, file name ("" to ask), open
// the file afterwards.
extern Apertura<void(const QDate& dal, const QDate& al, short tipo, const QString& file, bool apri)>
    EsportaMovimenti;

}  // namespace aperture

// Shows a window of a slot modal with the owner as its parent window.
void MostraModale(QDialog* finestra, QWidget* proprietario);
