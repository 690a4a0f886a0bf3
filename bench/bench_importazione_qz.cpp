// The invoicing product's imports into a working copy of the 1 million
// archive, through their windows. 2006: a written archive of 10,000
// documents of 2024 with three due dates each; its listing (step 1, with
// "only not imported", so every document's key is looked up) and the
// registration of its 30,000 rows, each with peak memory. 2009: a written
// cash journal of 20,000 entries of 2024, 10 % of them in transfers, with
// 5 accounts, 500 customers and 5,000 documents; its listing (with "only
// not imported", before anything of it is imported) and the registration
// of its 20,000 rows (accounts, payment modes and payees by name, one new
// transfer number per transfer).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "exchange/frmImportQZ06.h"
#include "exchange/frmImportQZ09.h"
#include "startup/CasellaData.h"
#include "tests/fixtures/ArchivioQuarzeo.h"
#include "tests/fixtures/ArchivioQuarzeo09.h"

namespace {

const int kDocumenti = int(bench::Taglia(10000, 200));
const int kVoci = int(bench::Taglia(20000, 400));
const int kGiroconti = kVoci / 20;  // two entries each

bench::SenzaFinestre interfaccia("bench_importazione_qz");
bool aperto = false;
QStringList scritti;  // the archives written by this run

QDate Giorno(qint64 i) { return QDate(2024, 1, 1).addDays(i % 366); }

// Sales invoices across 2024, each paid in three instalments 30, 60 and 90
// days on, every other one settled.
QString File06() {
    static QString file;
    if (!file.isEmpty()) return file;
    file = QDir::tempPath() + QStringLiteral("/bench_importazione_qz-%1.qzt").arg(getpid());
    scritti << file;
    const auto documento = [](qint64 i) {
        zoqtest::DocumentoQZ06 d;
        d.iddoc = qint32(i + 1);
        d.Data = Giorno(i);
        d.num = qint32(i + 1);
        d.numeraz = QStringLiteral("/A");
        d.Anagr_Nome = QStringLiteral("Cliente %1").arg(i % 500 + 1);
        d.TotDocNoRit = 3.0 * (100 + i % 50);
        d.pagamento = QStringLiteral("RiBa 30-60-90");
        return d;
    };
    const auto scadenza = [](qint64 i) {
        const qint64 d = i / 3;
        return zoqtest::ScadenzaQZ06{qint32(d + 1), Giorno(d).addDays(30 * (i % 3 + 1)),
                                     double(100 + d % 50), d % 2 == 0};
    };
    zoqtest::ScriviArchivioQuarzeo(
        file, {},
        {zoqtest::TabellaDocumenti06({}, kDocumenti, documento),
         zoqtest::TabellaScadenze06({}, 3 * kDocumenti, scadenza),
         zoqtest::TabellaPagamenti06({{QStringLiteral("RiBa 30-60-90"), QStringLiteral("Altro")},
                                      {QStringLiteral("Inclusi"), QStringLiteral("PagatoInDocInclusi")}})});
    return file;
}

// Entries across 2024; entries 18 and 19 of every twenty are the two legs of
// a transfer (on two days), the others name an account six times in seven,
// a payment mode, a customer, and a document every third.
QString File09() {
    static QString file;
    if (!file.isEmpty()) return file;
    file = QDir::tempPath() + QStringLiteral("/bench_importazione_qz09-%1.qzt").arg(getpid());
    scritti << file;
    zoqtest::ArchivioQZ09 a;
    for (int i = 0; i < 500; ++i)
        a.Anagrafica.push_back({i + 1, QStringLiteral("Cliente %1").arg(i + 1)});
    for (int i = 0; i < 5000; ++i)
        a.Documenti.push_back({i + 1, QString(QChar(i % 2 ? 'I' : 'U')),
                               QDate(2023, 12, 1).addDays(i % 30), QString::number(i + 1)});
    a.VociGenerate = kVoci;
    a.Genera = [](qint64 i) {
        zoqtest::VoceQZ09 v;
        v.IDPrimaNota = qint32(i + 1);
        v.Data = Giorno(i);
        v.Ordinam = qint32(i);
        v.Saldato = i % 4 != 0;
        v.Desc = QStringLiteral("Voce %1").arg(i + 1);
        if (i % 20 >= 18) {
            v.IDGiroconto = qint32(i / 20 + 1);
            v.Importo = i % 20 == 18 ? -100 : 100;
            v.risorsa = QStringLiteral("Conto %1").arg(i % 20 == 18 ? 1 : 2);
        } else {
            v.Importo = (i % 3 == 0 ? 1 : -1) * (1 + double(i % 997) / 10);
            if (i % 7 != 0) v.risorsa = QStringLiteral("Conto %1").arg(i % 5 + 1);
            v.CategPagamento = i % 2 ? QStringLiteral("Bonifico") : QStringLiteral("Contanti");
            v.IDAnagr = qint32(i % 500 + 1);
            if (i % 3 == 1) v.IDDoc = qint32(i % 5000 + 1);
        }
        return v;
    };
    zoqtest::ScriviArchivioQZ09(file, a);
    return file;
}

void Apri() {
    if (aperto) return;
    bench::ApriArchivio(
        bench::CopiaDiLavoro(bench::Archivio(1000000), QStringLiteral("importazione_qz.zoq")));
    aperto = true;
}

// The window on panel 1 with the archive open and the year as period.
template <class F>
std::unique_ptr<F> AlPeriodo(const QString& file, bool soloNuovi) {
    auto f = std::make_unique<F>();
    f->show();
    f->txtFileName->setText(file);
    f->cmdSucc->click();
    f->txtDtaDa->setText(QStringLiteral("01/01/2024"));
    f->txtDtaA->setText(QStringLiteral("31/12/2024"));
    f->chkOnlyNotImported->setChecked(soloNuovi);
    return f;
}

// Step 1 with "only not imported", timed alone: `voci` counts the list a
// complete listing shows, `attese` entries.
template <class F>
void Elenco(benchmark::State& st, const QString& file, int attese, int (*voci)(F&)) {
    Apri();
    bench::AzzeraPicco();
    for (auto _ : st) {
        auto f = AlPeriodo<F>(file, true);
        QElapsedTimer t;
        t.start();
        f->cmdSucc->click();
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f->Passo != 2 || voci(*f) != attese || interfaccia.Messaggi) {
            st.SkipWithError("elenco non riuscito");
            break;
        }
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// Everything listed and ticked, then "Avvia importazione" timed alone,
// which must add `righe` transactions.
template <class F>
void Registrazione(benchmark::State& st, const QString& file, int righe) {
    Apri();
    bench::AzzeraPicco();
    const QString atteso =
        QStringLiteral("Importazione terminata:\r\n%1 movimenti aggiunti.").arg(righe);
    for (auto _ : st) {
        auto f = AlPeriodo<F>(file, false);
        for (int passo = 1; passo < 4; ++passo) f->cmdSucc->click();
        QElapsedTimer t;
        t.start();
        f->cmdRegistra->click();
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f->lblRisultati->text() != atteso || interfaccia.Messaggi) {
            st.SkipWithError("registrazione non riuscita");
            break;
        }
    }
    st.counters["s_per_riga"] = benchmark::Counter(
        righe, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void Elenco06(benchmark::State& st) {
    Elenco<frmImportQZ06>(st, File06(), kDocumenti,
                          [](frmImportQZ06& f) { return f.lst[0]->count(); });
    st.counters["documenti"] = kDocumenti;
}

void Registrazione06(benchmark::State& st) {
    Registrazione<frmImportQZ06>(st, File06(), 3 * kDocumenti);
}

void Elenco09(benchmark::State& st) {
    Elenco<frmImportQZ09>(st, File09(), kVoci - kGiroconti,
                          [](frmImportQZ09& f) { return f.lst->count(); });
    st.counters["voci"] = kVoci;
}

void Registrazione09(benchmark::State& st) { Registrazione<frmImportQZ09>(st, File09(), kVoci); }

}  // namespace

BENCHMARK(Elenco06)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(Registrazione06)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));
BENCHMARK(Elenco09)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(Registrazione09)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(2));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto) bench::ChiudiCopia();
        for (const QString& f : scritti) QFile::remove(f);
    });
}
