#include "startup/FinestraNelloSchermo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {

const char* const kAdattata = "zoq_AdattataAlloSchermo";
const char* const kParte = "zoq_ParteScorrevole";

// Qt's own dialogs lay themselves out; the program's windows are fitted.
bool DialogoDiQt(const QWidget* w) {
    for (const char* classe : {"QMessageBox", "QFileDialog", "QAbstractPrintDialog",
                               "QPrintPreviewDialog", "QPageSetupDialog", "QInputDialog",
                               "QColorDialog", "QFontDialog", "QProgressDialog", "QErrorMessage"})
        if (w->inherits(classe)) return true;
    return false;
}

bool Pulsante(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w) ||
           qobject_cast<const QDialogButtonBox*>(w);
}

// A panel that only holds other controls: a bare widget or frame.
bool Pannello(const QWidget* w) {
    return w->layout() && (w->metaObject() == &QWidget::staticMetaObject ||
                           w->metaObject() == &QFrame::staticMetaObject);
}

// Command buttons, room and labels between them (what the buttons do, a
// total beside them), at least one button: a button, a layout or a panel of
// them.
int Pulsanti(QLayoutItem* voce) {
    if (voce->spacerItem()) return 0;
    QLayout* l = voce->layout();
    if (QWidget* w = voce->widget()) {
        if (Pulsante(w)) return 1;
        if (qobject_cast<const QLabel*>(w)) return 0;
        if (!Pannello(w)) return -1;
        l = w->layout();
    }
    if (!l) return -1;
    int n = 0;
    for (int i = 0; i < l->count(); ++i) {
        const int dentro = Pulsanti(l->itemAt(i));
        if (dentro < 0) return -1;
        n += dentro;
    }
    return n;
}

bool Striscia(QLayoutItem* voce) { return Pulsanti(voce) > 0; }

// The window's command buttons, taken out of their layout: in a box, its
// last item that is buttons only, or else the buttons found so within the
// last layout inside it that has some (what follows them, a panel of the
// window's own, stays where it is); in a grid, the items that lie wholly in
// its last column or in its last row, when they are all buttons (the one of
// the two with more buttons, the row when they have as many). Panels are
// taken whole, never emptied: a control keeps the panel it lies in.
struct Pulsantiera {
    QList<QLayoutItem*> voci;
    Qt::Orientation verso = Qt::Vertical;  // vertical: at the foot
};

Pulsantiera TogliPulsantiera(QLayout* l);

Pulsantiera InUnaScatola(QBoxLayout* box) {
    const bool verticale =
        box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop;
    for (int i = box->count() - 1; i >= 0; --i) {
        QLayoutItem* voce = box->itemAt(i);
        // Room, and what is hidden now (a progress bar), are passed by.
        if (voce->spacerItem() || (voce->widget() && voce->widget()->isHidden())) continue;
        if (Striscia(voce)) return {{box->takeAt(i)}, verticale ? Qt::Vertical : Qt::Horizontal};
        if (QLayout* dentro = voce->layout()) {
            Pulsantiera p = TogliPulsantiera(dentro);
            if (!p.voci.isEmpty()) return p;
        }
    }
    return {};
}

// The indices of the grid's items that lie wholly in its last row (or
// column), when they are all buttons; with the count of their buttons.
QList<int> InFondo(QGridLayout* g, Qt::Orientation verso, int& pulsanti) {
    const int ultima = (verso == Qt::Vertical ? g->rowCount() : g->columnCount()) - 1;
    QList<int> indici;
    pulsanti = 0;
    for (int i = 0; i < g->count(); ++i) {
        int r, c, rs, cs;
        g->getItemPosition(i, &r, &c, &rs, &cs);
        if ((verso == Qt::Vertical ? r : c) != ultima) continue;
        const int n = Pulsanti(g->itemAt(i));
        if (n < 0) return {};
        pulsanti += n;
        indici << i;
    }
    return pulsanti > 0 ? indici : QList<int>();
}

