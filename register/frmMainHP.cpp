// The home page: its controls, the page built of labels placed one below the
// other in twips, the links with their highlight and their commands, the tips,
// and the commands it leaves usable.
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Contrasto.h"
#include "platform/win/Interfaccia.h"
#include "register/Comandi.h"
#include "register/LettoriSaldi.h"
#include "register/SSScroll.h"
#include "register/VistaAggiornata.h"
#include "register/frmMain.h"
#include "startup/CaricaImmagine.h"
#include "startup/CartellaKTV.h"
#include "startup/ColoreTesto.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/FrecceSuGiu.h"
#include "startup/Griglie.h"
#include "startup/Icone.h"
#include "startup/LeggiSuggerimento.h"
#include "startup/PosizioneForm.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

namespace {

// A build for changed data keeps the tip shown (step 0); a showing of the
// page moves on to the next one.
short passoSuggerimento = 1;
// Set once the page has been built: data changes before that build nothing.
const char* const kPaginaCostruita = "zoq_PaginaCostruita";

// What the page shows of the program.
const QString kNomeProdotto = QStringLiteral("Vobra Fintello");
// Version and revision appear both in the default welcome line and in the update entry of
// "Situazione", so both places change together from here.
const QString kVersione = QStringLiteral("5.0");
const QString kRevisione = QStringLiteral("18");
const QString kDataRilascio = QStringLiteral("30 Mar 2011");

// The links' colours, chosen for a light page (startup/ColoreTesto.h).
const QColor kColoreLink(48, 176, 96);
// ColoreLink picks among the three: grey for a disabled link, else red under the mouse, else
// green.
const QColor kColoreEvidenziato(255, 0, 0);
const QColor kColoreNonDisponibile(150, 150, 150);

// The page's picture as loaded, and the lightest colour the page's texts
// stand on (the page's own, or the picture's lightest where it is lighter).
const char* const kImmagineOriginale = "zoq_ImmagineOriginale";
// Kept as a property of the page widget. HPRefresh writes it, and ColoreLink reads it from the
// link's parent, so links must be direct children of the page.
const char* const kSfondoTesti = "zoq_SfondoTesti";
// Kept on the picture's label: the page and text colours the present tint was made for.
const char* const kColoriAdattati = "zoq_ColoriAdattati";
// On a dark page the picture is a tint of the page: this much of it at most.
constexpr double kPesoImmagineScura = 0.25;

// The control arrays, by kind.
enum Famiglia { kTesto, kSezione, kSezione2, kSezione3, kLink };
// In the order of Famiglia, whose values index this array.
const char* const kNomiFamiglie[] = {"lblHPTesto", "lblHPSezione", "lblHPSezione2", "lblHPSezione3",
                                     "lblHPLink"};

// The size passes through PuntiPagina, so the page's fonts are given in the page's own measure and
// not in the screen's.
QFont Carattere(bool grassetto, const QString& nome = QStringLiteral("MS Sans Serif"),
                double punti = 9.75) {
    QFont f(nome);
    f.setPointSizeF(PuntiPagina(punti));
    f.setBold(grassetto);
    return f;
}

// Sets the colour for the disabled group as well, so a link greyed out here shows the colour given
// and not the style's own.
void ColoreTesto(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    for (auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(gruppo, QPalette::WindowText, c);
    w->setPalette(p);
}

// A background of the control's own, with its texts readable on it: the
// palette's where they read there, else black or white.
void Sfondo(QWidget* w, const QColor& c) {
    // Without this a label does not paint its Window colour and the band would stay invisible.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    for (auto gruppo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto ruolo : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(gruppo, ruolo, c);
        // Starts from the text colour already in the palette. A colour set before calling Sfondo
        // is therefore kept if it reads on c and replaced if not; one set afterwards is not
        // checked here.
        for (auto ruolo : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(gruppo, ruolo, win::TestoSu(p.color(gruppo, ruolo), c));
    }
    w->setPalette(p);
}

// The page's picture on the page's background: as it is on a light page; on a
// dark page a tint of it over the page's colour, light enough to be seen and
// dark enough for the page's text. The result is the lightest colour the
// page's texts stand on.
QColor AdattaImmagine(QLabel* immagine, const QColor& pagina, const QColor& testo) {
    // Once for the colours of a palette.
    const QString colori = pagina.name() + testo.name();
    // Same colours as last time: the picture is already right, and scanning all its pixels twice
    // on every rebuild is avoided. The page must also hold the stored result, which HPRefresh
    // writes after the first call returns.
    if (immagine->property(kColoriAdattati).toString() == colori &&
        immagine->parentWidget()->property(kSfondoTesti).isValid())
        return immagine->parentWidget()->property(kSfondoTesti).value<QColor>();
    immagine->setProperty(kColoriAdattati, colori);
    // Tints start from the picture as loaded. Starting from the label's present pixmap would tint
    // a tint, fading it further at every change of colours.
    QPixmap originale = immagine->property(kImmagineOriginale).value<QPixmap>();
    if (originale.isNull()) {
        originale = immagine->pixmap();
        if (originale.isNull()) return pagina;
        immagine->setProperty(kImmagineOriginale, originale);
    }
    // A light page gets the untouched original back, also after a spell on a dark one.
    if (!win::SfondoScuro(pagina)) {
        immagine->setPixmap(originale);
        return pagina;
    }
    // This format stores one 32-bit QRgb per pixel, which the cast of the scan line below relies
    // on.
    QImage img = originale.toImage().convertToFormat(QImage::Format_RGB32);
    // Starting from the page's colour keeps the result from being darker than the page itself.
    QColor chiaro = pagina;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (win::Luminanza(c) > win::Luminanza(chiaro)) chiaro = c;
        }
    // Lowers the weight until the text reads on the lightest mixed colour. It tries 0.25, 0.20,
    // 0.15 and so on: if 0.15 is the first with enough contrast, two steps are taken. At zero the
    // search ends whatever the contrast.
    double peso = kPesoImmagineScura;
    while (peso > 0 &&
           win::Contrasto(testo, win::Misto(pagina, chiaro, peso)) < win::kContrastoTesto)
        peso -= 0.05;
    // Repeated subtraction of 0.05 is not exact and can end slightly below zero.
    peso = std::max(peso, 0.0);
    for (int y = 0; y < img.height(); ++y) {
        auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            riga[x] = win::Misto(pagina, QColor::fromRgb(riga[x]), peso).rgb();
    }
    immagine->setPixmap(QPixmap::fromImage(img));
    // The same mix the loop tested, so the links' colours are fitted to what is really behind
    // them.
    return win::Misto(pagina, chiaro, peso);
}

// Plain text, so an archive name or a welcome line containing markup characters is shown as
// written. The label starts hidden; the caller shows it once placed.
QLabel* Etichetta(QWidget* genitore, const QString& nome, const QFont& f) {
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    l->hide();
    return l;
}

// Mouse moves and clicks on the page: a link highlights and runs its key;
// a text block, the background and the empty page give the highlight back.
class MouseHP : public QObject {
public:
    // The object name is how Filtro finds this filter again. The window is its parent and destroys
    // it.
    explicit MouseHP(frmMain* f) : QObject(f), f_(f) { setObjectName(QStringLiteral("MouseHP")); }

protected:
    // Returning true consumes the event, false lets the widget handle it too. Widgets are told
    // apart by their TipoHP property; the page, its viewport and the picture have none.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        if (e->type() == QEvent::Resize && w == f_->scrStart->Pagina()) {
            // The background grows in width with the page.
            const int l = qMax(6450, TwipsPaginaX(w->width()) - 225);
            // A page 9000 twips wide gives a picture of 8775; one of 5000 gives the minimum, 6450.
            // The event goes on, because the page needs its own resize as well.
            PosizionaTwips(f_->imgHPSfondo, 0, -15, l, 3870);
            return false;
        }
        if (e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease) return false;
        const QString tipo = w->property("TipoHP").toString();
        if (tipo == QLatin1String("link")) {
            // A link whose command is not there does nothing.
            if (!w->isEnabled()) return true;
            // The index is read from the label at each event and leads back to it through
            // lblHPLink.
            const short indice = short(w->property("Index").toInt());
            if (e->type() == QEvent::MouseMove) {
                f_->lblHPLink_MouseMove(indice);
            } else {
                auto* m = static_cast<QMouseEvent*>(e);
                // Qt sends the release to the widget that got the press, even when the mouse has
                // left it. Testing the position lets the user drag off a link to give up the
                // click.
                if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint()))
                    f_->lblHPLink_Click(indice);
            }
            return true;
        }
        if (e->type() == QEvent::MouseMove) {
            // Any tracked move that is not on a link ends the highlight. Over a text block the
            // move stops here; elsewhere it goes on.
            f_->HPRemoveMouseOver();
            return tipo == QLatin1String("testo");
        }
        return false;
    }

