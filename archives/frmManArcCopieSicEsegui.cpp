#include "archives/frmManArcCopieSicEsegui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "archives/CopieSicurezza.h"
#include "archives/FileArchivi.h"
#include "archives/modManArc.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/zip/ComponenteZip.h"
#include "startup/FileCartelle.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmManArcCopieSicEsegui>;

// A size as a user reads it: KB under a megabyte, else MB with one decimal.
QString TestoDimensione(qint64 byte) {
    const QLocale it(QLocale::Italian, QLocale::Italy);
    if (byte < 1024 * 1024) return it.toString((byte + 1023) / 1024) + QStringLiteral(" KB");
    return it.toString(double(byte) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

}  // namespace

frmManArcCopieSicEsegui& frmManArcCopieSicEsegui::Istanza() { return Unica::Istanza(); }

bool frmManArcCopieSicEsegui::Caricata() { return Unica::Caricata(); }

void frmManArcCopieSicEsegui::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

bool frmManArcCopieSicEsegui::Avvia(const QString& sorgente, const QString& destinazione) {
    frmManArcCopieSicEsegui& f = Istanza();
    f.sorgente_ = sorgente;
    f.destinazione_ = destinazione;
    f.riuscita_ = false;
    f.fatto_ = false;
    f.exec();
    // The window unloads itself when it is done; the result outlives it.
    const bool riuscita = Caricata() && f.riuscita_;
    if (!riuscita) Scarica();
    return riuscita;
}

frmManArcCopieSicEsegui::frmManArcCopieSicEsegui(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcCopieSicEsegui"));
    setWindowTitle(TitoloProgramma);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);

    auto* immagine = new QLabel(this);
    immagine->setObjectName(QStringLiteral("Image1"));
    immagine->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    auto* da = new QLabel(QStringLiteral("Copia dal file"), this);
    da->setObjectName(QStringLiteral("Label1"));
    lblSource = new QLabel(this);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    auto* a = new QLabel(QStringLiteral("al file"), this);
    a->setObjectName(QStringLiteral("Label2"));
    lblDest = new QLabel(this);
    lblDest->setObjectName(QStringLiteral("lblDest"));
    auto* attendere = new QLabel(QStringLiteral("Attendere, copia in corso..."), this);
    attendere->setObjectName(QStringLiteral("Label3"));
    Progress = new QProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setRange(0, 100);
    Progress->setTextVisible(false);
    zip = new ComponenteZip(this);
    zip->setObjectName(QStringLiteral("zip"));
    connect(zip, &ComponenteZip::FileStatus, this, [this](double p) { zip_FileStatus(p); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(immagine, 0, 0, 4, 1, Qt::AlignTop);
    layout->addWidget(da, 0, 1);
    layout->addWidget(lblSource, 0, 2);
    layout->addWidget(a, 1, 1);
    layout->addWidget(lblDest, 1, 2);
    layout->addWidget(attendere, 2, 1, 1, 2);
    layout->addWidget(Progress, 3, 1, 1, 2);
    layout->setColumnStretch(2, 1);
    setMinimumWidth(460);
}

void frmManArcCopieSicEsegui::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    CentraForm(this);
    if (fatto_ || inCorso_) return;
    QTimer::singleShot(0, this, [this] { EseguiCopia(); });
}

void frmManArcCopieSicEsegui::zip_FileStatus(double percento) {
    const double p = std::clamp(std::round(percento), 0.0, 100.0);
    Progress->setValue(int(p));
    QCoreApplication::processEvents();
}

QString frmManArcCopieSicEsegui::TestoSenzaSpazio(qint64 necessari,
                                                  const QString& temporanea) const {
    const QString cartella = QDir::cleanPath(QFileInfo(destinazione_).absolutePath());
    QString t = QStringLiteral("Impossibile eseguire la copia di sicurezza di ") + sorgente_ +
                QStringLiteral(": non c'è spazio per la copia temporanea dell'archivio (servono ") +
                TestoDimensione(necessari) +
                QStringLiteral(
                    " liberi) né sul disco dell'archivio, né su quello della copia di "
                    "sicurezza (") +
                cartella + QLatin1Char(')');
    if (!temporanea.isEmpty())
        t += QStringLiteral(", né nella cartella temporanea (") + QDir::cleanPath(temporanea) +
             QLatin1Char(')');
    return t + QStringLiteral(". Liberare spazio su uno di questi dischi e riprovare.");
}

void frmManArcCopieSicEsegui::EseguiCopia() {
    if (fatto_ || inCorso_) return;
    inCorso_ = true;
    riuscita_ = false;
    lblSource->setText(sorgente_);
    lblDest->setText(destinazione_);
    win::Clessidra clessidra;
    auto normale = [&clessidra] { clessidra.Fine(); };
    QCoreApplication::processEvents();
    const auto nonRicopiato = [this, &normale](int e) {
        normale();
        Avviso(QStringLiteral("Errore impreviso, impossibile ricopiare ") + sorgente_ +
               QStringLiteral("\r\n") + QString::number(e) + QStringLiteral(" - ") +
               DescrizioneErrno(e));
    };
    try {
        // The zip is made from a copy of the archive taken in one consistent
        // state, a private file where there is room for it: beside the
        // archive, else beside the zip, else in the private temporary folder.
        // Another user's save waits for that copy only, never for the
        // compression. The copy goes in every outcome; an older backup is
        // replaced only by a complete one.
        const QString temporanea = win::CartellaTemporanea();
        const CopiaDiLavoro lavoro =
            CopiaDoveCeSpazio(sorgente_, {QFileInfo(sorgente_).absolutePath(),
                                          QFileInfo(destinazione_).absolutePath(), temporanea});
        const int e = lavoro.Errore;
        const FileProvvisorio* copia = lavoro.File.get();
        if (lavoro.SenzaSpazio) {
            normale();
            Avviso(TestoSenzaSpazio(lavoro.Necessari, temporanea));
        } else if (e) {
            nonRicopiato(e);
        } else {
            zip->FiltroFileZip = DividiPercorso(copia->Percorso(), 1);
            zip->CartellaBaseZip = DividiPercorso(copia->Percorso(), 2);
            zip->NomeVoceZip = DividiPercorso(DividiPercorso(sorgente_, 1), 4);
            zip->FileZip = destinazione_;
            const int risultato = zip->ComprimiZip();
            if (risultato == 0) {
                riuscita_ = true;
            } else {
                normale();
                win::Interfaccia::Corrente().MsgBox(
                    QStringLiteral("Errore ZIP: ") + QString::number(risultato) +
                        QStringLiteral("\r\n") +
                        TestoErroreCopia(risultato, zip->ErroreSistema(), destinazione_),
                    TitoloProgramma, win::Icona::Nessuna, win::Pulsanti::OK);
            }
        }
    } catch (const Errore& e) {
        riuscita_ = false;
        normale();
        // Held exclusively by another user, or no state of it to copy within
        // the wait of a save.
        if (e.Number == jet::err::FileBloccato)
            Messaggio(TestoArchivioInUso, 0);
        else
            GestioneErrore(e, QStringLiteral("frmManArcCopieSicEsegui!EseguiCopia"));
    } catch (...) {
        riuscita_ = false;
        normale();
        GestioneErrore(QStringLiteral("frmManArcCopieSicEsegui!EseguiCopia"));
    }
    QCoreApplication::processEvents();
    normale();
    inCorso_ = false;
    fatto_ = true;
    QDialog::reject();
}

void frmManArcCopieSicEsegui::closeEvent(QCloseEvent* e) {
    if (inCorso_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmManArcCopieSicEsegui::reject() {
    if (inCorso_) return;
    QDialog::reject();
}
