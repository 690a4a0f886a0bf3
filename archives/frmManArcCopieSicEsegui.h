#pragma once
// The progress window of a backup copy: shown modally by Avvia, it writes
// the zip file once, reports a failure and closes itself.

#include <QDialog>

#include "platform/win/IstanzaUnica.h"

class QLabel;
class QProgressBar;

class ComponenteZip;

class frmManArcCopieSicEsegui : public QDialog {
public:
    static frmManArcCopieSicEsegui& Istanza();
    static bool Caricata();
    static void Scarica();

    // Writes the backup file of the archive sorgente at destinazione; True
    // when it was written.
    static bool Avvia(const QString& sorgente, const QString& destinazione);

    QLabel* lblSource;
    QLabel* lblDest;
    QProgressBar* Progress;
    ComponenteZip* zip;

    void EseguiCopia();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class win::IstanzaUnica<frmManArcCopieSicEsegui>;
    explicit frmManArcCopieSicEsegui(QWidget* parent = nullptr);
    void zip_FileStatus(double percento);
    // No folder had room for the copy the zip is made of.
    QString TestoSenzaSpazio(qint64 necessari, const QString& temporanea) const;

    QString sorgente_, destinazione_;
    bool riuscita_ = false;
    bool inCorso_ = false;
    bool fatto_ = false;
};
