#pragma once
// "Importazione archivi KTV vers. 4.0": turns an archive of the earlier
// product (.ktv, a Jet file of schema 40 to 49) into a new archive of the
// archive folder. The source is only read. The new archive is made from the
// master archive as a private file of the folder, filled in one transaction
// with every table's rows (IDs kept), the CFG rows merged, version 51 and
// the default payment modes, and keyed with the source's access code; it
// gets its name only after a successful run. Shown modal by the main
// window's command, which has closed the open archive; help topic 38.

#include <QDialog>

#include "platform/jet/jet.h"
#include "platform/mdb/mdb.h"
#include "platform/win/IstanzaUnica.h"

class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

class frmImportaKTV : public QDialog {
public:
    static frmImportaKTV& Istanza();
    static bool Caricata();
    static void Scarica();

    // The full path of the archive made by the last successful run, "" else.
    QString ArchivioCreato;

    QWidget* panScelta;
    QRadioButton* optManuale;
    QRadioButton* optKtv4;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;
    QPushButton* cmdApri;
    QWidget* panStato;
    QListWidget* lstStato;
    QProgressBar* Progress;
    QPushButton* cmdOK;

    void cmdApri_Click();
    // Steps 1 to 22 on the two open databases, then the balances and totals
    // rebuilt; false after an error, which has been reported.
    bool Converti4To5();
    // Copies the source table into the target (by default the same name);
    // an empty caption writes no status line. ordinaPer sorts the source
    // rows by that field first, Null first, ties in table order. A
    // transaction whose values cannot be kept is left out with a status
    // line; any other such row raises error 3317 naming it.
    void TableCopy(const QString& etichetta, const QString& sorgente,
                   const QString& destinazione = QString(), const QString& ordinaPer = QString());
    void TableCopyCFG();
    void AggiungiRigaStato(const QString& testo, bool bNuovaRiga);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class win::IstanzaUnica<frmImportaKTV>;
    frmImportaKTV();
    void Form_Load();
    // The source's transactions, due dates and accounts lose their modes when
    // the source has no modes of its own.
    bool ModoNullo(const QString& tabella, const QString& campo) const;
    void ChiudiDatabase();

    mdb::DatabasePtr dbKtv_;
    jet::DatabasePtr dbNuovo_;
    // The private file the conversion fills, and the archive it becomes: a
    // failure names the archive.
    QString privato_, nuovo_;
    // The error report of the error being handled, naming the new archive.
    void SegnalaErrore(const QString& procedura);
    bool inCorso_ = false;
    bool modalitaCopiate_ = false;
    long movimentiEsclusi_ = 0;  // transactions left out by the last run
};
