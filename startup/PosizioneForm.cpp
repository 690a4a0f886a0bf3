#include "startup/PosizioneForm.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "startup/FinestraNelloSchermo.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/modIni.h"

namespace {

double dpiX() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

QRect schermo() { return AreaSchermo(); }

int larghezzaSchermo() { return TwipsDaPixelX(schermo().width()); }
int altezzaSchermo() { return TwipsDaPixelY(schermo().height()); }

// The outer frame of a window, in twips.
struct Cornice {
    int Left, Top, Width, Height;
};

// The frame's size: the window's with the border the window system puts
// round it (startup/FinestraNelloSchermo.h: known, or that of the program's
// other windows, or the desktop's usual one before the window is framed).
QSize misuraCornice(const QWidget* w) { return w->size().grownBy(CorniceFinestra(w)); }

// A window made but not yet framed is placed by its inside (an X window
// manager frames it round the inside it finds): where its frame's corner is
// asked, its inside goes as far in as the frame it will have.
QPoint dentroDellaCornice(const QWidget* w) {
    if (!w->testAttribute(Qt::WA_WState_Created) || w->frameGeometry() != w->geometry()) return {};
    const QMargins m = CorniceFinestra(w);
    return {m.left(), m.top()};
}

// The corner is read from pos(): a window moved while hidden keeps the corner
// asked for as its frame's until it reaches the screen, which pos() knows and
// x(), y() and frameGeometry() do not (they would take the border off again).
Cornice cornice(const QWidget* w) {
    const QSize f = misuraCornice(w);
    const QPoint p = w->pos() - dentroDellaCornice(w);
    return {TwipsDaPixelX(p.x()), TwipsDaPixelY(p.y()), TwipsDaPixelX(f.width()),
            TwipsDaPixelY(f.height())};
}

// Places the outer frame; the frame's own border is what the window system
// adds around the client area. A size that stays is not set again: a window
// resized by code no longer takes the size its layout asks for when it shows.
void poniCornice(QWidget* w, const Cornice& c) {
    const QSize f = misuraCornice(w);
    const int bordoX = f.width() - w->width();
    const int bordoY = f.height() - w->height();
    if (c.Width != TwipsDaPixelX(f.width()) || c.Height != TwipsDaPixelY(f.height()))
        w->resize(std::max(0, PixelDaTwipsX(c.Width) - bordoX),
                  std::max(0, PixelDaTwipsY(c.Height) - bordoY));
    w->move(QPoint(PixelDaTwipsX(c.Left), PixelDaTwipsY(c.Top)) + dentroDellaCornice(w));
}

qint32 leggi(const QString& chiave) { return IniLeggiLong(chiave, 0); }

void massimizza(QWidget* w) {
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

int statoFinestra(const QWidget* w) {
    if (w->windowState() & Qt::WindowMinimized) return 1;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

// What a hidden window asked for, kept on the window until it shows.
enum class Richiesta { Nessuna, Centra, Carica, CaricaSoloCentra, SuControllo };

const char* const kRichiesta = "zoq_PosizioneRichiesta";
const char* const kControllo = "zoq_PosizioneControllo";
const char* const kPosizionata = "zoq_PosizioneFatta";

bool daRimandare(const QWidget* w) { return w->isWindow() && !w->isVisible(); }

void rimanda(QWidget* w, Richiesta r, QWidget* controllo = nullptr) {
    w->setProperty(kRichiesta, int(r));
    w->setProperty(kControllo, QVariant::fromValue(QPointer<QObject>(controllo)));
}

// A form of the program: a dialog, the main window, or a window that names
// itself (its saved placement is kept under that name). A bare widget shown
// as a window, without a name, is not one.
bool finestraDelProgramma(const QWidget* w) {
    return !w->objectName().isEmpty() || qobject_cast<const QDialog*>(w) ||
           qobject_cast<const QMainWindow*>(w);
}

// A form of the program is fitted to the screen (startup/FinestraNelloSchermo.h).
void entroLoSchermo(QWidget* w) {
    if (finestraDelProgramma(w)) AdattaAlloSchermo(w);
}

// The windows of the program and its dialogs; not pop-up menus, lists and
// tips, which their owners place.
bool finestraDaPosizionare(const QWidget* w) {
    if (!w->isWindow() || w->testAttribute(Qt::WA_DontShowOnScreen)) return false;
    if (w->property(kRichiesta).isValid()) return true;
    const Qt::WindowType t = w->windowType();
    return t == Qt::Window || t == Qt::Dialog || t == Qt::Tool;
}

// The window's layouts brought up to date, the innermost first (windows
// among its children are left alone): the controls shown just before have
// given their last sizes (a list fits its items as it first shows), so the
// window takes the size it keeps before it is placed.
void misuraFinale(QWidget* w) {
    for (QWidget* figlio : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!figlio->isWindow()) misuraFinale(figlio);
    if (QLayout* l = w->layout()) l->activate();
}

// At the showing: the request, or a window never placed and not moved by
// code is centred; then it is kept on the screen.
void allaComparsa(QWidget* w) {
    misuraFinale(w);
    const auto richiesta = Richiesta(w->property(kRichiesta).toInt());
    const QPointer<QObject> controllo = w->property(kControllo).value<QPointer<QObject>>();
    const bool prima = !w->property(kPosizionata).toBool();
    w->setProperty(kRichiesta, QVariant());
    w->setProperty(kControllo, QVariant());
    w->setProperty(kPosizionata, true);
    switch (richiesta) {
        case Richiesta::Carica:
        case Richiesta::CaricaSoloCentra:
            entroLoSchermo(w);
            CaricaPosizioneForm(w, QString(), richiesta == Richiesta::CaricaSoloCentra);
            break;
        case Richiesta::SuControllo:
            entroLoSchermo(w);
            CentraFormSuControllo(w, qobject_cast<QWidget*>(controllo.data()));
            break;
        case Richiesta::Centra:
            entroLoSchermo(w);
            CentraForm(w);
            break;
        case Richiesta::Nessuna:
            entroLoSchermo(w);
            if (prima && !w->testAttribute(Qt::WA_Moved)) CentraForm(w);
            break;
    }
    entroLoSchermo(w);
    TieniFormInSchermo(w);
}

// A message box is centred on the window it speaks for, whole on the screen;
// without one, on the screen. Its frame is not known before it reaches the
// screen: it will be as thick as its window's, and until then the box's
// position is that of its inside.
void centraSullaFinestra(QWidget* box) {
    const QWidget* sopra = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    if (!sopra || !sopra->isVisible()) {
        CentraForm(box);
        return;
    }
    const QRect f = sopra->frameGeometry();
    QSize bordo = box->frameGeometry().size() - box->size();
    QPoint dentro;
    if (bordo.isEmpty()) {
        bordo = f.size() - sopra->size();
        dentro = sopra->geometry().topLeft() - f.topLeft();
    }
    const QSize cornice = box->size() + bordo;
    const QRect s = schermo();
    const int x = f.x() + (f.width() - cornice.width()) / 2;
    const int y = f.y() + (f.height() - cornice.height()) / 2;
    box->move(QPoint(std::clamp(x, s.left(), std::max(s.left(), s.right() + 1 - cornice.width())),
                     std::clamp(y, s.top(), std::max(s.top(), s.bottom() + 1 - cornice.height()))) +
              dentro);
}

bool prendeIlFuoco(const QWidget* w, const QWidget* finestra) {
    return w && w->window() == finestra && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
           w->isVisibleTo(finestra);
}

class Posizionamento : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // The show event comes before the window reaches the screen and after
        // its layout has set its size.
        if (e->type() == QEvent::Show && !e->spontaneous() && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (!finestraDaPosizionare(w)) return false;
            // The window's own show handling comes first: what it fills in
            // then (a message box's text, a window's load) gives its size.
            o->event(e);
            qobject_cast<QMessageBox*>(w) ? centraSullaFinestra(w) : allaComparsa(w);
            FuocoNellaFinestra(w);
            // A window that opens takes the keyboard, as it would on a click;
            // a window manager grants it once the window is on the screen.
            if (!w->testAttribute(Qt::WA_ShowWithoutActivating)) w->activateWindow();
            return true;
        }
        return false;
    }
};

}  // namespace

