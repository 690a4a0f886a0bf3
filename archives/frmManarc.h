#pragma once
// The archive manager: the archives of the current archive folder, the one
// to open handed back in FileName, and the upkeep of those files (new from
// the master archive, duplicate, rename, delete, repair, backup copy and
// restore). Shown modally by bManArc, which reads FileName and unloads it.

#include <QDialog>
#include <QIcon>
#include <QList>

#include "platform/win/IstanzaUnica.h"

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

class ComponenteZip;

class frmManarc : public QDialog {
public:
    static frmManarc& Istanza();
    static bool Caricata();
    // Saves the placement and releases the window.
    static void Scarica();

    // The path chosen: the list's folder and the file name; "" when none.
    QString FileName() const { return fileName_; }
    // The file name of the archive the last restore produced.
    QString NomeRecuperato;

    QLabel *Label1, *panDir, *panFileInfo;
    QPushButton* cmdDirectory;
    QListWidget* lstFile;
    QPushButton *cmdCreare, *cmdDuplica, *cmdEliminare, *cmdRinominare, *cmdCorreggere,
        *cmdEseguiCopie, *cmdRecupero, *cmdImpostazioni, *cmdAiuto, *cmdEsci;
    QFrame* panApri;
    QPushButton* cmdAprire;
    ComponenteZip* zip;
    QList<QIcon> imgList;
    QMenu* mnuFile;
    QAction *mnuApri, *mnuDuplica, *mnuElimina, *mnuRinomina, *mnuOttimizza, *mnuS1, *mnuCopiaSic;

    void AbilitazionePulsanti();
    void MostraInfoFile();
    void RicaricaFiles();
    void SelezionaFile(const QString& nome);
    void CreaNuovo();

    void cmdAprire_Click();
    void cmdEsci_Click();
    void cmdDuplica_Click();
    void cmdEliminare_Click();
    void cmdRinominare_Click();
    void cmdCorreggere_Click();
    void cmdDirectory_Click();
    void cmdImpostazioni_Click();
    void cmdEseguiCopie_Click();
    void cmdRecupero_Click();
    void cmdAiuto_Click();
    // One restored entry: the extracted file takes the first free name; one
    // that is no archive, or an archive whose catalogue holds what no archive
    // of the program holds, is left to go with its temporary file.
    void zip_FileInfo(const QString& nome, const QString& fileEstratto);

    void reject() override;  // Esc: as cmdEsci

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmManarc>;
    explicit frmManarc(QWidget* parent = nullptr);
    void Form_Load();
    void lstFile_MouseUp(const QPoint& punto);
    // The name without extension of an archive restored from an entry whose
    // own name the archive-name rules refuse, asked of the user; "" when the
    // user gives up (the entry is then left out).
    QString ChiediNomeRecuperato(const QString& nome);
    // The list's folder, with a final "/"; the selected entry's path.
    QString Cartella() const;
    QString Selezionato() const;
    bool VuotaLista() const;
    // The list's cells as large as its names need in the desktop's font.
    void AdattaGriglia();

    QString fileName_;
    int vociRifiutate_ = 0;  // entries of the last restore that were no archive
    bool estranea_ = false;  // the last restore's archive was none of the program's
    QString nomeVoce_;       // the archive's own name in the last restore's copy
};
