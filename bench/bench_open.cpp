// Opening an archive as the program does at start-up, on the archive of 1
// million transactions: bApriDB up to the main window ready to be shown, on
// the home page and on the register (CFG StartHP 0), with peak memory; and
// the whole program started as a process on that archive, up to its window
// shown and idle, home page and register side by side, and with a settings
// hive of a few KB and of 1 MB side by side. The archive is past
// its first opening and closed cleanly before each round, so neither
// compaction nor reorganisation runs.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "platform/jet/jet.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "register/CollegaLivelli.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/Programma.h"
#include "startup/bApriDB.h"
#include "startup/modGenerale.h"
#include "startup/modMain.h"

namespace {

bench::SenzaFinestre interfaccia("bench_open");

// The archive at p as after a clean close, opening on the home page or on
// the register, on the month after the one of 3000 transactions (all
// accounts: about 2200 rows).
void PreparaApertura(const QString& p, const bench::ArchivioGenerato& a, bool registro) {
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    db->Execute(
        QStringLiteral("DELETE FROM CFG WHERE dsc IN ('TimesDelayRepair','ChiusuraEseguita')"));
    db->Execute(
        QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('TimesDelayRepair', 2, '')"));
    db->Execute(
        QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('ChiusuraEseguita', 0, 'OK')"));
    // The opening month is one full of transactions of every account.
    db->Execute(QStringLiteral("DELETE FROM CFG WHERE dsc IN ('StartHP','MESEAPERTURA')"));
    db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('MESEAPERTURA', ?, '')"),
                {jet::SerialeDaData(a.inizioMese.addMonths(1))});
    if (registro)
        db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ('StartHP', 0, '')"));
    db->Close();
}

// A working copy of the generated archive, opened before and closed cleanly.
QString Copia(bool registro) {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("apertura.zoq"));
    PreparaApertura(p, a, registro);
    return p;
}

// range(0): 1 the register first, 0 the home page.
void ApriArchivio(benchmark::State& st) {
    const QString p = Copia(st.range(0) != 0);
    bench::ConfiguraGestione(p);
    bench::AzzeraPicco();
    for (auto _ : st) {
        if (!bApriDB(ModoApertura::Percorso, p) || interfaccia.Messaggi) {
            st.SkipWithError("apertura non riuscita");
            break;
        }
        st.PauseTiming();
        ChiusuraArchivio(false);
        st.ResumeTiming();
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    frmMain::Distruggi();
    QFile::remove(p);
}

// ---- the program started as a process -----------------------------------

qint64 AdessoNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// In the child: since when the event loop waits with the main window shown,
// 0 while it works.
std::atomic<qint64> inAttesaDa{0};

// A message box would wait for a person: the child ends with it instead.
class SenzaRisposte : public win::InterfacciaQt {
public:
    win::Pulsante MsgBox(const QString& testo, const QString&, win::Icona,
                         win::Pulsanti) override {
        std::fprintf(stderr, "bench_open: %s\n", testo.toLocal8Bit().constData());
        std::_Exit(3);
    }
};

// Run as the toolkit builds its application object: the loop's waits are
// watched from then on.
void OsservaCiclo() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d) {
        std::fprintf(stderr, "bench_open: nessun ciclo di eventi\n");
        std::_Exit(4);
    }
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] {
        if (frmMain::Caricata() && frmMain::Istanza().isVisible()) inAttesaDa = AdessoNs();
    });
    QObject::connect(d, &QAbstractEventDispatcher::awake, [] { inAttesaDa = 0; });
}

