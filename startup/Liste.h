#pragma once
// List and combo helpers. Every list of master rows carries the row's ID in
// the item data of each entry (Qt::UserRole, 32-bit); 0 stands for no row.
// One adapter, Lista, gives QListWidget and QComboBox the same members, so
// one procedure serves both.
//
// A window's Click handler is the control's current-index signal
// (QListWidget::currentRowChanged, QComboBox::currentIndexChanged), which
// also fires when code changes the selection: handlers return at once while
// bCambioLista is set.

#include <QString>

class QWidget;
class QListWidget;
class QComboBox;

class Lista {
public:
    Lista(QListWidget* lista);
    Lista(QComboBox* combo);
    explicit Lista(QWidget* controllo);  // a QListWidget or a QComboBox, else none

    bool Valida() const { return lista_ || combo_; }
    QWidget* Controllo() const;

    int ListCount() const;
    int ListIndex() const;  // -1: nothing selected
    void setListIndex(int indice);
    QString List(int indice) const;  // "" outside the entries
    void setList(int indice, const QString& testo);
    qint32 ItemData(int indice) const;
    void setItemData(int indice, qint32 dato);
    int NewIndex() const;  // the entry AddItem added last
    QString Text() const;  // the selected entry's text
    // A list keeps its entries sorted when its dynamic property "Sorted" is
    // true (or, for a QListWidget, sorting is enabled): AddItem puts the new
    // entry in its place, in Italian order without regard to case.
    bool Sorted() const;
    void AddItem(const QString& testo);
    void RemoveItem(int indice);
    void Clear();

private:
    QListWidget* lista_ = nullptr;
    QComboBox* combo_ = nullptr;
};

// True while code changes a selection.
extern bool bCambioLista;

void AggiungiVoce(Lista l, const QString& testo, qint32 id);
qint32 LeggiID(Lista l);  // 0 when nothing is selected
void SelezionaID(Lista l, qint32 id);
void SelezionaPrimo(Lista l);
// The first entry whose text without surrounding blanks equals the text,
// letter case included; its Click handler runs.
void SelezionaTesto(Lista l, const QString& testo);
void CaricaAnni(Lista l);                 // the register's years (AnniRegistro.h)
void SelezionaAnno(Lista l, short anno);  // outside those years: selection kept
void SpostaSelezione(Lista l, short passo, bool circolare);
void RimuoviSelezionato(Lista l);
void ScambiaVoci(Lista l, short i, short j);
// Type-ahead: the next entry whose character at `posizione` (1-based) is the
// key's letter; the key code becomes 0 when one is selected.
void CercaInLista(Lista l, short posizione, int& codiceTasto);

// Categories are listed with the sign of their kind in front of the name
// ("+ ", "- ", "± "); the length of that sign, 0 for a text without one.
int LunghezzaSegno(const QString& testo);
// CercaInLista on the first letter of each entry's name, past its sign.
void CercaDopoIlSegno(Lista l, int& codiceTasto);
// A drop-down list of categories searches as the user types by the names
// past their signs, as every drop-down list searches its entries ("al"
// finds "- Alimentari"). Once, before the list is filled; CaricaCTR does it
// for the lists of T_GRUPPI.
void RicercaDopoIlSegno(QComboBox* combo);

template <class T>
void Scambia(T& a, T& b) {
    T c = a;
    a = b;
    b = c;
}
