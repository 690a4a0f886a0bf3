#pragma once
// EditorTabella: the one shape of every master-data editor. A modal window
// with the list of all rows of one table on the left (lstLst), the edit panel
// panModifiche on the right (the name box txt_sCod with its label Label8, the
// window's own fields, cmdConferma and cmdAnnulla) and the buttons cmdCrea,
// cmdVaria, cmdCancella, cmdAiuto and cmdEsci.
//
// The base does the whole cycle once, for every editor:
//   Carica      opens with a row selected (0: the first), modal; the list
//               holds every row with a name, by name, item data the row's ID
//   lstLst      every change of its selection shows that row (also changes
//               made by code); a double click is Modifica
//   Crea nuovo  edit mode on a new row; Modifica edit mode on the selected row
//   Conferma    checks, then writes the row and the window's after-store work
//               in one database transaction; success refills the list on the
//               stored row and goes back to browse mode; a name another row
//               has in any letter case (accented letters too) is a
//               duplicate key, which gets the plain box while the typed
//               values stay; nothing is left
//               pending on the shared recordset after a refusal
//   Annulla     browse mode, the selected row shown again as stored
//   Elimina     TABCancella after the question; the fields are cleared when
//               nothing is selected afterwards
//   Esci        uscita: refused while editing; else IDSelezionato and the
//               window's refresh of the register, then the window closes
//   Escape clicks cmdEsci in browse mode and cmdAnnulla in edit mode; left
//   with Escape the window chooses nothing (IDSelezionato 0); the
//   close box runs uscita (refused silently while editing); a close by code
//   always goes ahead; F1 and cmdAiuto open the window's help topic.
//
// A window states only its differences (see frmTabDestinazioni):
//   - its Descrizione: object name, caption, help topic, table name and
//     recordset of DatiArchivio, name length and label, empty-name message;
//   - its fields: created in panModifiche with AggiungiCampo, shown by
//     MostraCampi, emptied by CancellaCampi, preset for a new row by NuovaVoce;
//   - ControllaDati: the checks before storing (the base's checks the name),
//     each with its message and its focus target, false to stop;
//   - ScriviCampi: the fields written (the base's writes Desc);
//     ControllaNomiLiberi: the names no other row may have, by the rule of
//     StessoNome (the base's: the name), refused as a duplicate key is;
//     TestoDuplicato: the duplicate-key text;
//   - AggiornaRegistro: what uscita refreshes (AggiornaColonnaRegistro helps).
// Points for editors that need more:
//   - DopoInizioModifica: a step after entering edit mode (Crea and Modifica);
//   - DopoMemorizzazione: work after the row is stored, inside the same
//     transaction (an error there undoes the row as well);
//   - DopoConferma: work after the store was committed and the list refilled
//     on the row; false keeps the window editing that row (StatoModifica 2);
//   - PuoEliminare: a check before delete; EliminaVoce: a delete action in
//     place of the single-row TABCancella;
//   - SenzaCreaElimina: a window without Crea nuovo and Elimina;
//   - the handlers are virtual: a window may extend one and call the base's.
// Points for a window laid out with more than list and panel:
//   - Descrizione.nomeCasella and testoCrea: the name box's object name and
//     the caption of cmdCrea;
//   - ImpostaStriscia: a strip above the list and the panel (Tab visits it
//     first); ImpostaPiede: a strip under the panel, above the bottom row;
//     AggiungiPulsante: a button of the bottom row, after Elimina;
//     ComandoVoce: a button that acts on the selected row (as Modifica and
//     Elimina: in browse mode enabled only while a row is selected);
//   - DopoFineModifica: a step after each switch to browse mode (the
//     opening, a store, Annulla);
//   - Prepara is virtual: a window that reloads its own controls at each
//     opening does so before the base's;
//   - Modifiche is virtual: every switch between browse and edit mode;
//   - CampoEstensibile: a field (a grid) that grows with the window.

#include <QDialog>
#include <QList>
#include <QString>

#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"

class QCloseEvent;
class QShowEvent;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Rewrites the shown month's register column of that key ("DESTINAZIONE")
// from its master table; nothing while the main window is not loaded.
void AggiornaColonnaRegistro(const char* chiave);

class EditorTabella : public QDialog {
public:
    // Read by the caller after Carica: the row selected when the window was
    // last left; 0 when none or when it was left with Escape.
    qint32 IDSelezionato = 0;

    // Opens the window on the row ID (0: the first row), modal; returns when
    // the window is closed.
    void Carica(qint32 ID);
    // The opening without showing: the list filled, browse mode, the row
    // selected and shown. Carica runs it before showing the window.
    virtual void Prepara(qint32 ID);
    // Whether the window may be left now; when it may, records the selection
    // and refreshes the register.
    bool uscita();
    // Browse (false) or edit (true) mode: every switch of the cycle goes
    // through here, so a window can make its own controls follow.
    virtual void Modifiche(bool bModifica);

