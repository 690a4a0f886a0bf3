#include "exchange/EsportaMovimenti.h"

#include <QElapsedTimer>
#include <algorithm>
#include <climits>

#include "exchange/FileEsportazione.h"
#include "exchange/RigheEsportazione.h"
#include "exchange/ScrittoreEsportazione.h"
#include "platform/ErroriSistema.h"
#include "platform/win/Interfaccia.h"
#include "register/ColonneEsportazione.h"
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
// a yield per row cost more than the rest of the export. When the file's
// close takes long (chiusura, in rows' worth: the spreadsheet's package),
// the bar spans the rows and then the close, which says what it is doing.
class BarraProgresso {
public:
    BarraProgresso(qint64 righe, qint64 chiusura, const ArrestoEsportazione& arresto)
        : attesa_(arresto.Finestra), f_(frmMain::Istanza()), righe_(righe), arresto_(arresto) {
        f_.IntervalloAvanzamento(int(std::min<qint64>(righe + chiusura, INT_MAX)));
        f_.ProgressShow(true);
        orologio_.start();
    }
    ~BarraProgresso() { Nascondi(); }
    void Nascondi() {
        if (!visibile_) return;
        f_.ProgressShow(false);
        f_.TestoAvanzamento(QString());
        testo_ = false;
        visibile_ = false;
        attesa_.Fine();
    }
    void Avanza() {
        ++fatti_;
        if (orologio_.elapsed() < kIntervalloMs) return;
        Mostra(fatti_);
        orologio_.restart();
    }
    // The close, millesimi of it done.
    void Chiusura(int millesimi) {
        if (!testo_) {
            f_.TestoAvanzamento(QStringLiteral("Compressione del file in corso: %p%"));
            testo_ = true;
        }
        const qint64 chiusura = f_.MassimoAvanzamento() - righe_;
        qint64 fatti = righe_ + chiusura * millesimi / 1000 + 1;
        // Full only once the file is: a close still running stops a step short.
        if (millesimi < 1000) fatti = std::min<qint64>(fatti, f_.MassimoAvanzamento() - 1);
        Mostra(fatti);
    }
    // A stop asked for while the event loop ran.
    bool Arrestata() const { return arresto_.Richiesto && *arresto_.Richiesto; }

private:
    void Mostra(qint64 fatti) {
        // ProgressInc steps on by one, and wraps at the maximum.
        f_.ValoreAvanzamento(int(std::min<qint64>(fatti - 1, f_.MassimoAvanzamento() - 1)));
        f_.ProgressInc();
    }

    static constexpr qint64 kIntervalloMs = 20;
    win::Clessidra attesa_;
    frmMain& f_;
    qint64 righe_;
    QElapsedTimer orologio_;
    qint64 fatti_ = 0;
    bool visibile_ = true;
    bool testo_ = false;  // the close's text is on the bar
    ArrestoEsportazione arresto_;
};

// Thrown from the export's loop when it is stopped.
struct EsportazioneAnnullata {};

// The spreadsheet's close, gathering and compressing its rows, takes about
// a third of the export of a large sheet: its share of the bar, in rows.
qint64 QuotaChiusura(short tipo, qint64 righe) {
    return tipo == esportazione::Excel ? righe / 2 : 0;
}

}  // namespace

bool EsportaMovimenti(short tipo, const QVariant& dal, const QVariant& al, const QString& file,
                      bool apri, const ArrestoEsportazione& arresto) {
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

        BarraProgresso barra(totale, QuotaChiusura(tipo, totale), arresto);
        scrittore->AvanzamentoChiusura = [&barra](int millesimi) {
            barra.Chiusura(millesimi);
            if (barra.Arrestata()) throw EsportazioneAnnullata{};
        };
        const bool seriale = tipo == esportazione::Excel;
        qint64 giroPrecedente = 0;
        QVector<QVariant> riga;
        for (; rs; rs = righe.Prossima()) {
            ++n;
            barra.Avanza();
            if (barra.Arrestata()) throw EsportazioneAnnullata{};
            ValoriRiga(*rs, colonne, giroconto, giroPrecedente, seriale, riga);
            scrittore->Riga(riga);
        }
        scrittore->Termina();
        scrittore.reset();
        if (barra.Arrestata()) throw EsportazioneAnnullata{};
        uscita.Sostituisci();
        barra.Nascondi();
    } catch (const EsportazioneAnnullata&) {
        Avviso(QStringLiteral("Esportazione annullata: il file ") + uscita.Destinazione() +
               QStringLiteral(" non è stato scritto (un file che aveva già questo nome resta "
                              "com'era)."));
        return false;
    } catch (const Errore& e) {
        // The user chose the file: the private one it is written under first
        // is never named.
        Errore errore = e;
        NominaFileUtente(errore, uscita.Temporaneo(), uscita.Destinazione());
        GestioneErrore(errore, QStringLiteral("EsportaMovimenti!EsportaMovimenti"));
        return false;
    } catch (...) {
        GestioneErrore(QStringLiteral("EsportaMovimenti!EsportaMovimenti"));
        return false;
    }

    MostraMessaggio(QString::number(n) + QStringLiteral(" movimenti esportati!"),
                    {.icona = win::Icona::Informazione});
    // A file that does not open has its own message; the export is done.
    if (apri) ApriDocumento(destinazione);
    return true;
}
