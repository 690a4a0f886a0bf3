#pragma once
// Windows and commands of later subsystems that the main window reaches
// through a slot: the issue that builds one fills its slot at start-up, and
// while a slot is empty the window is not available and the controls that
// open it stay disabled. Tests fill slots with scripted windows.

#include <QDate>
#include <QString>
#include <QtGlobal>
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

// The transfer editor: ModificaGiroconto with the transfer number, modal;
// it sets DatiArchivio().bMovModificati when it changed transactions.
extern Apertura<void(qint32 giroconto)> frmGirocontiEdit;

// The master-data editors behind the pick list's editor button: Carica with
// the row to show (0 none), modal; the result is the editor's IDSelezionato
// once it is closed. Its exit has refilled the pick list of its kind.
extern Apertura<qint32(qint32 id)> frmTabRisorse;
extern Apertura<qint32(qint32 id)> frmTabSoggetti;
extern Apertura<qint32(qint32 id)> frmTabDescrizioni;
extern Apertura<qint32(qint32 id)> frmTabDestinazioni;
// The payment modes of one account: Carica with the mode and the account.
extern Apertura<qint32(qint32 id, qint32 risorsaID)> frmTabModalita;
// Categories: Carica with the category; afterwards both IDSelezionato and
// IDSottogruppoSelezionato.
struct SceltaGruppo {
    qint32 IDSelezionato = 0;
    qint32 IDSottogruppoSelezionato = 0;
};
extern Apertura<SceltaGruppo(qint32 id)> frmTabGruppi;

}  // namespace aperture

// Shows a window of a slot modal with the owner as its parent window.
void MostraModale(QDialog* finestra, QWidget* proprietario);
