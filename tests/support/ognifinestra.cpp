/*
 * Pairs the name of each window with a call that opens it, and measures a window once it is up. An
 * opener may stay inside its window's own event loop, as exec does, so a Finestra has to exist
 * before the opener is called: it sees the window show, waits for the event loop, notes the frame,
 * runs Azione and closes the window, which lets the opener return. Azione is the moment to call
 * Difetti or SalvaImmagine, since the window is still up. The openers work on shared windows and
 * settings, and what they change there stays changed.
 */
#include "tests/support/ognifinestra.h"

#include <QAbstractItemDelegate>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>

#include "analyses/frmAnaTotali.h"
#include "archives/ManArcConfig.h"
#include "archives/frmManArcCfg.h"
#include "archives/frmManArcCopieSic.h"
#include "archives/frmManArcSceltaDir.h"
#include "archives/frmManarc.h"
#include "guide/frmZumboInsMov.h"
#include "register/Aperture.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/frmCalendario.h"
#include "startup/frmStampaGrid.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"

namespace zoqtest {

namespace {

// Shows a window of a slot modal, over the main window.
void Modale(QDialog* d) { MostraModale(d, &frmMain::Istanza()); }

}  // namespace

QList<DaAprire> OgniFinestra() {
    using namespace aperture;
    // The main window is already up when this list is run, so its opener hides it first: without
    // that, show would bring no Show event for a Finestra to catch.
    return {
        {"frmMain", [] { frmMain::Istanza().hide(), frmMain::Istanza().show(); }},
        {"frmTabRisorse", [] { frmTabRisorse(0); }},
        {"frmTabSoggetti", [] { frmTabSoggetti(0); }},
        {"frmTabDescrizioni", [] { frmTabDescrizioni(0); }},
        {"frmTabDestinazioni", [] { frmTabDestinazioni(0); }},
        {"frmTabGruppi", [] { frmTabGruppi(0); }},
        {"frmTabValute", [] { frmTabValute(0); }},
        {"frmTabRaggruppamenti", [] { frmTabRaggruppamenti(0); }},
        {"frmTabGruppiBudget", [] { frmTabGruppiBudget(0); }},
        {"frmVarImpostazioni", [] { Modale(frmVarImpostazioni()); }},
        {"frmAnaDispGiornaliera", [] { Modale(frmAnaDispGiornaliera()); }},
        {"frmEsportazioni", [] { Modale(frmEsportazioni()); }},
        {"frmModTrova", [] { frmModTrova()->show(); }},
        {"frmGiroconti", [] { frmGiroconti(QDate(2005, 3, 1), 0); }},
        {"frmGirocontiEdit", [] { NuovoGiroconto(); }},
        {"frmAnaDisp", [] { Modale(frmAnaDisp()); }},
        {"frmAnaSaldi", [] { Modale(frmAnaSaldi()); }},
        {"frmAnaProiezione", [] { Modale(frmAnaProiezione()); }},
        {"frmAnaElencoMov", [] { Modale(frmAnaElencoMov()); }},
        {"frmAnaRiepiloghi", [] { Modale(frmAnaRiepiloghi()); }},
        {"frmAnaMonitorStat", [] { Modale(frmAnaMonitorStat()); }},
        {"frmAnaBudgetProspetto", [] { Modale(frmAnaBudgetProspetto()); }},
        {"frmAnaBudgetScostamento", [] { frmAnaBudgetScostamento(1, 12, 2005); }},
        {"frmStrScad", [] { frmStrScad(0); }},
        {"frmStrRubrica", [] { frmStrRubrica(0); }},
        {"frmStrAgenda", [] { frmStrAgenda(QDate(2005, 3, 15)); }},
        {"frmStrSchedeLibere", [] { frmStrSchedeLibere(0); }},
        {"frmStrConversioneValute", [] { Modale(frmStrConversioneValute()); }},
        {"frmStrCalcoloRendimenti", [] { frmStrCalcoloRendimenti(0); }},
        {"frmStrNote", [] { frmStrNote(QDate(2005, 3, 1)); }},
        {"frmStrScadenzeMese", [] { Modale(frmStrScadenzeMese()); }},
        {"frmVarVariazioni", [] { Modale(frmVarVariazioni()); }},
        {"frmVarElencoGruppi", [] { Modale(frmVarElencoGruppi()); }},
        {"frmZumboMain", [] { frmZumboMain(); }},
        {"frmZumboInsMov", [] { frmZumboInsMov::Mostra(&frmMain::Istanza()); }},
        {"frmManArcCopieSic",
         [] {
             // The folder and the archive's name are set before exec, which returns once the
             // dialog is closed; the dialog is then unloaded, while the folder stays set in
             // ManArcConfig.
             ManArcConfig().db_DirCopie =
                 CartellaProva() + "home/Documents/Vobra Fintello/Copie di sicurezza";
             frmManArcCopieSic& d = frmManArcCopieSic::Istanza(&frmMain::Istanza());
             d.NomeArchivio = DatiArchivio().NomeArchivio;
             d.exec();
             frmManArcCopieSic::Scarica();
         }},
        // Placed by rules of their own: the totals where they were last
        // (the corner when never moved), a pop-up over a control at the
        // bottom of the main window.
        {"frmAnaTotali", [] { frmAnaTotali::Istanza().show(); }},
        {"frmCalendario", [] { ApriCalendario(frmMain::Istanza().lblDay); }},
    };
}

void CopionePerOgniFinestra(Copione& c, QPrinter& pdf) {
    c.Ora = QDateTime(QDate(2005, 3, 15), QTime(9, 0));
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // The script holds the printer by address, so pdf has to live as long as the script may print.
    c.Stampante = &pdf;
    c.Rispondi("MsgBox", win::Pulsante::OK);
    c.Rispondi("MsgBox", win::Pulsante::OK);
}

// The openers run after this function has returned, so those that need the folder capture their
// own copy of it; a captured reference could outlive the caller's string.
QList<DaAprire> AltreFinestre(const QString& cartellaArchivi) {
    return {
        {"frmAnaGrafici", [] { aperture::frmAnaGrafici(); }},
        {"frmManarc",
         [cartellaArchivi] {
             ManArcConfig().DirCorrente = cartellaArchivi;
             ManArcConfig().db_Ext = ".zoq";
             frmManarc::Istanza().show();
         }},
        {"frmManArcCfg", [] { frmManArcCfg::Istanza().show(); }},
        {"frmManArcSceltaDir",
         [cartellaArchivi] {
             frmManArcSceltaDir::Istanza().setPath(cartellaArchivi);
             frmManArcSceltaDir::Istanza().show();
         }},
        {"frmStampaGrid",
         [] { frmStampaGrid::Istanza().Mostra(frmMain::Istanza().grd, "Mese", true); }},
        {"frmMain",
         [] {
             // The mode changes while the window is hidden, so the Show event comes with the home
             // page already chosen. Nothing here puts the former mode back.
             frmMain& f = frmMain::Istanza();
             f.hide();
             f.ModalitaMain(ModoPrincipale::PaginaIniziale);
             f.show();
         }},
    };
}

// Unloads the archive manager, its settings and the folder picker. The chart window, the print
// window and the main window are left as they are.
void ScaricaAltreFinestre() {
    frmManarc::Scarica();
    frmManArcCfg::Scarica();
    frmManArcSceltaDir::Scarica();
}

namespace {

// Position, then size: a rectangle at 10,20 that is 300 wide and 40 high reads "10,20 300x40".
QString Misura(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control without an object name goes by its class. The caption follows in quotes, with its
// accelerator marks, so that a button "&Esci" named cmdEsci reads cmdEsci "&Esci"; a label's text
// stops at 40 characters to keep the report line short.
QString Nome(const QWidget* w) {
    QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        n += " \"" + b->text() + "\"";
    else if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty())
        n += " \"" + l->text().left(40) + "\"";
    return n;
}

// Whether the control lies within a scrolled area: what the area's edge
// cuts of it is brought into view by scrolling.
bool InAreaScorrevole(const QWidget* w, const QWidget* finestra) {
    // Each ancestor is compared with the viewport of the area above it. Being inside the area is
    // not enough, because its scroll bars are its children too and do not move with the content.
    for (const QWidget* p = w->parentWidget(); p && p != finestra; p = p->parentWidget())
        if (auto* a = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
            a && a->viewport() == p)
            return true;
    return false;
}

// The controls that must be in view as a window opens: in every window the
// editors' command buttons; in some windows more ("*": every button), some
// only on a screen at least so wide (on a narrower one they scroll sideways
// with the fields they are among). Buttons stay outside the scrolled part of
// a window fitted to the screen; other controls need only be in view there.
const QStringList kComandiInVista = {"cmdConferma", "cmdAnnulla", "cmdEsci"};
// One rule: these controls of this window, on screens at least schermoMinimo wide. The default 0
// holds on any screen.
struct InVista {
    QString finestra;
    QStringList controlli;
    int schermoMinimo = 0;
};
// A window may have several rules, each with its own width: for frmStrScad the four buttons count
// on any screen, the label and its field from 1024 up.
const InVista kInVista[] = {
    {"frmTabGruppiBudget", {"*"}},
    {"frmStrRubrica",
     {"cmdCrea", "cmdVaria", "cmdCancella", "cmdStampe", "cmdEsporta", "cmdCerca"}},
    {"frmStrScad", {"cmdCrea", "cmdVaria", "cmdCancella", "cmdStampa"}},
    {"frmStrScad", {"lblCheck", "txtCheck"}, 1024},
};

// The width compared is that of the whole primary screen, not of its available area: at 1024 the
// rule for lblCheck applies, at 800 it does not. The "*" takes in whatever derives from
// QAbstractButton, so check boxes and radio buttons as well.
bool DaVedere(const QWidget* w, const QWidget* finestra) {
    if (kComandiInVista.contains(w->objectName())) return true;
    const int schermo = QGuiApplication::primaryScreen()->geometry().width();
    for (const InVista& v : kInVista)
        if (v.finestra == finestra->objectName() && schermo >= v.schermoMinimo &&
            (v.controlli.contains(w->objectName()) ||
             (v.controlli.contains("*") && qobject_cast<const QAbstractButton*>(w))))
            return true;
    return false;
}

// The part of the control that the window and its panels show, in the
// window's coordinates.
QRect ParteVisibile(const QWidget* w, const QWidget* finestra) {
    QRect r(w->mapTo(finestra, QPoint()), w->size());
    // Each ancestor clips in turn, the window last. A button 80 wide at x 250, in a panel 300 wide
    // that starts at 0, keeps the 50 from 250 to 299; the callers compare that with its full
    // rectangle to find the cut.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p == finestra ? QPoint() : p->mapTo(finestra, QPoint()), p->size());
        if (p == finestra) break;
    }
    return r;
}

QString SenzaAcceleratori(QString t) {
    // A doubled ampersand stands for a drawn one, so it is set aside under a character no caption
    // uses while the single marks go: "&Salva && esci" becomes "Salva & esci".
    t.replace("&&", "\x01");
    t.remove('&');
    t.replace("\x01", "&");
    return t;
}

// The width a push button needs to show its text and icon whole, without
// the margins and the minimum width the style gives buttons.
int LarghezzaTesto(const QPushButton* b) {
    // The sum is made by hand because the button's own sizeHint includes the style's margins and
    // minimum width, and would report buttons whose text is in fact whole. A text 50 wide with an
    // icon 16 wide needs 50 + 16 + 4 + 2 = 72.
    QStyleOptionButton o;
    o.initFrom(b);
    const int margine = 2;
    int largo = b->fontMetrics().horizontalAdvance(SenzaAcceleratori(b->text()));
    if (!b->icon().isNull()) largo += b->iconSize().width() + 4;
    if (b->menu()) largo += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &o, b);
    return largo + margine;
}

