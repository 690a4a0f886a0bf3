#pragma once
// The one page set-up, preview and print dialog of every grid: one page
// layout per print type, kept in the archive's settings rows
// "GRIDPRINT_" + code + "_" + setting, written only by "Salva impost.".

#include <QDialog>
#include <QPointer>

#include "platform/grid/StampaFoglio.h"
#include "platform/win/IstanzaUnica.h"

class F1Book;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// No Q_OBJECT: its handlers are connected by member pointer, so the window is
// linked only into the programs that use it.
class frmStampaGrid : public QDialog {
public:
    // The window, created on first use; closing it unloads it.
    static frmStampaGrid& Istanza();
    static bool Caricata();

    bool AggiornaStampante();
    void ControlliProporzioni();
    // disposizione: what the caller says of its sheet's layout on paper
    // (title columns and rows, rows kept with the next), for this print;
    // nome: what it prints ("Registro marzo 2025"), the name of the print's
    // job and of its PDF (empty: the print type's own name, "Rubrica").
    void Mostra(F1Book* grid, const QString& tipo, bool sfondoBianco,
                const grid::DisposizioneStampa& disposizione = {}, const QString& nome = {});
    void PreparaStampa();

    QTabWidget* SSTab1;
    QCheckBox *chkCentraVert, *chkCentraOrizz, *chkLineeGriglia, *chkBiancoNero;
    // The grid's row numbers and column letters on paper (as it shows them).
    QCheckBox* chkNumeriLettere;
    QRadioButton *optPropImposta, *optPropAdatta, *optOrizz, *optVert;
    QLineEdit *txtScala, *txtNrPagLar, *txtNrPagAlt;
    QSpinBox *BuddyScala, *BuddyAdatta[2];
    QLineEdit *txtSuperiore, *txtInferiore, *txtSinistro, *txtDestro;
    QLineEdit *txtIntestazione, *txtPie, *txtMargineIntestazione, *txtMarginePie;
    QLabel* lblPrinter;
    QPushButton *cmdStampante, *cmdAnteprima, *cmdStampa, *cmdSalva, *cmdEsci, *cmdAiuto;

    // Handlers.
    void cmdAnteprima_Click();
    void cmdStampa_Click();
    void cmdStampante_Click();
    void cmdSalva_Click();
    void cmdEsci_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmStampaGrid>;
    explicit frmStampaGrid(QWidget* parent = nullptr);
    // The tabs' pages, the row of buttons and the handlers, in the order
    // that makes the tab order.
    QWidget* PaginaOpzioni();
    QGroupBox* GruppoProporzioni();
    QWidget* PaginaFormato();
    QWidget* PaginaTestata();
    QHBoxLayout* RigaPulsanti();
    void CollegaComandi();
    void carica();
    void OffriOrizzontale();
    // The dialog's margins, texts, switches, scale and the caller's layout
    // applied to the grid's print properties.
    void ApplicaImpostazioni(F1Book& griglia);

    QPointer<F1Book> grid_;
    grid::DisposizioneStampa disposizione_;
    QString nome_;
    QString prefisso_;
    bool sfondoBianco_ = false;
    bool orientamentoSalvato_ = false;  // a row of this print type holds it
};
