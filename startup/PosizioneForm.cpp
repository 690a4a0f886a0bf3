#include "startup/PosizioneForm.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "platform/errore.h"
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

QRect schermo() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

int larghezzaSchermo() { return TwipsDaPixelX(schermo().width()); }
int altezzaSchermo() { return TwipsDaPixelY(schermo().height()); }

// The outer frame of a window, in twips.
struct Cornice {
    int Left, Top, Width, Height;
};

Cornice cornice(const QWidget* w) {
    const QRect f = w->frameGeometry();
    return {TwipsDaPixelX(f.x()), TwipsDaPixelY(f.y()), TwipsDaPixelX(f.width()),
            TwipsDaPixelY(f.height())};
}

// Places the outer frame; the frame's own border is what the window system
// adds around the client area.
void poniCornice(QWidget* w, const Cornice& c) {
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    const int bordoX = f.width() - g.width();
    const int bordoY = f.height() - g.height();
    w->resize(std::max(0, PixelDaTwipsX(c.Width) - bordoX),
              std::max(0, PixelDaTwipsY(c.Height) - bordoY));
    w->move(PixelDaTwipsX(c.Left), PixelDaTwipsY(c.Top));
}

qint32 leggi(const QString& chiave) {
    try {
        return IniLeggiLong(chiave, 0);
    } catch (const Errore&) {
        return 0;  // a setting that cannot be read counts as 0
    }
}

int statoFinestra(const QWidget* w) {
    if (w->windowState() & Qt::WindowMinimized) return 1;
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

}  // namespace

int TwipsDaPixelX(int pixel) { return int(std::lround(pixel * 1440.0 / dpiX())); }
int TwipsDaPixelY(int pixel) { return int(std::lround(pixel * 1440.0 / dpiY())); }
int PixelDaTwipsX(int twips) { return int(std::lround(twips * dpiX() / 1440.0)); }
int PixelDaTwipsY(int twips) { return int(std::lround(twips * dpiY() / 1440.0)); }

void CentraForm(QWidget* finestra) {
    if (!finestra) return;
    Cornice c = cornice(finestra);
    c.Top = (altezzaSchermo() - c.Height) / 2 + TwipsDaPixelY(schermo().y());
    c.Left = (larghezzaSchermo() - c.Width) / 2 + TwipsDaPixelX(schermo().x());
    poniCornice(finestra, c);
}

void CaricaPosizioneForm(QWidget* finestra, const QString&, bool bSoloCentra) {
    if (!finestra) return;
    CentraForm(finestra);
    if (bSoloCentra) return;
    IniSezione(finestra->objectName());
    if (leggi(QStringLiteral("Win_RePos")) == 0) return;
    switch (leggi(QStringLiteral("Win_Stato"))) {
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
            finestra->setWindowState((finestra->windowState() & ~Qt::WindowMinimized) |
                                     Qt::WindowMaximized);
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
    const int larghezza = larghezzaSchermo();
    const int altezza = altezzaSchermo();
    if (c.Left < 0) c.Left = 0;
    if (c.Top < 0) c.Top = 0;
    if (c.Left + c.Width > larghezza) c.Left = larghezza - c.Width;
    // A window may reach 450 twips below the screen's lower edge.
    if (c.Top + c.Height > altezza + 450) c.Top = altezza + 450 - c.Height;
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
