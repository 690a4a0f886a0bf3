#pragma once
// The progress window of a backup copy: shown modally by Avvia, it writes
// the zip file once, reports a failure and closes itself. The copy and the
// compression run on a thread of their own while the window's event loop
// runs; "Annulla", Esc and the close box stop them (the window closes, the
// user is told, an older copy stays as it was), even when the destination's
// disk does not answer.

#include <QDialog>
#include <functional>
#include <memory>

#include "platform/jet/jet.h"
#include "platform/win/IstanzaUnica.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace win {
class LavoroSeparato;
}

class ComponenteZip;

class frmManArcCopieSicEsegui : public QDialog {
public:
    static frmManArcCopieSicEsegui& Istanza();
    static bool Caricata();
    static void Scarica();

    // Writes the backup file of the archive sorgente at destinazione; True
    // when it was written. *avvisato: the user was told already how it went
    // (the copy is in place, its folder's sync failed). With file, only that
    // file is copied: one another program put at sorgente meanwhile is
    // refused with the moved archive's message, nothing written.
    static bool Avvia(const QString& sorgente, const QString& destinazione,
                      bool* avvisato = nullptr, const jet::FileArchivio& file = {});

    QLabel* lblSource;
    QLabel* lblDest;
    QProgressBar* Progress;
    QPushButton* cmdAnnulla;
    ComponenteZip* zip;

    void EseguiCopia();
    // Stops the copy in progress; nothing when none runs.
    void Annulla();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class win::IstanzaUnica<frmManArcCopieSicEsegui>;
    explicit frmManArcCopieSicEsegui(QWidget* parent = nullptr);
    ~frmManArcCopieSicEsegui() override;
    void zip_FileStatus(double percento);
    // No folder had room for the copy the zip is made of.
    QString TestoSenzaSpazio(qint64 necessari, const QString& temporanea) const;

    QString sorgente_, destinazione_;
    jet::FileArchivio file_;
    bool riuscita_ = false;
    bool avvisato_ = false;
    bool inCorso_ = false;
    bool fatto_ = false;
    std::unique_ptr<win::LavoroSeparato> lavoro_;
    // Asks the copy's thread to stop: false when it was already replacing
    // the older copy.
    std::function<bool()> annullaLavoro_;
    bool annullabile_ = true;
};
