#pragma once
// frmCalcolatrice, the calculator's main window: the display with the value,
// the converted value and a register of the last tape lines, the keypad, the
// icon bar, three sizes, stay on top, the start logo, the colour schemes and
// the Italian or English texts. Buttons and keys become calls of the engine;
// the options, tape and e-mail windows open from here.

#include <QList>
#include <QWidget>

#include "calculator/Configurazione.h"
#include "calculator/Motore.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QTimer;
class QToolButton;
class TA_DBStringGrid;
class THighlightLabel;
class TImmagine;
class Anteprima_Tasti;
class TfrmCalcolatriceCambio;
class TfrmCalcolatriceNastro;
class TfrmCalcolatriceEmail;

// A colour scheme; colours in the form $00BBGGRR.
struct TColorazione {
    QString Descrizione;  // shown in the options dialog
    QString Nome;         // compared with Tipo_colorazione
    TColore Colore_Barra_Icone = clNone;
    TColore Colore_Sfondo_Display = clNone;
    TColore Colore_Cifre = clNone;
    TColore Colore_Cifre_Conv = clNone;
};
// The sixteen built-in schemes, in their order.
QList<TColorazione> Colorazioni_Predefinite();

// Where the window starts: the saved place pulled back onto the screen, or
// centred without one; finestra is its outer size, title bar and border in.
QPoint Posizione_Iniziale(const TImpostazioni& impostazioni, const QSize& finestra,
                          const QRect& schermo);

class TfrmCalcolatrice : public QWidget {
    Q_OBJECT
public:
    // config: the settings text, already read.
    explicit TfrmCalcolatrice(const TConfigurazione& config, QWidget* parent = nullptr);
    ~TfrmCalcolatrice() override;

    // The start after the settings text: the user's settings, the language,
    // sizes, scheme, position and a new number. False when the program must
    // end (the message was shown).
    bool FormCreate();

    TConfigurazione Config;
    Motore_Calcolatrice Motore;
    TImpostazioni& Impostazioni() { return Motore.Impostazioni; }
    const TImpostazioni& Impostazioni() const { return Motore.Impostazioni; }
    QList<TColorazione> Colorazioni;
    QString Indirizzo_Link;
    int Contatore_Logo = 0;
    int Contesto_Guida = 0;  // 1 Italian, 2 English
    // Texts of the language: the VAT hints before and after the rate.
    QString Aggiunge_Iva[2];
    QString Scorpora_Iva[2];

    bool Imposta_Lingua();
    void Imposta_Suggerimenti_IVA();
    void Carica_Colorazioni();
    // Index of the last scheme named Tipo_colorazione, -1 for none.
    int Colorazione_Attuale() const;
    void Applica_Colorazione();
    // The keys' glyphs, drawn for light keys, made readable on the keys shown.
    void Adatta_Glifi();
    void Scorri_Colorazione(int passo);
    void Imposta_Dimensioni();
    void Cambia_Dimensione();
    void Imposta_Primo_Piano();
    void Aggiorna_Link();
    void Posiziona_Finestra();
    void Adatta_Pulsanti();
    void Imposta_Registro();
    void Aggiorna_Registro();
    void Nascondi_Mail();
    void Cambia_Conversione();
    void Mostra_Display();

    void Mostra_Opzioni();
    void Mostra_Nastro();
    void Mostra_Email();
    // Brings the window forward: restored, shown, raised and active.
    void Porta_Avanti();
    // One tick of the start-logo timer.
    void TimerTimer();

    TfrmCalcolatriceCambio* Opzioni() const { return frmCambio; }
    TfrmCalcolatriceNastro* Nastro() const { return frmNastro; }
    TfrmCalcolatriceEmail* Email() const { return frmEmail; }

protected:
    void showEvent(QShowEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void Crea_Display();
    void Crea_Tastiera();
    void Crea_Icone_Finestra();
    QToolButton* Pulsante(const char* nome, int riga, int sinistra, int larghezza);
    bool Tasto(QKeyEvent* e);
    bool Tasto_Giu(QKeyEvent* e);
    void Tasto_Carattere(QChar c);
    void Invia(QChar carattere, quint16 tasto_virtuale);
    void Mostra_Icona(TImmagine* icona, int sinistra);
    void Imposta_Stay_on_top(int valore);
    void Imposta_Vista(int banner, int tastiera);
    void Ridisegna_Valore();
    void Riapplica_Dopo_Opzioni();

    // Placed before its frame was known: placed again once it is.
    bool Cornice_Da_Misurare = false;
    QWidget* pnlGen;
    QFrame* pnlRisultato;
    QFrame* pnlIcone;
    TImmagine *imgNastro, *imgCopia, *imgIncolla, *imgMail, *imgCambioConv;
    TA_DBStringGrid* dbsgRegInt;
    QLabel *lblRisultato, *lblValPrinc, *lblRisultatoConv, *lblValSec;
    QFrame* pnlSplash;
    QLabel* imgSplash;
    QFrame* pnlTastiera;
    QList<QToolButton*> pulsanti;
    QToolButton *btnAggIVA, *btnTogliIVA;
    THighlightLabel* hglLink;
    TImmagine *imgChiuso, *imgAperto, *imgSenzaBanner, *imgTopMost, *imgNormal, *imgMinimize;
    QFrame* bvlBanner;
    TImmagine* imgBanner;
    QTimer* Timer;
    Anteprima_Tasti* anteprima;

    // Created on first use, owned by this window.
    TfrmCalcolatriceCambio* frmCambio = nullptr;
    TfrmCalcolatriceNastro* frmNastro = nullptr;
    TfrmCalcolatriceEmail* frmEmail = nullptr;
};
