// The sheet reader on files written the way other programs write them: the
// shared strings of an .xlsx with a sheet-level defined name (Gnumeric),
// every value type of an .ods cell (LibreOffice), the stored results of
// formulas in the three formats, the sheet a workbook opens on, an .ods whose
// content is larger than the file, zips whose directory lies about what
// they unpack to; .xls rich texts (Gnumeric), booleans and errors, cell
// records that cannot be read, compound-file directories freexl would read
// past; .xlsx cells out of order, escapes decoded once, and hostile XML.
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>
#include <QtEndian>

#include "platform/ErroriSistema.h"
#include "platform/grid/LeggiFoglio.h"
#include "tests/support/ambiente.h"
#include "tests/support/fogli.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// A cell as text: "T:text", "N:number", "D:yyyy-MM-dd", "F" for a formula
// without a stored result, "X:text" for a cell not read whole (a text with
// bytes of another encoding, a cell record cut short) and what was read of
// it, "" when empty.
QString Cella(const grid::CellaLetta& c) {
    if (c.formula) return QStringLiteral("F");
    if (c.illeggibile) return "X:" + c.testo;
    switch (c.tipo) {
        case grid::CellaLetta::Testo: return "T:" + c.testo;
        case grid::CellaLetta::Numero: return "N:" + QString::number(c.numero, 'g', 15);
        case grid::CellaLetta::Data: return "D:" + c.DataCella().toString(Qt::ISODate);
        default: return QString();
    }
}

// The cells of a row, from column 1 up to its last one.
QStringList Riga(const grid::FoglioLetto& f, int r) {
    QStringList celle;
    for (int c = 1; c <= (r <= f.righe.size() ? f.righe[r - 1].size() : 0); ++c)
        celle << Cella(f.Cella(r, c));
    return celle;
}

QString Motivo(const QString& file) {
    try {
        grid::LeggiFoglio(file);
    } catch (const grid::ErroreLettura& e) {
        return e.Motivo;
    }
    return QStringLiteral("letto");
}

// The last DIMENSION record of a .xls ScriviXls wrote (the sheet "Dati"'s)
// made to declare these rows, and these columns when given.
void Dimensioni(const QString& xls, quint32 righe, int colonne = -1) {
    QFile f(xls);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    const qsizetype dimensioni = b.lastIndexOf(QByteArray::fromHex("00020e00"));
    QVERIFY(dimensioni > 0);
    qToLittleEndian<quint32>(righe, b.data() + dimensioni + 8);
    if (colonne >= 0) qToLittleEndian<quint16>(quint16(colonne), b.data() + dimensioni + 14);
    f.seek(0);
    f.write(b);
}

const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// An .xlsx of these parts: the workbook's <workbook> content, one sheet
// part per <sheetData> content, shared strings and styles when given.
void Xlsx(const QString& file, const QByteArray& workbook, const QList<QByteArray>& fogli,
          const QByteArray& stringhe = {}, const QByteArray& stili = {}) {
    const QByteArray relTesta =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QByteArray rel = relTesta;
    QList<QPair<QByteArray, QByteArray>> voci{
        {"_rels/.rels", relTesta + "<Relationship Id=\"rId1\" Type=\"" + kRel +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" +
                                workbook + "</workbook>"}};
    for (int i = 0; i < fogli.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        rel += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel +
               "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        voci << qMakePair("xl/worksheets/sheet" + n + ".xml",
                          "<worksheet xmlns=\"" + kMain + "\">" + fogli[i] + "</worksheet>");
    }
    if (!stringhe.isEmpty()) {
        rel += "<Relationship Id=\"rIdS\" Type=\"" + kRel +
               "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        voci << qMakePair(QByteArray("xl/sharedStrings.xml"),
                          "<sst xmlns=\"" + kMain + "\">" + stringhe + "</sst>");
    }
    if (!stili.isEmpty()) {
        rel += "<Relationship Id=\"rIdT\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>";
        voci << qMakePair(QByteArray("xl/styles.xml"),
                          "<styleSheet xmlns=\"" + kMain + "\">" + stili + "</styleSheet>");
    }
    voci << qMakePair(QByteArray("xl/_rels/workbook.xml.rels"), rel + "</Relationships>");
    QByteArray tipi =
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    const QByteArray ml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    for (const auto& [voce, xml] : voci) {
        const QByteArray tipo = voce == "xl/workbook.xml"           ? "sheet.main+xml"
                                : voce.startsWith("xl/worksheets/") ? "worksheet+xml"
                                : voce == "xl/sharedStrings.xml"    ? "sharedStrings+xml"
                                : voce == "xl/styles.xml"           ? "styles+xml"
                                                                    : "";
        if (!tipo.isEmpty())
            tipi += "<Override PartName=\"/" + voce + "\" ContentType=\"" + ml + tipo + "\"/>";
    }
    voci.prepend(qMakePair(QByteArray("[Content_Types].xml"), tipi + "</Types>"));
    ScriviZip(file, voci);
}

QByteArray Fogli(const QList<QByteArray>& nomi) {
    QByteArray s = "<sheets>";
    for (int i = 0; i < nomi.size(); ++i)
        s += "<sheet name=\"" + nomi[i] + "\" sheetId=\"" + QByteArray::number(i + 1) +
             "\" r:id=\"rId" + QByteArray::number(i + 1) + "\"/>";
    return s + "</sheets>";
}

