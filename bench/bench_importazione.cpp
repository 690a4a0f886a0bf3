// The spreadsheet import of 10,000 rows and of the largest sheet accepted,
// 65,535 rows under the header in all 13 columns of the import (60
// categories, 5 accounts, 500 payees, every tenth row a two-leg transfer,
// amounts in a currency format) into a working copy of the 1 million
// archive, from an .xlsx and from an .ods as an office program writes it:
// the reading of the sheet alone, then the whole import (reading, the
// checks and the one write), with peak memory. The largest sheet's reading
// as .xlsx, .ods and .csv with its progress (when the first figure comes,
// the longest wait between two), beside one raw SQLite aggregate over the 1
// million archive's T_Mov. Also the reading of a .csv
// of 3,000,000 blank lines, which holds no row, and of hostile files of a
// few bytes that would cost far more to parse (elements never closed or
// nested deep, a row of 120,000 or 300,000 attributes, 37 million empty
// shared strings, an .ods nested deep), each of which must be refused.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include "bench/GeneraArchivio.h"
#include "bench/SupportoBench.h"
#include "exchange/frmImportExcel.h"
#include "platform/GiornoZero.h"
#include "platform/grid/LeggiFoglio.h"
#include "register/Aperture.h"
#include "register/Comandi.h"
#include "register/RiempiAperture.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"

namespace {

bench::SenzaFinestre interfaccia("bench_importazione");
bool aperto = false;
QStringList scritti;

const char* const kTesta[] = {"Data",        "Gruppo",   "Sottogruppo",  "Risorsa", "Modalità",
                              "Entrata",     "Uscita",   "S",            "Descrizione",
                              "Soggetto",    "Destinazione", "Rif",      "C"};
constexpr int kColonne = 13;
// The largest sheet accepted: rows under the header.
const qint64 kPiuGrande = bench::Taglia(65535, 400);

// The cells of row i under the header: the date (column 0), texts ("" for
// an empty cell) and the amount in column 5 or 6.
struct Riga {
    QDate data;
    QString testi[kColonne];
    int colonnaImporto = -1;
    double importo = 0;
};

Riga Dati(int i) {
    Riga r;
    r.data = QDate(2024, 1, 1).addDays(i % 366);
    const bool giroconto = i % 10 == 8, versamento = i % 10 == 9;
    if (giroconto) {
        r.testi[1] = QStringLiteral("<giroconto>");
        r.colonnaImporto = 6;
        r.importo = 100;
    } else if (versamento) {
        r.colonnaImporto = 5;
        r.importo = 100;
    } else {
        r.testi[1] = QStringLiteral("Categoria %1").arg(i % 60 + 1);
        r.testi[2] = QStringLiteral("Voce %1").arg(i % 7 + 1);
        r.colonnaImporto = i % 3 == 0 ? 5 : 6;
        r.importo = 1 + (i % 997) / 10.0;
        r.testi[9] = QStringLiteral("Soggetto %1").arg(i % 500 + 1);
        r.testi[10] = QStringLiteral("Destinazione %1").arg(i % 20 + 1);
    }
    r.testi[3] = QStringLiteral("Conto %1").arg(i % 5 + 1);
    r.testi[4] = i % 2 ? QStringLiteral("Bonifico") : QStringLiteral("Contanti");
    r.testi[7] = i % 4 ? QStringLiteral("*") : QString();
    r.testi[8] = QStringLiteral("Riga %1").arg(i + 1);
    r.testi[11] = QStringLiteral("R%1").arg(i + 1);
    r.testi[12] = i % 5 ? QString() : QStringLiteral("x");
    return r;
}

QString NomeFile(int righe, const char* estensione) {
    return QDir::tempPath() +
           QStringLiteral("/bench_importazione-%1-%2.%3").arg(getpid()).arg(righe).arg(estensione);
}

// The .xlsx of that many rows under its header, written once.
QString Xlsx(int righe) {
    const QString file = NomeFile(righe, "xlsx");
    if (scritti.contains(file)) return file;
    scritti << file;
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Movimenti");
    lxw_format* data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_format* euro = workbook_add_format(wb);
    format_set_num_format(euro, "[$\xe2\x82\xac-410] #,##0.00");
    for (int c = 0; c < kColonne; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), kTesta[c], nullptr);
    for (int i = 0; i < righe; ++i) {
        const lxw_row_t r = lxw_row_t(i + 1);
        const Riga d = Dati(i);
        worksheet_write_number(ws, r, 0, double(kGiornoZero.daysTo(d.data)), data);
        worksheet_write_number(ws, r, lxw_col_t(d.colonnaImporto), d.importo, euro);
        for (int c = 1; c < kColonne; ++c)
            if (!d.testi[c].isEmpty())
                worksheet_write_string(ws, r, lxw_col_t(c), d.testi[c].toUtf8().constData(),
                                       nullptr);
    }
    workbook_close(wb);
    malloc_trim(0);  // what the writer let go is not the reader's
    return file;
}

