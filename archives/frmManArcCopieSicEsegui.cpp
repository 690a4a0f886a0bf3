#include "archives/frmManArcCopieSicEsegui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <memory>

#include "archives/ArchivioLibero.h"
#include "archives/CopieSicurezza.h"
#include "archives/FileAbbandonati.h"
#include "archives/FileArchivi.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/LavoroSeparato.h"
#include "platform/zip/ComponenteZip.h"
#include "startup/EtichettaPercorso.h"
#include "startup/FileCartelle.h"
#include "startup/Icone.h"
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

bool frmManArcCopieSicEsegui::Avvia(const QString& sorgente, const QString& destinazione,
                                    bool* avvisato, const jet::FileArchivio& file) {
    frmManArcCopieSicEsegui& f = Istanza();
    f.sorgente_ = sorgente;
    f.destinazione_ = destinazione;
    f.file_ = file;
    // Both paths before the window takes its size from them.
    MostraPercorso(f.lblSource, sorgente);
    MostraPercorso(f.lblDest, destinazione);
    f.riuscita_ = false;
    f.avvisato_ = false;
    f.fatto_ = false;
    f.exec();
    // The window unloads itself when it is done; the result outlives it.
    const bool riuscita = Caricata() && f.riuscita_;
    if (avvisato) *avvisato = Caricata() && f.avvisato_;
    if (!riuscita) Scarica();
    return riuscita;
}

frmManArcCopieSicEsegui::frmManArcCopieSicEsegui(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcCopieSicEsegui"));
    setWindowTitle(TitoloProgramma);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* immagine = new QLabel(this);
    immagine->setObjectName(QStringLiteral("Image1"));
    immagine->setPixmap(IconaStandard(QStyle::SP_DriveHDIcon).pixmap(32, 32));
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
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setAutoDefault(false);
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    layout->addWidget(cmdAnnulla, 4, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);
    setMinimumWidth(460);
}

frmManArcCopieSicEsegui::~frmManArcCopieSicEsegui() = default;

void frmManArcCopieSicEsegui::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    CentraForm(this);
    if (fatto_ || inCorso_) return;
    QTimer::singleShot(0, this, [this] { EseguiCopia(); });
}

