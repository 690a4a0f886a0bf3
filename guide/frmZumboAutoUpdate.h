#pragma once
// "Aggiornamento via internet": asks the update server over https whether a
// newer release exists (its reply "autoupd.ini" reused for 3 clock hours),
// downloads on request the publisher's signed statement of the updater
// (DichiarazioneAggiornamento.h) and, when it signs a newer version, the
// updater, into the user's data folder; checks the statement against the
// publisher key of the program folder and the updater's bytes against the
// statement, and hands the updater's path back. It installs nothing itself.
// Help topic 1.

#include <QDialog>
#include <limits>
#include <optional>

#include "guide/DichiarazioneAggiornamento.h"
#include "platform/win/IstanzaUnica.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace net {
class Scarica;
}

class frmZumboAutoUpdate : public QDialog {
public:
    // The program's internal version and display name, as the server gets them.
    static const QString VersioneInterna;
    static const QString NomeProdotto;

    // Reads the settings and shows the window modal; the updater's path
    // afterwards ("" nothing to run).
    static QString Carica();
    static frmZumboAutoUpdate* Attuale();

    QString FileAggiornamento;

    QWidget* panStep[2];
    QPushButton *cmdAggiorna, *cmdManual, *cmdAnnulla, *cmdEsci, *cmdAiuto, *cmdNull;
    QLabel *lblTipoConnessione, *lblStato, *lblSave, *lblRecupero;
    QLabel *imgWorld, *imgDati, *imgComputer, *imgBordo;
    QTimer* tim;
    net::Scarica* Inet;

    void MostraPannello(int pagina);
    void TrasferimentoInCorso(bool si);
    void StateChanged(int stato);
    // One download; a failure's cause, when it has one, is kept for the
    // run's one box (Fallito), not shown here.
    bool bGetFile(const QString& indirizzo, const QString& fileLocale);
    bool bGetFileHTTP(const QString& indirizzo, const QString& fileLocale);
    static QString sErrDescription(long numero, const QString& descrizione);
    // The largest body taken for each of the files downloaded; a kept reply
    // larger than the reply's is not reused.
    static constexpr qint64 kMassimoRisposta = 1024 * 1024;
    static qint64 MassimoAggiornamento;  // the updater's: 512 MB
    static qint64 DimensioneMassima(const QString& fileLocale);
    // A path of 40 characters or more: its first 30, "..." and its last 10.
    static QString PercorsoBreve(const QString& percorso);

    void cmdAggiorna_Click();
    void cmdManual_Click();
    void cmdAnnulla_Click();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmZumboAutoUpdate>;
    explicit frmZumboAutoUpdate(QWidget* parent);
    void Form_Load();
    void tim_Timer();
    // Step 7 of the run: the signed statement and the updater downloaded or
    // reused, then checked.
    void PreparaAggiornamento(const QString& risposta, const QString& nuovaVersione);
    // The signed statement of the file: signed under the key, of this
    // product and of the file the address names, of a version newer than
    // this program's that updates it. Otherwise told, with the updater and
    // the statement deleted: nullopt.
    std::optional<DichiarazioneAggiornamento> Dichiarazione(const QString& file,
                                                            const QString& indirizzo,
                                                            const QString& chiave);

    // A failed step of the run told in one box: the cause of the download
    // that failed, or, when it had none of its own (cancelled, cut short),
    // the step's generico.
    void Fallito(const QString& generico);

    QString urlAutoUpd_, urlManualUpd_, ultimaScaricata_;
    // Why the last download failed, as the sentence for the user ("" none).
    QString motivo_;
    // The updater's cap while it downloads: the size its statement signs.
    qint64 massimoDichiarato_ = std::numeric_limits<qint64>::max();
};