private:
    frmMain* f_;
};

// MouseHP has no Q_OBJECT macro, so this search tells objects apart by name alone: nothing else
// under the window may be called "MouseHP".
MouseHP* Filtro(const frmMain* f) { return f->findChild<MouseHP*>(QStringLiteral("MouseHP")); }

// Element indice of a control array: element 0 is the template; any other
// index is a copy of it, made on first use.
QLabel* Elemento(const frmMain* f, QMap<short, QLabel*>& famiglia, int tipo, short indice) {
    // Rebuilds find their labels here and reuse them, so whatever a build may have changed on a
    // copy must be set again by the HPAdd methods.
    if (QLabel* l = famiglia.value(indice, nullptr)) return l;
    QLabel* m = famiglia.value(0, nullptr);
    // Element 0 must exist by now; CreaModelliHP puts one in every family.
    auto* l = new QLabel(m->parentWidget());
    l->setObjectName(QLatin1String(kNomiFamiglie[tipo]) + QLatin1Char('_') +
                     QString::number(indice));
    l->setTextFormat(Qt::PlainText);
    l->setFont(m->font());
    // The palette carries the template's text and band colours over to the copy.
    l->setPalette(m->palette());
    l->setAutoFillBackground(m->autoFillBackground());
    l->setWordWrap(m->wordWrap());
    l->setAlignment(m->alignment());
    // The bands' fixed size lives in these limits, so copying them fixes the copies too.
    l->setMinimumSize(m->minimumSize());
    l->setMaximumSize(m->maximumSize());
    l->resize(m->size());
    // A cursor is copied only if the template set one; otherwise the copy goes on inheriting its
    // parent's.
    if (m->testAttribute(Qt::WA_SetCursor)) l->setCursor(m->cursor());
    l->setMouseTracking(m->hasMouseTracking());
    l->setProperty("TipoHP", m->property("TipoHP"));
    // Overrides the template's 0. MouseHP hands this number to the click and highlight methods.
    l->setProperty("Index", indice);
    l->installEventFilter(Filtro(f));
    l->hide();
    famiglia.insert(indice, l);
    return l;
}

// The command a link's key runs; "" for the keys the page runs itself and
// for unknown keys.
QString ComandoLink(const QString& chiave) {
    // Keys are in lower case here, and the lookup lowers what it is given, so a link's key matches
    // in any case.
    static const QMap<QString, QString> comandi = {
        {QStringLiteral("video"), QStringLiteral("mnuGuidaMultimediale")},
        {QStringLiteral("zumbo"), QStringLiteral("mnuSimple")},
        {QStringLiteral("importa"), QStringLiteral("mnuImportaKTV4")},
        {QStringLiteral("disp"), QStringLiteral("mnuAnaDisp")},
        {QStringLiteral("copie"), QStringLiteral("mnuFileCopieSicurezza")},
        {QStringLiteral("autoupdate"), QStringLiteral("mnuVarieAutoUpdate")},
    };
    return comandi.value(chiave.toLower());
}