    QListWidget* lstLst;
    QWidget* panModifiche;
    QLabel* Label8;
    QLineEdit* txt_sCod;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QPushButton* cmdCrea;
    QPushButton* cmdVaria;
    QPushButton* cmdCancella;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    virtual void lstLst_Click();
    virtual void lstLst_DblClick();
    virtual void cmdCrea_Click();
    virtual void cmdVaria_Click();
    virtual void cmdConferma_Click();
    virtual void cmdAnnulla_Click();
    virtual void cmdCancella_Click();
    virtual void cmdEsci_Click();
    void cmdAiuto_Click();
    // A close asked from the title bar: true lets it go ahead.
    virtual bool Form_QueryUnload();

    // Escape: the cancel button of the current mode.
    void reject() override;

protected:
    struct Descrizione {
        QString nome;    // object name, also the error reports' window name
        QString titolo;  // caption
        int argomentoGuida = 0;
        QString tabella;  // for the list: "T_DESTINAZIONI"
        jet::RecordsetPtr TDatiArchivio::*recordset = nullptr;
        int lunghezzaNome = 30;
        QString etichettaNome = QStringLiteral("Descrizione");
        QString nomeVuoto;                                 // message of an empty name
        QString nomeCasella = QStringLiteral("txt_sCod");  // the name box's object name
        QString testoCrea = QStringLiteral("&Crea nuovo");
    };
    EditorTabella(const Descrizione& descrizione, QWidget* parent);

    // A field row of the panel under the name: label (may be null) and
    // control, both made children of the panel's fields (panModificheCampi,
    // in panModifiche), which scroll when the window is fitted to a screen
    // too small for it.
    void AggiungiCampo(QLabel* etichetta, QWidget* campo);
    // Makes a field added with AggiungiCampo take the panel's free height,
    // and the window resizable.
    void CampoEstensibile(QWidget* campo);

    // The row under rsTabella's cursor into the fields; the base shows Desc.
    virtual void MostraCampi(jet::Recordset& rs);
    // Every field emptied; the base empties txt_sCod.
    virtual void CancellaCampi();
    // The fields of a new row; the base empties them.
    virtual void NuovaVoce();
    virtual bool ControllaDati();
    virtual void ScriviCampi(jet::Recordset& rs);
    // Throws the duplicate-key error when another row than id (0: a new
    // row, else the row rsTabella is on) has the same name.
    virtual void ControllaNomiLiberi(qint32 id);
    // ControllaNomeLibero on a field of the table, unless the row id keeps
    // the value it has.
    void ControllaCampoLibero(const QString& campo, const QString& valore, qint32 id);
    virtual QString TestoDuplicato() const;
    virtual void AggiornaRegistro() = 0;
    // The condition of the list (numeric IDs only); "" for every row.
    virtual QString CondizioneLista() const { return QString(); }

    virtual void DopoInizioModifica() {}
    virtual void DopoMemorizzazione(jet::Recordset& rs, qint32 id) {
        Q_UNUSED(rs);
        Q_UNUSED(id);
    }
    virtual bool DopoConferma(qint32 id) {
        Q_UNUSED(id);
        return true;
    }
    virtual bool PuoEliminare() { return true; }
    virtual void EliminaVoce();
    void SenzaCreaElimina();
    // A strip across the window above the list and the panel.
    void ImpostaStriscia(QWidget* striscia);
    // A strip under the panel, above the bottom row (outside the panel: it
    // follows browse mode, unless its controls are tagged "NODISABLE").
    void ImpostaPiede(QWidget* piede);
    // A button of the bottom row, after those added before it.
    void AggiungiPulsante(QPushButton* pulsante);
    // A button that acts on the selected row, as Modifica and Elimina.
    void ComandoVoce(QPushButton* pulsante);
    virtual void DopoFineModifica() {}

    // Shows the row (0: the fields emptied); a row not found leaves them.
    virtual void VisualizzaRecord(qint32 ID);
    // Fills lstLst with the table's rows; a window may order them its own way.
    virtual void CaricaLista();

    void closeEvent(QCloseEvent* e) override;
    // Each showing puts the Tab order right (OrdinaTab).
    void showEvent(QShowEvent* e) override;

    // 0 browse, 1 new row, 2 selected row being edited.
    short StatoModifica = 0;
    QString NomeTabella;
    jet::RecordsetPtr rsTabella;

private:
    // Tab follows the window as laid out: the list, the name, the panel's
    // fields row by row, Conferma and Annulla, then the window's buttons and
    // any other control in the order they were made.
    void OrdinaTab();
    // In browse mode the buttons of the selected row are enabled only while
    // the list has one selected: with nothing to act on they are grey.
    void AbilitaComandiVoce();

    Descrizione descrizione_;
    QWidget* campiPannello_;  // holds campi_: the part that scrolls
    QGridLayout* campi_;
    QVBoxLayout* finestra_;     // the strip, then list and panel
    QHBoxLayout* pulsanti_;     // the bottom row
    QVBoxLayout* destra_;       // the panel, then the bottom row
    int pulsantiSinistra_ = 3;  // buttons before the row's free space
    QWidget* striscia_ = nullptr;
    int righeCampi_ = 1;
    QList<QWidget*> campiInOrdine_;  // the fields of AggiungiCampo, by row
    bool conCreaElimina_ = true;
    QList<QPushButton*> comandiVoce_;  // Modifica, Elimina and those of ComandoVoce
    bool inModifica_ = false;          // the mode Modifiche last set
};
