#pragma once
// The services every window of the calculator shares: message and question
// boxes, dialog placement, the browser, the help pages, the language error,
// the program's version. What reaches the desktop goes through the
// replaceable Servizi_Calcolatrice.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

class QWidget;

// Message boxes. flags: one button set and one icon; the answer is the button.
namespace Flag_Messaggio {
enum : int {
    Ok = 0x0,
    Ok_Annulla = 0x1,
    Si_No_Annulla = 0x3,
    Si_No = 0x4,
    Icona_Errore = 0x10,
    Icona_Domanda = 0x20,
    Icona_Avviso = 0x30,
    Icona_Informazione = 0x40,
    Pulsanti = 0x0F,
    Icone = 0xF0,
};
}
enum Pulsante_Messaggio : int {
    Pulsante_Ok = 1,
    Pulsante_Annulla = 2,
    Pulsante_Si = 6,
    Pulsante_No = 7
};

// What the calculator asks of the desktop. Tests install a scripted one.
class Servizi_Calcolatrice {
public:
    virtual ~Servizi_Calcolatrice() = default;
    virtual int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags) = 0;
    // Hands an address (a web or help page, a mailto: message) to the
    // desktop's program for it; false when nothing took it.
    virtual bool Apri_Indirizzo(const QUrl& indirizzo) = 0;
    // The print dialog for stampante, over padre; false when cancelled.
    virtual bool Scegli_Stampante(QPrinter& stampante, QWidget* padre) = 0;
};
Servizi_Calcolatrice& Servizi();
// nullptr puts the desktop's own services back.
void Imposta_Servizi(Servizi_Calcolatrice* servizi);

// The application title: the program's name until the settings text gives
// NOME_PROGRAMMA. Message boxes take it; window captions are their own (the
// toolkit's display name would be added to every caption).
QString Titolo_Applicazione();
void Imposta_Titolo_Applicazione(const QString& titolo);

// An empty titolo takes the application title.
int Mostra_Messaggio(const QString& testo, const QString& titolo, int flags);
// "Errore: " + testo, error icon, OK, the application title.
void Messaggio_Errore(const QString& testo);
// Yes/No (Yes/No/Cancel with con_annulla): true for Yes. Cancel abandons the
// action as No does.
bool Chiedi_Conferma(const QString& testo, bool con_annulla = false);

// 0 for "Italiano (Italia)", 1 for "English (UK)", -1 for any other name.
int Indice_Lingua(const QString& lingua);
// The message of a language the program does not speak; the program ends.
void Messaggio_Errore_Lingua(const QString& lingua);
// A window met a language it does not speak after the start: the message,
// then the program ends with code 1 without saving.
void Termina_Per_Lingua(const QString& lingua);

// Where a dialog of the given size goes over the window: centred on it,
// pulled back inside the screen at its edges.
QPoint Posizione_Form(const QRect& finestra, const QSize& dialogo, const QRect& schermo);
// Moves dialogo over finestra on the primary screen.
void Posiziona_Form(QWidget* finestra, QWidget* dialogo);

// Opens an address in the desktop's browser; "www.x" is taken as a web
// address. A refusal is reported.
void Apri_Browser(const QString& indirizzo);
// The program folder's help page of the context: zoqcalc-guida/1.html
// (Italian), 2.html (English), index.html for 0.
QUrl Pagina_Guida(int contesto);
void Mostra_Guida(int contesto);

// The text padded on the left with blanks to larghezza; a longer one as is.
QString Allinea_Destra(int larghezza, const QString& testo);

// The four numbers of the program's version; false and untouched when the
// program carries none.
struct TVersione {
    quint16 major = 0, minor = 0, release = 0, build = 0;
};
bool Versione_File(TVersione& versione);