// The .ods of that many rows as an office program writes it: every cell
// with its value type and the text it shows, a date and a currency style,
// the columns and rows up to the sheet's end as repeated empty ones.
QString Ods(int righe) {
    const QString file = NomeFile(righe, "ods");
    if (scritti.contains(file)) return file;
    scritti << file;
    const auto testo = [](const QString& t) {
        return "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\">"
               "<text:p>" +
               t.toHtmlEscaped().toUtf8() + "</text:p></table:table-cell>";
    };
    const QLocale it(QLocale::Italian, QLocale::Italy);
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
        "office:version=\"1.3\"><office:automatic-styles><style:style style:name=\"ce1\" "
        "style:family=\"table-cell\" style:parent-style-name=\"Default\" "
        "style:data-style-name=\"N37\"/><style:style style:name=\"ce2\" "
        "style:family=\"table-cell\" style:parent-style-name=\"Default\" "
        "style:data-style-name=\"N108\"/></office:automatic-styles><office:body>"
        "<office:spreadsheet><table:table table:name=\"Movimenti\" table:style-name=\"ta1\">"
        "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"16384\" "
        "table:default-cell-style-name=\"Default\"/>\n<table:table-row table:style-name=\"ro1\">";
    for (int c = 0; c < kColonne; ++c) xml += testo(QString::fromUtf8(kTesta[c]));
    xml += "<table:table-cell table:number-columns-repeated=\"16371\"/></table:table-row>\n";
    for (int i = 0; i < righe; ++i) {
        const Riga d = Dati(i);
        xml += "<table:table-row table:style-name=\"ro1\"><table:table-cell "
               "table:style-name=\"ce1\" office:value-type=\"date\" office:date-value=\"" +
               d.data.toString(Qt::ISODate).toLatin1() +
               "\" calcext:value-type=\"date\"><text:p>" +
               d.data.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() +
               "</text:p></table:table-cell>";
        for (int c = 1; c < kColonne; ++c) {
            if (c == d.colonnaImporto) {
                const QByteArray v = QByteArray::number(d.importo, 'g', 15);
                xml += "<table:table-cell table:style-name=\"ce2\" "
                       "office:value-type=\"currency\" office:currency=\"EUR\" office:value=\"" +
                       v + "\" calcext:value-type=\"currency\"><text:p>€ " +
                       it.toString(d.importo, 'f', 2).toUtf8() + "</text:p></table:table-cell>";
            } else if (d.testi[c].isEmpty()) {
                xml += "<table:table-cell/>";
            } else {
                xml += testo(d.testi[c]);
            }
        }
        xml += "<table:table-cell table:number-columns-repeated=\"16371\"/></table:table-row>\n";
    }
    xml += "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"" +
           QByteArray::number(1048576 - righe - 1) +
           "\"><table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
           "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    static const QByteArray tipo = "application/vnd.oasis.opendocument.spreadsheet";
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    zip_file_add(z, "mimetype", zip_source_buffer(z, tipo.constData(), zip_uint64_t(tipo.size()), 0),
                 0);
    zip_set_file_compression(z, 0, ZIP_CM_STORE, 0);
    zip_file_add(z, "content.xml",
                 zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0), 0);
    zip_close(z);
    return file;
}

// The file of that kind (range(1): 0 .xlsx, 1 .ods) and rows (range(0)).
QString File(const benchmark::State& st) {
    return st.range(1) == 0 ? Xlsx(int(st.range(0))) : Ods(int(st.range(0)));
}

void Apri() {
    if (aperto) return;
    bench::ApriArchivio(
        bench::CopiaDiLavoro(bench::Archivio(1000000), QStringLiteral("importazione.zoq")));
    aperto = true;
}