Pulsantiera InUnaGriglia(QGridLayout* g) {
    int inRiga = 0, inColonna = 0;
    const QList<int> riga = InFondo(g, Qt::Vertical, inRiga);
    const QList<int> colonna = InFondo(g, Qt::Horizontal, inColonna);
    const bool laColonna = inColonna > inRiga;
    const QList<int>& indici = laColonna ? colonna : riga;
    Pulsantiera p{{}, laColonna ? Qt::Horizontal : Qt::Vertical};
    for (auto i = indici.size() - 1; i >= 0; --i) p.voci.prepend(g->takeAt(indici[i]));
    return p;
}

Pulsantiera TogliPulsantiera(QLayout* l) {
    if (auto* box = qobject_cast<QBoxLayout*>(l)) return InUnaScatola(box);
    if (auto* g = qobject_cast<QGridLayout*>(l)) return InUnaGriglia(g);
    return {};
}

// Puts the item into the box: a widget, a layout or room.
void Aggiungi(QBoxLayout* box, QLayoutItem* voce, int fattore) {
    if (QWidget* w = voce->widget()) {
        box->addWidget(w, fattore, voce->alignment());
        delete voce;
    } else if (QLayout* l = voce->layout()) {
        l->setParent(nullptr);
        box->addLayout(l, fattore);
    } else {
        box->addItem(voce);
        box->setStretch(box->count() - 1, fattore);
    }
}

// Moves every item of one layout into a new one of its kind on the panel,
// with its spacing, stretches and places; the panel's own margins are none.
void Trasferisci(QLayout* da, QWidget* pannello) {
    if (auto* box = qobject_cast<QBoxLayout*>(da)) {
        auto* nuovo = new QBoxLayout(box->direction(), pannello);
        nuovo->setSpacing(box->spacing());
        std::vector<int> fattori;
        for (int i = 0; i < box->count(); ++i) fattori.push_back(box->stretch(i));
        for (int fattore : fattori) Aggiungi(nuovo, box->takeAt(0), fattore);
        nuovo->setContentsMargins(0, 0, 0, 0);
        return;
    }
    auto* g = static_cast<QGridLayout*>(da);
    auto* nuova = new QGridLayout(pannello);
    nuova->setContentsMargins(0, 0, 0, 0);
    nuova->setHorizontalSpacing(g->horizontalSpacing());
    nuova->setVerticalSpacing(g->verticalSpacing());
    for (int r = 0; r < g->rowCount(); ++r) {
        nuova->setRowStretch(r, g->rowStretch(r));
        nuova->setRowMinimumHeight(r, g->rowMinimumHeight(r));
    }
    for (int c = 0; c < g->columnCount(); ++c) {
        nuova->setColumnStretch(c, g->columnStretch(c));
        nuova->setColumnMinimumWidth(c, g->columnMinimumWidth(c));
    }
    while (g->count() > 0) {
        int r, c, rs, cs;
        g->getItemPosition(0, &r, &c, &rs, &cs);
        QLayoutItem* voce = g->takeAt(0);
        if (QWidget* w = voce->widget()) {
            nuova->addWidget(w, r, c, rs, cs, voce->alignment());
            delete voce;
        } else if (QLayout* l = voce->layout()) {
            l->setParent(nullptr);
            nuova->addLayout(l, r, c, rs, cs, voce->alignment());
        } else {
            nuova->addItem(voce, r, c, rs, cs, voce->alignment());
        }
    }
}

