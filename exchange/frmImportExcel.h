#pragma once
// "Importazione Excel": appends the rows of a spreadsheet (.xlsx, .xls, .ods,
// .csv) to the archive as transactions. A header row names the columns by
// keywords; categories, sub-categories, accounts, payment modes, payees and
// destinations are given by name and found or created (Anagrafiche); rows
// can form transfers. Rejected rows are logged with their row number.
//
// The sheet is read whole first; a damaged, oversized or formula-holding
// file is refused before anything is stored. Then every stored row with its
// master rows and totals is one write: after a database error the archive
// is as it was and nothing is counted as imported.
//
// Carica asks for the file and shows the window modal; the import runs once,
// right after the window shows. Until it ends "Esci" is disabled and neither
// the close box nor Escape closes the window. Help topic 33.

#include <QDialog>
#include <QElapsedTimer>

#include "exchange/AnagrafichePerNome.h"

class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QShowEvent;

class frmImportExcel : public QDialog {
public:
    frmImportExcel(QWidget* genitore = nullptr);

    QPlainTextEdit* txtStato;
    QLabel* lblFile;
    QLabel* lblRigheImportate;
    QProgressBar* prgLettura;  // the reading of the file, before the rows
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    AnagrafichePerNome Anagrafiche;

    // Asks for the file and, when one is chosen, shows the window modal.
    void Carica();
    // The import proper, into the open archive.
    void ImportExcelFile(const QString& percorso);
    // Appends a log entry: "> " and the text.
    void AddStato(const QString& testo);

    // The counts of the last run.
    int RigheImportate() const { return importate_; }
    int RigheScartate() const { return scartate_; }
    QString Percorso;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The log's head, the import, its summary; then "Esci" is enabled.
    void Esegui();
    void MostraConteggio();
    void MostraLettura(int millesimi);
    friend class ImportazioneFoglio;

    bool eseguito_ = false;
    QElapsedTimer ridisegno_;  // since the window last repainted during the reading
    int importate_ = 0;
    int scartate_ = 0;
    // Why the import stopped and stored nothing, in words; empty when it
    // did not.
    QString errore_;
};