// An .ods of these tables (name, rows of <table:table-row> content), with
// settings.xml when it names an active table.
void Ods(const QString& file, const QList<QPair<QByteArray, QByteArray>>& tabelle,
         const QByteArray& attiva = {}) {
    QByteArray corpo;
    for (const auto& [nome, righe] : tabelle)
        corpo += "<table:table table:name=\"" + nome + "\">" + righe + "</table:table>";
    QList<QPair<QByteArray, QByteArray>> voci{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\" "
         "office:version=\"1.3\"><office:body><office:spreadsheet>" +
             corpo + "</office:spreadsheet></office:body></office:document-content>"}};
    if (!attiva.isEmpty())
        voci << qMakePair(
            QByteArray("settings.xml"),
            "<office:document-settings "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"><office:settings>"
            "<config:config-item-set config:name=\"ooo:view-settings\">"
            "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
            "<config:config-item config:name=\"ViewId\" config:type=\"string\">view1"
            "</config:config-item><config:config-item-map-named config:name=\"Tables\">"
            "<config:config-item-map-entry config:name=\"Altro\"><config:config-item "
            "config:name=\"CursorPositionX\" config:type=\"int\">0</config:config-item>"
            "</config:config-item-map-entry></config:config-item-map-named>"
            "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">" +
                attiva +
                "</config:config-item></config:config-item-map-entry>"
                "</config:config-item-map-indexed></config:config-item-set></office:settings>"
                "</office:document-settings>");
    ScriviZip(file, voci);
}

// One text cell of an .ods as LibreOffice writes it.
QByteArray TestoOds(const QByteArray& t) {
    return "<table:table-cell office:value-type=\"string\" calcext:value-type=\"string\">"
           "<text:p>" +
           t + "</text:p></table:table-cell>";
}

// The entry voce of the zip replaced by testa, then pezzo volte times, then
// coda, made as libzip deflates it (so that no test holds it whole).
void VoceRipetuta(const QString& file, const char* voce, const QByteArray& testa,
                  const QByteArray& pezzo, int volte, const QByteArray& coda) {
    struct Fonte {
        QList<QByteArray> parti;  // testa, each piece, coda
        qsizetype parte = 0, dentro = 0;
        qint64 dimensione = 0;
    };
    auto* fonte = new Fonte;
    fonte->parti << testa;
    for (int i = 0; i < volte; ++i) fonte->parti << pezzo;  // shared, not copied
    fonte->parti << coda;
    for (const QByteArray& p : fonte->parti) fonte->dimensione += p.size();
    const auto leggi = [](void* f, void* dati, zip_uint64_t n, zip_source_cmd_t cmd) -> zip_int64_t {
        auto* s = static_cast<Fonte*>(f);
        switch (cmd) {
            case ZIP_SOURCE_OPEN:
                s->parte = s->dentro = 0;
                return 0;
            case ZIP_SOURCE_READ: {
                zip_uint64_t k = 0;
                while (k < n && s->parte < s->parti.size()) {
                    const QByteArray& p = s->parti[s->parte];
                    const qsizetype m = qMin<qsizetype>(qsizetype(n - k), p.size() - s->dentro);
                    memcpy(static_cast<char*>(dati) + k, p.constData() + s->dentro, size_t(m));
                    k += zip_uint64_t(m);
                    s->dentro += m;
                    if (s->dentro == p.size()) {
                        ++s->parte;
                        s->dentro = 0;
                    }
                }
                return zip_int64_t(k);
            }
            case ZIP_SOURCE_STAT: {
                auto* st = static_cast<zip_stat_t*>(dati);
                zip_stat_init(st);
                st->size = zip_uint64_t(s->dimensione);
                st->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_FREE:
                delete s;
                return 0;
            case ZIP_SOURCE_SUPPORTS:
                return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                      ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                      ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
            case ZIP_SOURCE_ERROR:
                return 2 * sizeof(int);
            default:
                return 0;
        }
    };
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), 0, &errore);
    QVERIFY(z);
    const zip_int64_t i = zip_name_locate(z, voce, 0);
    QVERIFY(i >= 0);
    QVERIFY(zip_file_replace(z, zip_uint64_t(i), zip_source_function(z, leggi, fonte), 0) == 0);
    zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
    QVERIFY(zip_close(z) == 0);
}

// The entry voce of the zip declared in its directory (and its local
// header) as unpacking to dimensione bytes, whatever it unpacks to.
void DichiaraDimensione(const QString& file, const QByteArray& voce, quint32 dimensione) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    for (int i = b.indexOf("PK\x01\x02"); i >= 0; i = b.indexOf("PK\x01\x02", i + 4)) {
        const int lunghezza = qFromLittleEndian<quint16>(b.constData() + i + 28);
        if (b.mid(i + 46, lunghezza) != voce) continue;
        const quint32 locale = qFromLittleEndian<quint32>(b.constData() + i + 42);
        qToLittleEndian<quint32>(dimensione, b.data() + i + 24);
        qToLittleEndian<quint32>(dimensione, b.data() + locale + 22);
    }
    f.seek(0);
    f.write(b);
}

}  // namespace

class tst_LeggiFoglio : public QObject {
    Q_OBJECT
private slots:
    // The one reader of ISO dates: the sheets' date values take the date a
    // text starts with ("2023-01-01T10:00"), the import of a text cell only
    // a text that is the whole date; one or two digits of month and day, the
    // year's four, ASCII digits only.
    void dataIso_data() {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("intera");
        QTest::newRow("day") << "2023-01-01" << QDate(2023, 1, 1) << true;
        QTest::newRow("one digit") << "2023-1-5" << QDate(2023, 1, 5) << true;
        QTest::newRow("mixed") << "2026-12-7" << QDate(2026, 12, 7) << true;
        QTest::newRow("time") << "2023-01-01T10:00:00" << QDate(2023, 1, 1) << false;
        QTest::newRow("third digit") << "2023-01-012" << QDate(2023, 1, 1) << false;
        QTest::newRow("no day") << "2023-02-30" << QDate() << false;
        QTest::newRow("month 13") << "2023-13-01" << QDate() << false;
        QTest::newRow("year 0") << "0000-01-01" << QDate() << false;
        QTest::newRow("short year") << "23-01-01" << QDate() << false;
        QTest::newRow("long year") << "20231-01-01" << QDate() << false;
        QTest::newRow("long month") << "2023-001-01" << QDate() << false;
        QTest::newRow("slashes") << "2023/01/01" << QDate() << false;
        QTest::newRow("cut") << "2023-01-" << QDate() << false;
        QTest::newRow("blank first") << " 2023-01-01" << QDate() << false;
        QTest::newRow("empty") << "" << QDate() << false;
        QTest::newRow("arabic digits")
            << QString::fromUtf8("\u0662\u0660\u0662\u0663-01-01") << QDate() << false;
    }
    void dataIso() {
        QFETCH(QString, testo);
        QFETCH(QDate, data);
        QFETCH(bool, intera);
        qsizetype letti = -1;
        QCOMPARE(grid::DataIsoIniziale(testo, &letti), data);
        if (data.isValid()) QCOMPARE(letti == testo.size(), intera);
    }

