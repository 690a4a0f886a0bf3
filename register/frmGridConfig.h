#pragma once
// "Configurazione colonne": which configurable columns of the register are
// shown, and the order of the shown ones. Every change goes into
// ColonneGriglia at once and stays when the window closes, by "Esci" or by
// its close box; the caller writes the layout back and applies it.

#include <QDialog>

class QListWidget;
class QPushButton;
class QToolButton;

class frmGridConfig : public QDialog {
public:
    // Loads the window over the owner, shows it modal and unloads it.
    static void Mostra(QWidget* proprietario);
    // The window while it is shown, else nullptr.
    static frmGridConfig* Istanza();

    QListWidget* lstVis;
    QListWidget* lstNonVis;
    QToolButton* cmdToNonVis;
    QToolButton* cmdToVis;
    QToolButton* cmdUp;
    QToolButton* cmdDown;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    void cmdToNonVis_Click();
    void cmdToVis_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdEsci_Click();

    // Every way out (Esci, Escape, the close box) comes here.
    void done(int risultato) override;

private:
    explicit frmGridConfig(QWidget* proprietario);
    void Form_Load();
    void Form_Unload();
    void Riordina(QListWidget* lista);
    void Sposta(QListWidget* da, QListWidget* a);
    void Scorri(short passo);
    bool scaricata_ = false;
};
