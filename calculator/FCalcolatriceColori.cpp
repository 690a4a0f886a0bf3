// The main window's colour schemes: an optional one from the settings text,
// then the sixteen built-in ones; "<" and ">" walk through them.
#include <QLabel>

#include "calculator/A_DBStringGrid.h"
#include "calculator/FCalcolatrice.h"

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