void Lettura(benchmark::State& st, const QString& file) {
    bench::AzzeraPicco();
    int righe = 0;
    for (auto _ : st) righe = int(grid::LeggiFoglio(file).righe.size());
    st.counters["righe"] = righe;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void LetturaFoglio(benchmark::State& st) { Lettura(st, File(st)); }

// The .csv of that many rows under its header as Excel in Italian writes
// one: ";" between cells, CR LF, dates "dd/mm/yyyy", amounts "1234,5".
QString Csv(int righe) {
    const QString file = NomeFile(righe, "csv");
    if (scritti.contains(file)) return file;
    scritti << file;
    QByteArray testo;
    for (int c = 0; c < kColonne; ++c) testo += QByteArray(c ? ";" : "") + kTesta[c];
    testo += "\r\n";
    for (int i = 0; i < righe; ++i) {
        const Riga d = Dati(i);
        testo += d.data.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        for (int c = 1; c < kColonne; ++c)
            testo += ";" + (c == d.colonnaImporto
                                ? QByteArray::number(d.importo, 'g', 15).replace('.', ',')
                                : d.testi[c].toUtf8());
        testo += "\r\n";
    }
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(testo);
    return file;
}

// The reading of the largest sheet of each kind (range(0): 0 .xlsx, 1 .ods,
// 2 .csv) as the import window follows it: how long until the first figure
// of its progress, and the longest wait between two figures (or after the
// last), of the slowest iteration.
void LetturaAvanzamento(benchmark::State& st) {
    static const char* const kTipi[] = {"xlsx", "ods", "csv"};
    const int tipo = int(st.range(0));
    const int righe0 = int(kPiuGrande);
    const QString file = tipo == 0 ? Xlsx(righe0) : tipo == 1 ? Ods(righe0) : Csv(righe0);
    st.SetLabel(kTipi[tipo]);
    bench::AzzeraPicco();
    int righe = 0;
    double primo = 0, pausa = 0;
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        qint64 prima = -1, ultimo = 0, massima = 0;
        righe = int(grid::LeggiFoglio(file, [&](int) {
                        const qint64 ora = t.nsecsElapsed();
                        if (prima < 0) prima = ora;
                        massima = std::max(massima, ora - ultimo);
                        ultimo = ora;
                    }).righe.size());
        massima = std::max(massima, t.nsecsElapsed() - ultimo);
        primo = std::max(primo, prima / 1e9);
        pausa = std::max(pausa, massima / 1e9);
    }
    st.counters["righe"] = righe;
    st.counters["primo_avanzamento_s"] = primo;
    st.counters["pausa_massima_s"] = pausa;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void LetturaRigheVuote(benchmark::State& st) {
    const QString file =
        QDir::tempPath() + QStringLiteral("/bench_importazione-%1-vuote.csv").arg(getpid());
    scritti << file;
    QFile f(file);
    const qint64 righe = bench::Taglia(3000000, 3000);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(righe, '\n')) != righe) {
        st.SkipWithError("file non scritto");
        return;
    }
    f.close();
    Lettura(st, file);
}

// A zip of these entries, deflated.
void Zip(const QString& file, const QList<QPair<const char*, QByteArray>>& voci) {
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    for (const auto& [nome, dati] : voci)
        zip_file_add(z, nome, zip_source_buffer(z, dati.constData(), zip_uint64_t(dati.size()), 0),
                     0);
    zip_close(z);
}

// An .xlsx of one sheet, its sheetData and shared strings as given.
void XlsxOstile(const QString& file, const QByteArray& righe, const QByteArray& stringhe) {
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray testa =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Zip(file,
        {{"_rels/.rels", testa + "<Relationship Id=\"rId1\" Type=\"" + rel +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                 "\"><sheets><sheet name=\"F\" sheetId=\"1\" r:id=\"rId1\"/>"
                                 "</sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          testa + "<Relationship Id=\"rId1\" Type=\"" + rel +
              "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
              rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + stringhe + "</sst>"},
         {"xl/worksheets/sheet1.xml",
          "<worksheet xmlns=\"" + main + "\"><sheetData>" + righe + "</sheetData></worksheet>"}});
}

QByteArray Attributi(int n) {
    QByteArray a;
    for (int i = 0; i < n; ++i) a += " a" + QByteArray::number(i) + "=\"\"";
    return a;
}