    // Gnumeric names each sheet's title by a sheet-level defined name; its
    // shared strings are indented, some texts inline. Each shared string is
    // read by its position in the table: rich runs joined, phonetic runs
    // left out, blanks kept where the text preserves them.
    void stringheCondiviseGnumeric() {
        const QString file = NuovoPercorso(".xlsx");
        Xlsx(file,
             "\n  <workbookPr date1904=\"0\"/>\n  <bookViews>\n    <workbookView "
             "activeTab=\"0\"/>\n  </bookViews>\n  " +
                 Fogli({"Movimenti"}) +
                 "\n  <definedNames>\n    <definedName name=\"_xlnm.Sheet_Title\" "
                 "localSheetId=\"0\">&quot;Movimenti&quot;</definedName>\n    <definedName "
                 "name=\"_xlnm.Print_Area\" localSheetId=\"0\">#REF!</definedName>\n  "
                 "</definedNames>\n",
             {"\n  <sheetData>\n    <row r=\"1\" spans=\"1:4\">\n      <c r=\"A1\" t=\"s\">\n"
              "        <v>0</v>\n      </c>\n      <c r=\"B1\" t=\"s\">\n        <v>1</v>\n"
              "      </c>\n      <c r=\"C1\" t=\"inlineStr\">\n        <is>\n          "
              "<t>Risorsa</t>\n        </is>\n      </c>\n      <c r=\"D1\" t=\"s\">\n"
              "        <v>2</v>\n      </c>\n    </row>\n    <row r=\"2\">\n      <c r=\"A2\" "
              "t=\"s\"><v>3</v></c>\n      <c r=\"B2\" t=\"s\"><v>4</v></c>\n      <c r=\"C2\" "
              "t=\"s\"><v>5</v></c>\n      <c r=\"D2\" t=\"s\"><v>1</v></c>\n    </row>\n  "
              "</sheetData>\n"},
             "\n  <si>\n    <t>Data</t>\n  </si>\n  <si>\n    <t>Gruppo</t>\n  </si>\n  <si>\n"
             "    <t>Modalità</t>\n  </si>\n  <si><r><rPr><b/></rPr><t>Alimen</t></r><r>"
             "<t>tari</t></r><rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></si>\n  <si><t "
             "xml:space=\"preserve\"> Caffè _x0009_ </t></si>\n  <si><t>Cassa</t></si>\n");
        const grid::FoglioLetto f = grid::LeggiFoglio(file);
        QCOMPARE(Riga(f, 1), QStringList({"T:Data", "T:Gruppo", "T:Risorsa", "T:Modalità"}));
        QCOMPARE(Riga(f, 2),
                 QStringList({"T:Alimentari", "T: Caffè \t ", "T:Cassa", "T:Gruppo"}));
        // An index past the table is a damaged file.
        Xlsx(file, Fogli({"Movimenti"}), {"<sheetData><row r=\"1\"><c t=\"s\"><v>9</v></c>"
                                          "</row></sheetData>"},
             "<si><t>Data</t></si>");
        QCOMPARE(Motivo(file), grid::MotivoDanneggiato());
    }

    // Every value type of an .ods cell as LibreOffice writes it: the value
    // the file stores, whatever the cell shows.
    void odsTipiDiValore() {
        const QString file = NuovoPercorso(".ods");
        const QByteArray celle =
            "<table:table-cell office:value-type=\"currency\" office:currency=\"EUR\" "
            "office:value=\"1234.56\" calcext:value-type=\"currency\"><text:p>€ 1.234,56"
            "</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"percentage\" office:value=\"0.25\" "
            "calcext:value-type=\"percentage\"><text:p>25%</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"float\" office:value=\"-7.5\" "
            "calcext:value-type=\"float\"><text:p>-7,5</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"date\" office:date-value=\"2024-03-15\" "
            "calcext:value-type=\"date\"><text:p>15/03/24</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"date\" "
            "office:date-value=\"2024-03-16T18:30:00\" calcext:value-type=\"date\"><text:p>"
            "16/03/24 18:30</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\" "
            "calcext:value-type=\"boolean\"><text:p>VERO</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"false\" "
            "calcext:value-type=\"boolean\"><text:p>FALSO</text:p></table:table-cell>"
            "<table:table-cell office:value-type=\"time\" office:time-value=\"PT10H30M00S\" "
            "calcext:value-type=\"time\"><text:p>10:30</text:p></table:table-cell>"
            "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\" "
            "office:string-value=\"Città\" calcext:value-type=\"string\"><text:p>Citta"
            "</text:p></table:table-cell>" +
            TestoOds("Caffè");
        Ods(file, {{"Movimenti", "<table:table-row>" + celle + "</table:table-row>"}});
        QCOMPARE(Riga(grid::LeggiFoglio(file), 1),
                 QStringList({"N:1234.56", "N:0.25", "N:-7.5", "D:2024-03-15", "D:2024-03-16",
                              "T:Vero", "T:Falso", "T:10:30", "T:Città", "T:Città",
                              "T:Caffè"}));
    }

