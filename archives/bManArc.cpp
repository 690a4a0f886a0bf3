// Opening an archive: which file, its access code, the errors users can
// cause, the check that it is an archive of this program, and the upkeep rows
// (clean close, opens, opens since the last compaction).
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

#include "archives/ArchivioLibero.h"
#include "archives/ComprimiRipara.h"
#include "archives/ConfManArc.h"
#include "archives/DanniArchivio.h"
#include "archives/ManArcConfig.h"
#include "archives/bManArc.h"
#include "archives/frmManArcAskPwd.h"
#include "archives/frmManArcRecupero.h"
#include "archives/frmManarc.h"
#include "platform/FileRegolare.h"
#include "platform/mdb/mdb.h"
#include "startup/FileCartelle.h"
#include "startup/SchemaArchivio.h"
#include "startup/modGenerale.h"

namespace {

constexpr short kVersioneProgramma = 51;
const QString kApplicazione = QStringLiteral("KTV");

QString Connect(const QString& codice) {
    return codice.isEmpty() ? QString() : QStringLiteral(";pwd=") + codice;
}

// Opens the file; without the encryption engine the archive cannot be read.
jet::DatabasePtr Apri(const QString& percorso, const QString& codice) {
    jet::DatabasePtr db = jet::OpenDatabase(percorso, ManArcConfig().db_Exclusive, false,
                                            Connect(codice), &SchemaDelProgramma());
    if (jet::VersioneCifratura().isEmpty()) {
        db->Close();
        throw Errore(jet::err::MotoreAssente,
                     QStringLiteral("Modulo di cifratura non disponibile."));
    }
    return db;
}

// Let go, the recordset closes; the database's Close never throws.
void Chiudi(jet::RecordsetPtr& rs, jet::DatabasePtr& db) {
    rs.reset();
    if (db) db->Close();
    db.reset();
}

short Intero16(double n) {
    const double r = std::nearbyint(n);
    if (!(r >= -32768 && r <= 32767)) throw Errore(6, QStringLiteral("Overflow"));
    return short(r);
}

qint32 Intero32(double n) {
    const double r = std::nearbyint(n);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Errore(6, QStringLiteral("Overflow"));
    return qint32(r);
}

void MostraRecupero(long numero, const QString& descrizione, const QString& percorso,
                    const QString& codice) {
    frmManArcRecupero& f = frmManArcRecupero::Istanza();
    f.lblDsc->setText(QStringLiteral("Errore nr.") + QString::number(numero) + ':' + descrizione +
                      QStringLiteral(" durante apertura ") + percorso);
    f.lblio->setText(percorso);
    f.Connect = Connect(codice);
    f.exec();
    frmManArcRecupero::Scarica();
}

// The archive manager, shown modally: the path the user chose, "" when none.
QString GestioneArchivi() {
    frmManarc& f = frmManarc::Istanza();
    f.exec();
    const QString scelto = frmManarc::Caricata() ? f.FileName() : QString();
    frmManarc::Scarica();
    return scelto;
}

// Runs the open step: 0 when it opened, else the error's number, with its
// description, and for a file the program does not open as it is, or a
// journal the opening set aside, what the user is told of it.
template <class Db, class Apertura>
long ApriCattura(Db& db, QString& descrizione, QString& parole, Apertura apri) {
    db.reset();
    try {
        db = apri();
        return 0;
    } catch (const jet::GiornaleAccantonato& e) {
        parole = TestoGiornaleAccantonato(e);
        return e.Number;
    } catch (const jet::GiornaleIncerto& e) {
        parole = e.Giornale;  // the user is asked about it
        return e.Number;
    } catch (const jet::GiornaleNonFile& e) {
        parole = TestoGiornaleNonFile(e);
        return e.Number;
    } catch (const Errore& e) {
        descrizione = TestoErrore(e);
        if (e.Number == jet::err::ArchivioEstraneo) parole = TestoArchivioEstraneo(e);
        if (e.Number == jet::err::ErroreDisco) parole = descrizione;
        db.reset();
        return e.Number;
    }
}

// The user's word on the journal giornale beside the archive, whose
// belonging cannot be told: applied, or set aside (the default); the same
// archive is then opened again. A failure is told, and the manager shown.
void DecidiGiornaleIncerto(QString& percorso, const QString& giornale, const QString& codice) {
    const bool applica =
        ConfermaGiornaleIncerto(jet::GiornaleIncerto(percorso, giornale), jet::NomeAccantonato(giornale));
    try {
        jet::DecidiGiornale(percorso, Connect(codice), applica);
    } catch (const jet::GiornaleAccantonato& e) {
        AvvisoArchivio(TestoGiornaleAccantonato(e));
    } catch (const Errore& e) {
        AvvisoArchivio(TestoErrore(e));
        percorso.clear();
    }
}

// What the shared open loop does after an open error.
enum class DopoErrore { Aperto, Riprova, Altro };

// The open errors users can cause, in both forms of the opening: the access
// code asked (three typed codes at most, "Password errata!" before the
// second and third), a file in use, no rights, a bad name, the engine
// missing, a file the program does not open as it is, the disk failing
// to read or write it, a journal set aside (told, and the same archive
// opened again), one whose belonging cannot be told (the user's word, then
// the same archive again), a journal's name that holds no file, and a
// folder on a read-only disk. Altro for any other error, which the caller
// reports.
DopoErrore ErroreApertura(long numero, const QString& parole, QString& percorso, QString& codice,
                          short& codiciDigitati) {
    switch (numero) {
        case 0:
            return DopoErrore::Aperto;
        case jet::err::CodiceErrato:
            if (codiciDigitati >= 3) {
                codiciDigitati = 0;
                percorso.clear();
            } else {
                if (codiciDigitati > 0) Avviso(QStringLiteral("Password errata!"));
                codice = RichiediPWD(percorso);
                ++codiciDigitati;
            }
            return DopoErrore::Riprova;
        case jet::err::FileBloccato:
        case jet::err::BloccatoDaAltri:
            Avviso(TestoArchivioInUso);
            percorso.clear();
            return DopoErrore::Riprova;
        case jet::err::AccessoNegato:
            MostraMessaggio(QStringLiteral("Errore 3051: impossibile accedere all'archivio in "
                                           "modalità 'scrittura'."),
                            {.titolo = QStringLiteral("Errore 3051"), .aiuto = 1116});
            percorso.clear();
            return DopoErrore::Riprova;
        case jet::err::NomeNonValido:
            percorso.clear();
            return DopoErrore::Riprova;
        case jet::err::ArchivioEstraneo:
        // The disk failing under the archive: told with the file named; no
        // repair mends it.
        case jet::err::ErroreDisco:
        case jet::err::GiornaleNonFile:
            AvvisoArchivio(parole);
            percorso.clear();
            return DopoErrore::Riprova;
        case jet::err::GiornaleEstraneo:
            AvvisoArchivio(parole);
            return DopoErrore::Riprova;
        case jet::err::GiornaleIncerto:
            DecidiGiornaleIncerto(percorso, parole, codice);
            return DopoErrore::Riprova;
        case jet::err::SupportoSolaLettura:
            // Not a damaged file: the recovery window would not mend it.
            AvvisoArchivio(TestoCartellaSolaLettura(percorso));
            percorso.clear();
            return DopoErrore::Riprova;
        case jet::err::MotoreAssente:
        case jet::err::MotoreAssente + 1:
        case jet::err::MotoreAssente + 2: {
            const QString n = QString::number(numero);
            MostraMessaggio(QStringLiteral("Errore ") + n +
                                QStringLiteral(": problemi nel modulo JET di accesso ai dati."),
                            {.titolo = QStringLiteral("Errore ") + n, .aiuto = 1117});
            percorso.clear();
            return DopoErrore::Riprova;
        }
        default:
            return DopoErrore::Altro;
    }
}

// An archive of a later version or of another program; false after the box,
// which names the cause.
bool Compatibile(const QString& percorso, short versione, const QString& marcatore) {
    if (versione <= kVersioneProgramma && marcatore == kApplicazione) return true;
    MessaggioSemplice(
        QStringLiteral("Archivio ") + percorso +
        QStringLiteral(" non compatibile con la versione richiesta.\r\n") +
        (marcatore == kApplicazione
             ? QStringLiteral("E' necessario utilizzare una revisione più recente del "
                              "programma per poter accedere all'archivio.\r\n\r\n")
             : QStringLiteral("L'archivio è stato creato da un altro programma e non può "
                              "essere aperto.\r\n\r\n")) +
        QStringLiteral("Database Vers.") + QString::number(versione) + '/' + marcatore +
        QStringLiteral(" - ") + QStringLiteral("Application Vers. ") +
        QString::number(kVersioneProgramma) + '/' + kApplicazione);
    return false;
}

// The upkeep rows of an opening, in one transaction: true when the archive
// is now to be repaired and compacted, false when the opening goes on (the
// mark "NO", the count and the opens increased). Nothing is written before
// the repair: an archive it finds damaged is never written into, and stays
// due for repair at the next opening; the opening that follows a repair
// counts from it (compattato). Repair and compaction need the archive
// alone: while another user has it open, the "NO" found may be theirs, and
// whatever is due is left for a later opening that has it alone (the count
// goes on, the mark stays "NO"). Rows that another user's long write keeps
// from being written are left for a later opening as well.
bool Manutenzione(jet::Database& db, const jet::RecordsetPtr& rs, bool compattato) {
    const TManArcConfig& cfg = ManArcConfig();
    QString testo;
    double numero = 0;
    QString chiusura;
    if (!LeggiConfManArc(rs, QStringLiteral("ChiusuraEseguita"), chiusura, numero))
        chiusura = QStringLiteral("OK");
    const bool chiusuraPulita = chiusura == QLatin1String("OK");
    LeggiConfManArc(rs, QStringLiteral("TimesDelayRepair"), testo, numero);
    const qint32 aperture = compattato ? 1 : Intero32(numero) + 1;
    const bool dovuta =
        !compattato &&
        (!chiusuraPulita || (cfg.db_TimesDelayRepair > 0 && aperture >= cfg.db_TimesDelayRepair));
    if (dovuta && db.UtenteUnico()) return true;
    try {
        jet::Transazione t(db);
        LeggiConfManArc(rs, QStringLiteral("Accessi"), testo, numero);
        ScriviConfManArc(rs, QStringLiteral("Accessi"), QString(), numero + 1);
        ScriviConfManArc(rs, QStringLiteral("TimesDelayRepair"), QString(), aperture);
        ScriviConfManArc(rs, QStringLiteral("ChiusuraEseguita"), QStringLiteral("NO"), 0);
        t.Commit();
    } catch (const Errore& e) {
        if (e.Number != jet::err::BloccatoInScrittura) throw;
    }
    return false;
}

// The path to open: the given file, else the archive manager's choice when
// the manager may be shown ("" when the user chose none), else the path as
// it is. A path that is there but is no regular file (a FIFO, a device,
// whose opening would wait for ever) is told and never opened: then the
// manager's choice, or "".
QString PercorsoDaAprire(const QString& percorso) {
    if (!percorso.isEmpty() && QFileInfo(percorso).isFile()) return percorso;
    const QString motivo = MotivoNonRegolare(percorso);
    if (!motivo.isEmpty()) Avviso(motivo);
    if (ManArcConfig().MostraGestioneArchivi) return GestioneArchivi();
    return motivo.isEmpty() ? percorso : QString();
}

}  // namespace

