// The main window's texts in Italian and English.
#include <QToolButton>

#include "calculator/FCalcolatrice.h"
#include "calculator/Immagine.h"

namespace {

// A control's hint in both languages.
struct Suggerimento {
    // Object name under which Imposta_Lingua finds the widget with findChild; a row that matches
    // no child widget is passed over without notice, so a renamed control just keeps its old hint.
    const char* controllo;
    // UTF-8 text, read with fromUtf8, so accented letters such as the one in "Proprietà" are
    // allowed here.
    const char* italiano;
    const char* inglese;
};

const Suggerimento suggerimenti[] = {
    {"imgNastro", "Nastro operazioni (F2)", "Show ribbon (F2)"},
    {"imgCopia", "Copia negli appunti (CTRL-C)", "Copy (CTRL-C)"},
    {"imgIncolla", "Incolla dagli appunti (CTRL-V)", "Paste (CTRL-V)"},
    {"imgMail", "Consiglia questa calcolatrice ai tuoi amici",
     "Recommend this program to your friends"},
    {"imgCambioConv", "Inversione cambio (F3)", "Exchange switch (F3)"},
    {"btnCe", "Cancella il numero visualizzato (Spazio)", "Clear the current number (Space bar)"},
    {"btnBack", "Cancella l'ultima cifra digitata (BackSpace)", "Undo last digit (BackSpace)"},
    {"btnCambioSegno", "Cambia il segno (Fine)", "Change sign (End)"},
    {"btnProp", "Proprietà (F4)", "Options (F4)"},
    {"btnHelp", "Guida in Linea", "Help guide"},
    {"imgChiuso", "Dimensione finestra (F11)", "Window size (F11)"},
    {"imgAperto", "Dimensione finestra (F11)", "Window size (F11)"},
    {"imgSenzaBanner", "Dimensione finestra (F11)", "Window size (F11)"},
    {"imgTopMost", "Finestra sempre in primo piano (T)", "Stay on top (T)"},
    {"imgNormal", "Finestra normale (T)", "Normal (T)"},
    {"imgMinimize", "Minimizza la finestra (M)", "Minimize (M)"},
};

}  // namespace

// A negative language index returns false before anything has changed. Index 0 selects Italian,
// any other index English.
bool TfrmCalcolatrice::Imposta_Lingua() {
    const int lingua = Indice_Lingua(Impostazioni().Lingua_attuale);
    if (lingua < 0) return false;
    const bool it = lingua == 0;
    for (const Suggerimento& s : suggerimenti)
        if (QWidget* w = findChild<QWidget*>(QLatin1String(s.controllo)))
            w->setToolTip(QString::fromUtf8(it ? s.italiano : s.inglese));
    // Each hint is kept as two halves that go around the tax rate. They reach the buttons only
    // through Imposta_Suggerimenti_IVA, so that must run after a change of language.
    Aggiunge_Iva[0] = it ? QStringLiteral("Aggiunge l'IVA al ") : QStringLiteral("Add TAX of ");
    Aggiunge_Iva[1] = it ? QStringLiteral("% (PagSu)") : QStringLiteral("% (PgUp)");
    Scorpora_Iva[0] = it ? QStringLiteral("Scorpora l'IVA al ") : QStringLiteral("Remove tax TAX of ");
    Scorpora_Iva[1] = it ? QStringLiteral("% (PagGiu)") : QStringLiteral("% (PgDown)");
    // Handed to Mostra_Guida when F1 is pressed.
    Contesto_Guida = it ? 1 : 2;
    const QString risorse = QStringLiteral(":/zoqcalc/");
    btnAggIVA->setIcon(QPixmap(risorse + (it ? "IVA_PIU" : "TAX_PIU")));
    btnTogliIVA->setIcon(QPixmap(risorse + (it ? "IVA_MENO" : "TAX_MENO")));
    return true;
}

// Joins the halves set by Imposta_Lingua around the current rate: 220000 is written "22", giving
// "Aggiunge l'IVA al 22% (PagSu)". It has to run again whenever the rate or the language changes.
void TfrmCalcolatrice::Imposta_Suggerimenti_IVA() {
    const QString aliquota = Forma_Semplice(Impostazioni().Percentuale_IVA);
    btnAggIVA->setToolTip(Aggiunge_Iva[0] + aliquota + Aggiunge_Iva[1]);
    btnTogliIVA->setToolTip(Scorpora_Iva[0] + aliquota + Scorpora_Iva[1]);
}
