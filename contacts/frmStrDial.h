#pragma once
// "Connessione telefonica": has a number dialled through the line interface,
// modal. The tab "Chiama numero" holds the number, the status line of the
// call and the call and hang-up buttons; "Configurazione" the dialing
// properties and the device's configuration, available only where the line
// backend offers those dialogs. The status line is the window's state: empty
// idle, any text a call in progress. Closing the window always hangs up.

#include <QDialog>

class EtichettaStato;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmStrDial : public QDialog {
public:
    explicit frmStrDial(QWidget* parent = nullptr);

    // Puts the number into txtNumero and shows the window modal.
    void Mostra(const QString& numero);
    // Dials the number in txtNumero: only its dialable characters.
    void DialTAPI();
    // Hangs up.
    void EndTAPI();

    QTabWidget* SSTab1;
    QLineEdit* txtNumero;
    EtichettaStato* lblInfo;
    QPushButton *cmdChiama, *cmdRiaggancia, *cmdConfigComposizione, *cmdConfigModem;
    QPushButton *cmdAiuto, *cmdEsci;

    void cmdChiama_Click();
    void cmdRiaggancia_Click() { EndTAPI(); }
    void cmdConfig_Click(bool bComposizione);

    // Form_Unload: every way of closing the window hangs up.
    void done(int risultato) override;

private:
    void lblInfo_Change();
    // ERR53: the missing telephony support, then the window closes.
    bool MancaSupporto(const QString& esito);
};