void frmManArcCopieSicEsegui::zip_FileStatus(double percento) {
    const double p = std::clamp(std::round(percento), 0.0, 100.0);
    Progress->setValue(int(p));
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

namespace {

// What the backup's thread gives back.
struct LavoroCopia {
    StatoZip zip;
    bool senzaSpazio = false;
    qint64 necessari = 0;
    int errore = 0;
    bool lettura = false;  // the failure was reading the archive
    int risultato = -1;  // the compression's, when it ran
    // Archives whose change of code a killed program left undone, found on
    // the way.
    QStringList codiciNonCambiati;
    std::exception_ptr eccezione;
};

// The copy is in place, but the disk did not confirm its name in the folder.
QString TestoNomeNonSincronizzato(const QString& destinazione, int e) {
    return QStringLiteral("La copia di sicurezza ") + destinazione +
           QStringLiteral(
               " è stata scritta e ha preso il posto di quella precedente, ma il disco non ha "
               "confermato di aver registrato il suo nome nella cartella (") +
           DescrizioneErrno(e) +
           QStringLiteral(
               "): se il computer si spegnesse ora, al suo posto potrebbe ritrovarsi la copia "
               "precedente. Ripetere la copia per esserne certi.");
}

}  // namespace

void frmManArcCopieSicEsegui::EseguiCopia() {
    if (fatto_ || inCorso_) return;
    inCorso_ = true;
    riuscita_ = false;
    // The hourglass, the input of every other window dropped; this one's
    // "Annulla", Esc and close box stop the copy.
    win::Clessidra clessidra(this);
    auto normale = [&clessidra] { clessidra.Fine(); };
    QCoreApplication::processEvents();
    const auto nonRicopiato = [this, &normale](int e) {
        normale();
        Avviso(QStringLiteral("Errore impreviso, impossibile ricopiare ") + sorgente_ +
               QStringLiteral("\r\n") + QString::number(e) + QStringLiteral(" - ") +
               DescrizioneErrno(e));
    };
    // The copy and the compression run on a thread of their own while this
    // window's event loop runs: a destination whose disk stops answering
    // (the kernel holding the write) never freezes the program, and
    // "Annulla" can leave it behind. The thread removes what it wrote
    // whenever it ends without a complete copy, and replaces nothing once
    // annulled.
    auto stato = std::make_shared<LavoroCopia>();
    annullabile_ = true;
    annullaLavoro_ = [stato] { return stato->zip.Annulla(); };
    {
        const QString sorgente = sorgente_, destinazione = destinazione_;
        const jet::FileArchivio file = file_;
        const QString voce = DividiPercorso(DividiPercorso(sorgente_, 1), 4);
        const QString temporanea = win::CartellaTemporanea();
        lavoro_ = std::make_unique<win::LavoroSeparato>([=] {
            try {
                // What a killed backup (or another writer) left where this
                // one writes goes first.
                stato->codiciNonCambiati =
                    PulisciCartelle({QFileInfo(sorgente).absolutePath(),
                                     QFileInfo(destinazione).absolutePath(), temporanea});
                // The zip is made from a copy of the archive taken in one
                // consistent state, a private file where there is room for
                // it: beside the archive, else beside the zip, else in the
                // private temporary folder. Another user's save waits for
                // that copy only, never for the compression. The copy goes
                // in every outcome; an older backup is replaced only by a
                // complete one.
                const CopiaDiLavoro copia = CopiaDoveCeSpazio(
                    sorgente,
                    {QFileInfo(sorgente).absolutePath(), QFileInfo(destinazione).absolutePath(),
                     temporanea},
                    [&stato] { return stato->zip.Annullata(); }, file);
                stato->senzaSpazio = copia.SenzaSpazio;
                stato->necessari = copia.Necessari;
                stato->errore = copia.Errore;
                stato->lettura = copia.Lettura;
                if (copia.File)
                    stato->risultato = ComponenteZip::Comprimi(
                        LavoroZip{copia.File->Percorso(), voce, destinazione}, stato->zip);
            } catch (...) {
                stato->eccezione = std::current_exception();
            }
        });
    }
    // The compression's progress, told as the component's FileStatus on
    // this thread whenever it moves.
    int mostrati = -1;
    const bool finito = lavoro_->Attendi([this, &stato, &mostrati] {
        const int millesimi = stato->zip.Millesimi;
        if (millesimi == mostrati) return;
        mostrati = millesimi;
        emit zip->FileStatus(millesimi / 10.0);
    });
    lavoro_.reset();
    annullaLavoro_ = nullptr;
    try {
        if (finito) DiCodiciNonCambiati(stato->codiciNonCambiati);
        if (!finito) {
            normale();
            Avviso(annullabile_
                       ? QStringLiteral("Copia di sicurezza annullata: il file ") + destinazione_ +
                             QStringLiteral(
                                 " non è stato scritto (una copia precedente, se c'era, resta "
                                 "com'era).")
                       : QStringLiteral("Copia di sicurezza interrotta mentre il file ") +
                             destinazione_ +
                             QStringLiteral(
                                 " veniva sostituito: controllare che il disco risponda e "
                                 "ripetere la copia."));
        } else if (stato->eccezione) {
            std::rethrow_exception(stato->eccezione);
        } else if (stato->senzaSpazio) {
            normale();
            Avviso(TestoSenzaSpazio(stato->necessari, win::CartellaTemporanea()));
        } else if (stato->errore && stato->lettura &&
                   GuastoLettura(stato->errore, sorgente_, nullptr) ==
                       GuastoSistema::LetturaFallita) {
            // The archive's disk failed to read it: named as such.
            normale();
            Avviso(TestoGuasto(GuastoSistema::LetturaFallita, sorgente_));
        } else if (stato->errore) {
            nonRicopiato(stato->errore);
        } else if (stato->risultato == 0) {
            riuscita_ = true;
            if (stato->zip.SincroniaCartella) {
                normale();
                Avviso(TestoNomeNonSincronizzato(destinazione_, stato->zip.SincroniaCartella));
                avvisato_ = true;
            }
        } else {
            normale();
            MessaggioSemplice(TestoErroreCopia(stato->risultato, stato->zip.ErroreSistema,
                                               destinazione_, sorgente_));
        }
    } catch (const Errore& e) {
        riuscita_ = false;
        normale();
        // Held exclusively by another user, or no state of it to copy within
        // the wait of a save.
        if (e.Number == jet::err::FileBloccato)
            Avviso(TestoArchivioInUso);
        else if (e.Number == jet::err::ScritturaInterrotta)
            Avviso(e.Description);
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

void frmManArcCopieSicEsegui::Annulla() {
    if (!inCorso_ || !lavoro_) return;
    // Whether the copy will replace nothing, or was already replacing the
    // older one (then it goes on, detached, and the user is told so).
    annullabile_ = annullaLavoro_ ? annullaLavoro_() : true;
    lavoro_->Abbandona();
}

void frmManArcCopieSicEsegui::closeEvent(QCloseEvent* e) {
    if (inCorso_) {
        e->ignore();
        Annulla();
        return;
    }
    QDialog::closeEvent(e);
}

void frmManArcCopieSicEsegui::reject() {
    if (inCorso_) {
        Annulla();
        return;
    }
    QDialog::reject();
}
