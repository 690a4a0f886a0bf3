// Repair and compaction of a closed archive: the check (and, when it fails,
// the repair) of the file, and its compacted copy, which the database layer
// makes together. The copy is written beside the archive under a private
// name and renamed over it while the archive is still held exclusively: at
// every moment the archive's path holds either the old file or the new one,
// and no other user of ours has the old one open. A copy that would lack
// rows is asked about first, and the damaged file is then kept beside it.
// An archive whose catalogue holds more than the program's own is made anew
// from the program's own tables, once the user says so.
#include <QApplication>
#include <optional>

#include "archives/ArchivioLibero.h"
#include "archives/ComprimiRipara.h"
#include "archives/DanniArchivio.h"
#include "archives/bManArc.h"
#include "archives/frmComprimiRiparaShow.h"
#include "platform/win/Clessidra.h"
#include "startup/SchemaArchivio.h"
#include "startup/modGenerale.h"

void ComprimiRipara(const QString& percorso, bool bDaGestione, const QString& connectDato,
                    Errore* danno) {
    QString connect = connectDato;
    short codiciDigitati = 0;
    std::optional<jet::ArchivioAltrui> altrui;  // to be made anew, once asked
    bool ricostruzioneTentata = false;
    for (;;) {
        win::Clessidra clessidra;
        try {
            // The engine checks and repairs only with the code. The window
            // goes before any message.
            std::optional<frmComprimiRiparaShow> finestra;
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                finestra.emplace(QApplication::activeWindow());
            auto avanza = [&finestra](double x) {
                if (finestra) finestra->Avanza(x);
            };
            // Rows the copy would lack are asked about once the progress
            // window is gone; the little work left needs none.
            auto conferma = [&finestra, &clessidra](const QVector<jet::RighePerdute>& perdite,
                                                    const QString& conservato) {
                finestra.reset();
                clessidra.Fine();
                return ConfermaRighePerdute(perdite, conservato);
            };
            if (altrui) {
                // The archive made anew from the program's own, once the
                // user says so; then repaired and compacted as any other.
                auto ricostruisci = [&](const QString& conservato) {
                    finestra.reset();
                    clessidra.Fine();
                    const bool si = ConfermaRicostruzione(*altrui, conservato);
                    if (si && qobject_cast<QApplication*>(QCoreApplication::instance()))
                        finestra.emplace(QApplication::activeWindow());
                    return si;
                };
                const bool fatto = jet::RicostruisciDalleProprie(
                    percorso, connect, SchemaDelProgramma(), ricostruisci, avanza);
                altrui.reset();
                if (!fatto) return;
                continue;
            }
            jet::RiparaECompatta(percorso, percorso, connect, avanza, conferma,
                                 &SchemaDelProgramma());
            break;
        } catch (const jet::GiornaleAccantonato& e) {
            // The archive is as it was: its repair goes on without that journal.
            clessidra.Fine();
            Avviso(TestoGiornaleAccantonato(e));
            continue;
        } catch (const jet::ArchivioAltrui& e) {
            clessidra.Fine();
            // Not an archive of ours as it is: nothing of it was read or
            // written. One that holds only more than ours can be made anew.
            if (e.Ricostruibile && !ricostruzioneTentata) {
                ricostruzioneTentata = true;
                altrui.emplace(e);
                continue;
            }
            AvvisoArchivio(TestoArchivioEstraneo(e));
            if (danno) *danno = e;
            return;
        } catch (const jet::ArchivioIrreparabile& e) {
            clessidra.Fine();
            // The user who answered No to the lost rows knows already that
            // the archive was left as it was.
            const QString testo = TestoArchivioIrreparabile(e);
            if (danno)
                *danno = Errore(e.Number, testo);
            else if (e.Perche != jet::ArchivioIrreparabile::Causa::RighePerdute)
                Avviso(testo);
            return;
        } catch (const Errore& e) {
            clessidra.Fine();
            if (danno && e.Number == jet::err::Danneggiato) {
                *danno = e;
                return;
            }
            // Another user has the archive open: it is left as it is, for
            // the opening to try again at a later time it has it alone.
            if (e.Number == jet::err::FileBloccato) {
                if (bDaGestione) Avviso(TestoArchivioInUso);
                return;
            }
            // No code given (the engine's invalid argument) or a wrong one.
            if (e.Number == jet::err::ArgomentoNonValido || e.Number == jet::err::CodiceErrato) {
                if (codiciDigitati >= 3) {
                    Avviso(QStringLiteral("Impossibile accedere all'archivio!"));
                    return;
                }
                if (codiciDigitati > 0) Avviso(QStringLiteral("Password errata!"));
                connect = QStringLiteral(";pwd=") + RichiediPWD(percorso);
                ++codiciDigitati;
                continue;
            }
            GestioneErrore(QStringLiteral("ComprimiRipara!ComprimiRipara"));
            return;
        } catch (...) {
            clessidra.Fine();
            GestioneErrore(QStringLiteral("ComprimiRipara!ComprimiRipara"));
            return;
        }
    }
    if (bDaGestione) Avviso(QStringLiteral("Riparazione e compressione dell'archivio terminata!"));
}
