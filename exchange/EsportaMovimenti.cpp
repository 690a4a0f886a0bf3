#include "exchange/EsportaMovimenti.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <algorithm>
#include <climits>

#include "exchange/ColonneEsportazione.h"
#include "exchange/FileEsportazione.h"
#include "exchange/RigheEsportazione.h"
#include "exchange/ScrittoreEsportazione.h"
#include "platform/ErroriSistema.h"
#include "platform/win/Interfaccia.h"
#include "register/frmMain.h"
#include "startup/AperturaProgrammi.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/modGenerale.h"

namespace {

const QString kNomeTemporaneo = QStringLiteral("EsportazioneMovimenti.xlsx");

// The main window's progress bar, shown while it lives, with the wait scope:
// nothing pressed during the export acts when it ends. It follows every
// row but yields to the message loop (ProgressInc) once per interval only:
// a yield per row cost more than the rest of the export.
class BarraProgresso {
public:
    explicit BarraProgresso(qint64 massimo) : f_(frmMain::Istanza()) {
        f_.Progress->setRange(0, int(std::min<qint64>(massimo, INT_MAX)));
        f_.ProgressShow(true);
        orologio_.start();
    }
    ~BarraProgresso() { Nascondi(); }
    void Nascondi() {
        if (visibile_) f_.ProgressShow(false);
        visibile_ = false;
        attesa_.Fine();
    }
    void Avanza() {
        ++fatti_;
        if (orologio_.elapsed() < kIntervalloMs) return;
        f_.Progress->setValue(int(std::min<qint64>(fatti_ - 1, f_.Progress->maximum())));
        f_.ProgressInc();
        orologio_.restart();
    }

private:
    static constexpr qint64 kIntervalloMs = 20;
    win::Clessidra attesa_;
    frmMain& f_;
    QElapsedTimer orologio_;
    qint64 fatti_ = 0;
    bool visibile_ = true;
};

}  // namespace

bool EsportaMovimenti(short tipo, const QVariant& dal, const QVariant& al, const QString& file,
                      bool apri) {
    QString destinazione = file;
    bool privato = false;
    if (destinazione.isEmpty()) {
        // Only a workbook that is opened afterwards may go without a name.
        if (tipo != esportazione::Excel || !apri) {
            Avviso(QStringLiteral("Specificare il nome del file!"));
            return false;
        }
        destinazione = CartellaTemp() + kNomeTemporaneo;
        privato = true;
    }

    FileEsportazione uscita(destinazione, privato);
    if (!uscita.Crea()) return false;

    qint64 n = 0;
    try {
        RigheEsportazione righe(*DatiArchivio().DbArchivio, dal, al);
        const qint64 totale = righe.Conta();
        jet::Recordset* rs = totale > 0 ? righe.Prossima() : nullptr;
        if (!rs) {
            Avviso(QStringLiteral("Nessun movimento da esportare!"));
            return false;
        }
        if (tipo == esportazione::Excel && totale > esportazione::MaxRigheFoglio) {
            Avviso(QStringLiteral(
                "Troppi movimenti da esportare in un foglio di calcolo (al massimo 1.048.575)!"));
            return false;
        }

        const QVector<ColonnaEsportata> colonne = ColonneEsportazione(*rs);
        const int giroconto = rs->IndiceCampo(QStringLiteral("Giroconto"));
        if (giroconto < 0) jet::Solleva(jet::err::ElementoNonTrovato, QStringLiteral("Giroconto"));
        std::unique_ptr<ScrittoreEsportazione> scrittore =
            NuovoScrittore(tipo, uscita.Temporaneo(), colonne, totale);
        scrittore->Intestazioni();

        BarraProgresso barra(totale);
        const bool seriale = tipo == esportazione::Excel;
        qint64 giroPrecedente = 0;
        QVector<QVariant> riga;
        for (; rs; rs = righe.Prossima()) {
            ++n;
            barra.Avanza();
            ValoriRiga(*rs, colonne, giroconto, giroPrecedente, seriale, riga);
            scrittore->Riga(riga);
        }
        scrittore->Termina();
        scrittore.reset();
        uscita.Sostituisci();
        barra.Nascondi();
    } catch (const Errore& e) {
        // The user chose the file: the private one it is written under first
        // is never named.
        Errore errore = e;
        NominaFileUtente(errore, uscita.Temporaneo(), uscita.Destinazione());
        GestioneErrore(errore, QStringLiteral("modEsportazioni!EsportaMovimenti"));
        return false;
    } catch (...) {
        GestioneErrore(QStringLiteral("modEsportazioni!EsportaMovimenti"));
        return false;
    }

    win::Interfaccia::Corrente().MsgBox(QString::number(n) + QStringLiteral(" movimenti esportati!"),
                                        TitoloProgramma, win::Icona::Informazione,
                                        win::Pulsanti::OK);
    // A file that does not open has its own message; the export is done.
    if (apri) ApriDocumento(destinazione);
    return true;
}
