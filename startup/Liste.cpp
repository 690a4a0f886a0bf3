/*
 * Gives list widgets and combo boxes one set of members, and builds on it the filling, selecting,
 * moving and searching of entries. A Lista holds only pointers to the control, so it is passed by
 * value and each copy acts on the same entries; what must outlast it, the place of the last entry
 * added, is a property of the control. Indexes outside the entries are ignored or read as empty,
 * which lets the helpers pass on -1 without checks. Some selections raise bCambioLista to keep
 * handlers quiet, others let them run.
 */
#include "startup/Liste.h"

#include <QCollator>
#include <QComboBox>
#include <QListWidget>
#include <QLocale>
#include <QStandardItemModel>

#include "startup/AnniRegistro.h"

bool bCambioLista = false;

namespace {
// NewIndex lives on the control, as adapters come and go.
const char* const propNuovo = "NewIndex";
}  // namespace

Lista::Lista(QListWidget* lista) : lista_(lista) {}
Lista::Lista(QComboBox* combo) : combo_(combo) {}
// At most one cast succeeds; with any other widget both pointers stay null, ListCount is 0 and the
// members do nothing.
Lista::Lista(QWidget* controllo)
    : lista_(qobject_cast<QListWidget*>(controllo)), combo_(qobject_cast<QComboBox*>(controllo)) {}

QWidget* Lista::Controllo() const {
    if (lista_) return lista_;
    return combo_;
}

int Lista::ListCount() const {
    if (lista_) return lista_->count();
    return combo_ ? combo_->count() : 0;
}

int Lista::ListIndex() const {
    if (lista_) return lista_->currentRow();
    return combo_ ? combo_->currentIndex() : -1;
}

void Lista::setListIndex(int indice) {
    // -1 is let through, as it takes the selection away; other indexes outside the entries leave
    // it as it was.
    if (indice < -1 || indice >= ListCount()) return;
    if (lista_) {
        lista_->setCurrentRow(indice);
        // Losing the current row is not enough by itself: the highlight is cleared too.
        if (indice < 0) lista_->clearSelection();
    } else if (combo_) {
        combo_->setCurrentIndex(indice);
    }
}

QString Lista::List(int indice) const {
    // This also covers a Lista without a control, whose count is 0, so past it one of the two
    // pointers is set.
    if (indice < 0 || indice >= ListCount()) return QString();
    return lista_ ? lista_->item(indice)->text() : combo_->itemText(indice);
}

void Lista::setList(int indice, const QString& testo) {
    if (indice < 0 || indice >= ListCount()) return;
    if (lista_)
        lista_->item(indice)->setText(testo);
    else
        combo_->setItemText(indice, testo);
}

qint32 Lista::ItemData(int indice) const {
    if (indice < 0 || indice >= ListCount()) return 0;
    const QVariant v =
        lista_ ? lista_->item(indice)->data(Qt::UserRole) : combo_->itemData(indice, Qt::UserRole);
    // An entry never given an ID holds an invalid QVariant, which reads as 0, no row.
    return v.toInt();
}

void Lista::setItemData(int indice, qint32 dato) {
    if (indice < 0 || indice >= ListCount()) return;
    if (lista_)
        lista_->item(indice)->setData(Qt::UserRole, dato);
    else
        combo_->setItemData(indice, dato, Qt::UserRole);
}

