#pragma once
// "Lista": the register's pick lists of master data, one list box per kind,
// filled once and kept, shown one at a time under the active cell: a tool
// window with a close button only.
//
// The kinds of list are TipoLista; each kind's number is its list's place in
// lst, 5 not used.
//
// A pick (Mostra) is modeless: it waits in a loop that yields to the message
// loop until an entry is clicked, Enter chooses a selected entry, Tab
// chooses the highlighted one, the window is cancelled (cmdAnnulla, Escape,
// its close box) or another window becomes active. Typing narrows the list
// (type-ahead), whatever the speed: the keys typed while the list comes up,
// and an Enter among them, reach the search in the order typed, after the
// character that opened the list. The editor button opens the master-data
// editor of the shown list through its slot (register/Aperture.h) and is
// disabled while that slot is empty. The list array is named with an
// underscore: lst_0 ... lst_7.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win/IstanzaUnica.h"

class QEventLoop;
class QLabel;
class QListWidget;
class QPushButton;

// The kinds of pick list: categories (with their type prefix),
// sub-categories of a category, accounts, payees, descriptions,
// destinations, payment modes of an account.
enum TipoLista : short {
    ListaGruppi = 0,
    ListaSottogruppi = 1,
    ListaRisorse = 2,
    ListaSoggetti = 3,
    ListaDescrizioni = 4,
    ListaDestinazioni = 6,
    ListaModalita = 7,
};

class frmLST : public QWidget {
public:
    // The window, created (hidden) on first use.
    static frmLST& Istanza();
    static bool Caricata();

    static constexpr short NrListe = 8;
    QListWidget* lst[NrListe];
    QLabel* lblParola;  // the type-ahead word
    QPushButton* cmdAnnulla;
    QPushButton* cmdTabelle;
    QWidget* pan;

    // The last pick ended with Tab; the register resets it after reading it.
    bool UscitaConTab = false;

    // Fills the list of that kind again from its table; parentID is the
    // category (sub-categories) or the account (payment modes). Other
    // numbers do nothing.
    void Carica(TipoLista tipo, qint32 parentID);
    // One pick on the list of that kind with the ID preselected (the first
    // entry when the list has no such ID) and KeyAscii as the first typed
    // character (0 or a blank: none). Returns the chosen ID, or ID itself
    // when the pick ends without a choice. A Mostra while one is running
    // returns ID at once.
    qint32 Mostra(TipoLista tipo, qint32 ID, int KeyAscii);
    // Places the window under the cell (global pixels), above it when the
    // screen has no room below, whole on the screen.
    void SottoLaCella(const QRect& cella);
    bool SceltaInCorso() const { return sceltaInCorso_; }

    // Handlers.
    void lst_Click(short indice, int riga);
    void cmdAnnulla_Click();
    void cmdTabelle_Click();
    // Keys seen by the window before the list (false: the list gets it).
    // While a pick runs every key of the application is seen first
    // (eventFilter): those typed while the list comes up reach it in order.
    bool Form_KeyDown(int KeyCode);
    // Type-ahead: the character typed, consumed.
    void Form_KeyPress(int KeyAscii);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmLST>;
    frmLST();
    void FineScelta();
    bool EditorDisponibile(TipoLista tipo) const;
    qint32 IDSelezionatoLista() const;

    TipoLista TipoListaCorrente = ListaGruppi;
    bool bFineScelta = true;
    qint32 IDScelto = 0;
    bool sceltaInCorso_ = false;
    bool editorAperto_ = false;  // the editor button's window is up: not a change of window
    QEventLoop* ciclo_ = nullptr;
    QPointer<QWidget> proprietario_;  // the window active when the last pick began
    // Keys for that window typed after the pick's end, in their order.
    std::vector<std::pair<QPointer<QWidget>, std::unique_ptr<QEvent>>> rinviati_;
};