QWidget* PrimoCampo(QWidget* contenitore) {
    if (!contenitore) return nullptr;
    QWidget* finestra = contenitore->window();
    QWidget* primo = nullptr;
    QWidget* w = contenitore;
    do {
        if (prendeIlFuoco(w, finestra) && (w == contenitore || contenitore->isAncestorOf(w))) {
            if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QToolButton*>(w)) return w;
            if (!primo) primo = w;
        }
        w = w->nextInFocusChain();
    } while (w && w != contenitore);
    return primo;
}

void FuocoNellaFinestra(QWidget* finestra) {
    if (!finestra || prendeIlFuoco(finestra->focusWidget(), finestra)) return;
    if (QWidget* primo = PrimoCampo(finestra)) primo->setFocus(Qt::TabFocusReason);
}

void TieniPostoDaNascosti(std::initializer_list<QWidget*> controlli) {
    for (QWidget* w : controlli) {
        if (!w) continue;
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
}

void AttivaPosizionamentoFinestre() {
    static QPointer<Posizionamento> filtro;
    if (filtro || !qApp) return;
    filtro = new Posizionamento(qApp);
    qApp->installEventFilter(filtro);
}

int TwipsDaPixelX(int pixel) { return int(std::lround(pixel * 1440.0 / dpiX())); }
int TwipsDaPixelY(int pixel) { return int(std::lround(pixel * 1440.0 / dpiY())); }
int PixelDaTwipsX(int twips) { return int(std::lround(twips * dpiX() / 1440.0)); }
int PixelDaTwipsY(int twips) { return int(std::lround(twips * dpiY() / 1440.0)); }

void CentraForm(QWidget* finestra) {
    if (!finestra) return;
    if (daRimandare(finestra)) rimanda(finestra, Richiesta::Centra);
    Cornice c = cornice(finestra);
    c.Top = (altezzaSchermo() - c.Height) / 2 + TwipsDaPixelY(schermo().y());
    c.Left = (larghezzaSchermo() - c.Width) / 2 + TwipsDaPixelX(schermo().x());
    poniCornice(finestra, c);
}

void CaricaPosizioneForm(QWidget* finestra, const QString&, bool bSoloCentra) {
    if (!finestra) return;
    CentraForm(finestra);
    if (daRimandare(finestra))
        rimanda(finestra, bSoloCentra ? Richiesta::CaricaSoloCentra : Richiesta::Carica);
    IniSezione(finestra->objectName());
    if (leggi(QStringLiteral("Win_RePos")) == 0) return;
    const qint32 stato = leggi(QStringLiteral("Win_Stato"));
    // Only centred, a window closed maximised still comes back maximised:
    // the state the user chose for it, at no saved place.
    if (bSoloCentra) {
        if (stato == 2) massimizza(finestra);
        return;
    }
    switch (stato) {
        case 0:
            poniCornice(finestra,
                        {leggi(QStringLiteral("Win_X")), leggi(QStringLiteral("Win_Y")),
                         leggi(QStringLiteral("Win_Lar")), leggi(QStringLiteral("Win_Alt"))});
            TieniFormInSchermo(finestra);
            break;
        case 1:
        case 2:
            // The size it returns to when restored, then maximised.
            poniCornice(finestra, {300, 300, larghezzaSchermo() - 600, altezzaSchermo() - 900});
            massimizza(finestra);
            break;
        default:
            break;
    }
}

void SalvaPosizioneForm(QWidget* finestra, const QString& fileIni) {
    if (!finestra) return;
    IniFile(fileIni);
    IniSezione(finestra->objectName());
    const Cornice c = cornice(finestra);
    IniScrivi(QStringLiteral("Win_RePos"), QStringLiteral("1"));
    IniScrivi(QStringLiteral("Win_X"), QString::number(c.Left));
    IniScrivi(QStringLiteral("Win_Y"), QString::number(c.Top));
    IniScrivi(QStringLiteral("Win_Alt"), QString::number(c.Height));
    IniScrivi(QStringLiteral("Win_Lar"), QString::number(c.Width));
    IniScrivi(QStringLiteral("Win_Stato"), QString::number(statoFinestra(finestra)));
}

void TieniFormInSchermo(QWidget* finestra) {
    if (!finestra || statoFinestra(finestra) != 0) return;
    Cornice c = cornice(finestra);
    // The screen less the desktop's panels.
    const int sinistra = TwipsDaPixelX(schermo().x());
    const int sopra = TwipsDaPixelY(schermo().y());
    const int destra = sinistra + larghezzaSchermo();
    const int sotto = sopra + altezzaSchermo();
    if (c.Left < sinistra) c.Left = sinistra;
    if (c.Top < sopra) c.Top = sopra;
    // In 64 bits: a placement edited by hand may lie near the 32-bit limit.
    if (qint64(c.Left) + c.Width > destra) c.Left = destra - c.Width;
    // Nor below the lower edge: the buttons at a window's foot stay in reach.
    if (qint64(c.Top) + c.Height > sotto) c.Top = sotto - c.Height;
    poniCornice(finestra, c);
}

void PosizioneAssoluta(QWidget* controllo, qint32& x, qint32& y) {
    if (!controllo) return;
    const QPoint p = controllo->mapToGlobal(QPoint(0, 0));
    x += TwipsDaPixelX(p.x());
    y += TwipsDaPixelY(p.y());
}

void CentraFormSuControllo(QWidget* finestra, QWidget* controllo) {
    if (!finestra || !controllo) return;
    if (daRimandare(finestra)) rimanda(finestra, Richiesta::SuControllo, controllo);
    qint32 x = 0, y = 0;
    PosizioneAssoluta(controllo, x, y);
    Cornice c = cornice(finestra);
    c.Left = x - (c.Width - TwipsDaPixelX(controllo->width())) / 2;
    c.Top = y - (c.Height - TwipsDaPixelY(controllo->height())) / 2;
    poniCornice(finestra, c);
    TieniFormInSchermo(finestra);
}

void RiattivaForm(QWidget* finestra) {
    if (!finestra) return;
    const QWidget* attiva = QApplication::activeWindow();
    if (attiva && attiva->objectName() == finestra->objectName()) return;
    finestra->activateWindow();
    finestra->setFocus();
}