// A key without a command counts as usable: "tomov" and "stampaavvisi" are handled by
// lblHPLink_Click itself.
bool LinkDisponibile(const QString& chiave) {
    const QString comando = ComandoLink(chiave);
    return comando.isEmpty() || comandi::Disponibile(comando);
}

// A link's colour, readable on the lightest of what the page's texts stand on.
void ColoreLink(QLabel* l, bool evidenziato) {
    // Not set until the first HPRefresh. The template is coloured before that, with no background
    // to fit.
    const QVariant sfondo = l->parentWidget()->property(kSfondoTesti);
    // The disabled state comes first, so a grey link never turns red. Callers must set the enabled
    // state before calling.
    const QColor c = !l->isEnabled() ? kColoreNonDisponibile
                     : evidenziato   ? kColoreEvidenziato
                                     : kColoreLink;
    ColoraTesto(l, c,
                sfondo.isValid() ? std::optional<QColor>(sfondo.value<QColor>()) : std::nullopt);
}

// The side panel's buttons that run a command: usable when it is there.
void DisponibilitaPulsanti(frmMain& f) {
    // Called when the page is created and at every rebuild, so a command that becomes available
    // later is picked up.
    f.cmdHPOpzioni->setEnabled(comandi::Disponibile(QStringLiteral("mnuConfigurazione")));
    f.cmdHPSitoVobra->setEnabled(comandi::Disponibile(QStringLiteral("mnuHelpVobraWeb")));
}

QToolButton* PulsanteImmagine(QWidget* genitore, const char* nome, const char* immagine,
                              const char* testo, const char* suggerimento) {
    auto* b = new QToolButton(genitore);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(QString::fromUtf8(testo));
    b->setToolTip(QString::fromUtf8(suggerimento));
    b->setAutoRaise(true);
    // An empty text, as the tips' two arrows have, gives a button with its icon alone.
    b->setToolButtonStyle(testo[0] ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // A missing picture leaves the button with its text.
    const QIcon icona = IconaProgramma(QString::fromLatin1(immagine));
    if (!icona.isNull()) {
        b->setIcon(icona);
        b->setIconSize(QSize(32, 32));
    }
    return b;
}

// The backup-age line of "Situazione".
QString TestoUltimaCopia() {
    // Tells the age in whole days, or warns that no copy was ever made when the archive has no
    // date to read.
    double giorno = 0;
    if (!ConfReadNum(QStringLiteral("DataUltimaCopia"), giorno))
        return QStringLiteral(
            "ATTENZIONE! Non è mai stata fatta una copia di sicurezza dell'archivio!");
    const qint64 oggi = qint64(jet::SerialeDaData(win::Interfaccia::Corrente().Oggi()));
    // The floor drops the time of day: a copy stored as 40600.75, read on day 40601, is one day
    // old and gives "ieri", however few hours have passed.
    const qint64 giorni = oggi - qint64(std::floor(giorno));
    QString t = QStringLiteral("L'ultima copia di sicurezza di questo archivio è stata fatta ");
    if (giorni == 0)
        t += QStringLiteral("oggi.");
    else if (giorni == 1)
        t += QStringLiteral("ieri.");
    else
        t += QString::number(giorni) + QStringLiteral(" giorni fa.");
    // Ten days bring no warning, eleven do.
    if (giorni > 10) t = QStringLiteral("ATTENZIONE! ") + t;
    return t;
}

}  // namespace

// Creates the controls once and leaves them empty; HPRefresh fills and places them. The order of
// the calls matters: the filter exists before the widgets that install it, the side panel before
// the tips' box placed in it, and the buttons before they are connected.
void frmMain::CreaPaginaAvvio(QWidget* contenitore) {
    panStart = new QWidget(contenitore);
    panStart->setObjectName(QStringLiteral("panStart"));
    auto* riga = new QHBoxLayout(panStart);
    riga->setContentsMargins(3, 3, 3, 3);
    riga->setSpacing(2);
    auto* filtro = new MouseHP(this);

    scrStart = new SSScroll(panStart);
    riga->addWidget(scrStart, 1);
    QWidget* pagina = scrStart->Pagina();
    // Without tracking, moves arrive only while a button is held, and the highlight would not
    // follow the mouse.
    pagina->setMouseTracking(true);
    pagina->installEventFilter(filtro);
    // The viewport can reach past the page, and the mouse must lose the highlight there too.
    scrStart->viewport()->setMouseTracking(true);
    scrStart->viewport()->installEventFilter(filtro);

    // The picture is made first because later siblings are stacked above it.
    CreaTestataHP(pagina, filtro);
    CreaModelliHP(pagina, filtro);
    CreaImmaginiHP(pagina);
    CreaAvvisiHP(pagina);
    QVBoxLayout* lato = CreaLateraleHP(riga);
    CreaSuggerimentiHP(lato);

    connect(cmdHPToMov, &QToolButton::clicked, this, [this] { cmdHPToMov_Click(); });
    connect(cmdHPOpzioni, &QToolButton::clicked, this, [this] { cmdHPOpzioni_Click(); });
    connect(cmdHPSitoVobra, &QToolButton::clicked, this, [this] { cmdHPSitoVobra_Click(); });
    connect(cmdHPSuggPrec, &QToolButton::clicked, this, [this] { cmdHPSuggPrec_Click(); });
    connect(cmdHPSuggSucc, &QToolButton::clicked, this, [this] { cmdHPSuggSucc_Click(); });
    DisponibilitaPulsanti(*this);
}