QString RichiediPWD(const QString& percorso) {
    try {
        frmManArcAskPwd& f = frmManArcAskPwd::Istanza();
        f.lblDesc->setText(QStringLiteral("Digitare codice di accesso dell'archivio: ") +
                           NomeFile(percorso) + QLatin1Char(' '));
        f.txtCodice->clear();
        f.exec();
        const QString codice =
            frmManArcAskPwd::Caricata() ? f.txtCodice->text().toUpper() : QString();
        frmManArcAskPwd::Scarica();
        return codice;
    } catch (...) {
        GestioneErrore(QStringLiteral("bManArc!RichiediPWD"));
        frmManArcAskPwd::Scarica();
        return QString();
    }
}

bool bManArc(ModoApertura modo, jet::DatabasePtr& db, QString& percorso, short& versione,
             QString& codice, bool bEstraneo) {
    TManArcConfig& cfg = ManArcConfig();
    if (modo != ModoApertura::Percorso) percorso.clear();
    if (modo == ModoApertura::Automatica) {
        if (cfg.db_OpenAuto == 1)
            percorso = cfg.db_LastArc;
        else if (cfg.db_OpenAuto == 2)
            percorso = cfg.db_DefaultArc;
    }

    short codiciDigitati = 0;
    bool riuscito = false;
    bool compattato = false;  // at most one compaction per call
    for (;;) {
        if (riuscito) {
            cfg.db_LastArc = percorso;
            return true;
        }
        percorso = PercorsoDaAprire(percorso);
        if (percorso.isEmpty()) return false;
        QCoreApplication::processEvents();
        riuscito = true;

        QString descrizione, parole;
        const long numero =
            ApriCattura(db, descrizione, parole, [&] { return Apri(percorso, codice); });

        switch (ErroreApertura(numero, parole, percorso, codice, codiciDigitati)) {
            case DopoErrore::Aperto:
                break;
            case DopoErrore::Riprova:
                riuscito = false;
                continue;
            case DopoErrore::Altro:
                MostraRecupero(numero, descrizione, percorso, codice);
                return false;
        }

        // An archive without a code opens with any: it has none.
        if (!db->Cifrato()) codice.clear();

        jet::RecordsetPtr rs;
        try {
            rs = db->OpenRecordset(QStringLiteral("CFG"), jet::dbOpenTable);
            rs->setIndex(QStringLiteral("1u"));
            QString testo;
            double numeroCfg = 0;
            if (LeggiConfManArc(rs, QStringLiteral("DB_VERSION"), testo, numeroCfg))
                versione = Intero16(numeroCfg);
            QString marcatore;
            LeggiConfManArc(rs, QStringLiteral("DB_APPLICATION"), marcatore, numeroCfg);
            if (!Compatibile(percorso, versione, marcatore)) {
                Chiudi(rs, db);
                riuscito = false;
                percorso.clear();
                continue;
            }
            if (bEstraneo) {
                rs->Close();
                continue;
            }

            if (!Manutenzione(*db, rs, compattato)) {
                rs->Close();
                continue;
            }
        } catch (const Errore& e) {
            // The opening writes its upkeep rows: on a full disk the archive
            // cannot be opened until there is room for them.
            if (e.Guasto == GuastoSistema::DiscoPieno)
                GestioneErrore(e, QStringLiteral("bManArc!bManArc"),
                               QStringLiteral("Disco pieno: impossibile aprire l'archivio ") +
                                   percorso +
                                   QStringLiteral(", perché all'apertura vi si registrano alcuni "
                                                  "dati e sul disco non c'è spazio. Liberare "
                                                  "spazio sul disco per poter aprire "
                                                  "l'archivio."));
            else
                GestioneErrore(e, QStringLiteral("bManArc!bManArc"));
            Chiudi(rs, db);
            return false;
        } catch (...) {
            GestioneErrore(QStringLiteral("bManArc!bManArc"));
            Chiudi(rs, db);
            return false;
        }
        Chiudi(rs, db);
        // An archive its repair found damaged is never opened to be written:
        // the recovery window is offered, as when the opening itself fails.
        Errore danno(0, QString());
        ComprimiRipara(percorso, false, Connect(codice), &danno);
        if (danno.Number == jet::err::ArchivioEstraneo) return false;  // told already
        if (danno.Number != 0) {
            MostraRecupero(danno.Number, danno.Description, percorso, codice);
            return false;
        }
        compattato = true;
        riuscito = false;
    }
}