const char* const kOstili[] = {"20 milioni di elementi aperti",
                               "5 milioni annidati e chiusi",
                               "120.000 attributi",
                               "300.000 attributi",
                               "37 milioni di <si/>",
                               ".ods 2 milioni annidati"};

// The hostile file of that kind (range(0)), written once.
QString FileOstile(int tipo) {
    const QString file = QDir::tempPath() + QStringLiteral("/bench_importazione-%1-ostile%2.%3")
                                                .arg(getpid())
                                                .arg(tipo)
                                                .arg(tipo == 5 ? "ods" : "xlsx");
    if (scritti.contains(file)) return file;
    scritti << file;
    const QByteArray riga = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Data</t></is></c></row>";
    switch (tipo) {
        case 0:
            XlsxOstile(file, "<row r=\"1\"><c>" + QByteArray("<a>").repeated(20000000), {});
            break;
        case 1:
            XlsxOstile(
                file,
                QByteArray("<a>").repeated(5000000) + QByteArray("</a>").repeated(5000000) + riga,
                {});
            break;
        case 2:
            XlsxOstile(file, "<row" + Attributi(120000) + "/>" + riga, {});
            break;
        case 3:
            XlsxOstile(file, "<row" + Attributi(300000) + "/>" + riga, {});
            break;
        case 4:
            XlsxOstile(file, riga, QByteArray("<si/>").repeated(37000000));
            break;
        default:
            Zip(file,
                {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                 {"content.xml",
                  "<office:document-content "
                  "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                  "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                  "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                  "<office:spreadsheet><table:table table:name=\"F\"><table:table-row>"
                  "<table:table-cell office:value-type=\"string\"><text:p>" +
                      QByteArray("<text:span>").repeated(2000000) +
                      QByteArray("</text:span>").repeated(2000000) +
                      "</text:p></table:table-cell></table:table-row></table:table>"
                      "</office:spreadsheet></office:body></office:document-content>"}});
            break;
    }
    malloc_trim(0);  // what the writer let go is not the reader's
    return file;
}

// The reading of a hostile file, which must be refused.
void LetturaOstile(benchmark::State& st) {
    const QString file = FileOstile(int(st.range(0)));
    st.SetLabel(kOstili[st.range(0)]);
    bench::AzzeraPicco();
    QString motivo;
    for (auto _ : st) {
        try {
            grid::LeggiFoglio(file);
            motivo.clear();
        } catch (const grid::ErroreLettura& e) {
            motivo = e.Motivo;
        }
    }
    if (motivo.isEmpty()) st.SkipWithError("file letto, non rifiutato");
    st.counters["rifiutato_grande"] = motivo == grid::MotivoTroppoGrande();
    st.counters["file_KB"] = double(QFileInfo(file).size()) / 1024;
    st.counters["memoria_MB"] = bench::PiccoMB();
}