// The background picture, the welcome lines and the archive's name.
void frmMain::CreaTestataHP(QWidget* pagina, QObject* filtro) {
    imgHPSfondo = new QLabel(pagina);
    imgHPSfondo->setObjectName(QStringLiteral("imgHPSfondo"));
    // The picture stretches with its label, which MouseHP widens when the page does.
    imgHPSfondo->setScaledContents(true);
    imgHPSfondo->setMouseTracking(true);
    imgHPSfondo->installEventFilter(filtro);
    PosizionaTwips(imgHPSfondo, 0, -15, 6450, 3870);

    QFont titolo = Carattere(true, QStringLiteral("Arial"), 18);
    titolo.setItalic(true);
    lblHPRiga1 = Etichetta(pagina, QStringLiteral("lblHPRiga1"), titolo);
    PosizionaTwips(lblHPRiga1, 135, 135);
    lblHPRiga2 = Etichetta(pagina, QStringLiteral("lblHPRiga2"), Carattere(false));
    PosizionaTwips(lblHPRiga2, 270, 630);
    QLabel* archivio = Etichetta(pagina, QStringLiteral("lblHPArchivioCorrente"), Carattere(false));
    archivio->setText(QStringLiteral("Archivio corrente:"));
    // Gives the label its real width, which the position of the archive's name below is computed
    // from.
    archivio->adjustSize();
    PosizionaTwips(archivio, 270, 900);
    lblHPArchivio = Etichetta(pagina, QStringLiteral("lblHPArchivio"), Carattere(true));
    // Right of its caption, however wide the font draws it.
    PosizionaTwips(lblHPArchivio, qMax(1935, 270 + TwipsPaginaX(archivio->width()) + 60), 900);
    // Etichetta leaves its labels hidden; these four belong to the page at all times and HPRefresh
    // does not hide them.
    for (QLabel* l : {lblHPRiga1, lblHPRiga2, archivio, lblHPArchivio}) l->show();
}

// The templates of the control arrays: text, the three section bands, link.
void frmMain::CreaModelliHP(QWidget* pagina, QObject* filtro) {
    // Makes element 0 of a family. TipoHP tells MouseHP how to treat the label and is copied to
    // every element made from it.
    const auto modello = [&](int tipo, const QFont& f, const char* ruolo) {
        QLabel* l = Etichetta(pagina, QLatin1String(kNomiFamiglie[tipo]) + "_0", f);
        l->setProperty("TipoHP", QString::fromLatin1(ruolo));
        l->setProperty("Index", 0);
        hpElementi_[tipo].insert(0, l);
        return l;
    };
    QLabel* testo = modello(kTesto, Carattere(false), "testo");
    // Word wrap is what lets HPAddTesto ask the height for a given width.
    testo->setWordWrap(true);
    testo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    testo->setMouseTracking(true);
    testo->installEventFilter(filtro);
    QLabel* sezione = modello(kSezione, Carattere(true), "sezione");
    Sfondo(sezione, QColor(235, 154, 106));
    // White where it reads on the band.
    ColoreTesto(sezione, win::TestoSu(Qt::white, QColor(235, 154, 106)));
    sezione->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixed in pixels here and inherited by the copies. With the two narrow bands a section is
    // 3120 + 195 + 195 = 3510 twips wide.
    sezione->setFixedSize(PixelPaginaX(3120), PixelPaginaY(240));
    QLabel* banda = modello(kSezione2, Carattere(false), "sezione");
    Sfondo(banda, QColor(255, 202, 154));
    banda->setFixedSize(PixelPaginaX(195), PixelPaginaY(240));
    banda = modello(kSezione3, Carattere(false), "sezione");
    Sfondo(banda, QColor(255, 240, 208));
    banda->setFixedSize(PixelPaginaX(195), PixelPaginaY(240));
    QLabel* link = modello(kLink, Carattere(true), "link");
    // The page's background is not known yet, so the plain link colour is taken; HPRefresh colours
    // the template again.
    ColoreLink(link, false);
    link->setCursor(Qt::PointingHandCursor);
    link->setMouseTracking(true);
    link->installEventFilter(filtro);
}

// The section icons, hidden until a section shows them.
void frmMain::CreaImmaginiHP(QWidget* pagina) {
    // The number in the name is also the number of the picture's file and the icon index that
    // HPRefresh passes to its entries.
    for (int i = 0; i < 8; ++i) {
        imgHP[i] = new QLabel(pagina);
        imgHP[i]->setObjectName(QStringLiteral("imgHP_") + QString::number(i));
        imgHP[i]->setScaledContents(true);
        PosizionaTwips(imgHP[i], 0, 0, 240, 240);
        CaricaImmagine(imgHP[i], QStringLiteral("imgHP_") + QString::number(i) + ".png");
        imgHP[i]->hide();
    }
}

// The alerts' date controls and grid.
void frmMain::CreaAvvisiHP(QWidget* pagina) {
    UpDown2 = FrecceSuGiu(pagina, QStringLiteral("UpDown2"), QStringLiteral("Giorno successivo"),
                          QStringLiteral("Giorno precedente"), [this] { UpDown2_UpClick(); },
                          [this] { UpDown2_DownClick(); });
    // The vertical 0 here and below is provisional: HPRefresh moves the row down to its section
    // and keeps the horizontal places. Arrows, date and button follow one another: 270 + 225 =
    // 495, and 495 + 2400 leaves 30 twips before 2925.
    PosizionaTwips(UpDown2, 270, 0, 225, 300);
    panHPData = Etichetta(pagina, QStringLiteral("panHPData"), Carattere(false));
    panHPData->setFrameShape(QFrame::Panel);
    panHPData->setFrameShadow(QFrame::Sunken);
    panHPData->setAlignment(Qt::AlignCenter);
    Sfondo(panHPData, QColor(255, 240, 208));
    PosizionaTwips(panHPData, 495, 0, 2400, 300);
    cmdHPData = new QPushButton(QStringLiteral("..."), pagina);
    cmdHPData->setObjectName(QStringLiteral("cmdHPData"));
    cmdHPData->setToolTip(QStringLiteral("Scegli la data dal calendario"));
    connect(cmdHPData, &QPushButton::clicked, this, [this] { cmdHPData_Click(); });
    PosizionaTwips(cmdHPData, 2925, 0, 225, 300);
    grdAvvisi = new F1Book(pagina);
    grdAvvisi->setObjectName(QStringLiteral("grdAvvisi"));
    // The general set-up comes first, so the settings below have the last word.
    InizializzaGriglia(grdAvvisi);
    grdAvvisi->MostraIntestazioniRighe(false);
    grdAvvisi->MostraIntestazioniColonne(false);
    grdAvvisi->ModificaInCella(false);
    // A list of notices: its rows are chosen whole.
    grdAvvisi->ModoSelezione(F1Book::Selezione::Righe);
    grdAvvisi->UltimaColonna(2);
    // The two columns take 900 + 4600 = 5500 of the grid's 5955 twips, leaving 455 for a vertical
    // scroll bar.
    grdAvvisi->LarghezzaColonnaTwip(1, 900);
    grdAvvisi->LarghezzaColonnaTwip(2, 4600);
    grdAvvisi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PosizionaTwips(grdAvvisi, 270, 0, 5955, 1500);
    for (QWidget* w : {UpDown2, static_cast<QWidget*>(panHPData), static_cast<QWidget*>(cmdHPData),
                       static_cast<QWidget*>(grdAvvisi)})
        w->hide();
}

