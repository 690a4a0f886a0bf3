#include "startup/modGenerale.h"

#include <QApplication>
#include <cstdio>
#include <new>

#include "platform/jet/jet.h"
#include "platform/win/Interfaccia.h"

namespace {

void segnalaSuStderr(long numero, const QString& descrizione, const QString& procedura) {
    QString testo = TestoGestioneErrore(numero, descrizione, procedura);
    testo.replace('\r', '\n');
    std::fputs(testo.toLocal8Bit().constData(), stderr);
    std::fputs("\n", stderr);
}

// The critical box, brought to the front; standard error without windows.
void segnalaConBox(long numero, const QString& descrizione, const QString& procedura) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        segnalaSuStderr(numero, descrizione, procedura);
        return;
    }
    win::Interfaccia::Corrente().MsgBox(TestoGestioneErrore(numero, descrizione, procedura),
                                        TitoloProgramma, win::Icona::Critica, win::Pulsanti::OK);
}

SegnalatoreErrori& segnalatore() {
    static SegnalatoreErrori s = segnalaConBox;
    return s;
}

std::function<void()>& primaDelRapporto() {
    static std::function<void()> a;
    return a;
}

// The caller may have left the hourglass on.
void SenzaClessidra() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

}  // namespace

QString TestoGestioneErrore(long numero, const QString& descrizione, const QString& procedura) {
    const QChar cr('\r');
    QString t = QStringLiteral("Si è verificato un errore durante l'elaborazione. ");
    t += cr;
    t += cr;
    t += QStringLiteral("Codice errore: ") + QString::number(numero) + cr;
    t += QStringLiteral("Descrizione: ") + descrizione + cr;
    if (!procedura.isEmpty()) t += QStringLiteral("Procedura: ") + procedura;
    return t;
}

Errore ErroreCorrente() {
    try {
        if (std::current_exception()) std::rethrow_exception(std::current_exception());
    } catch (const Errore& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Errore(7, QStringLiteral("Memoria esaurita"));
    } catch (const std::exception& e) {
        return Errore(51, QStringLiteral("Errore interno: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Errore(51, QStringLiteral("Errore interno"));
    }
    return Errore(0, QString());
}

void GestioneErrore(const QString& procedura) { GestioneErrore(ErroreCorrente(), procedura); }

void GestioneErrore(const Errore& errore, const QString& procedura) {
    if (errore.Number == 0) {
        SenzaClessidra();
        return;
    }
    // Another user's write outlasted the wait: no fault of the program, and
    // what was refused was rolled back whole. The user is told so plainly,
    // and can do it again.
    if (errore.Number == jet::err::BloccatoInScrittura) {
        Avviso(TestoArchivioOccupato);
        return;
    }
    // Nor is a file that another program took away from the open archive.
    if (errore.Number == jet::err::ArchivioSpostato) {
        Avviso(TestoArchivioSpostato);
        return;
    }
    // While a write transaction is open the report waits for its end (commit
    // or rollback): no box may stand while the write holds the archive.
    jet::DopoLeScritture([errore, procedura] {
        SenzaClessidra();
        try {
            if (primaDelRapporto()) primaDelRapporto()();
        } catch (...) {
        }
        try {
            segnalatore()(errore.Number, errore.Description, procedura);
        } catch (...) {
        }
    });
}

void ImpostaSegnalatoreErrori(SegnalatoreErrori s) {
    segnalatore() = s ? std::move(s) : SegnalatoreErrori(segnalaConBox);
}

void ImpostaPrimaDelRapporto(std::function<void()> azione) {
    primaDelRapporto() = std::move(azione);
}
