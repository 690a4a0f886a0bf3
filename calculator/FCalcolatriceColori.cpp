// The main window's colour schemes: an optional one from the settings text,
// then the sixteen built-in ones; "<" and ">" walk through them. The keys'
// glyphs on the desktop's keys.
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include "calculator/A_DBStringGrid.h"
#include "calculator/FCalcolatrice.h"
#include "calculator/Immagine.h"
#include "platform/win/Contrasto.h"

namespace {

const char* const GLIFO_ORIGINALE = "zoq_GlifoOriginale";
const char* const GLIFO_MOSTRATO = "zoq_GlifoMostrato";
// The style draws a key's face up to half again lighter than the palette's
// button colour (its own button colour, lighter still at the top of its
// gradient): a glyph reads on its lightest part.
constexpr int FACCIA_PIU_CHIARA = 150;

// The glyph with each of its pixels as it is on a light key and, on a dark
// key, lightened where it would not read there.
QPixmap Glifo_Leggibile(const QPixmap& glifo, const QColor& faccia) {
    if (!win::SfondoScuro(faccia)) return glifo;
    QImage img = glifo.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (c.alpha() == 0) continue;
            const int alfa = c.alpha();
            c = win::ColoreSuSfondo(QColor(c.red(), c.green(), c.blue()), faccia);
            c.setAlpha(alfa);
            img.setPixelColor(x, y, c);
        }
    QPixmap p = QPixmap::fromImage(img);
    p.setDevicePixelRatio(glifo.devicePixelRatio());
    return p;
}

// The picture the icon was made of.
QPixmap Originale(const QIcon& icona) {
    const QList<QSize> misure = icona.availableSizes();
    return misure.isEmpty() ? QPixmap() : icona.pixmap(misure.first());
}

}  // namespace

void TfrmCalcolatrice::Adatta_Glifi() {
    // The window's own icons beside the link, on the window's background.
    for (TImmagine* i :
         {imgChiuso, imgAperto, imgSenzaBanner, imgTopMost, imgNormal, imgMinimize}) {
        if (!i->property(GLIFO_ORIGINALE).isValid()) i->setProperty(GLIFO_ORIGINALE, i->pixmap());
        i->setPixmap(Glifo_Leggibile(i->property(GLIFO_ORIGINALE).value<QPixmap>(),
                                     pnlGen->palette().color(pnlGen->backgroundRole())));
    }
    for (QToolButton* b : pulsanti) {
        if (b->icon().isNull()) continue;
        // An icon set since (a language's VAT glyphs) is the new original.
        if (b->icon().cacheKey() != b->property(GLIFO_MOSTRATO).toLongLong())
            b->setProperty(GLIFO_ORIGINALE, Originale(b->icon()));
        const QColor faccia = b->palette().color(QPalette::Button).lighter(FACCIA_PIU_CHIARA);
        const QIcon icona(Glifo_Leggibile(b->property(GLIFO_ORIGINALE).value<QPixmap>(), faccia));
        b->setIcon(icona);
        b->setProperty(GLIFO_MOSTRATO, icona.cacheKey());
    }
}

void TfrmCalcolatrice::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange) Adatta_Glifi();
    QWidget::changeEvent(e);
}