// The side panel: the buttons to the register, the settings and the site.
QVBoxLayout* frmMain::CreaLateraleHP(QHBoxLayout* riga) {
    // Builds the panel and returns its layout, to which CreaSuggerimentiHP adds the tips' box
    // below the buttons.
    panHPLaterale = new QWidget(panStart);
    panHPLaterale->setObjectName(QStringLiteral("panHPLaterale"));
    Sfondo(panHPLaterale, QColor(235, 154, 106));
    // The width is fixed, so a wider window gives all its extra room to the page, added with
    // stretch 1.
    panHPLaterale->setFixedWidth(PixelPaginaX(2595));
    riga->addWidget(panHPLaterale);
    auto* lato = new QVBoxLayout(panHPLaterale);
    lato->setContentsMargins(PixelPaginaX(135), PixelPaginaY(135), PixelPaginaX(135),
                             PixelPaginaY(105));
    cmdHPToMov = PulsanteImmagine(panHPLaterale, "cmdHPToMov", "HPToMov.png", "Movimenti",
                                  "Vai alla gestione dei movimenti");
    cmdHPOpzioni = PulsanteImmagine(panHPLaterale, "cmdHPOpzioni", "HPOpzioni.png", "Impostazioni",
                                    "Impostazioni del programma");
    cmdHPSitoVobra = PulsanteImmagine(panHPLaterale, "cmdHPSitoVobra", "HPSitoVobra.png",
                                      "Sito internet", "Visita il sito internet Vobra");
    for (QToolButton* b : {cmdHPToMov, cmdHPOpzioni, cmdHPSitoVobra}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        lato->addWidget(b);
    }
    lato->addStretch();
    return lato;
}

// The tips' box at the foot of the side panel, with its two arrows.
void frmMain::CreaSuggerimentiHP(QVBoxLayout* lato) {
    picHPSugg = new QFrame(panHPLaterale);
    picHPSugg->setObjectName(QStringLiteral("picHPSugg"));
    Sfondo(picHPSugg, QColor(255, 202, 154));
    picHPSugg->setMinimumHeight(PixelPaginaY(2130));
    picHPSugg->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Stretch 1 against the 0 of the spacer above it: the box takes the spare height and the
    // buttons stay at the top.
    lato->addWidget(picHPSugg, 1);
    auto* sugg = new QVBoxLayout(picHPSugg);
    sugg->setContentsMargins(0, 0, 0, 4);
    sugg->setSpacing(2);
    QLabel* intestazione =
        Etichetta(picHPSugg, QStringLiteral("lblHPSuggerimenti"), Carattere(true));
    intestazione->setText(QStringLiteral("Suggerimenti"));
    // Set before Sfondo, which keeps this dark red as long as it reads on the band.
    ColoreTesto(intestazione, QColor(128, 0, 0));
    Sfondo(intestazione, QColor(255, 240, 208));
    intestazione->setAlignment(Qt::AlignCenter);
    intestazione->show();
    sugg->addWidget(intestazione);
    txtHPSugg = new QPlainTextEdit(picHPSugg);
    txtHPSugg->setObjectName(QStringLiteral("txtHPSugg"));
    txtHPSugg->setReadOnly(true);
    txtHPSugg->setFrameShape(QFrame::NoFrame);
    txtHPSugg->setFont(Carattere(false));
    Sfondo(txtHPSugg, QColor(255, 202, 154));
    // The text is drawn on the viewport, a widget with a palette of its own, so both get the
    // colour.
    Sfondo(txtHPSugg->viewport(), QColor(255, 202, 154));
    sugg->addWidget(txtHPSugg, 1);
    auto* passi = new QHBoxLayout;
    cmdHPSuggPrec = PulsanteImmagine(picHPSugg, "cmdHPSuggPrec", "HPSuggPrec.png", "",
                                     "Suggerimento precedente");
    cmdHPSuggSucc = PulsanteImmagine(picHPSugg, "cmdHPSuggSucc", "HPSuggSucc.png", "",
                                     "Suggerimento successivo");
    passi->addStretch();
    passi->addWidget(cmdHPSuggPrec);
    passi->addWidget(cmdHPSuggSucc);
    passi->addStretch();
    sugg->addLayout(passi);
}

// These five look up without creating: null for an index that has not been built, unlike Elemento.
QLabel* frmMain::lblHPTesto(short i) const { return hpElementi_[kTesto].value(i, nullptr); }
QLabel* frmMain::lblHPSezione(short i) const { return hpElementi_[kSezione].value(i, nullptr); }
QLabel* frmMain::lblHPSezione2(short i) const { return hpElementi_[kSezione2].value(i, nullptr); }
QLabel* frmMain::lblHPSezione3(short i) const { return hpElementi_[kSezione3].value(i, nullptr); }
QLabel* frmMain::lblHPLink(short i) const { return hpElementi_[kLink].value(i, nullptr); }

