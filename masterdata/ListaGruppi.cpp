/*
 * Fills a list or combo box with the categories, puts its entries in order and gives a list widget
 * type-ahead on its keys. CaricaListaGruppi loads through CaricaCTR and then calls
 * OrdinaListaGruppi, which copies the entries out, sorts the copies and writes them back. Sign and
 * name are read from the shown text, so sorting and key search both depend on the two-character
 * prefix.
 */
#include "masterdata/ListaGruppi.h"

#include <QCollator>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>
#include <vector>

#include "startup/Liste.h"
#include "startup/SupportoEditor.h"

namespace {

// The blank counts as part of the sign: "+ Vendite" gives 0, while "+Vendite" gives 3 and sorts
// among the unsigned entries.
int Segno(const QString& t) {
    if (t.startsWith(QLatin1String("+ "))) return 0;
    if (t.startsWith(QLatin1String("- "))) return 1;
    if (t.startsWith(QStringLiteral("\u00B1 "))) return 2;
    return 3;
}

class RicercaGruppi : public QObject {
public:
    explicit RicercaGruppi(QListWidget* lista) : QObject(lista), lista_(lista) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != lista_ || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Arrows and function keys carry no text and pass through to the list, as do Ctrl and Alt
        // shortcuts.
        if (t.size() != 1 || !t[0].isLetterOrNumber() ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        int codice = t[0].toUpper().unicode();
        CercaDopoIlSegno(lista_, codice);
        return true;  // the list's own search by whole text stays out
    }

private:
    QListWidget* lista_;
};

}  // namespace

void AttivaRicercaGruppi(QListWidget* lista) {
    // The list is the filter's parent, so the filter is deleted with it.
    lista->installEventFilter(new RicercaGruppi(lista));
}

void CaricaListaGruppi(Lista lista, const QString& condizione) {
    CaricaCTR(QStringLiteral("T_GRUPPI"), lista, QString(), condizione);
    OrdinaListaGruppi(lista);
}

void OrdinaListaGruppi(Lista lista) {
    struct Voce {
        int segno;
        QString nome, testo;
        qint32 id;
        bool corrente;
    };
    QWidget* controllo = lista.Controllo();
    if (!controllo) return;
    QCollator ordine{QLocale(QLocale::Italian, QLocale::Italy)};
    ordine.setCaseSensitivity(Qt::CaseInsensitive);
    // setListIndex below would otherwise signal a selection change; the block lasts until the
    // function returns.
    const QSignalBlocker blocco(controllo);
    const int corrente = lista.ListIndex();
    std::vector<Voce> voci;
    for (int i = 0; i < lista.ListCount(); ++i) {
        const QString t = lista.List(i);
        const int s = Segno(t);
        // "- Auto" becomes segno 1 with nome "Auto"; testo keeps the whole text for writing back.
        voci.push_back({s, s < 3 ? t.mid(2) : t, t, lista.ItemData(i), i == corrente});
    }
    std::stable_sort(voci.begin(), voci.end(), [&](const Voce& a, const Voce& b) {
        if (a.segno != b.segno) return a.segno < b.segno;
        return ordine.compare(a.nome, b.nome) < 0;
    });
    // The entries rewritten in place: the control keeps its count and items.
    for (int i = 0; i < int(voci.size()); ++i) {
        lista.setList(i, voci[i].testo);
        lista.setItemData(i, voci[i].id);
        if (voci[i].corrente) lista.setListIndex(i);
    }
}