// The controls of the window, not those of windows within it.
template <class T>
QList<T*> Controlli(QWidget* finestra) {
    QList<T*> tutti;
    // findChildren also goes down into dialogs that have this window as parent, hence the check on
    // window(). isVisibleTo leaves out what is hidden within the window, such as the pages of a
    // tab that is not chosen.
    for (T* c : finestra->findChildren<T*>())
        if (c->window() == finestra && c->isVisibleTo(finestra)) tutti << c;
    return tutti;
}

}  // namespace

// Each pass looks for one kind of defect, and an empty list means that none was found. The window
// must be shown and laid out, since the sizes are read as they stand. One control may be listed
// more than once: a command button cut by its panel is found by the first pass and again by the
// one over all buttons.
QStringList Difetti(QWidget* finestra) {
    QStringList d;
    const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame with its title bar is measured, against the screen less the parts the desktop
    // keeps for itself.
    if (!schermo.contains(finestra->frameGeometry()))
        d << "cornice " + Misura(finestra->frameGeometry()) + " fuori dallo schermo " +
                 Misura(schermo);
    for (QWidget* w : Controlli<QWidget>(finestra)) {
        if (!DaVedere(w, finestra) || w->isWindow()) continue;
        const QRect intero(w->mapTo(finestra, QPoint()), w->size());
        // Parked above or left of the window, for its keys only.
        if (intero.isEmpty() || intero.right() < 0 || intero.bottom() < 0) continue;
        // A command button in a scrolled part is reported for that alone, even when it is wholly
        // in view at this moment; other controls are judged by what shows of them.
        if (qobject_cast<QAbstractButton*>(w) && InAreaScorrevole(w, finestra))
            d << Nome(w) + " nella parte che scorre";
        else if (ParteVisibile(w, finestra) != intero)
            d << Nome(w) + " fuori vista: " + Misura(intero) + ", visibile " +
                     Misura(ParteVisibile(w, finestra));
    }
    for (QAbstractButton* b : Controlli<QAbstractButton>(finestra)) {
        const QRect intero(b->mapTo(finestra, QPoint()), b->size());
        // A button of no size, or parked above or left of the window, is
        // there for its keys only.
        if (intero.isEmpty() || intero.right() < 0 || intero.bottom() < 0) continue;
        // A button that scrolling can reach is let through here; the pass above has already dealt
        // with those that must stay outside the scrolled part.
        if (!InAreaScorrevole(b, finestra) && ParteVisibile(b, finestra) != intero)
            d << Nome(b) + " tagliato: " + Misura(intero) + ", visibile " +
                     Misura(ParteVisibile(b, finestra));
        if (b->text().isEmpty()) continue;
        // Stays 0 for the kinds not treated below, such as a tool button that shows its icon
        // alone, and no width is less than 0, so these are not reported.
        int serve = 0;
        if (auto* p = qobject_cast<QPushButton*>(b))
            serve = LarghezzaTesto(p);
        else if (auto* t = qobject_cast<QToolButton*>(b);
                 t && t->toolButtonStyle() != Qt::ToolButtonIconOnly)
            // Less than its margins short of its size, it shortens its text.
            serve = t->sizeHint().width() - 4;
        else if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            serve = b->sizeHint().width();
        // A button 60 wide that needs 72 is reported as "largo 60 su 72".
        if (b->width() < serve)
            d << Nome(b) + QString(" largo %1 su %2").arg(b->width()).arg(serve);
    }
    for (QLabel* l : Controlli<QLabel>(finestra)) {
        if (l->text().isEmpty() || l->hasScaledContents()) continue;
        // A wrapping label is judged by height alone, at the width it has: 200x30 with text that
        // takes 45 there gives "200x30 su 200x45". Without wrapping, both width and height must
        // reach the size hint.
        const QSize serve = l->sizeHint();
        const int alto = l->wordWrap() ? l->heightForWidth(l->width()) : serve.height();
        if ((!l->wordWrap() && l->width() < serve.width()) || l->height() < alto)
            d << Nome(l) + QString(" %1x%2 su %3x%4")
                               .arg(l->width())
                               .arg(l->height())
                               .arg(l->wordWrap() ? l->width() : serve.width())
                               .arg(alto);
    }
    // The names of an icon list, each on the lines of its cell.
    for (QListView* v : Controlli<QListView>(finestra)) {
        // Without a fixed grid there is no cell to hold the names against, so other lists are
        // passed over.
        if (v->viewMode() != QListView::IconMode || !v->gridSize().isValid() || !v->model())
            continue;
        for (int r = 0; r < v->model()->rowCount(); ++r) {
            const QModelIndex i = v->model()->index(r, 0);
            // The delegate is asked how much room the name takes under its icon, with the options
            // filled in by hand to match icon mode. Font, icon size and wrapping have to be the
            // view's own, or the answer would be for another layout.
            QStyleOptionViewItem o;
            o.initFrom(v);
            o.font = v->font();
            o.decorationPosition = QStyleOptionViewItem::Top;
            o.decorationSize = v->iconSize();
            o.displayAlignment = Qt::AlignHCenter | Qt::AlignTop;
            o.features =
                v->wordWrap() ? QStyleOptionViewItem::WrapText : QStyleOptionViewItem::None;
            // The cell's rectangle gives the delegate the width at which a long name wraps.
            o.rect = QRect(QPoint(), v->gridSize());
            const QSize serve = v->itemDelegate()->sizeHint(o, i);
            if (serve.height() > v->gridSize().height() || serve.width() > v->gridSize().width())
                d << Nome(v) + QString(" \"%1\" %2x%3 in %4x%5")
                                   .arg(i.data().toString())
                                   .arg(serve.width())
                                   .arg(serve.height())
                                   .arg(v->gridSize().width())
                                   .arg(v->gridSize().height());
        }
    }
    return d;
}