// The child: zoq5's own entry on the archive given, its program folder
// build/bin. Once its loop has waited 200 ms with nothing to do and the
// main window shown, it writes when that wait began (steady clock, ns), its
// peak memory and the processor time it took (ms), and ends without closing
// anything: the parent puts the archive's clean-close rows back.
int Figlio(const char* programma, const char* archivio) {
    win::ImpostaCartellaProgramma(QFileInfo(QString::fromLocal8Bit(programma)).absolutePath() +
                                  QStringLiteral("/../bin"));
    static SenzaRisposte senzaRisposte;
    win::Interfaccia::Installa(&senzaRisposte);
    qAddPreRoutine(OsservaCiclo);
    std::thread([] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const qint64 da = inAttesaDa;
            if (da != 0 && AdessoNs() - da > 200'000'000) {
                rusage uso{};
                getrusage(RUSAGE_SELF, &uso);
                const double cpu = (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 +
                                   (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
                std::printf("%lld %.1f %.3f\n", static_cast<long long>(da), bench::PiccoMB(),
                            cpu);
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
    }).detach();
    char* argomenti[] = {const_cast<char*>(programma), const_cast<char*>(archivio), nullptr};
    return modMain::Programma(2, argomenti, CollegaLivelli);
}

struct Avvio {
    double ms = 0, mb = 0, cpu = 0;
};

// One start of the program on p: from the process's creation to its first
// idle wait. False with the benchmark's error set when it failed.
// `configurazione`, when given, is the user's configuration folder (where
// the settings hive lies) of that start.
bool Avvia(benchmark::State& st, const QString& p, Avvio& esito,
           const QString& configurazione = QString()) {
    QProcess figlio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The plain event loop: it tells a real wait from a round with work to do.
    env.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
    if (!configurazione.isEmpty()) env.insert(QStringLiteral("XDG_CONFIG_HOME"), configurazione);
    figlio.setProcessEnvironment(env);
    const qint64 inizio = AdessoNs();
    figlio.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--avvio"), p});
    if (!figlio.waitForFinished(120000) || figlio.exitCode() != 0) {
        figlio.kill();
        figlio.waitForFinished();
        const QByteArray errore = QByteArray("avvio non riuscito: ") + figlio.readAllStandardError();
        st.SkipWithError(errore.constData());
        return false;
    }
    // An exclusive connection keeps its journal, emptied, until it closes,
    // and the child ended idle without closing.
    QFile::remove(p + QStringLiteral("-journal"));
    const QList<QByteArray> campi = figlio.readAllStandardOutput().trimmed().split(' ');
    esito.ms = (campi.value(0).toLongLong() - inizio) / 1e6;
    esito.mb = campi.value(1).toDouble();
    esito.cpu = campi.value(2).toDouble();
    return esito.ms > 0;
}

// Rounds of two starts, `primo` and `secondo`, in turns first; `avvia`
// makes its start ready untimed and runs it (second: true for `secondo`).
// A first round is not timed: the user's first start, its settings made.
// The time of a round is the second's; the counters give each one's median
// wall and processor time (what the load of the machine moves least), their
// ratios and each one's peak memory.
void DueAvvii(benchmark::State& st, const std::string& primo, const std::string& secondo,
              const std::function<bool(bool secondo, Avvio& esito)>& avvia) {
    Avvio esiti[2];
    bool secondoPrima = true;
    const auto giro = [&] {
        secondoPrima = !secondoPrima;
        for (bool s : {secondoPrima, !secondoPrima})
            if (!avvia(s, esiti[s])) return false;
        return true;
    };
    std::vector<double> ms[2], cpu[2];
    double mb[2] = {0, 0};
    bool riuscito = giro();
    for (auto _ : st) {
        if (!riuscito || !(riuscito = giro())) break;
        for (int i : {0, 1}) {
            ms[i].push_back(esiti[i].ms);
            cpu[i].push_back(esiti[i].cpu);
            mb[i] = std::max(mb[i], esiti[i].mb);
        }
        st.SetIterationTime(esiti[1].ms / 1000);
    }
    const double m0 = bench::Mediana(ms[0]), m1 = bench::Mediana(ms[1]);
    st.counters[primo + "_ms"] = m0;
    st.counters[secondo + "_ms"] = m1;
    st.counters[secondo + "_su_" + primo] = m0 > 0 ? m1 / m0 : 0;
    const double c0 = bench::Mediana(cpu[0]), c1 = bench::Mediana(cpu[1]);
    st.counters[primo + "_cpu_ms"] = c0;
    st.counters[secondo + "_cpu_ms"] = c1;
    st.counters[secondo + "_su_" + primo + "_cpu"] = c0 > 0 ? c1 / c0 : 0;
    st.counters["memoria_" + primo + "_MB"] = mb[0];
    st.counters["memoria_" + secondo + "_MB"] = mb[1];
}

// The home page and the register, each on its own copy; the time is the
// register's.
void AvvioProgramma(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString casa = bench::CopiaDiLavoro(a, QStringLiteral("avvio-casa.zoq"));
    const QString registro = bench::CopiaDiLavoro(a, QStringLiteral("avvio-registro.zoq"));
    DueAvvii(st, "casa", "registro", [&](bool inRegistro, Avvio& esito) {
        const QString& p = inRegistro ? registro : casa;
        PreparaApertura(p, a, inRegistro);
        return Avvia(st, p, esito);
    });
    QFile::remove(casa);
    QFile::remove(registro);
}

// The hive of a user of years: the program's own settings, then the
// placements of many windows under the program's key and the keys of other
// programs, up to `byte`.
QByteArray AlveareDiAnni(const QByteArray& proprio, qint64 byte) {
    QByteArray t = proprio;
    if (!t.endsWith('\n')) t += '\n';
    for (int i = 0; t.size() < byte / 2; ++i)
        t += "frmFinestra" + QByteArray::number(i / 6) + ".Win_" + QByteArray::number(i % 6) +
             "=dword:" + QByteArray::number(i * 15) + '\n';
    for (int i = 0; t.size() < byte; ++i) {
        if (i % 40 == 0) t += "[Software\\Altri\\Programma" + QByteArray::number(i / 40) + "]\n";
        t += "Valore" + QByteArray::number(i) + "=sz:" + QByteArray(48, char('a' + i % 26)) + '\n';
    }
    return t;
}

// The program started on the register with the user's hive as a first start
// leaves it and with the same hive grown to 1 MB; the time is the large
// hive's.
void AvvioConAlveareGrande(benchmark::State& st) {
    const bench::ArchivioGenerato a = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(a, QStringLiteral("avvio-alveare.zoq"));
    QTemporaryDir piccolo, grande;
    const QString hive = QStringLiteral("/Vobra/hkcu.ini");
    // The first start makes the settings; the large hive is that one grown.
    Avvio primo;
    PreparaApertura(p, a, true);
    if (Avvia(st, p, primo, piccolo.path())) {
        QFile f(piccolo.path() + hive);
        QDir().mkpath(grande.path() + QStringLiteral("/Vobra"));
        QFile h(grande.path() + hive);
        if (f.open(QIODevice::ReadOnly) && h.open(QIODevice::WriteOnly) &&
            h.write(AlveareDiAnni(f.readAll(), 1024 * 1024)) > 0) {
            h.close();
            DueAvvii(st, "piccolo", "grande", [&](bool inGrande, Avvio& esito) {
                PreparaApertura(p, a, true);
                return Avvia(st, p, esito, (inGrande ? grande : piccolo).path());
            });
            st.counters["alveare_KB"] = QFileInfo(grande.path() + hive).size() / 1024.0;
        } else {
            st.SkipWithError("alveare non preparato");
        }
    }
    QFile::remove(p);
}

}  // namespace

BENCHMARK(ApriArchivio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(10));
BENCHMARK(AvvioProgramma)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(15));
BENCHMARK(AvvioConAlveareGrande)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(15));

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--avvio") == 0) return Figlio(argv[0], argv[2]);
    return bench::Esegui(argc, argv, interfaccia);
}
