#pragma once
// The base of the grid analysis windows: a resizable modal window with the
// read-only grid grd in its result panel, the progress bar Progress and the
// buttons cmdStampa, cmdToExcel, cmdAiuto and cmdEsci; the placement restored
// when the window is made and saved when it is left; closing it unloads it.
//
// What a window adds through its description and hooks:
// - the build on the first activation (grid hidden meanwhile), for windows
//   that show their table at once;
// - two faces in one place: a settings panel and the result panel, each with
//   its own buttons (ImpostaFacce, MostraElaborazione);
// - the busy guard: while a build runs (Elaborazione) the window's buttons,
//   boxes and lists are disabled, the close box and Escape are ignored and a
//   second build does not start, since every progress step lets the event
//   loop run; it is a wait scope too (win::Clessidra), so that nothing
//   pressed during the build acts on its result.
//
// Helpers of the builds: the sheet reset, fills, lines and the fitting of the
// columns; printing and the spreadsheet export act on whatever grd holds.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/grid/StampaFoglio.h"
#include "platform/win/Clessidra.h"

class F1Book;
class QBoxLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;

namespace colori_analisi {
constexpr long Rosso = 255;
constexpr long Nero = 0;
constexpr long Bianco = 16777215;
constexpr long Grigio = 102 + 102 * 256 + 102 * 65536;  // unsettled rows
constexpr long GrigioChiaro = 227 + 227 * 256 + 227 * 65536;
constexpr long VerdeChiaro = 192 + 255 * 256 + 192 * 65536;
constexpr long GrigioLinea = 128 + 128 * 256 + 128 * 65536;
}  // namespace colori_analisi

// Repaint of the grid off while a sheet is written, back on however the
// build ends.
class SenzaRidisegno {
public:
    explicit SenzaRidisegno(F1Book* grd);
    ~SenzaRidisegno();
    SenzaRidisegno(const SenzaRidisegno&) = delete;
    SenzaRidisegno& operator=(const SenzaRidisegno&) = delete;

private:
    F1Book* grd_;
};

// The hourglass for as long as it lives: the program's wait scope.
using win::Clessidra;

class FinestraAnalisi : public QDialog {
public:
    QWidget* panGrid;  // the result panel; its object name comes from the description
    F1Book* grd;
    QProgressBar* Progress;
    QPushButton* cmdStampa;
    QPushButton* cmdToExcel;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // Every column fitted to its content, then columns 2 to the last given
    // the width of the widest of them.
    void RidimensionaGriglia();
    // AllargaColonna on grd, also before the window shows or while the grid
    // is hidden: the grid, which has not followed the layout then, first
    // takes its panel's size.
    void RiempiLarghezza(int colonna, qint32 margine, bool soloSeStretto);

    // True: the result face (the settings panel and its buttons hidden, the
    // result panel and its buttons shown); False the reverse. A window
    // without a settings panel always shows its result panel.
    void MostraElaborazione(bool mostra);
    bool InElaborazione() const { return occupata_; }

    virtual void cmdStampa_Click();
    // What the window says of its sheet's layout on paper (nothing: the
    // print's own rules alone).
    virtual grid::DisposizioneStampa DisposizioneStampa() const { return {}; }
    void cmdToExcel_Click();
    void cmdAiuto_Click();
    void cmdEsci_Click();

    // Shows the window modal over the owner (the active window when null).
    void MostraModale(QWidget* proprietario = nullptr);

protected:
    struct Descrizione {
        QString nome;    // object name: settings section and error reports
        QString titolo;  // caption
        int argomentoGuida = 0;
        QString tipoStampa;         // print-type key of the grid print service
        bool sfondoBianco = false;  // white background while previewed and printed
        // PrimaAttivazione runs once from the event loop after the window first
        // shows, with the grid hidden until it ends.
        bool elaboraAllaPrimaAttivazione = false;
        QString nomePannelloGriglia = QStringLiteral("panGrid");
        // A window of fixed size, centred at each opening, that keeps no
        // placement.
        bool dimensioneFissa = false;
    };
    FinestraAnalisi(const Descrizione& d, QWidget* parent);

    // The size of a window of fixed size, set once its controls are made;
    // the window is centred.
    void FissaDimensioni(int larghezza, int altezza);

    // The first activation's work (see Descrizione).
    virtual void PrimaAttivazione() {}

    // Makes the window two-faced: the settings panel takes the result panel's
    // place, and each list of buttons is shown on its face only. The window
    // opens on the settings face.
    void ImpostaFacce(QWidget* impostazioni, const QList<QWidget*>& pulsantiImpostazioni,
                      const QList<QWidget*>& pulsantiRisultati);

    // The busy guard of one build: made at its start, it holds the window
    // busy until it goes. It does not take hold when a build already runs
    // (false): the caller then returns at once. The controls it disabled get
    // back their state, or the one ImpostaAbilitato gave them meanwhile, and
    // the focus goes back where it was.
    class Elaborazione {
    public:
        explicit Elaborazione(FinestraAnalisi* finestra);
        ~Elaborazione();
        Elaborazione(const Elaborazione&) = delete;
        Elaborazione& operator=(const Elaborazione&) = delete;
        explicit operator bool() const { return attiva_; }

    private:
        QPointer<FinestraAnalisi> finestra_;
        bool attiva_ = false;
        QList<QPointer<QWidget>> disabilitati_;
        QPointer<QWidget> fuoco_;
        std::optional<win::Clessidra> attesa_;  // ends after the controls are back
    };
    // Enables or disables a control; during a build the change waits for
    // its end, so that the guard does not undo it.
    void ImpostaAbilitato(QWidget* controllo, bool abilitato);

    // The start of a build: every cell and format deleted, font black, the
    // view back to row 1 and column 1, the columns with their headings, one row.
    void AzzeraFoglio(const QStringList& titoli);
    // Solid fill of a range; -1, -1 for the columns means whole rows.
    void Riempi(int r1, int c1, int r2, int c2, long colore);
    // A line along the top edge of whole row r: 1 thin, 2 medium.
    void LineaSopra(int r, short stile, long colore);

    // The row of buttons under the panels: cmdStampa and cmdToExcel on the
    // left, cmdAiuto and cmdEsci on the right; a window puts its own before them.
    QHBoxLayout* pulsanti;
    // The window's layout, result panel first: a window puts its controls
    // above it.
    QBoxLayout* corpo;

    QString NomeFinestra() const { return descrizione_.nome; }

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Every way out (Esci, the close box, Escape) ends here: Form_Unload.
    void done(int r) override;

    bool bAttivato = false;

private:
    Descrizione descrizione_;
    QWidget* impostazioni_ = nullptr;
    QList<QWidget*> pulsantiImpostazioni_, pulsantiRisultati_;
    bool occupata_ = false;
    QList<QPair<QPointer<QWidget>, bool>> abilitazioni_;  // asked during the build
};