// The place is the one at the moment of adding: later insertions and removals do not adjust it, so
// read it right after AddItem. -1 before the first one and after Clear.
int Lista::NewIndex() const {
    const QVariant v = Controllo() ? Controllo()->property(propNuovo) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

QString Lista::Text() const { return List(ListIndex()); }

bool Lista::Sorted() const {
    QWidget* c = Controllo();
    if (!c) return false;
    return c->property("Sorted").toBool() || (lista_ && lista_->isSortingEnabled());
}

void Lista::AddItem(const QString& testo) {
    if (!Valida()) return;
    if (lista_ && lista_->isSortingEnabled()) {
        auto* voce = new QListWidgetItem(testo);
        lista_->addItem(voce);  // Qt places it
        lista_->setProperty(propNuovo, lista_->row(voce));
        return;
    }
    // Without sorting the entry goes to the end.
    int posto = ListCount();
    if (Sorted()) {
        QCollator ordine{QLocale(QLocale::Italian, QLocale::Italy)};
        ordine.setCaseSensitivity(Qt::CaseInsensitive);
        // Equal entries are passed over, so a new one goes after them: "BETA" added to "alfa",
        // "Beta", "gamma" gets place 2. The scan counts on the entries being in order already.
        posto = 0;
        while (posto < ListCount() && ordine.compare(List(posto), testo) <= 0) ++posto;
    }
    if (lista_)
        lista_->insertItem(posto, testo);
    else
        combo_->insertItem(posto, testo);
    Controllo()->setProperty(propNuovo, posto);
}

void Lista::RemoveItem(int indice) {
    if (indice < 0 || indice >= ListCount()) return;
    if (lista_)
        delete lista_->takeItem(indice);
    else
        combo_->removeItem(indice);
}

void Lista::Clear() {
    if (lista_) lista_->clear();
    if (combo_) combo_->clear();
    if (Controllo()) Controllo()->setProperty(propNuovo, -1);
}

// The ID goes to NewIndex, not to the last entry, because a sorted list may have put the text
// anywhere.
void AggiungiVoce(Lista l, const QString& testo, qint32 id) {
    l.AddItem(testo);
    l.setItemData(l.NewIndex(), id);
}

qint32 LeggiID(Lista l) {
    const int i = l.ListIndex();
    return i < 0 ? 0 : l.ItemData(i);
}

void SelezionaID(Lista l, qint32 id) {
    bCambioLista = true;
    // Cleared first, so an ID that is not in the list leaves nothing selected.
    l.setListIndex(-1);
    for (int i = 0; i < l.ListCount(); ++i)
        if (l.ItemData(i) == id) {
            l.setListIndex(i);
            break;
        }
    bCambioLista = false;
}

void SelezionaPrimo(Lista l) {
    bCambioLista = true;
    l.setListIndex(l.ListCount() > 0 ? 0 : -1);
    bCambioLista = false;
}

void SelezionaTesto(Lista l, const QString& testo) {
    bCambioLista = true;
    // Only the clearing is silent. It also makes the selection that follows a real change, so the
    // handler runs even when the same entry was selected before.
    l.setListIndex(-1);
    bCambioLista = false;
    for (int i = 0; i < l.ListCount(); ++i)
        if (l.List(i).trimmed() == testo) {
            l.setListIndex(i);
            break;
        }
}

void CaricaAnni(Lista l) {
    l.Clear();
    for (int anno = PrimoAnnoRegistro; anno <= UltimoAnnoRegistro; ++anno)
        l.AddItem(QString::number(anno));
}

void SelezionaAnno(Lista l, short anno) {
    if (!AnnoNelRegistro(anno)) return;
    // The place is worked out, not searched: it holds for a list filled by CaricaAnni, where the
    // first year is entry 0 and the third entry 2.
    l.setListIndex(anno - PrimoAnnoRegistro);
}

// Among 5 entries, one step on from entry 4 gives 5 - 5 = 0 when circular and stays at 4 when not.
// The wrap is done once: a step that still lands outside is ignored by setListIndex. An empty
// list, not circular, ends at -1.
void SpostaSelezione(Lista l, short passo, bool circolare) {
    const int n = l.ListCount();
    int i = l.ListIndex() + passo;
    if (i < 0 || i > n - 1) {
        if (circolare) {
            if (i > n - 1)
                i -= n;
            else
                i += n;
        } else {
            if (i < 0) i = 0;
            if (i > n - 1) i = n - 1;
        }
    }
    l.setListIndex(i);
}

void RimuoviSelezionato(Lista l) {
    const int i = l.ListIndex();
    if (i < 0) return;
    l.RemoveItem(i);
    // The entry that slid into the freed place is selected, or the new last one when the last was
    // removed.
    if (l.ListCount() == 0)
        l.setListIndex(-1);
    else if (i <= l.ListCount() - 1)
        l.setListIndex(i);
    else
        l.setListIndex(l.ListCount() - 1);
}

// Text and ID travel together, or an entry would name another row; the selection stays at its
// index.
void ScambiaVoci(Lista l, short i, short j) {
    const QString testo = l.List(i);
    const qint32 dato = l.ItemData(i);
    l.setList(i, l.List(j));
    l.setItemData(i, l.ItemData(j));
    l.setList(j, testo);
    l.setItemData(j, dato);
}

namespace {

// CercaInLista with the character of an entry taken where posizione(testo),
// 0-based, says.
template <class Posizione>
void CercaCarattere(Lista l, int& codiceTasto, Posizione posizione) {
    const QChar c = QChar(codiceTasto).toUpper();
    const auto carattere = [&](int indice) {
        const QString testo = l.List(indice);
        return testo.mid(posizione(testo), 1).toUpper();
    };
    // With nothing selected this is 0, and the empty text of entry -1 skips the test below.
    int inizio = l.ListIndex() + 1;
    const QString attuale = carattere(l.ListIndex());
    // The selected letter is already past the one typed, so the search restarts from the top: on
    // "Casa", B searches from entry 0, while C goes on to the next C. It does not wrap at the end,
    // and without a match the key code is left alone.
    if (!attuale.isEmpty() && attuale[0] > c) inizio = 0;
    for (int i = inizio; i < l.ListCount(); ++i)
        if (carattere(i) == QString(c)) {
            l.setListIndex(i);
            codiceTasto = 0;
            return;
        }
}

// The entries' own model, whose search by the start of the shown text (the
// one a list view runs as keys are typed) looks past each entry's sign.
class ModelloDopoIlSegno : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    QModelIndexList match(const QModelIndex& inizio, int ruolo, const QVariant& valore, int quanti,
                          Qt::MatchFlags modo) const override {
        // Searches by other roles, match types or value types keep the model's usual behaviour.
        if (ruolo != Qt::DisplayRole || (modo & Qt::MatchTypeMask) != Qt::MatchStartsWith ||
            valore.typeId() != QMetaType::QString || !inizio.isValid())
            return QStandardItemModel::match(inizio, ruolo, valore, quanti, modo);
        const QString cercato = valore.toString();
        const Qt::CaseSensitivity maiuscole =
            modo & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const QModelIndex padre = inizio.parent();
        const int righe = rowCount(padre);
        QModelIndexList trovate;
        // From the start to the end, then, when asked, from the top to the start.
        const int fine = modo & Qt::MatchWrap ? inizio.row() + righe : righe;
        // With 5 rows and a wrapped search from row 3, n runs from 3 to 7 and the remainder gives
        // rows 3, 4, 0, 1, 2, each once. A negative quanti means no limit on the matches.
        for (int n = inizio.row(); n < fine && (quanti < 0 || trovate.size() < quanti); ++n) {
            const QModelIndex i = index(n % righe, inizio.column(), padre);
            const QString testo = data(i, ruolo).toString();
            if (QStringView(testo).mid(LunghezzaSegno(testo)).startsWith(cercato, maiuscole))
                trovate << i;
        }
        return trovate;
    }
};

}  // namespace

void CercaInLista(Lista l, short posizione, int& codiceTasto) {
    CercaCarattere(l, codiceTasto, [posizione](const QString&) { return posizione - 1; });
}

// The blank belongs to the sign: "- Alimentari" gives 2, "-Alimentari" gives 0.
int LunghezzaSegno(const QString& testo) {
    for (const QString& segno :
         {QStringLiteral("+ "), QStringLiteral("- "), QStringLiteral("\u00B1 ")})
        if (testo.startsWith(segno)) return int(segno.size());
    return 0;
}

void CercaDopoIlSegno(Lista l, int& codiceTasto) {
    CercaCarattere(l, codiceTasto, [](const QString& testo) { return LunghezzaSegno(testo); });
}

void RicercaDopoIlSegno(QComboBox* combo) {
    // A second call must not set a new model, as that would drop the entries already loaded.
    if (!combo || dynamic_cast<ModelloDopoIlSegno*>(combo->model())) return;
    combo->setModel(new ModelloDopoIlSegno(0, 1, combo));
}