// Places a wrapped text block and returns the top for what comes next, 30 twips below it: a block
// at 1200 that is 600 twips high returns 1830. Positions are in twips; the height is measured in
// pixels and converted.
qint32 frmMain::HPAddTesto(short indice, const QString& testo, qint32 sinistra, qint32 sopra,
                           qint32 larghezza, bool grassetto) {
    QLabel* l = Elemento(this, hpElementi_[kTesto], kTesto, indice);
    l->setText(testo);
    // Set at every call, since a reused copy still has the weight of the last build.
    QFont f = l->font();
    f.setBold(grassetto);
    l->setFont(f);
    const int px = PixelPaginaX(larghezza);
    int h = l->heightForWidth(px);
    // Qt gives -1 when the height does not depend on the width; the natural height is taken then.
    if (h < 0) h = l->sizeHint().height();
    l->resize(px, h);
    PosizionaTwips(l, sinistra, sopra, larghezza);
    l->show();
    // Brings the block above labels and pictures raised earlier.
    l->raise();
    return sopra + TwipsPaginaY(h) + 30;
}

// Places the title and its two bands side by side: from 0 they start at 0, 3120 and 3315. Returns
// the top for the next item, so a section at 1600 gives 1600 + 240 + 90 = 1930. The three labels
// share one index.
qint32 frmMain::HPAddSezione(short indice, const QString& testo, qint32 sinistra, qint32 sopra) {
    QLabel* t = Elemento(this, hpElementi_[kSezione], kSezione, indice);
    QLabel* b1 = Elemento(this, hpElementi_[kSezione2], kSezione2, indice);
    QLabel* b2 = Elemento(this, hpElementi_[kSezione3], kSezione3, indice);
    t->setText(testo);
    PosizionaTwips(t, sinistra, sopra, 3120, 240);
    PosizionaTwips(b1, sinistra + 3120, sopra, 195, 240);
    PosizionaTwips(b2, sinistra + 3120 + 195, sopra, 195, 240);
    for (QLabel* l : {t, b1, b2}) {
        l->show();
        l->raise();
    }
    return sopra + 240 + 90;
}

