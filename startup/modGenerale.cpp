#include "startup/modGenerale.h"

#include <QApplication>
#include <cstdio>
#include <new>

#include "platform/ErroriSistema.h"
#include "platform/jet/jet.h"

namespace {

// Who shows the report instead of the box, when someone asked (tests).
SegnalatoreErrori& segnalatore() {
    static SegnalatoreErrori s;
    return s;
}

// A report on standard error, one line for each of its lines.
void ScriviSuErrori(QString testo) {
    testo.replace('\r', '\n');
    std::fputs(testo.toLocal8Bit().constData(), stderr);
    std::fputs("\n", stderr);
}

// The report's text; parole, when given, tell the cause in place of the
// error's own words.
QString TestoSegnalato(const Errore& errore, const QString& procedura, const QString& parole) {
    return parole.isEmpty() ? TestoGestioneErrore(errore, procedura)
                            : TestoRapporto(parole, errore.Number, procedura);
}

// The critical box, brought to the front; standard error without windows.
void Segnala(const Errore& errore, const QString& procedura, const QString& parole) {
    if (segnalatore()) {
        segnalatore()(errore.Number, parole.isEmpty() ? TestoErrore(errore) : parole, procedura);
        return;
    }
    const QString testo = TestoSegnalato(errore, procedura, parole);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ScriviSuErrori(testo);
        return;
    }
    MostraMessaggio(testo, {.icona = win::Icona::Critica});
}

std::function<void()>& primaDelRapporto() {
    static std::function<void()> a;
    return a;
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

// The cause in words first, naming the user's file; the number and the
// procedure after them.
QString TestoRapporto(const QString& parole, long numero, const QString& procedura) {
    const QChar cr('\r');
    QString t = parole;
    t += cr;
    t += cr;
    t += QStringLiteral("Codice errore: ") + QString::number(numero);
    if (!procedura.isEmpty()) t += cr + QStringLiteral("Procedura: ") + procedura;
    return t;
}

QString TestoGestioneErrore(const Errore& errore, const QString& procedura) {
    if (errore.Guasto == GuastoSistema::Nessuno)
        return TestoGestioneErrore(errore.Number, errore.Description, procedura);
    return TestoRapporto(TestoGuasto(errore.Guasto, errore.Percorso), errore.Number, procedura);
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
    GestioneErrore(errore, procedura, QString());
}

void GestioneErrore(const Errore& errore, const QString& procedura, const QString& parole) {
    // The caller may have left the hourglass on.
    if (errore.Number == 0) {
        win::TogliClessidra();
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
    jet::DopoLeScritture([errore, procedura, parole] {
        win::TogliClessidra();
        try {
            if (primaDelRapporto()) primaDelRapporto()();
        } catch (...) {
            // What goes before the report (the splash closed) never keeps it back.
        }
        try {
            Segnala(errore, procedura, parole);
        } catch (...) {
            // The box itself failed: the report goes where one without windows goes.
            ScriviSuErrori(TestoSegnalato(errore, procedura, parole));
        }
    });
}

void ImpostaSegnalatoreErrori(SegnalatoreErrori s) { segnalatore() = std::move(s); }

void ImpostaPrimaDelRapporto(std::function<void()> azione) {
    primaDelRapporto() = std::move(azione);
}
