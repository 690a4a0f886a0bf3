// Backup copies of the archive of 1 million transactions: the backup against
// `zip -6` of the same file, the restore of that backup through the archive
// manager, and the statistics window on the archive; each with its peak
// memory. The backup and the statistics on the coded archive too (argument
// 1), beside the plain one; the statistics beside their reads raw and at the
// engine's floor (the pages they read all in a warm cache).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "archives/CopieSicurezza.h"
#include "archives/ManArcConfig.h"
#include "archives/frmFileStat.h"
#include "archives/frmManarc.h"
#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "platform/win/FormatiItaliani.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "startup/Allocatore.h"
#include "startup/DatiArchivio.h"

namespace {

// The benchmarks' interface with the restore's file dialog answered and
// every box noted, so that the benchmark runs unattended.
class Senzabox : public bench::SenzaFinestre {
public:
    Senzabox() : bench::SenzaFinestre("bench_copie") {}
    QString Scelto;
    QStringList Messaggi;
    win::Pulsante MsgBox(const QString& testo, const QString& titolo, win::Icona i,
                         win::Pulsanti p) override {
        Messaggi << testo;
        return bench::SenzaFinestre::MsgBox(testo, titolo, i, p);
    }
    QString ApriFile(const win::DialogoFile&) override { return Scelto; }
};

Senzabox interfaccia;
double secondiZip = 0;  // one run of zip -6, for the ratio

// Folders of this run beside the generated archives, emptied first.
QString Cartella(const QString& nome) {
    const QString c = QFileInfo(bench::Archivio(1000000).percorso).absolutePath() +
                      QStringLiteral("/copie-") + nome + QLatin1Char('/');
    QDir(c).removeRecursively();
    QDir().mkpath(c);
    return c;
}

// A working copy of the 1 million archive, plain or coded, named Casa.zoq
// in a folder of its own.
QString Lavoro(bool cifrato = false) {
    static QString p[2];
    if (p[cifrato].isEmpty()) {
        p[cifrato] = Cartella(cifrato ? QStringLiteral("archivio-cifrato") : QStringLiteral("archivio")) +
                     QStringLiteral("Casa.zoq");
        QFile::copy(bench::ArchivioCifratoSe(1000000, cifrato).percorso, p[cifrato]);
        QFile::setPermissions(p[cifrato], QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return p[cifrato];
}

// The access code of the archive of range(0) ("" for the plain one).
QString Codice(const benchmark::State& st) {
    return st.range(0) ? bench::kCodiceProva : QString();
}

void ManArc(const QString& copie, const QString& archivi) {
    TManArcConfig& c = ManArcConfig();
    c.db_Ext = QStringLiteral(".zoq");
    c.db_BackupExt = QStringLiteral(".zoz");
    c.db_DirCopie = copie;
    c.DirCorrente = archivi;
    c.db_DirArcDefault = archivi;
}

// The baseline: the zip program at level 6 on the same file.
void ZipMeno6(benchmark::State& st) {
    const QString p = Lavoro();
    const QString dest = Cartella(QStringLiteral("zip")) + QStringLiteral("Casa.zip");
    QElapsedTimer t;
    t.start();
    for (auto _ : st) {
        QFile::remove(dest);
        QProcess zip;
        zip.start(QStringLiteral("zip"),
                  {QStringLiteral("-6"), QStringLiteral("-j"), QStringLiteral("-q"), dest, p});
        if (!zip.waitForFinished(-1) || zip.exitCode() != 0) {
            st.SkipWithError("zip not available");
            return;
        }
    }
    secondiZip = double(t.nsecsElapsed()) / 1e9 / double(st.iterations());
    st.counters["MB_archivio"] = double(QFileInfo(p).size()) / 1e6;
    st.counters["MB_zip"] = double(QFileInfo(dest).size()) / 1e6;
}

void CopiaDiSicurezza(benchmark::State& st) {
    const QString p = Lavoro(st.range(0) != 0);
    const QString copie = Cartella(st.range(0) ? QStringLiteral("zoz-cifrato") : QStringLiteral("zoz"));
    ManArc(copie, QFileInfo(p).absolutePath());
    bench::AzzeraPicco();
    QElapsedTimer t;
    t.start();
    for (auto _ : st) CopiaSicurezza(p, false, Codice(st));
    const double secondi = double(t.nsecsElapsed()) / 1e9 / double(st.iterations());
    st.counters["memoria_MB"] = bench::PiccoMB();
    if (secondiZip > 0) st.counters["rispetto_a_zip"] = secondi / secondiZip;
    st.counters["MB_zoz"] = double(QFileInfo(copie + QStringLiteral("Casa.zoz")).size()) / 1e6;
    if (!interfaccia.Messaggi.isEmpty())
        st.SkipWithError(interfaccia.Messaggi.join(' ').toUtf8().constData());
}

void Recupero(benchmark::State& st) {
    const QString copie = Cartella(QStringLiteral("recupero-zoz"));
    const QString archivi = Cartella(QStringLiteral("recupero"));
    ManArc(copie, archivi);
    CopiaSicurezza(Lavoro(), false, QString());
    interfaccia.Scelto = copie + QStringLiteral("Casa.zoz");
    frmManarc& f = frmManarc::Istanza();
    bench::AzzeraPicco();
    for (auto _ : st) {
        f.cmdRecupero_Click();
        st.PauseTiming();
        const bool riuscito = f.NomeRecuperato == QLatin1String("Casa.zoq");
        QFile::remove(archivi + QStringLiteral("Casa.zoq"));
        st.ResumeTiming();
        if (!riuscito) {
            st.SkipWithError(
                ("restore failed: " + interfaccia.Messaggi.join(' ')).toUtf8().constData());
            break;
        }
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    frmManarc::Scarica();
    interfaccia.Messaggi.clear();
}

void Statistiche(benchmark::State& st) {
    const QString p = Lavoro(st.range(0) != 0);
    TDatiArchivio& d = DatiArchivio();
    d.NomeArchivio = p;
    d.DbArchivio = jet::OpenDatabase(p, true, false,
                                     st.range(0) ? QStringLiteral(";pwd=") + Codice(st) : QString());
    ApriTabelleArchivio();
    bench::AzzeraPicco();
    double movimenti = 0;
    const double ms = bench::CicloMs(st, [&] {
        frmFileStat f;
        movimenti = f.grd->NumeroCella(4, 2);
    });
    st.counters["memoria_MB"] = bench::PiccoMB();
    st.counters["movimenti"] = movimenti;
    d.DbArchivio->Close();
    d = TDatiArchivio();
    // The window's reads over T_Mov (the small tables' counts left out),
    // raw and at the engine's floor, on the archive it read.
    bench::GrezzoEPavimento(st, ms, p, Codice(st), [](bench::LetturaGrezza& l) {
        for (const char* sql :
             {"SELECT COUNT(*) FROM (SELECT MovID FROM T_Mov WHERE IFNULL(Giroconto,0)=0)",
              "SELECT COUNT(*) FROM (SELECT Giroconto FROM T_Mov WHERE Giroconto<>0 GROUP BY "
              "Giroconto)",
              "SELECT MIN(dtA) FROM T_Mov", "SELECT MAX(dtA) FROM T_Mov"})
            l.Leggi(sql);
    });
}

}  // namespace

BENCHMARK(ZipMeno6)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(CopiaDiSicurezza)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK(Recupero)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(Statistiche)
    ->ArgName("cifrato")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));

int main(int argc, char** argv) { return bench::Esegui(argc, argv, interfaccia); }