// The key goes into the Tag property, where lblHPLink_Click reads it back. Returns the top for the
// next item, 30 twips below the link.
qint32 frmMain::HPAddLink(short indice, const QString& testo, qint32 sinistra, qint32 sopra,
                          const QVariant& chiave) {
    QLabel* l = Elemento(this, hpElementi_[kLink], kLink, indice);
    const QString tag = chiave.toString();
    l->setText(testo);
    l->setProperty("Tag", tag);
    // A link whose command is not there yet: grey, the arrow, inert.
    const bool disponibile = LinkDisponibile(tag);
    // Set both ways, because a reused copy may have been grey before. It must come before
    // ColoreLink, which chooses the colour by the enabled state.
    l->setEnabled(disponibile);
    l->setCursor(disponibile ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ColoreLink(l, false);
    // Fits the label to its text. This sets both the area that answers to the mouse and the height
    // used in the result.
    l->adjustSize();
    PosizionaTwips(l, sinistra, sopra);
    l->show();
    l->raise();
    return sopra + TwipsPaginaY(l->height()) + 30;
}

// Rebuilds the page after a change of data, if it is the page on show and has been built before.
// The tip's step is 0 for this one build, so the tip does not change under the reader; HPRefresh
// catches a failed build itself, so the step goes back to 1 afterwards.
void AggiornaPaginaAvvio() {
    if (!frmMain::Caricata() || DatiArchivio().ModoMain != ModoPrincipale::PaginaIniziale) return;
    frmMain& f = frmMain::Istanza();
    if (!f.property(kPaginaCostruita).toBool()) return;
    passoSuggerimento = 0;
    f.HPRefresh();
    passoSuggerimento = 1;
}

// Rebuilds the whole page from the settings and the archive. It runs in a fixed order: header,
// picture and text background, tip, hiding of the old elements, the sections chosen in the
// settings, then the scroll range and the removal of unused copies. The running height y passes
// from one item to the next, so an item that is left out moves all that follow up.
void frmMain::HPRefresh() {
    try {
        scrStart->Posizione(0);
        const TImpostazioniHP& hp = ImpostazioniHP();
        lblHPRiga1->setText(hp.HPRiga1);
        // With no second line in the settings the program names itself: "Vobra Fintello - versione
        // 5.0 - revisione 18".
        lblHPRiga2->setText(!hp.HPRiga2.isEmpty()
                                ? hp.HPRiga2
                                : kNomeProdotto + QStringLiteral(" - versione ") + kVersione +
                                      QStringLiteral(" - revisione ") + kRevisione);
        lblHPArchivio->setText(DividiPercorso(DatiArchivio().NomeArchivio, 1));
        for (QLabel* l : {lblHPRiga1, lblHPRiga2, lblHPArchivio}) l->adjustSize();
        // The picture to the page's colours, which the links read on.
        QWidget* pagina = scrStart->Pagina();
        // Must come before any link is coloured. The old value is still in place while
        // AdattaImmagine runs, which is how it recognises an unchanged palette.
        pagina->setProperty(
            kSfondoTesti,
            AdattaImmagine(imgHPSfondo, pagina->palette().color(pagina->backgroundRole()),
                           pagina->palette().color(QPalette::WindowText)));
        txtHPSugg->setPlainText(LeggiSuggerimento(PercorsoCompleto(QStringLiteral("SIN.SIN")),
                                                  QStringLiteral("MAIN"), passoSuggerimento));
        // Set before the sections are built, so a page that failed halfway still counts as built
        // and is tried again at the next change of data.
        setProperty(kPaginaCostruita, true);
        DisponibilitaPulsanti(*this);

        // The old page goes: every element hidden. The new page writes over
        // the copies it needs again; those it leaves go at the end: a
        // rebuild never piles labels up, however often it runs.
        for (const QMap<short, QLabel*>& famiglia : hpElementi_)
            for (QLabel* l : famiglia) l->hide();
        // Back to its normal look, because new copies take their palette from the template.
        QLabel* modelloLink = lblHPLink(0);
        modelloLink->setEnabled(true);
        ColoreLink(modelloLink, false);
        // No link is highlighted on a new page. An index left from the old one would point to a
        // label that may now show another link.
        LinkEvidenziato = -1;
        for (QLabel* i : imgHP) i->hide();
        for (QWidget* w : {UpDown2, static_cast<QWidget*>(panHPData),
                           static_cast<QWidget*>(cmdHPData), static_cast<QWidget*>(grdAvvisi)})
            w->hide();

        // Numbers start at 1, as they are raised before use, so element 0 stays a template. At the
        // end each count is also the highest index in use.
        short nTesti = 0, nSezioni = 0, nLink = 0;
        // Below the archive's name, which stands at 900.
        qint32 y = 1200;
        // One entry: its text block, the icon and the link on the line below.
        const auto voce = [&](const QString& testo, int icona, const QString& link,
                              const char* chiave) {
            // The text's returned height places both the icon at 2100 and the link at 2500, so
            // they share a line. An icon exists once: using the same number in two entries would
            // move it to the second.
            y = HPAddTesto(++nTesti, testo, 270, y, 6000, false);
            PosizionaTwips(imgHP[icona], 2100, y);
            imgHP[icona]->show();
            imgHP[icona]->raise();
            y = HPAddLink(++nLink, link, 2500, y, QString::fromLatin1(chiave));
        };

        // With this section first, the title is at 1200 + 400 = 1600 and the first text at 1930.
        if (hp.HPSecPerIniziare) {
            y += 400;
            y = HPAddSezione(++nSezioni, QStringLiteral("    Per iniziare..."), 0, y);
            voce(QStringLiteral("Puoi esplorare le principali caratteristiche del programma "
                                "richiamando le pratiche video-lezioni:"),
                 1, QStringLiteral("Avvia guida multimediale"), "video");
            y += 90;
            voce(QStringLiteral("Impara a gestire spese ed entrate con pochi clic di mouse "
                                "lasciandoti guidare dalla procedura semplificata:"),
                 2, QStringLiteral("Avvia ZUMBO, il tuo primo aiuto!"), "zumbo");
            y += 90;
            voce(QStringLiteral("Con la classica schermata della gestione dei movimenti è "
                                "possibile visualizzare, creare, modificare e cancellare tutti "
                                "i movimenti del mese."),
                 6, QStringLiteral("Vai alla GESTIONE MOVIMENTI"), "tomov");
            // The import is offered only when a folder of the earlier version was found.
            if (!CartellaKTV().isEmpty()) {
                y += 90;
                voce(QStringLiteral("E' stata rilevata la presenza di una precedente versione "
                                    "di Domanzo. Puoi importare subito gli archivi "
                                    "convertendoli nel nuovo formato:"),
                     3, QStringLiteral("Importa archivi Domanzo"), "importa");
            }
        }

        if (hp.HPSecAvvisiGiorno) {
            y += 400;
            y = HPAddSezione(++nSezioni, QStringLiteral("    Avvisi del giorno"), 0, y);
            y += 45;
            // The horizontal places repeat those of CreaAvvisiHP; change them together.
            PosizionaTwips(UpDown2, 270, y);
            PosizionaTwips(panHPData, 495, y);
            PosizionaTwips(cmdHPData, 2925, y);
            for (QWidget* w :
                 {UpDown2, static_cast<QWidget*>(panHPData), static_cast<QWidget*>(cmdHPData)}) {
                w->show();
                w->raise();
            }
            // The print link sits at the right of the date row, and the grid starts below it: with
            // a link 240 twips high, 60 + 240 + 30 = 330 below the row's top, clear of the
            // 300-twip controls.
            y = HPAddLink(++nLink, QStringLiteral("Stampa ..."), 5000, y + 60,
                          QStringLiteral("stampaavvisi"));
            PosizionaTwips(grdAvvisi, 270, y);
            // Must fill the grid before its rows are measured below.
            HPCaricaAvvisi();
            qint32 h = 0;
            // The grid is made as high as its rows, so the page scrolls rather than the list,
            // within limits of 1500 and 10000 twips: 3 rows of 255 give 1500, 20 rows give 5100.
            // Past 10000 the list keeps a scroll bar of its own.
            for (int r = 1; r <= grdAvvisi->UltimaRiga(); ++r) h += grdAvvisi->AltezzaRiga(r);
            if (h < 1500) h = 1500;
            if (h <= 10000) {
                grdAvvisi->BarraVerticale(F1Book::BarraSeServe);
            } else {
                h = 10000;
                grdAvvisi->BarraVerticale(F1Book::BarraSempre);
            }
            PosizionaTwips(grdAvvisi, 270, y, 5955, h);
            grdAvvisi->show();
            grdAvvisi->raise();
            y += h;
        }

        if (hp.HPSecSituazione) {
            y += 400;
            y = HPAddSezione(++nSezioni, QStringLiteral("    Situazione"), 0, y);
            y += 90;
            // The balance is read anew at each build; AggiornaPaginaAvvio exists so that it
            // follows changes in the data.
            voce(QStringLiteral("Il saldo finanziario complessivo è di ") +
                     FormattaNumero(SaldoRisREAD(0)) + QLatin1Char(' ') + DescValutaRisorsa(0),
                 7, QStringLiteral("Visualizza disponibilità correnti"), "disp");
            y += 90;
            voce(TestoUltimaCopia(), 4, QStringLiteral("Esegui subito copia di sicurezza"),
                 "copie");
            y += 90;
            voce(kNomeProdotto + QLatin1Char(' ') + kVersione +
                     QStringLiteral(" è aggiornato alla revisione ") + kRevisione +
                     QStringLiteral(" del ") + kDataRilascio + QStringLiteral(". ") +
                     QStringLiteral("Puoi controllare tramite internet se esiste una nuova "
                                    "revisione ed avviare il processo di aggiornamento "
                                    "automatico."),
                 5, QStringLiteral("Esegui l'aggiornamento via internet!"), "autoupdate");
        }

        // Leaves 180 twips free under the last item.
        scrStart->Intervallo(y + 180);
        // In the order of Famiglia; the section count stands three times because every section
        // uses one title and two bands. If a build fails earlier, this is not reached and the old
        // copies stay hidden, ready for reuse.
        ScartaElementiHP({nTesti, nSezioni, nSezioni, nSezioni, nLink});
    } catch (...) {
        // The page stays as far as it was built.
        win::TogliClessidra();
        GestioneErrore(QStringLiteral("frmMain!HPRefresh"));
    }
}

// The copies past the ones the page uses, per family: destroyed once the
// events under way are done with them (a link's click may be the one that
// rebuilt the page).
void frmMain::ScartaElementiHP(const std::array<short, 5>& usati) {
    for (int tipo = kTesto; tipo <= kLink; ++tipo) {
        QMap<short, QLabel*>& famiglia = hpElementi_[tipo];
        // Starts at the first index past the used ones: when links 1 to 7 exist and 3 are used, 4
        // to 7 go. Counts are never below 0, so the templates stay.
        for (auto it = famiglia.upperBound(usati[tipo]); it != famiglia.end();) {
            QLabel* l = it.value();
            // The label lives on until the event loop deletes it. Without a name it cannot be
            // mistaken for a new element made with the same index.
            l->setObjectName(QString());
            // An event still on its way to the old label must not run a link of the new page that
            // has its index.
            l->removeEventFilter(Filtro(this));
            l->deleteLater();
            it = famiglia.erase(it);
        }
    }
}

void frmMain::HPRemoveMouseOver() {
    // Runs at every mouse move off the links, so the usual case ends here.
    if (LinkEvidenziato == -1) return;
    if (QLabel* l = lblHPLink(LinkEvidenziato)) ColoreLink(l, false);
    LinkEvidenziato = -1;
}

// Moves the highlight to this link; at most one is red at a time, the one in LinkEvidenziato.
void frmMain::lblHPLink_MouseMove(short indice) {
    QLabel* l = lblHPLink(indice);
    if (!l || !l->isEnabled()) return;
    // Moving within the same link leaves it red instead of switching it off and on.
    if (LinkEvidenziato != indice) HPRemoveMouseOver();
    ColoreLink(l, true);
    LinkEvidenziato = indice;
}

// Runs a link by its key: two keys act on the page's own data, the others go through ComandoLink
// to a menu command.
void frmMain::lblHPLink_Click(short indice) {
    try {
        QLabel* l = lblHPLink(indice);
        if (!l || !l->isEnabled()) return;
        const QString chiave = l->property("Tag").toString().toLower();
        if (chiave == QLatin1String("tomov")) {
            ModalitaMain(ModoPrincipale::Registro);
        } else if (chiave == QLatin1String("stampaavvisi")) {
            // Prints the grid as it stands, under a title with the alerts' day, such as "Avvisi
            // del giorno 05-03-2011".
            frmStampaGrid::Istanza().Mostra(
                grdAvvisi, QStringLiteral("AvvisiGiorno"), true, {},
                QStringLiteral("Avvisi del giorno ") +
                    DataAvvisi.toString(QStringLiteral("dd-MM-yyyy")));
        } else {
            const QString comando = ComandoLink(chiave);
            // A key that is not in the table runs nothing.
            if (!comando.isEmpty()) comandi::Esegui(comando);
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmMain!lblHPLink_Click"));
    }
}

// Switches the commands that make no sense on the home page. Buttons tagged NODISABLE are passed
// over and keep their state.
void frmMain::HPComandiAbilitati(bool abilita) {
    // A button or menu whose command is not there stays disabled.
    for (auto it = cmdTB_.cbegin(); it != cmdTB_.cend(); ++it) {
        if (it.value()->property("Tag").toString() == QLatin1String("NODISABLE")) continue;
        // Needs all three: the page allows it, an action is set for the button, and its command is
        // not marked as unavailable.
        it.value()->setEnabled(abilita && AzioneTB(it.key()) &&
                               !comandi::NonDisponibile(it.value()));
    }
    // Found by object name, so renaming a menu takes it out of this switch without an error.
    // Disabling the menu's action greys its title in the menu bar.
    for (const char* nome : {"mnuModifica", "mnuOperazioni", "mnuScala"})
        if (auto* m = findChild<QMenu*>(QString::fromLatin1(nome)))
            m->menuAction()->setEnabled(abilita);
}

void frmMain::cmdHPToMov_Click() { ModalitaMain(ModoPrincipale::Registro); }

void frmMain::cmdHPOpzioni_Click() {
    NoFocus();
    MostraImpostazioni(1);
}

void frmMain::cmdHPSitoVobra_Click() {
    NoFocus();
    // Clickable only while DisponibilitaPulsanti finds the same command available; the two names
    // must match.
    comandi::Esegui(QStringLiteral("mnuHelpVobraWeb"));
}

// Passes its step directly, -1 for back, and so leaves passoSuggerimento, which belongs to the
// page's rebuilds, as it is.
void frmMain::cmdHPSuggPrec_Click() {
    NoFocus();
    txtHPSugg->setPlainText(
        LeggiSuggerimento(PercorsoCompleto(QStringLiteral("SIN.SIN")), QStringLiteral("MAIN"), -1));
}

void frmMain::cmdHPSuggSucc_Click() {
    NoFocus();
    // Same file and section as the tip shown by HPRefresh, one step forward.
    txtHPSugg->setPlainText(
        LeggiSuggerimento(PercorsoCompleto(QStringLiteral("SIN.SIN")), QStringLiteral("MAIN"), 1));
}
