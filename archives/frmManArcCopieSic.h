#pragma once
// The backup dialog: where the copy of the archive NomeArchivio goes (the
// backup folder, the top folder of a mounted volume, or a file chosen by
// hand). Callers set NomeArchivio, CodiceAccesso and File, show it modally
// and unload it; it closes itself after a copy.

#include <QDialog>

#include "platform/jet/jet.h"
#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class frmManArcCopieSic : public QDialog {
public:
    static frmManArcCopieSic& Istanza(QWidget* proprietario = nullptr);
    static bool Caricata();
    static void Scarica();

    QString NomeArchivio;
    QString CodiceAccesso;
    // The file NomeArchivio named when the caller took it (the open archive,
    // the manager's selection): only that file is copied (CopiaArchivio).
    jet::FileArchivio File;

    QGroupBox* Frame1;
    QRadioButton *optDirectory, *optDisco, *optManuale;
    QComboBox* cboDrive;
    QPushButton *cmdEseguiCopia, *cmdAiuto, *cmdEsci;

    // cboDrive is usable exactly while optDisco is chosen.
    void AbilitaControlli();
    // The mounted, ready, writable volumes, by their top folder.
    void CaricaUnita();

    void cmdEseguiCopia_Click();
    void cmdAiuto_Click();
    void cmdEsci_Click();

private:
    friend class win::IstanzaUnica<frmManArcCopieSic>;
    explicit frmManArcCopieSic(QWidget* parent);
};