QList<TColorazione> Colorazioni_Predefinite() {
    // Name, display background, icon bar, digits, converted value.
    struct Riga {
        const char* nome;
        TColore sfondo, barra, cifre, conv;
    };
    static const Riga righe[] = {
        {"Neve", 0x00FFFFFF, 0x00FFFFFF, 0x00000000, 0x02707070},
        {"Pulcino", 0x02D7FCFF, 0x02B6F3F8, 0x00000000, 0x00808080},
        {"Mattone", 0x0294CEF9, 0x0274AED9, 0x00000000, 0x00808080},
        {"Acqua", 0x02F1FDD1, 0x02D2E3A4, 0x00000000, 0x00808080},
        {"Nebbia", 0x02F1F1F1, 0x02DDDDDD, 0x00000000, 0x00808080},
        {"Cielo", 0x02FFF8D2, 0x02F8EA9D, 0x00000000, 0x00808080},
        {"Rosa", 0x02FFEBFF, 0x02FED0FF, 0x00000000, 0x00808080},
        {"Bologna", 0x02232FE1, 0x02E12F23, 0x00FFFFFF, 0x00D0D0D0},
        {"Inter", 0x00000000, 0x00FC3600, 0x00FFFFFF, 0x00D0D0D0},
        {"Juventus", 0x02FFFFFF, 0x02000000, 0x00000000, 0x02707070},
        {"Lazio", 0x02FFFFFF, 0x02E4AB2A, 0x02E4AB2A, 0x02E4AB2A},
        {"Milan", 0x00000000, 0x000000FF, 0x00FFFFFF, 0x00D0D0D0},
        {"Parma", 0x00000000, 0x0000EBFF, 0x00FFFFFF, 0x00D0D0D0},
        {"Roma", 0x001B2D98, 0x002364FF, 0x0000FFFF, 0x0000FFFF},
        {"Fiorentina", 0x00DB0073, 0x000000FF, 0x00FFFFFF, 0x00D0D0D0},
        {"Italia", 0x00DC5F25, 0x00FFFFFF, 0x00FFFFFF, 0x00D0D0D0}};
    QList<TColorazione> lista;
    for (const Riga& r : righe)
        lista.append({QLatin1String(r.nome), QLatin1String(r.nome), r.barra, r.sfondo, r.cifre,
                      r.conv});
    return lista;
}

void TfrmCalcolatrice::Carica_Colorazioni() {
    Colorazioni.clear();
    if (Config.COLORI_PERSONALIZZATI_ON)
        Colorazioni.append({Config.COLORAZIONE_DEFAULT, Config.COLORAZIONE_DEFAULT,
                            Config.COLORE_BARRA_ICONE, Config.COLORE_SFONDO_DISPLAY,
                            Config.COLORE_CIFRE, Config.COLORE_CIFRE});
    Colorazioni.append(Colorazioni_Predefinite());
}

int TfrmCalcolatrice::Colorazione_Attuale() const {
    for (qsizetype i = Colorazioni.size() - 1; i >= 0; --i)
        if (Colorazioni[i].Nome == Impostazioni().Tipo_colorazione) return int(i);
    return -1;
}

// Sets one colour role of the widget; a colour that is none keeps it.
static void Colore(QWidget* w, QPalette::ColorRole ruolo, TColore colore) {
    const QColor c = Colore_Qt(colore);
    if (!c.isValid()) return;
    QPalette colori = w->palette();
    colori.setColor(ruolo, c);
    w->setPalette(colori);
}

void TfrmCalcolatrice::Applica_Colorazione() {
    Adatta_Glifi();
    const int i = Colorazione_Attuale();
    if (i < 0) return;
    const TColorazione& c = Colorazioni[i];
    Colore(pnlRisultato, QPalette::Window, c.Colore_Sfondo_Display);
    Colore(lblRisultato, QPalette::Window, c.Colore_Sfondo_Display);
    Colore(dbsgRegInt, QPalette::Base, c.Colore_Sfondo_Display);
    Colore(pnlIcone, QPalette::Window, c.Colore_Barra_Icone);
    Colore(lblRisultato, QPalette::WindowText, c.Colore_Cifre);
    Colore(lblValPrinc, QPalette::WindowText, c.Colore_Cifre);
    Colore(lblRisultatoConv, QPalette::WindowText, c.Colore_Cifre_Conv);
    Colore(lblValSec, QPalette::WindowText, c.Colore_Cifre_Conv);
    dbsgRegInt->viewport()->update();
}

void TfrmCalcolatrice::Scorri_Colorazione(int passo) {
    const int n = int(Colorazioni.size());
    if (n == 0) return;
    const int i = qMax(0, Colorazione_Attuale());
    Impostazioni().Tipo_colorazione = Colorazioni[((i + passo) % n + n) % n].Nome;
    Applica_Colorazione();
}