QScrollArea* AreaScorrevole(QWidget* finestra, QWidget* contenuto) {
    auto* area = new QScrollArea(finestra);
    area->setObjectName(QStringLiteral("zoq_AreaAdattata"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // Tab goes from control to control, the area bringing each into view.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidget(contenuto);
    // Neither is a control of the window: an editor's change of mode
    // enables and disables what lies within them, not them.
    for (QWidget* w : {static_cast<QWidget*>(area), contenuto})
        w->setProperty("Tag", QStringLiteral("NODISABLE"));
    return area;
}

// The size the window's layout needs at least.
QSize Necessaria(const QWidget* w) {
    QSize s = w->layout() ? w->layout()->totalMinimumSize() : w->minimumSizeHint();
    return s.expandedTo(w->minimumSize());
}

// The scrolled area of a window's named part, scrolling the part's way: as
// large as the part wants, with room for the bar across it; a few lines long
// the part's way, and across it as the part needs, less what the window
// cannot give (then it scrolls that way too).
class AreaParte : public QScrollArea {
public:
    AreaParte(Qt::Orientation verso, QWidget* sopra) : QScrollArea(sopra), verso_(verso) {
        if (verso == Qt::Horizontal) setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    int Rinuncia = 0;  // room across the part below its least that it scrolls for

    QSize sizeHint() const override {
        return widget() ? widget()->sizeHint() + Barra() : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        if (!widget()) return QScrollArea::minimumSizeHint();
        constexpr int kRighe = 3;
        const int lungo = kRighe * fontMetrics().height();
        const QSize minima =
            widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) + Barra();
        return verso_ == Qt::Vertical
                   ? QSize(std::max(Barra().width(), minima.width() - Rinuncia), lungo)
                   : QSize(lungo, minima.height());
    }

private:
    QSize Barra() const {
        const int b = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return verso_ == Qt::Vertical ? QSize(b, 0) : QSize(0, b);
    }
    Qt::Orientation verso_;
};

// The parts the window names: of a part within another of its way, the
// inner one.
QList<QWidget*> PartiNominate(QWidget* finestra) {
    QList<QWidget*> nominate;
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (w->window() == finestra && w->property(kParte).isValid()) nominate << w;
    QList<QWidget*> parti;
    for (QWidget* p : nominate)
        if (std::none_of(nominate.begin(), nominate.end(), [p](const QWidget* q) {
                return q != p && p->isAncestorOf(q) &&
                       q->property(kParte).toInt() == p->property(kParte).toInt();
            }))
            parti << p;
    return parti;
}

// The row of command buttons taken from within the window's layout to its
// foot, across the window's whole width.
void ComandiAlPiede(QWidget* finestra) {
    auto* radice = qobject_cast<QBoxLayout*>(finestra->layout());
    if (!radice || radice->direction() != QBoxLayout::TopToBottom) return;
    for (QLayoutItem* voce : TogliPulsantiera(radice).voci) Aggiungi(radice, voce, 0);
}

// The window's layouts reckoned again, each of its panels asked anew what it
// needs.
void Attiva(QWidget* finestra) {
    for (QWidget* w : finestra->findChildren<QWidget*>())
        if (w->window() == finestra) {
            if (QLayout* l = w->layout()) l->invalidate();
            w->updateGeometry();
        }
    if (QLayout* l = finestra->layout()) {
        l->invalidate();
        l->activate();
    }
}

// The part in a scrolled area, in the part's place in its layout.
AreaParte* Scorrevole(QWidget* parte) {
    QWidget* sopra = parte->parentWidget();
    if (!sopra || !sopra->layout()) return nullptr;
    auto* area = new AreaParte(Qt::Orientation(parte->property(kParte).toInt()), sopra);
    area->setObjectName(QStringLiteral("zoq_AreaParte"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    area->setProperty("Tag", QStringLiteral("NODISABLE"));
    // Moved, the part is hidden: shown again at once, it counts in the room
    // the window needs.
    const bool mostrata = !parte->isHidden();
    delete sopra->layout()->replaceWidget(parte, area);
    area->setWidget(parte);
    if (mostrata) {
        parte->show();
        area->show();
    }
    return area;
}

int Troppo(const QWidget* finestra, const QSize& spazio) {
    return Necessaria(finestra).width() - spazio.width();
}

// The lists of the window, which scroll themselves, as short as a few of
// their lines.
void ListeCorte(QWidget* finestra) {
    constexpr int kRighe = 4;
    for (QAbstractItemView* v : finestra->findChildren<QAbstractItemView*>())
        if (v->window() == finestra) {
            const int corta = kRighe * v->fontMetrics().height() + 2 * v->frameWidth();
            if (v->minimumHeight() > corta) v->setMinimumHeight(corta);
        }
}

// The named parts that scroll up and down in scrolled areas; if the window
// is still too tall, its lists shorter; if it is too wide, the command
// buttons at its foot, then the parts that scroll sideways in theirs, then
// the first of the others scrolling sideways too. The window, of one size
// before, keeps that size now bounded by the screen. Whether the window so
// rebuilt fits the room.
bool RistrutturaParti(QWidget* finestra, const QSize& spazio) {
    const QList<QWidget*> parti = PartiNominate(finestra);
    if (parti.isEmpty()) return false;
    QList<AreaParte*> aree;
    for (QWidget* parte : parti)
        if (parte->property(kParte).toInt() == Qt::Vertical)
            if (AreaParte* area = Scorrevole(parte)) aree << area;
    QLayout* radice = finestra->layout();
    const bool fissa = radice && radice->sizeConstraint() == QLayout::SetFixedSize;
    if (fissa) {
        radice->setSizeConstraint(QLayout::SetDefaultConstraint);
        finestra->setMinimumSize(0, 0);
        finestra->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    finestra->setProperty(kAdattata, fissa ? 2 : 1);
    Attiva(finestra);
    if (Necessaria(finestra).height() > spazio.height()) {
        ListeCorte(finestra);
        Attiva(finestra);
    }
    if (Troppo(finestra, spazio) > 0) {
        ComandiAlPiede(finestra);
        Attiva(finestra);
    }
    if (Troppo(finestra, spazio) > 0) {
        for (QWidget* parte : parti)
            if (parte->property(kParte).toInt() == Qt::Horizontal) Scorrevole(parte);
        Attiva(finestra);
    }
    if (Troppo(finestra, spazio) > 0 && !aree.isEmpty()) {
        aree.first()->Rinuncia = Troppo(finestra, spazio);
        Attiva(finestra);
    }
    const QSize serve = Necessaria(finestra);
    return serve.width() <= spazio.width() && serve.height() <= spazio.height();
}

// The window's layout rebuilt: the parts it names scrolled, or if that is not
// enough its content in a scrolled area, its command buttons after it.
void Ristruttura(QWidget* finestra, const QSize& spazio) {
    if (RistrutturaParti(finestra, spazio)) return;
    if (auto* m = qobject_cast<QMainWindow*>(finestra)) {
        if (QWidget* centro = m->takeCentralWidget())
            m->setCentralWidget(AreaScorrevole(m, centro));
        m->setProperty(kAdattata, 1);
        return;
    }
    QLayout* radice = finestra->layout();
    if (!qobject_cast<QBoxLayout*>(radice) && !qobject_cast<QGridLayout*>(radice)) return;
    const bool fissa = radice->sizeConstraint() == QLayout::SetFixedSize ||
                       finestra->minimumSize() == finestra->maximumSize();
    const QSize voluta = finestra->size();
    const QMargins margini = radice->contentsMargins();
    const int spaziatura = std::max(0, radice->spacing());

    Pulsantiera pulsanti = TogliPulsantiera(radice);
    // Made within the window: its controls move inside it and keep their
    // order for Tab.
    auto* contenuto = new QWidget(finestra);
    contenuto->setObjectName(QStringLiteral("zoq_ContenutoAdattato"));
    Trasferisci(radice, contenuto);
    // What the window held besides its layout (a panel placed by code)
    // goes with the content; the size grip stays in the corner.
    for (QWidget* figlio : finestra->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (figlio != contenuto && !figlio->isWindow() && !qobject_cast<QSizeGrip*>(figlio)) {
            const QRect dove = figlio->geometry();
            figlio->setParent(contenuto);
            figlio->setGeometry(dove);
        }
    delete radice;

    auto* nuova = new QBoxLayout(
        pulsanti.verso == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight,
        finestra);
    nuova->setContentsMargins(margini);
    nuova->setSpacing(spaziatura);
    nuova->addWidget(AreaScorrevole(finestra, contenuto), 1);
    if (!pulsanti.voci.isEmpty()) {
        auto* striscia = new QBoxLayout(pulsanti.verso == Qt::Vertical ? QBoxLayout::LeftToRight
                                                                       : QBoxLayout::TopToBottom);
        striscia->setContentsMargins(0, 0, 0, 0);
        nuova->addLayout(striscia);
        for (QLayoutItem* voce : pulsanti.voci) Aggiungi(striscia, voce, 0);
    }
    // A window of one size keeps its content at that size, now scrolled.
    if (fissa) {
        finestra->setMinimumSize(0, 0);
        finestra->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        nuova->activate();
        QSize piede = nuova->count() > 1 ? nuova->itemAt(1)->sizeHint() : QSize();
        QSize resto = voluta.shrunkBy(margini);
        if (pulsanti.verso == Qt::Vertical)
            resto.rheight() -= piede.height() + spaziatura;
        else
            resto.rwidth() -= piede.width() + spaziatura;
        contenuto->setMinimumSize(resto.expandedTo(contenuto->minimumSizeHint()));
    }
    finestra->setProperty(kAdattata, fissa ? 2 : 1);
}

// The window made as large as the room, or as its layout needs, whichever
// is smaller; one whose content now scrolls keeps room for the bar that
// comes in one way when the other way is cut.
void Dimensiona(QWidget* w, const QSize& spazio, bool appenaAdattata) {
    QSize voluta = w->size();
    if (appenaAdattata) {
        const int barra = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
        if (voluta.height() > spazio.height()) voluta.rwidth() += barra;
        if (voluta.width() > spazio.width()) voluta.rheight() += barra;
    }
    const QSize s = voluta.boundedTo(spazio).expandedTo(Necessaria(w).boundedTo(spazio));
    if (w->property(kAdattata).toInt() == 2)
        w->setFixedSize(s);
    else if (s != w->size())
        w->resize(s);
}

}  // namespace

void ParteScorrevole(QWidget* parte, Qt::Orientation verso) {
    parte->setProperty(kParte, int(verso));
}

QRect AreaSchermo() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

namespace {

// An X window manager frames a window only once it is on the screen: until
// then the frame is reckoned as the style draws a title bar and a border.
// Other platforms give the frame at once, or none.
QMargins CorniceAbituale(const QWidget* finestra) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        (finestra->windowFlags() & Qt::FramelessWindowHint))
        return {};
    const QStyle* s = finestra->style();
    const int bordo = s->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, finestra);
    const int titolo = s->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, finestra);
    return QMargins(bordo, titolo + bordo, bordo, bordo);
}

}  // namespace

QMargins CorniceFinestra(const QWidget* finestra) {
    const auto margini = [](const QWidget* w) {
        const QRect f = w->frameGeometry();
        const QRect g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    if (!margini(finestra).isNull()) return margini(finestra);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != finestra && w->isVisible() && !margini(w).isNull() &&
            !(w->windowFlags() & Qt::FramelessWindowHint) &&
            (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            return margini(w);
    return CorniceAbituale(finestra);
}

bool AdattataAlloSchermo(const QWidget* finestra) {
    return finestra->property(kAdattata).isValid();
}

void AdattaAlloSchermo(QWidget* finestra) {
    if (!finestra || DialogoDiQt(finestra)) return;
    const QMargins cornice = CorniceFinestra(finestra);
    const QSize spazio = AreaSchermo().size().shrunkBy(cornice);
    bool adattata = false;
    if (!AdattataAlloSchermo(finestra)) {
        const QSize serve = Necessaria(finestra);
        if (serve.width() > spazio.width() || serve.height() > spazio.height()) {
            adattata = true;
            // The controls shown now are shown again once they are in their
            // new places.
            QList<QWidget*> visibili;
            for (QWidget* w : finestra->findChildren<QWidget*>())
                if (!w->isWindow() && !w->isHidden()) visibili << w;
            Ristruttura(finestra, spazio);
            for (QScrollArea* a : finestra->findChildren<QScrollArea*>())
                if (a->window() == finestra &&
                    a->objectName().startsWith(QLatin1String("zoq_Area")))
                    visibili << a;
            for (QWidget* w : visibili)
                if (w->isHidden()) w->show();
            Attiva(finestra);
        }
    }
    if (finestra->windowState() &
        (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    Dimensiona(finestra, spazio, adattata);
}