bool bManArcJet(QString& percorso, mdb::DatabasePtr& db, short& versione, QString& codice) {
    short codiciDigitati = 0;
    for (;;) {
        percorso = PercorsoDaAprire(percorso);
        if (percorso.isEmpty()) return false;
        QCoreApplication::processEvents();

        QString descrizione, parole;
        const long numero = ApriCattura(
            db, descrizione, parole, [&] { return mdb::OpenDatabase(percorso, Connect(codice)); });
        switch (ErroreApertura(numero, parole, percorso, codice, codiciDigitati)) {
            case DopoErrore::Aperto:
                break;
            case DopoErrore::Riprova:
                continue;
            case DopoErrore::Altro:
                // Never repaired: the file is another program's and is only read.
                Avviso(QStringLiteral("Impossibile aprire l'archivio ") + percorso +
                       QStringLiteral("\r\n\r\nErrore nr. ") + QString::number(numero) +
                       QStringLiteral(" - ") + descrizione);
                percorso.clear();
                return false;
        }

        try {
            QString marcatore;
            bool trovata = false;
            double numeroCfg = 0;
            for (mdb::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("CFG")); !rs->Eof();
                 rs->MoveNext()) {
                const QString chiave = rs->Fields(QStringLiteral("dsc")).Value().toString();
                if (chiave.compare(QLatin1String("DB_VERSION"), Qt::CaseInsensitive) == 0 &&
                    !trovata) {
                    numeroCfg = rs->Fields(QStringLiteral("nVal")).Value().toDouble();
                    trovata = true;
                } else if (chiave.compare(QLatin1String("DB_APPLICATION"), Qt::CaseInsensitive) ==
                           0) {
                    marcatore = rs->Fields(QStringLiteral("sVal")).Value().toString();
                }
            }
            // A version that is no whole 16-bit number is none the caller
            // supports.
            if (trovata)
                versione = numeroCfg == std::trunc(numeroCfg) && std::fabs(numeroCfg) <= 32767
                               ? short(numeroCfg)
                               : short(0);
            if (!Compatibile(percorso, versione, marcatore)) {
                db.reset();
                percorso.clear();
                continue;
            }
            return true;
        } catch (...) {
            GestioneErrore(QStringLiteral("bManArc!bManArcJet"));
            db.reset();
            return false;
        }
    }
}