    // A formula cell is the result its file stores: LibreOffice's and
    // Gnumeric's .xlsx (<v> with its type), an .ods (the value of a cell
    // with table:formula), a .xls (the FORMULA record's result, a text in
    // the STRING record after it). An error result is its text, no number.
    // Without a stored result (openpyxl leaves <v> empty, a workbook that
    // asks to be recalculated on opening stores its writer's placeholder
    // 0) the cell is a formula the importer refuses.
    void formuleRisultati() {
        const QString xlsx = NuovoPercorso(".xlsx");
        const QByteArray riga =
            "<sheetData><row r=\"1\"><c r=\"A1\" s=\"0\" t=\"n\"><f aca=\"false\">10.5+2.25</f>"
            "<v>12.75</v></c><c r=\"B1\" t=\"str\"><f>\"Ca\"&amp;\"sa\"</f><v>Casa</v></c>"
            "<c r=\"C1\" t=\"str\"><f>\"\"</f><v></v></c>"
            "<c r=\"D1\" t=\"b\"><f>2&gt;1</f><v>1</v></c><c r=\"E1\" t=\"e\"><f>1/0</f>"
            "<v>#DIV/0!</v></c><c r=\"F1\"><f>D2*2</f>\n<v>\n</v></c><c r=\"G1\"><f>1+1</f></c>"
            "<c r=\"H1\" s=\"1\"><f>DATE(2024;3;1)</f><v>45352</v></c></row></sheetData>";
        const QByteArray stili =
            "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs>";
        const QStringList attese{"N:12.75", "T:Casa", "", "T:Vero", "T:#DIV/0!", "F", "F",
                                 "D:2024-03-01"};
        Xlsx(xlsx, Fogli({"Foglio1"}), {riga}, {}, stili);
        QCOMPARE(Riga(grid::LeggiFoglio(xlsx), 1), attese);
        Xlsx(xlsx, Fogli({"Foglio1"}) + "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>",
             {riga}, {}, stili);
        QCOMPARE(Riga(grid::LeggiFoglio(xlsx), 1),
                 QStringList({"F", "F", "F", "F", "F", "F", "F", "F"}));

        const QString ods = NuovoPercorso(".ods");
        Ods(ods, {{"Foglio1",
                   "<table:table-row><table:table-cell table:formula=\"of:=10.5+2.25\" "
                   "office:value-type=\"float\" office:value=\"12.75\" "
                   "calcext:value-type=\"float\"><text:p>12,75</text:p></table:table-cell>"
                   "<table:table-cell table:formula=\"of:=&quot;Ca&quot;&amp;&quot;sa&quot;\" "
                   "office:value-type=\"string\" office:string-value=\"Casa\" "
                   "calcext:value-type=\"string\"><text:p>Casa</text:p></table:table-cell>"
                   "<table:table-cell table:formula=\"of:=1/0\" office:value-type=\"string\" "
                   "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!"
                   "</text:p></table:table-cell><table:table-cell "
                   "table:formula=\"of:=[.A1]*2\"/></table:table-row>"}});
        QCOMPARE(Riga(grid::LeggiFoglio(ods), 1),
                 QStringList({"N:12.75", "T:Casa", "T:#DIV/0!", "F"}));

        const QString xls = NuovoPercorso(".xls");
        ScriviXls(xls, Righe{{QVariant::fromValue(Formula{"=10.5+2.25", 12.75}), "x",
                              QVariant::fromValue(Formula{"=\"Ca\"&\"sa\"", 0, "Casa"})}});
        QCOMPARE(Riga(grid::LeggiFoglio(xls), 1), QStringList({"N:12.75", "T:x", "T:Casa"}));
    }

    // The sheet read is the one the workbook opens on: an .xlsx's
    // workbookView activeTab (openpyxl also marks the first sheet
    // tabSelected), an .ods's ActiveTable in settings.xml, the first table
    // when it names none or one the file lacks; a .xls's current tab.
    void foglioAttivo() {
        const QString xlsx = NuovoPercorso(".xlsx");
        Xlsx(xlsx,
             "<bookViews><workbookView activeTab=\"1\"/></bookViews>" + Fogli({"2023", "2024"}),
             {"<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
              "<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>2023</t></is></c></row>"
              "</sheetData>",
              "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><sheetData><row "
              "r=\"1\"><c t=\"inlineStr\"><is><t>2024</t></is></c></row></sheetData>"});
        QCOMPARE(Riga(grid::LeggiFoglio(xlsx), 1), QStringList{"T:2024"});

        const QString ods = NuovoPercorso(".ods");
        const QList<QPair<QByteArray, QByteArray>> tabelle{
            {"2023", "<table:table-row>" + TestoOds("2023") + "</table:table-row>"},
            {"2024", "<table:table-row>" + TestoOds("2024") + "</table:table-row>"}};
        const struct {
            QByteArray attiva;
            QString atteso;
        } casi[] = {{"2024", "T:2024"}, {"", "T:2023"}, {"2025", "T:2023"}};
        for (const auto& c : casi) {
            Ods(ods, tabelle, c.attiva);
            QCOMPARE(Riga(grid::LeggiFoglio(ods), 1), QStringList{c.atteso});
        }

        const QString xls = NuovoPercorso(".xls");
        ScriviXls(xls, Righe{{"Dati"}});
        QCOMPARE(Riga(grid::LeggiFoglio(xls), 1), QStringList{"T:Dati"});
    }

