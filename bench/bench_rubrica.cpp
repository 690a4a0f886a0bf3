// The address book on a copy of the 1 million archive given 10,000
// generated entries: opening the window (list filled, first entry shown), a
// search through every field that runs to "Ricerca terminata!", the text
// export, and the complete print built up to the print service (closed at
// once, no preview) of every entry and of a tenth of them, and the check of
// a new name against the 10,000, with peak memory.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <memory>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "contacts/EsportaRubrica.h"
#include "contacts/frmStrRubrica.h"
#include "contacts/frmStrRubricaCerca.h"
#include "contacts/frmStrRubricaStampa.h"
#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"
#include "startup/NomiUguali.h"
#include "startup/frmStampaGrid.h"
#include "startup/modUtilKTV.h"

namespace {

const int kVoci = int(bench::Taglia(10000, 200));

// Prints go to a PDF file that nobody reads.
class SenzaStampante : public bench::SenzaFinestre {
public:
    SenzaStampante() : bench::SenzaFinestre("bench_rubrica") {}
    QPrinter* StampanteCorrente(QString&) override {
        if (!pdf_) {
            pdf_ = std::make_unique<QPrinter>();
            pdf_->setOutputFormat(QPrinter::PdfFormat);
        }
        return pdf_.get();
    }

private:
    std::unique_ptr<QPrinter> pdf_;  // made once the application exists
};

SenzaStampante interfaccia;

const char* const kCognomi[] = {"Rossi",   "Bianchi", "Verdi",  "Russo", "Ferrari",
                                "Esposito", "Romano",  "Colombo", "Ricci", "Marino"};
const char* const kCitta[] = {"Milano", "Roma", "Torino", "Napoli", "Bologna", "Firenze"};

// Entries with a name, street, town, a telephone and, for some, a second
// telephone, an e-mail, a reference and notes.
void AggiungiVoci(jet::Database& db) {
    QRandomGenerator caso(38);
    jet::Transazione t(db);
    for (int i = 0; i < kVoci; ++i) {
        const QString cognome = QString::fromLatin1(kCognomi[caso.bounded(10)]);
        const QString citta = QString::fromLatin1(kCitta[caso.bounded(6)]);
        db.Execute(
            "INSERT INTO T_Rubrica (Desc, Ind, cap, Cit, Prv, Nazione, tel1, dsc1, tel2, dsc2, "
            "email, Rif, nte, SoggettoID) VALUES (?, ?, ?, ?, ?, 'Italia', ?, 'casa', ?, ?, ?, ?, ?, "
            "0)",
            {QStringLiteral("%1 %2").arg(cognome).arg(i, 5, 10, QChar('0')),
             QStringLiteral("Via %1 %2").arg(citta).arg(caso.bounded(200)),
             QString::number(10000 + caso.bounded(90000)), citta, citta.left(2).toUpper(),
             QStringLiteral("0%1").arg(caso.bounded(100000000)),
             i % 3 == 0 ? QStringLiteral("3%1").arg(caso.bounded(1000000000)) : QString(),
             i % 3 == 0 ? QStringLiteral("cellulare") : QString(),
             i % 2 == 0 ? cognome.toLower() + QStringLiteral("@esempio.it") : QString(),
             i % 4 == 0 ? QStringLiteral("Sig. ") + cognome : QString(),
             i % 10 == 0 ? QStringLiteral("Cliente dal %1\r\nchiamare di mattina").arg(1990 + i % 30)
                         : QString()});
    }
    t.Commit();
}

void ApriCopia() {
    if (DatiArchivio().DbArchivio) return;
    const bench::ArchivioGenerato g = bench::Archivio(1000000);
    const QString p = bench::CopiaDiLavoro(g, QStringLiteral("rubrica.zoq"));
    {
        jet::DatabasePtr db = jet::OpenDatabase(p, true);
        AggiungiVoci(*db);
        db->Close();
    }
    malloc_trim(0);
    bench::ApriArchivio(p);
}

void Chiudi() {
    if (frmStrRubrica::Caricata()) delete &frmStrRubrica::Istanza();
    if (frmStampaGrid::Caricata()) delete &frmStampaGrid::Istanza();
    bench::ChiudiCopia();
}

void Apertura(benchmark::State& st) {
    ApriCopia();
    frmStrRubrica& f = frmStrRubrica::Istanza();
    f.Prepara(0);
    bench::AzzeraPicco();
    for (auto _ : st) f.Prepara(0);
    if (f.lstLst->count() != kVoci || f.txt_sDen->text().isEmpty())
        st.SkipWithError("rubrica non caricata");
    st.counters["voci"] = f.lstLst->count();
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// Every field ticked, a text no entry holds: the whole list is examined.
void Ricerca(benchmark::State& st) {
    ApriCopia();
    frmStrRubrica& f = frmStrRubrica::Istanza();
    f.Prepara(0);
    frmStrRubricaCerca& d = frmStrRubricaCerca::Istanza();
    d.txtCerca->setText(QStringLiteral("nessuno"));
    for (QCheckBox* c : d.chkDov) c->setChecked(true);
    bench::AzzeraPicco();
    for (auto _ : st) {
        interfaccia.Messaggi = false;
        d.Cerca(true);
        if (!interfaccia.Messaggi) st.SkipWithError("ricerca non terminata");
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
    frmStrRubricaCerca::Scarica();
}

void Esportazione(benchmark::State& st) {
    ApriCopia();
    const QString file = DatiArchivio().NomeArchivio + QStringLiteral(".txt");
    bench::AzzeraPicco();
    for (auto _ : st) EsportaRubrica(file);
    st.counters["MB"] = double(QFile(file).size()) / (1024 * 1024);
    st.counters["memoria_MB"] = bench::PiccoMB();
    QFile::remove(file);
}

// The complete layout, up to the print service, which is closed as soon as
// it shows. range(0): 1 every entry, 10 a tenth of them (one surname of
// the ten), so that the two show how the layout grows with its rows.
void StampaCompleta(benchmark::State& st) {
    ApriCopia();
    frmStrRubricaStampa d;
    if (st.range(0) > 1) {
        d.txtDa->setText(QStringLiteral("Bianchi"));
        d.txtA->setText(QStringLiteral("Bianchi 99999"));
    }
    interfaccia.Messaggi = false;
    bench::AzzeraPicco();
    for (auto _ : st) {
        QTimer::singleShot(0, [] {
            if (frmStampaGrid::Caricata()) frmStampaGrid::Istanza().cmdEsci_Click();
        });
        d.cmdStampe->click();
    }
    if (interfaccia.Messaggi) st.SkipWithError("messaggio durante la stampa");
    st.counters["righe"] = d.grd->UltimaRiga();
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// The check every store makes that no other entry has the name, over the
// 10,000 names: a name none has, plain (the index answers, then every name
// is compared past it) and accented (every name compared as text).
void NomeLibero(benchmark::State& st) {
    ApriCopia();
    const QString nome = st.range(0) ? QStringLiteral("Àlfa Rossi") : QStringLiteral("Alfa Rossi");
    bench::AzzeraPicco();
    for (auto _ : st) {
        try {
            ControllaNomeLibero({QStringLiteral("T_Rubrica")}, nome, 0);
        } catch (...) {
            st.SkipWithError("nome trovato");
            break;
        }
    }
    st.counters["memoria_MB"] = bench::PiccoMB();
}

}  // namespace

BENCHMARK(Apertura)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(Ricerca)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(Esportazione)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(2.0));
BENCHMARK(StampaCompleta)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Secondi(2.0));
BENCHMARK(NomeLibero)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(bench::Secondi(1.0));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (DatiArchivio().DbArchivio) Chiudi();
    });
}
