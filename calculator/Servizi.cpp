// The services every window of the calculator shares: message and question
// boxes, dialog placement, the browser, the help pages, the language error.
// What reaches the desktop goes through the replaceable Servizi_Calcolatrice.
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QUrl>
#include <QWidget>

#include "calculator/Global.h"
#include "calculator/Servizi.h"

namespace {

// Translates the calculator's flags into Qt's buttons and icons, and Qt's answers back into
// Pulsante_Messaggio values. It holds no state of its own. The message box and the print dialog
// run in exec(), so the caller waits there until the user answers.
class Servizi_Desktop : public Servizi_Calcolatrice {
public:
    int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) override {
        QMessageBox::StandardButtons pulsanti = QMessageBox::Ok;
        // The low four bits choose the buttons and the next four the icon. With flags 0x24, 0x24 &
        // 0x0F gives 0x4 (Yes and No) and 0x24 & 0xF0 gives 0x20 (the question icon). A value
        // without a case keeps the defaults: OK alone, no icon.
        switch (flags & Flag_Messaggio::Pulsanti) {
            case Flag_Messaggio::Ok_Annulla:
                pulsanti = QMessageBox::Ok | QMessageBox::Cancel;
                break;
            case Flag_Messaggio::Si_No_Annulla:
                pulsanti = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
                break;
            case Flag_Messaggio::Si_No:
                pulsanti = QMessageBox::Yes | QMessageBox::No;
                break;
        }
        QMessageBox::Icon icona = QMessageBox::NoIcon;
        switch (flags & Flag_Messaggio::Icone) {
            case Flag_Messaggio::Icona_Errore:
                icona = QMessageBox::Critical;
                break;
            case Flag_Messaggio::Icona_Domanda:
                icona = QMessageBox::Question;
                break;
            case Flag_Messaggio::Icona_Avviso:
                icona = QMessageBox::Warning;
                break;
            case Flag_Messaggio::Icona_Informazione:
                icona = QMessageBox::Information;
                break;
        }
        QMessageBox box(icona, titolo, testo, pulsanti, Finestra_Attiva());
        // Qt's button codes differ from the Pulsante_ numbers callers compare with, so they are
        // mapped one by one; whatever is not Yes, No or Cancel counts as OK.
        switch (box.exec()) {
            case QMessageBox::Yes:
                return Pulsante_Si;
            case QMessageBox::No:
                return Pulsante_No;
            case QMessageBox::Cancel:
                return Pulsante_Annulla;
            default:
                return Pulsante_Ok;
        }
    }

    // An invalid address counts as refused without reaching the desktop, which lets Apri_Browser
    // report both failures in the same way.
    bool Apri_Indirizzo(const QUrl& indirizzo) override {
        return indirizzo.isValid() && QDesktopServices::openUrl(indirizzo);
    }

    bool Scegli_Stampante(QPrinter& stampante, QWidget* padre) override {
        QPrintDialog dialogo(&stampante, padre);
        return dialogo.exec() == QDialog::Accepted;
    }

private:
    // A box belongs to the active window, so it stays above a window that
    // stays on top.
    static QWidget* Finestra_Attiva() { return QApplication::activeWindow(); }
};

Servizi_Desktop desktop;
// Points at the services in use and doesn't own them: an object given to Imposta_Servizi must
// outlive its use, or be replaced with nullptr before it is destroyed.
Servizi_Calcolatrice* correnti = &desktop;

}  // namespace

Servizi_Calcolatrice& Servizi() { return *correnti; }
void Imposta_Servizi(Servizi_Calcolatrice* servizi) { correnti = servizi ? servizi : &desktop; }

namespace {

// One string shared by the getter and the setter below, built on the first call, so it doesn't
// depend on the order in which globals are initialised.
QString& titoloApplicazione() {
    static QString titolo;
    return titolo;
}

}  // namespace

// The fallback is worked out at each call, so an empty title set later brings the application name
// back.
QString Titolo_Applicazione() {
    return titoloApplicazione().isEmpty() ? QCoreApplication::applicationName()
                                          : titoloApplicazione();
}

void Imposta_Titolo_Applicazione(const QString& titolo) { titoloApplicazione() = titolo; }

// The empty title is resolved here, before the virtual call, so a replaced service receives the
// title the user would see.
int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) {
    return Servizi().Mostra_Messaggio(testo, titolo.isEmpty() ? Titolo_Applicazione() : titolo,
                                      flags);
}