void SalvaImmagine(QWidget* finestra, const QString& prefisso) {
    // Nothing is saved unless the variable is set, so ordinary runs leave no pictures. grab paints
    // the window without its frame, and a picture of the same name is replaced.
    const QString cartella = qEnvironmentVariable("ZOQ_SCHERMI_PNG");
    if (cartella.isEmpty()) return;
    QDir().mkpath(cartella);
    finestra->grab().save(QString("%1/%2-%3.png").arg(cartella, prefisso, finestra->objectName()));
}

// The filter sits on the application because the window to catch may not exist yet. Each object
// serves for one opening, as vista_ and inAttesa_ do not go back to false.
Finestra::Finestra(const QString& nome) : nome_(nome) { qApp->installEventFilter(this); }

bool Finestra::eventFilter(QObject* o, QEvent* e) {
    // The filter sees the events of plain objects too, so the widget check must come before the
    // cast. Every path returns false: the window gets its event and shows as usual.
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow()) return false;
    // Once the awaited window has been caught, later ones end up here whatever their name,
    // including a dialog that Azione opens.
    if (vista_ || inAttesa_ || w->objectName() != nome_) {
        // Any other modal window would hold the test: it goes, and fails it.
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isModal()) {
            Inattese << d->objectName() + " " + d->windowTitle();
            // Show arrives from inside show(), before exec has entered its loop. A reject made now
            // would find no loop to end, so it is put off until that loop runs; with the dialog as
            // context the call is dropped if the dialog goes first.
            QTimer::singleShot(0, d, &QDialog::reject);
        }
        return false;
    }
    // Set at once, while vista_ waits for the action to finish, so that a second show in between
    // is not taken for the awaited one. If the window is destroyed before the call below runs,
    // Vista() stays false.
    inAttesa_ = true;
    QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(w)] {
        if (!p) return;
        Cornice = p->frameGeometry();
        if (Azione) Azione(p);
        // The window counts as seen even when the action has destroyed it, which is why the
        // pointer is tested again only after this.
        vista_ = true;
        if (!p) return;
        if (auto* d = qobject_cast<QDialog*>(p.data()))
            d->reject();
        else if (p != &frmMain::Istanza())  // closing it would close the archive
            p->close();
    });
    return false;
}

}  // namespace zoqtest