void Importazione(benchmark::State& st) {
    const int righe = int(st.range(0));
    const QString file = File(st);
    Apri();
    bench::AzzeraPicco();
    for (auto _ : st) {
        frmImportExcel f;
        QElapsedTimer t;
        t.start();
        f.ImportExcelFile(file);
        st.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (f.RigheImportate() != righe || f.RigheScartate() != 0 || interfaccia.Messaggi) {
            st.SkipWithError("importazione non riuscita");
            break;
        }
    }
    // The time of one row, reading included.
    st.counters["s_per_riga"] = benchmark::Counter(
        righe, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["memoria_MB"] = bench::PiccoMB();
}

// The import as the user starts it, File > Importa > Excel with the main
// window up: the file chosen in the dialog, "Esci" pressed as soon as the
// import has ended.
class InterfacciaFinestra : public bench::SenzaFinestre {
public:
    InterfacciaFinestra() : SenzaFinestre("bench_importazione") {}
    QString ApriFile(const win::DialogoFile&) override { return file; }
    QString file;
};

// A working copy of the 1M archive that opens on the home page, past its
// first opening, as bench_homepage opens it.
QString CopiaPaginaAvvio() {
    const QString p =
        bench::CopiaDiLavoro(bench::Archivio(1000000), QStringLiteral("importazione-finestra.zoq"));
    jet::DatabasePtr db = jet::OpenDatabase(p, true);
    db->Execute(QStringLiteral(
        "DELETE FROM CFG WHERE dsc IN ('TimesDelayRepair','ChiusuraEseguita','StartHP')"));
    for (const char* riga :
         {"('TimesDelayRepair', 2, '')", "('ChiusuraEseguita', 0, 'OK')", "('StartHP', -1, '')"})
        db->Execute(QStringLiteral("INSERT INTO CFG (dsc, nVal, sVal) VALUES ") +
                    QString::fromLatin1(riga));
    db->Close();
    bench::ConfiguraGestione(p);
    return p;
}

// range(0) rows, from the home page (range(1) 0) or the register (1): the
// whole command as the user waits for it (the window, the import, the
// month reloaded after it), the reading of the file alone beside it, and
// what the import adds beyond that reading, a row.
void ImportazioneDallaFinestra(benchmark::State& st) {
    const int righe = int(st.range(0));
    const bool registro = st.range(1) == 1;
    const QString file = Xlsx(righe);
    if (aperto) {
        bench::ChiudiCopia();
        aperto = false;
    }
    const QString p = CopiaPaginaAvvio();
    InterfacciaFinestra finestra;
    finestra.file = file;
    win::Interfaccia::Installa(&finestra);
    // The program's windows, as its start fills them in.
    RiempiAperture();
    if (!bApriDB(ModoApertura::Percorso, p) || finestra.Messaggi ||
        DatiArchivio().ModoMain != ModoPrincipale::PaginaIniziale) {
        st.SkipWithError("apertura non riuscita");
    } else {
        frmMain& f = frmMain::Istanza();
        f.show();
        if (registro) f.ModalitaMain(ModoPrincipale::Registro);
        QCoreApplication::processEvents();
        int importate = -1, scartate = -1;
        QTimer esci;
        esci.setInterval(10);
        QObject::connect(&esci, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<frmImportExcel*>(QApplication::activeModalWidget());
            if (!w || !w->cmdEsci->isEnabled()) return;
            importate = w->RigheImportate();
            scartate = w->RigheScartate();
            w->cmdEsci->click();
        });
        double lettura = 0, comando = 0;
        bench::AzzeraPicco();
        for (auto _ : st) {
            QElapsedTimer t;
            t.start();
            grid::LeggiFoglio(file);
            lettura += t.nsecsElapsed() / 1e9;
            importate = -1;
            esci.start();
            t.restart();
            comandi::Esegui(QStringLiteral("mnuImportExcel"));
            const double s = t.nsecsElapsed() / 1e9;
            esci.stop();
            comando += s;
            st.SetIterationTime(s);
            if (importate != righe || scartate != 0 || finestra.Messaggi ||
                DatiArchivio().ModoMain !=
                    (registro ? ModoPrincipale::Registro : ModoPrincipale::PaginaIniziale)) {
                st.SkipWithError("importazione non riuscita");
                break;
            }
        }
        const double n = double(st.iterations());
        st.counters["lettura_ms"] = 1e3 * lettura / n;
        st.counters["ms_per_riga_oltre_lettura"] = 1e3 * (comando - lettura) / n / righe;
        st.counters["memoria_MB"] = bench::PiccoMB();
        ChiusuraArchivio(false);
    }
    frmMain::Distruggi();
    win::Interfaccia::Installa(&interfaccia);
    QFile::remove(p);
}

}  // namespace

BENCHMARK(LetturaFoglio)
    ->ArgNames({"righe", "ods"})
    ->ArgsProduct({{bench::Taglia(10000, 200), kPiuGrande}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(5));
BENCHMARK(LetturaAvanzamento)
    ->ArgName("tipo")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK(bench::AggregatoTMov)
    ->Name("AggregatoGrezzo")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::Secondi(1.0));
BENCHMARK(LetturaRigheVuote)->Unit(benchmark::kMillisecond)->Iterations(bench::Giri(3));
BENCHMARK(LetturaOstile)
    ->ArgName("tipo")
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));
BENCHMARK(Importazione)
    ->ArgNames({"righe", "ods"})
    ->ArgsProduct({{bench::Taglia(10000, 200), kPiuGrande}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(3));

BENCHMARK(ImportazioneDallaFinestra)
    ->ArgNames({"righe", "registro"})
    ->ArgsProduct({{bench::Taglia(5000, 200), kPiuGrande}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Giri(2));

int main(int argc, char** argv) {
    return bench::Esegui(argc, argv, interfaccia, [] {
        if (aperto) bench::ChiudiCopia();
        for (const QString& file : scritti) QFile::remove(file);
    });
}