void Messaggio_Errore(const QString& testo) {
    Mostra_Messaggio("Errore: " + testo, QString(),
                     Flag_Messaggio::Ok | Flag_Messaggio::Icona_Errore);
}

// Only Yes gives true. A caller that passes con_annulla therefore can't tell Cancel from No; one
// that must needs Mostra_Messaggio itself.
bool Chiedi_Conferma(const QString& testo, bool con_annulla) {
    const int flags = (con_annulla ? Flag_Messaggio::Si_No_Annulla : Flag_Messaggio::Si_No) |
                      Flag_Messaggio::Icona_Domanda;
    return Mostra_Messaggio(testo, QString(), flags) == Pulsante_Si;
}

// The comparison is exact, case included. Callers must handle -1 before using the result as an
// index.
int Indice_Lingua(const QString& lingua) {
    if (lingua == LINGUA_ITALIANO) return 0;
    if (lingua == LINGUA_INGLESE) return 1;
    return -1;
}

void Messaggio_Errore_Lingua(const QString& lingua) {
    Messaggio_Errore(QStringLiteral("Errore 0 nel cambio lingua. Codice lingua attuale=\"%1\"")
                         .arg(lingua));
}

// The message comes first because it waits for the user. exit(1) then only tells the running event
// loop to return 1: control comes back to the caller, whose remaining code still runs.
void Termina_Per_Lingua(const QString& lingua) {
    Messaggio_Errore_Lingua(lingua);
    QCoreApplication::exit(1);
}

// Centres first, then corrects each axis on its own. With a screen from 0 to 1920, a window at
// 1700 that is 200 wide and a dialog 400 wide, x starts at 1600; 1600 + 400 passes 1920, so x
// becomes 1920 - 400 - 1 = 1519, one pixel short of the edge.
QPoint Posizione_Form(const QRect& finestra, const QSize& dialogo, const QRect& schermo) {
    int x = finestra.left() + (finestra.width() - dialogo.width()) / 2;
    int y = finestra.top() + (finestra.height() - dialogo.height()) / 2;
    if (x < schermo.left()) x = schermo.left();
    if (x + dialogo.width() > schermo.left() + schermo.width())
        x = schermo.left() + schermo.width() - dialogo.width() - 1;
    if (y < schermo.top()) y = schermo.top();
    if (y + dialogo.height() > schermo.top() + schermo.height())
        y = schermo.top() + schermo.height() - dialogo.height() - 1;
    return {x, y};
}

void Posiziona_Form(QWidget* finestra, QWidget* dialogo) {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (!finestra || !dialogo || !schermo) return;
    // A dialog not shown yet has no frame: it will get one like the window's.
    const QSize cornice = finestra->frameGeometry().size() - finestra->size();
    // Both sizes must include the frame, since move() places a window by its frame. If the window
    // measures 808x631 outside and 800x600 inside, a hidden dialog of 300x200 is counted as
    // 308x231.
    const QSize dimensione = dialogo->isVisible() ? dialogo->frameGeometry().size()
                                                  : dialogo->size() + cornice;
    dialogo->move(Posizione_Form(finestra->frameGeometry(), dimensione, schermo->geometry()));
}

void Apri_Browser(const QString& indirizzo) {
    if (!Servizi().Apri_Indirizzo(QUrl::fromUserInput(indirizzo)))
        Messaggio_Errore(QStringLiteral("Non e' possibile avviare il Browser predefinito"));
}

// Zero and negative contexts both lead to index.html. The path starts from the program's folder,
// not the current directory, so it holds wherever the program is started from.
QUrl Pagina_Guida(int contesto) {
    const QString pagina = contesto > 0 ? QString::number(contesto) + ".html"
                                        : QStringLiteral("index.html");
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/zoqcalc-guida/" +
                               pagina);
}

void Mostra_Guida(int contesto) { Servizi().Apri_Indirizzo(Pagina_Guida(contesto)); }

QString Allinea_Destra(int larghezza, const QString& testo) {
    return testo.rightJustified(larghezza, ' ');
}

bool Versione_File(TVersione& versione) {
#ifdef ZOQCALC_VERSIONE
    const QStringList parti = QStringLiteral(ZOQCALC_VERSIONE).split('.');
    if (parti.size() != 4) return false;
    quint16 numeri[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numeri[i] = parti[i].toUShort(&ok);
        if (!ok) return false;
    }
    versione = {numeri[0], numeri[1], numeri[2], numeri[3]};
    return true;
#else
    Q_UNUSED(versione);
    return false;
#endif
}