    // A .csv's rows end at CR, LF or CR LF, the separator is that of the
    // first non-blank line; a quoted field keeps separators, line ends and
    // doubled quotes, and what follows its closing quote; a TAB after a
    // quoted field separates. In a UTF-8 file a text holding bytes that are
    // not UTF-8 is marked, those bytes read as Windows-1252.
    void csvRigheEVirgolette() {
        const struct {
            QByteArray testo;
            QList<QStringList> righe;
        } casi[] = {
            {"a;b\rc;d\r", {{"T:a", "T:b"}, {"T:c", "T:d"}}},
            {"a;b\r\nc;d", {{"T:a", "T:b"}, {"T:c", "T:d"}}},
            {"a;b\nc;d\n", {{"T:a", "T:b"}, {"T:c", "T:d"}}},
            {"\r\r\na;\r", {{}, {}, {"T:a"}}},
            {"a,b\rc;d", {{"T:a", "T:b"}, {"T:c;d"}}},
            {"a;b\r\"x\ry\r\nz\";b\rc", {{"T:a", "T:b"}, {"T:x\ry\r\nz", "T:b"}, {"T:c"}}},
            {"a\t\"b\"\tc\n\"\"\t\"d\"\"e\"\r", {{"T:a", "T:b", "T:c"}, {"", "T:d\"e"}}},
            {"\"a\"\"b\"x;c;\"\"", {{"T:a\"bx", "T:c"}}},
            {"a \"b\";c", {{"T:a \"b\"", "T:c"}}},
            {"Caff\xC3\xA8;\xC3\xA0 x\xE8\xC3\xA0\n", {{"T:Caffè", "X:à xèà"}}},
        };
        for (const auto& c : casi) {
            const QString file = NuovoPercorso(".csv");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.testo);
            f.close();
            const grid::FoglioLetto foglio = grid::LeggiFoglio(file);
            QList<QStringList> righe;
            for (int r = 1; r <= foglio.righe.size(); ++r) righe << Riga(foglio, r);
            QCOMPARE(righe, c.righe);
        }
    }

    // The reading tells its progress in every kind of file: figures that
    // only grow, several of them for a sheet of some thousand rows (a .xls
    // of some hundred: its writer here makes small workbooks only), the last
    // 1000 once the sheet is read, which is the sheet read without it.
    void avanzamento() {
        const struct {
            const char* estensione;
            void (*scrivi)(const QString&, const Righe&);
            int righe;
        } casi[] = {{".xlsx", ScriviXlsx, 3000},
                    {".ods", ScriviOds, 3000},
                    {".xls", ScriviXls, 400},
                    {".csv", ScriviCsv, 3000}};
        for (const auto& c : casi) {
            Righe righe{{"Data", "Gruppo", "Uscita"}};
            for (int i = 0; i < c.righe; ++i)
                righe << QVector<QVariant>{QDate(2024, 1, 1).addDays(i % 300),
                                           "Voce " + QString::number(i % 50), 1.5 + i};
            const QString file = NuovoPercorso(c.estensione);
            c.scrivi(file, righe);
            QVector<int> valori;
            const grid::FoglioLetto f =
                grid::LeggiFoglio(file, [&](int millesimi) { valori << millesimi; });
            QVERIFY2(valori.size() >= 5, c.estensione);
            QVERIFY2(std::adjacent_find(valori.cbegin(), valori.cend(),
                                        std::greater_equal<int>()) == valori.cend(),
                     c.estensione);
            QCOMPARE(valori.last(), 1000);
            QCOMPARE(f.righe.size(), c.righe + 1);
            QCOMPARE(Riga(f, c.righe + 1), Riga(grid::LeggiFoglio(file), c.righe + 1));
        }
    }

    // An .ods whose content unpacks to more than the file may weigh (a
    // large sheet as office programs write it) is read: here a second
    // table of 70 MB that is not the one read.
    void odsContenutoGrande() {
        const QString file = NuovoPercorso(".ods");
        Ods(file, {{"Movimenti", "<table:table-row>" + TestoOds("Data") + "</table:table-row>"},
                   {"Altro", "@"}});
        const QList<QByteArray> parti = VoceZip(file, "content.xml").split('@');
        VoceRipetuta(file, "content.xml", parti[0],
                     "<table:table-row>" + TestoOds(QByteArray(1024 * 1024, 'a')) +
                         "</table:table-row>",
                     70, parti[1]);
        QCOMPARE(Riga(grid::LeggiFoglio(file), 1), QStringList{"T:Data"});
    }

    // A zip whose directory declares 1 KB for an entry that unpacks past
    // the bound is refused as too large once the bytes really unpacked pass
    // it, in an .xlsx and an .ods; so is a single token of the XML longer
    // than any cell holds. The .ods is the .xlsx with its sheet as content.
    void zipCheMente() {
        const struct {
            QByteArray pezzo;
            int volte;
        } casi[] = {{"<x>" + QByteArray(1024 * 1024, 'a') + "</x>", 200},
                    {QByteArray(8 * 1024 * 1024, 'a'), 1}};
        for (const auto& c : casi) {
            const QString xlsx = NuovoPercorso(".xlsx");
            Xlsx(xlsx, Fogli({"Foglio1"}), {"<sheetData/>"});
            VoceRipetuta(xlsx, "xl/worksheets/sheet1.xml", "<worksheet><x>", c.pezzo, c.volte,
                         "</x><sheetData/></worksheet>");
            const QString ods = NuovoPercorso(".ods");
            QVERIFY(QFile::copy(xlsx, ods));
            DichiaraDimensione(xlsx, "xl/worksheets/sheet1.xml", 1024);
            QCOMPARE(Motivo(xlsx), grid::MotivoTroppoGrande());
            int errore = 0;
            zip_t* z = zip_open(QFile::encodeName(ods).constData(), 0, &errore);
            QVERIFY(z);
            zip_delete(z, zip_uint64_t(zip_name_locate(z, "_rels/.rels", 0)));
            zip_file_rename(z, zip_uint64_t(zip_name_locate(z, "xl/worksheets/sheet1.xml", 0)),
                            "content.xml", 0);
            QVERIFY(zip_close(z) == 0);
            DichiaraDimensione(ods, "content.xml", 1024);
            QCOMPARE(Motivo(ods), grid::MotivoTroppoGrande());
        }
    }

    // A text with one word in bold, as Gnumeric writes it into a .xls in
    // BIFF7 and BIFF8, is an RSTRING record: read as its text, as is a
    // BIFF8 LABEL. A boolean (BOOLERR) is "Vero" or "Falso" and an error its
    // text, as in the other formats, never the number freexl gives them.
    void xlsTestiRicchi() {
        const QVector<QVariant> riga{
            QVariant::fromValue(TestoRicco{"Auto"}),
            QVariant::fromValue(TestoRicco{"Caffè al bar"}),
            true,
            false,
            QVariant::fromValue(RecordXls{0x0205, QByteArray::fromHex("0F000701")}),
            "Cassa"};
        const QStringList attese{"T:Auto",  "T:Caffè al bar", "T:Vero",
                                 "T:Falso", "T:#DIV/0!",      "T:Cassa"};
        const QString xls = NuovoPercorso(".xls");
        ScriviXlsBiff7(xls, Righe{riga});
        QCOMPARE(Riga(grid::LeggiFoglio(xls), 1), attese);
        QVector<QVariant> biff8 = riga;
        biff8 << QVariant::fromValue(
            RecordXls{0x0204, QByteArray::fromHex("0F00090000") + "Etichetta"});
        ScriviXls(xls, Righe{biff8});
        QCOMPARE(Riga(grid::LeggiFoglio(xls), 1), attese + QStringList{"T:Etichetta"});
    }

    // A cell record the reader cannot read whole is kept as such with what
    // could be read, never as an empty cell: an RSTRING whose text runs past
    // its record, a formula whose text result never comes, an INTEGER record
    // of BIFF2, a BOOLERR cut short.
    void xlsRecordIlleggibili() {
        // The RSTRING's length, then in BIFF8 its flags byte.
        const struct {
            void (*scrivi)(const QString&, const Righe&);
            QByteArray testa;
        } versioni[] = {{ScriviXls, "0F00200000"}, {ScriviXlsBiff7, "0F002000"}};
        const QString xls = NuovoPercorso(".xls");
        for (const auto& v : versioni) {
            v.scrivi(
                xls,
                Righe{
                    {"x",
                     QVariant::fromValue(RecordXls{0x00D6, QByteArray::fromHex(v.testa) + "corto"}),
                     QVariant::fromValue(RecordXls{
                         0x0006, QByteArray::fromHex("0F00000000000000FFFF000000000000")}),
                     QVariant::fromValue(RecordXls{0x0002, QByteArray::fromHex("0000000500")}),
                     QVariant::fromValue(RecordXls{0x0205, QByteArray::fromHex("0F0001")}), "y"}});
            QCOMPARE(Riga(grid::LeggiFoglio(xls), 1),
                     QStringList({"T:x", "X:corto", "X:", "X:", "X:", "T:y"}));
        }

        // A rich text below the rows its sheet declares is a damaged file,
        // as freexl holds any value of its own there.
        ScriviXls(xls, Righe{{"x"}, {QVariant::fromValue(TestoRicco{"Auto"})}});
        Dimensioni(xls, 1);
        QCOMPARE(Motivo(xls), grid::MotivoDanneggiato());
    }

    // What is no regular file is refused before it is opened, named with
    // what it is: a FIFO named as a sheet (whose opening would wait for a
    // writer), a link to it, a folder, a device. A link to a sheet reads.
    void nonRegolari() {
        const QString fifo = NuovoPercorso(".xls"), link = NuovoPercorso(".xls"),
                      cartella = NuovoPercorso(".csv"), foglio = NuovoPercorso(".xls"),
                      alFoglio = NuovoPercorso(".xls");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, link));
        QVERIFY(QDir().mkdir(cartella));
        const struct {
            QString percorso;
            const char* tipo;
        } casi[] = {{fifo, "una pipe (FIFO)"},
                    {link, "una pipe (FIFO)"},
                    {cartella, "una cartella"},
                    {"/dev/zero", "un dispositivo"}};
        for (const auto& c : casi)
            QCOMPARE(Motivo(c.percorso), c.percorso + " non è un file regolare ma " +
                                             QString::fromUtf8(c.tipo) +
                                             ": non può essere aperto.");
        ScriviXls(foglio, Righe{{"Dati"}});
        QVERIFY(QFile::link(foglio, alFoglio));
        QCOMPARE(Riga(grid::LeggiFoglio(alFoglio), 1), QStringList{"T:Dati"});
    }

    // A .xls that would stop freexl (a crash, minutes of work, gigabytes) or
    // make it read past its buffers is refused before freexl sees it,
    // whichever sheet holds it: a second DIMENSION of 1,000,000 x 256
    // (freexl walked the new size over the old cells), 36 date cells of the
    // day 2,000,000,000 (freexl counts a day at a time), 11 hidden sheets of
    // 65,536 x 256, texts longer than their records (a LABEL, a sheet's
    // name, a shared string, one continued past a second record or from
    // half a character), a table of fewer strings than it declares. The
    // sheet the workbook opens on past the bound, or all sheets together
    // past theirs, are too large.
    void xlsOstile() {
        const auto le = [](auto v) {
            QByteArray b(sizeof v, 0);
            qToLittleEndian(v, b.data());
            return b;
        };
        const auto record = [](quint16 tipo, const QByteArray& dati) {
            return QVariant::fromValue(RecordXls{tipo, dati});
        };
        QVector<QVariant> date;
        for (int i = 0; i < 6; ++i) date << record(0x0203, le(quint16(16)) + le(2e9));
        const QByteArray testa = le(quint32(3)) + le(quint32(3)) + StringaSst("Foglio sbagliato") +
                                 StringaSst("Alfa");
        const QByteArray beta = le(quint16(4)) + QByteArray::fromHex("01");  // "Beta", UTF-16
        const auto u16 = [](const char* t) {
            QByteArray b;
            for (const char* c = t; *c; ++c) b += QByteArray(1, *c) + QByteArray(1, 0);
            return b;
        };
        const QString guasto = grid::MotivoDanneggiato(), troppo = grid::MotivoTroppoGrande();
        struct Caso {
            const char* nome;
            Righe righe;
            RitoccoXls ritocco;
            QString atteso;
        };
        const QList<Caso> casi{
            {"seconda DIMENSION",
             {{record(0x0200, QByteArray::fromHex("40420F00000000010000")), "x"}},
             {},
             guasto},
            {"date lontane", Righe(6, date), {}, guasto},
            {"fogli nascosti", {{"x"}}, {.fogliNascosti = 11, .righeNascosti = 65536, .colonneNascosti = 256}, guasto},
            {"fogli insieme", {{"x"}}, {.fogliNascosti = 5, .righeNascosti = 19000, .colonneNascosti = 100}, troppo},
            {"LABEL lunga", {{record(0x0204, QByteArray::fromHex("0F00F40100") + "corto")}}, {},
             guasto},
            {"nome lungo", {{"x"}}, {.lunghezzaNomeDati = 200}, guasto},
            {"stringhe mancanti",
             {{"Alfa", "Beta"}},
             {.sst = {le(quint32(3)) + le(quint32(4)) + StringaSst("Foglio sbagliato") +
                      StringaSst("Alfa") + StringaSst("Beta")}},
             guasto},
            {"stringa lunga",
             {{"Alfa", "Beta"}},
             {.sst = {testa + le(quint16(400)) + QByteArray::fromHex("01") + u16("Beta")}},
             guasto},
            {"stringa su tre record",
             {{"Alfa", "Beta"}},
             {.sst = {testa + beta + u16("B"), QByteArray::fromHex("01") + u16("e"),
                      QByteArray::fromHex("01") + u16("ta")}},
             guasto},
            {"mezzo carattere",
             {{"Alfa", "Beta"}},
             {.sst = {testa + beta + u16("B") + "e",
                      QByteArray::fromHex("01") + QByteArray(1, 0) + u16("ta")}},
             guasto},
            // A string continued as writers continue one: read whole.
            {"stringa continuata",
             {{"Alfa", "Beta"}},
             {.sst = {testa + beta + u16("Be"), QByteArray::fromHex("00") + "ta"}},
             "letto"},
        };
        const QString xls = NuovoPercorso(".xls");
        for (const Caso& c : casi) {
            ScriviXlsRitoccato(xls, c.righe, c.ritocco);
            QCOMPARE(Motivo(xls), c.atteso);
            if (c.atteso == "letto")
                QCOMPARE(Riga(grid::LeggiFoglio(xls), 1), (QStringList{"T:Alfa", "T:Beta"}));
        }

        // The sheet the workbook opens on declaring 65,536 x 256.
        ScriviXls(xls, Righe{{"x"}});
        Dimensioni(xls, 65536, 256);
        QCOMPARE(Motivo(xls), troppo);
    }

    // A compound file whose directory freexl would read past its buffers is
    // refused as damaged before freexl sees it: a name length of 0xFFFF, of
    // 0 or past the name field, the directory in the FAT's sector, a stream
    // longer than the file.
    void xlsCartellaGuasta() {
        const QString xls = NuovoPercorso(".xls");
        ScriviXls(xls, Righe{{"Data"}});
        QFile f(xls);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray sano = f.readAll();
        f.close();
        const qsizetype cartella = sano.size() - 512, radice = cartella, libro = cartella + 128;
        const struct {
            qsizetype dove;
            quint32 valore;
            int byte;
        } casi[] = {{radice + 0x40, 0xFFFF, 2},
                    {radice + 0x40, 0, 2},
                    {libro + 0x40, 66, 2},
                    {0x30, 0, 4},
                    {libro + 0x78, 0x7FFFFFFF, 4}};
        for (const auto& c : casi) {
            QByteArray b = sano;
            if (c.byte == 2)
                qToLittleEndian<quint16>(quint16(c.valore), b.data() + c.dove);
            else
                qToLittleEndian<quint32>(c.valore, b.data() + c.dove);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(b);
            f.close();
            QCOMPARE(Motivo(xls), grid::MotivoDanneggiato());
        }
    }

    // The same cell twice in a row of an .xlsx, or a cell behind the one
    // before it, is refused as damaged, as rows out of order are; cells
    // with and without references in order are read where they stand.
    void xlsxCelleInOrdine() {
        const QString file = NuovoPercorso(".xlsx");
        const QByteArray testa =
            "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Data"
            "</t></is></c></row>";
        const struct {
            QByteArray righe;
            QString atteso;
        } casi[] = {
            {"<row r=\"2\"><c r=\"G2\"><v>1</v></c><c r=\"G2\"><v>2</v></c></row>",
             grid::MotivoDanneggiato()},
            {"<row r=\"2\"><c r=\"G2\"><v>1</v></c><c r=\"C2\"><v>2</v></c></row>",
             grid::MotivoDanneggiato()},
            {"<row r=\"3\"><c><v>1</v></c></row><row r=\"2\"><c><v>2</v></c></row>",
             grid::MotivoDanneggiato()},
            {"<row r=\"2\"><c r=\"C2\"><v>1</v></c><c><v>2</v></c><c r=\"G2\"><v>3</v></c></row>",
             "letto"}};
        for (const auto& c : casi) {
            Xlsx(file, Fogli({"Foglio1"}), {testa + c.righe + "</sheetData>"});
            QCOMPARE(Motivo(file), c.atteso);
        }
        QCOMPARE(Riga(grid::LeggiFoglio(file), 2),
                 QStringList({"", "", "N:1", "N:2", "", "", "N:3"}));
    }

    // "_x005F_" escapes an underscore: an inline string, a shared string and
    // a formula's text result decode it once, "_x005F_x0041_" is "_x0041_".
    void escapeDecodificatiUnaVolta() {
        const QString file = NuovoPercorso(".xlsx");
        Xlsx(file, Fogli({"Foglio1"}),
             {"<sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>_x005F_x0041_</t></is></c>"
              "<c t=\"s\"><v>0</v></c><c t=\"str\"><f>\"_\"</f><v>_x005F_x0041_</v></c></row>"
              "</sheetData>"},
             "<si><t>_x005F_x0041_</t></si>");
        QCOMPARE(Riga(grid::LeggiFoglio(file), 1),
                 QStringList({"T:_x0041_", "T:_x0041_", "T:_x0041_"}));
    }

    // XML no real sheet holds, few bytes that would cost far more to read,
    // in every part the readers read: elements nested deeper than
    // kMassimoProfondita (damaged), a start tag of more than
    // kMassimoAttributi attributes or kMassimoEtichetta bytes, in UTF-8 as
    // in UTF-16, a shared-string table of more than kMassimoStringhe entries
    // (too large); the bounds themselves are read. A part whose declaration
    // names an encoding other than UTF-8 or the UTF-16 of its first bytes
    // (EBCDIC, which would hide its tags from the count) is damaged.
    void xmlOstile() {
        const auto annidati = [](const QByteArray& nome, int n) {
            return QByteArray("<" + nome + ">").repeated(n) +
                   QByteArray("</" + nome + ">").repeated(n);
        };
        const auto attributi = [](int n) {
            QByteArray a;
            for (int i = 0; i < n; ++i) a += " a" + QByteArray::number(i) + "=\"\"";
            return a;
        };
        const QByteArray riga = "<row r=\"1\"><c t=\"inlineStr\"><is><t>Data</t></is></c></row>";
        const QString troppo = grid::MotivoTroppoGrande(), guasto = grid::MotivoDanneggiato();
        const auto utf16 = [](const QByteArray& xml) {
            QByteArray b("\xFF\xFE", 2);
            for (const QChar c : QString::fromUtf8(xml))
                b += QByteArray(reinterpret_cast<const char*>(&c), 2);
            return b;
        };
        const auto ebcdic = [](const QByteArray& xml) -> QByteArray {
            return QStringEncoder("IBM037")(QString::fromUtf8(xml));
        };
        const QByteArray foglio = "<worksheet xmlns=\"" + kMain + "\">";
        struct Caso {
            const char* nome;
            const char* voce;
            QByteArray testo;  // the part's whole text
            QString atteso;
        };
        const int p = grid::kMassimoProfondita, n = grid::kMassimoAttributi;
        const QList<Caso> casi{
            {"foglio al limite", "xl/worksheets/sheet1.xml",
             foglio + annidati("x", p - 1) + "<sheetData>" + riga + "</sheetData></worksheet>",
             "letto"},
            {"foglio profondo", "xl/worksheets/sheet1.xml",
             foglio + annidati("x", p) + "<sheetData>" + riga + "</sheetData></worksheet>", guasto},
            {"aperti senza fine", "xl/worksheets/sheet1.xml",
             foglio + QByteArray("<x>").repeated(100000), guasto},
            {"stringhe profonde", "xl/sharedStrings.xml",
             "<sst xmlns=\"" + kMain + "\"><si>" + annidati("r", p) + "</si></sst>", guasto},
            {"relazioni profonde", "xl/_rels/workbook.xml.rels", "", guasto},
            {"attributi al limite", "xl/worksheets/sheet1.xml",
             foglio + "<sheetData><row" + attributi(n) + "/>" + riga + "</sheetData></worksheet>",
             "letto"},
            {"attributi", "xl/worksheets/sheet1.xml",
             foglio + "<sheetData><row" + attributi(n + 1) + "/>" + riga +
                 "</sheetData></worksheet>",
             troppo},
            {"etichetta lunga", "xl/worksheets/sheet1.xml",
             foglio + "<sheetData><row a=\"" + QByteArray(int(grid::kMassimoEtichetta), 'a') +
                 "\"/>" + riga + "</sheetData></worksheet>",
             troppo},
            {"UTF-16", "xl/worksheets/sheet1.xml",
             utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + foglio + "<sheetData>" + riga +
                   "</sheetData></worksheet>"),
             "letto"},
            {"attributi in UTF-16", "xl/worksheets/sheet1.xml",
             utf16(foglio + "<sheetData><row" + attributi(n + 1) + "/>" + riga +
                   "</sheetData></worksheet>"),
             troppo},
            {"corpo in EBCDIC", "xl/worksheets/sheet1.xml",
             "<?xml version=\"1.0\" encoding=\"IBM037\"?>" +
                 ebcdic(foglio + "<sheetData><row" + attributi(n + 1) + "/>" + riga +
                        "</sheetData></worksheet>"),
             guasto},
            {"dichiarazione che mente", "xl/worksheets/sheet1.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>" + foglio + "<sheetData>" + riga +
                 "</sheetData></worksheet>",
             guasto}};
        const QString xlsx = NuovoPercorso(".xlsx");
        for (const Caso& c : casi) {
            Xlsx(xlsx, Fogli({"Foglio1"}), {"<sheetData>" + riga + "</sheetData>"},
                 "<si><t>x</t></si>");
            // Empty: the part as written, elements nested in its root.
            CambiaVoceZip(xlsx, c.voce, [&](QByteArray x) {
                return c.testo.isEmpty()
                           ? x.replace("</Relationships>", annidati("x", p) + "</Relationships>")
                           : c.testo;
            });
            QVERIFY2(Motivo(xlsx) == c.atteso, c.nome);
        }
        // The table of shared strings, as libzip deflates it.
        Xlsx(xlsx, Fogli({"Foglio1"}), {"<sheetData>" + riga + "</sheetData>"},
             "<si><t>x</t></si>");
        VoceRipetuta(xlsx, "xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">", "<si/>",
                     int(grid::kMassimoStringhe) + 1, "</sst>");
        QCOMPARE(Motivo(xlsx), troppo);

        // The .ods content and settings.
        const QString ods = NuovoPercorso(".ods");
        Ods(ods, {{"Foglio1", "<table:table-row>" + TestoOds(annidati("text:span", p)) +
                                  "</table:table-row>"}});
        QCOMPARE(Motivo(ods), guasto);
        Ods(ods, {{"Foglio1", "<table:table-row>" + TestoOds("Data") + "</table:table-row>"}},
            "Foglio1");
        CambiaVoceZip(ods, "settings.xml", [&](QByteArray x) {
            return x.replace("<office:settings>", "<office:settings>" + annidati("x", p));
        });
        QCOMPARE(Motivo(ods), guasto);
    }

    // A sheet the device fails to read (a stick pulled out) is no damaged
    // file, nor one cut short: the device is named, with the file.
    void letturaFallita() {
        if (!NelGuasto())
            return VerificaNelGuasto("tst_LeggiFoglio", "letturaFallita", "illeggibile.csv",
                                     "read");
        const QString csv = CartellaProva() + "illeggibile.csv";
        QFile f(csv);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Data;Gruppo\r\n01/03/2024;Casa\r\n");
        f.close();
        QCOMPARE(Motivo(csv), TestoGuasto(GuastoSistema::LetturaFallita, csv));
        QFile::remove(csv);
        QCOMPARE(Motivo(csv), TestoGuasto(GuastoSistema::FileMancante, csv));
    }
};

ZOQ_TEST(tst_LeggiFoglio)
#include "tst_LeggiFoglio.moc"
