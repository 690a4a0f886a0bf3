/*
 * Writes rows of QVariant cells as test spreadsheets: .xlsx through libxlsxwriter or as hand-made
 * XML, .ods as XML, .csv as encoded text and .xls byte by byte, container included. The writers
 * walk the rows in order and pick a cell's form from the type its QVariant holds; an invalid
 * QVariant is an empty cell. Several public functions only choose flags for Xlsx, Ods and Xls,
 * which do the work. Where a format stores dates as day numbers, Seriale supplies them. Zip parts
 * are handed to libzip by pointer, so their bytes must outlive zip_close.
 */
#include "tests/support/fogli.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QtEndian>
#include <cmath>

#include "platform/GiornoZero.h"
#include "platform/jet/jet.h"

namespace zoqtest {

namespace {

// True only when the QVariant holds a Formula itself; the comparison of type ids rules out a value
// that could merely be converted to one.
bool EFormula(const QVariant& v) {
    return v.canConvert<Formula>() && v.userType() == qMetaTypeId<Formula>();
}

// The day after kGiornoZero is 1, an earlier date comes out negative, and an invalid date gives 0
// because daysTo does.
double Seriale(const QDate& d) { return double(kGiornoZero.daysTo(d)); }

QByteArray Xml(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

// A text as an office program writes it into an .ods cell: one text:p per
// line, a TAB as text:tab, every blank after the first of a run as text:s.
QByteArray ParagrafiOds(const QString& testo) {
    // An empty text still gives one empty paragraph, since split returns a single empty piece. For
    // "a", two blanks and "b", the first blank stays in the text, the second becomes a text:s, and
    // "b" follows it.
    QByteArray r;
    for (const QString& riga : testo.split(QLatin1Char('\n'))) {
        r += "<text:p>";
        QString pezzo;
        for (qsizetype i = 0; i < riga.size(); ++i) {
            const QChar ch = riga[i];
            const bool ripetuto =
                ch == QLatin1Char(' ') && i > 0 && riga[i - 1] == QLatin1Char(' ');
            if (!ripetuto && ch != QLatin1Char('\t')) {
                pezzo += ch;
                continue;
            }
            // The pending piece goes out before the element to keep the order of the text. Only
            // the piece is escaped, because the element must stay markup.
            r += Xml(pezzo) + (ripetuto ? "<text:s/>" : "<text:tab/>");
            pezzo.clear();
        }
        r += Xml(pezzo) + "</text:p>";
    }
    return r;
}

// inLinea: rows streamed (constant memory), texts as inline strings.
void Xlsx(const QString& percorso, const Righe& righe, bool inLinea) {
    // With constant memory libxlsxwriter writes out a row as soon as a later one begins, so the
    // cells must be written row by row, as the loops below do.
    lxw_workbook_options o{};
    o.constant_memory = inLinea ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(percorso).constData(), &o);
    // The first sheet is a decoy: a reader that takes sheet one instead of the active one finds
    // "Foglio sbagliato". The activation of "Dati" below is what tells the two apart.
    lxw_worksheet* vuoto = workbook_add_worksheet(wb, "Vuoto");
    worksheet_write_string(vuoto, 0, 0, "Foglio sbagliato", nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Dati");
    lxw_format* data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c) {
            const QVariant& v = righe[r][c];
            if (!v.isValid()) continue;
            if (EFormula(v)) {
                const Formula f = v.value<Formula>();
                // libxlsxwriter does not calculate, so the result is stored beside the formula; a
                // reader that takes cached results gets f.valore.
                worksheet_write_formula_num(ws, r, c, f.testo.toUtf8().constData(), nullptr,
                                            f.valore);
            } else if (v.typeId() == QMetaType::QDate) {
                // An .xlsx date is only a number; the cell format is what marks it as a date, so
                // the two must be written together.
                worksheet_write_number(ws, r, c, Seriale(v.toDate()), data);
            } else if (v.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(ws, r, c, v.toBool(), nullptr);
            } else if (v.typeId() == QMetaType::QString) {
                worksheet_write_string(ws, r, c, v.toString().toUtf8().constData(), nullptr);
            } else {
                worksheet_write_number(ws, r, c, v.toDouble(), nullptr);
            }
        }
    worksheet_activate(ws);
    workbook_close(wb);
}

}  // namespace

void ScriviXlsx(const QString& percorso, const Righe& righe) { Xlsx(percorso, righe, false); }

void ScriviXlsxInLinea(const QString& percorso, const Righe& righe) { Xlsx(percorso, righe, true); }

namespace {

// Each row is first turned into the XML of its cells, then equal neighbours are folded when
// ripetute is set, cells within a row before whole rows. Comparing the finished XML is enough,
// since equal cells give equal bytes.
void Ods(const QString& percorso, const Righe& righe, bool ripetute) {
    QVector<QByteArray> righeXml;
    for (const auto& riga : righe) {
        QVector<QByteArray> celle;
        for (const QVariant& v : riga) {
            if (!v.isValid()) {
                celle << "<table:table-cell/>";
            } else if (EFormula(v)) {
                const Formula f = v.value<Formula>();
                celle << "<table:table-cell table:formula=\"of:" + Xml(f.testo) +
                             "\" office:value-type=\"float\" office:value=\"" +
                             QByteArray::number(f.valore) + "\"><text:p>" +
                             QByteArray::number(f.valore) + "</text:p></table:table-cell>";
            } else if (v.typeId() == QMetaType::QDate) {
                celle << "<table:table-cell office:value-type=\"date\" office:date-value=\"" +
                             v.toDate().toString("yyyy-MM-dd").toLatin1() + "\"><text:p>" +
                             v.toDate().toString("dd/MM/yyyy").toLatin1() +
                             "</text:p></table:table-cell>";
            } else if (v.typeId() == QMetaType::QString) {
                celle << "<table:table-cell office:value-type=\"string\">" +
                             ParagrafiOds(v.toString()) + "</table:table-cell>";
            } else {
                // Numbers of any type end here, and a bool too, as 1 or 0. Fifteen significant
                // digits hide binary noise: 0.1 + 0.2 is written as 0.3.
                celle << "<table:table-cell office:value-type=\"float\" office:value=\"" +
                             QByteArray::number(v.toDouble(), 'g', 15) + "\"><text:p>" +
                             QByteArray::number(v.toDouble(), 'g', 15) +
                             "</text:p></table:table-cell>";
            }
        }
        QByteArray xml;
        // Run-length folding: i stands on the first cell of a run and n counts it. The cells A, A,
        // B give A with a repeat count of 2, then B alone. Without ripetute n stays 1 and each
        // cell is written out.
        for (int i = 0; i < celle.size();) {
            int n = 1;
            while (ripetute && i + n < celle.size() && celle[i + n] == celle[i]) ++n;
            // The replacement works on a copy and reaches only the opening tag: the closing tag
            // has a slash after its bracket, and brackets inside the cell's text have been escaped
            // by Xml.
            xml += n == 1 ? celle[i]
                          : QByteArray(celle[i]).replace(
                                "<table:table-cell",
                                "<table:table-cell table:number-columns-repeated=\"" +
                                    QByteArray::number(n) + "\"");
            i += n;
        }
        righeXml << xml;
    }
    QByteArray corpo;
    for (int i = 0; i < righeXml.size();) {
        int n = 1;
        while (ripetute && i + n < righeXml.size() && righeXml[i + n] == righeXml[i]) ++n;
        corpo += (n == 1 ? QByteArray("<table:table-row>")
                         : "<table:table-row table:number-rows-repeated=\"" +
                               QByteArray::number(n) + "\">") +
                 righeXml[i] + "</table:table-row>\n";
        i += n;
    }
    // Fills the sheet up to 1048576 rows with one repeated empty row, as office programs do: after
    // 10 rows of data the count is 1048566. A reader that expanded the repeats literally would
    // build over a billion empty cells.
    if (ripetute)
        corpo +=
            "<table:table-row table:number-rows-repeated=\"" +
            QByteArray::number(1048576 - righe.size()) +
            "\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>\n";
    const QByteArray contenuto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\">"
        "<office:body><office:spreadsheet><table:table table:name=\"Dati\">\n" +
        corpo + "</table:table></office:spreadsheet></office:body></office:document-content>\n";
    const QByteArray manifesto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    static const QByteArray tipo = "application/vnd.oasis.opendocument.spreadsheet";
    QFile::remove(percorso);
    int errore = 0;
    zip_t* z =
        zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    const auto aggiungi = [z](const char* nome, const QByteArray& dati, bool comprimi) {
        // With a last argument of 0 libzip neither copies nor frees the buffer, and it reads it
        // only in zip_close. The data passed here must therefore be named variables that live
        // until then, not temporaries.
        zip_source_t* s = zip_source_buffer(z, dati.constData(), zip_uint64_t(dati.size()), 0);
        const zip_int64_t i = zip_file_add(z, nome, s, ZIP_FL_OVERWRITE);
        zip_set_file_compression(z, zip_uint64_t(i), comprimi ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    };
    // OpenDocument wants the mimetype entry first in the package and uncompressed, so that the
    // type can be read at a fixed place; keep this call ahead of the others and its flag false.
    aggiungi("mimetype", tipo, false);
    aggiungi("META-INF/manifest.xml", manifesto, true);
    aggiungi("content.xml", contenuto, true);
    zip_close(z);
}

}  // namespace

void ScriviOds(const QString& percorso, const Righe& righe) { Ods(percorso, righe, false); }

void ScriviOdsRipetute(const QString& percorso, const Righe& righe) { Ods(percorso, righe, true); }

// Builds the package part by part, with the layout and attributes openpyxl gives it. Texts are
// inline strings, so there is no shared strings part. With assoluto the relationship names the
// sheet by its path from the package root, otherwise relative to the xl folder; a reader has to
// resolve both to the same part.
void ScriviXlsxOpenpyxl(const QString& percorso, const Righe& righe, bool assoluto) {
    QByteArray dati;
    for (int r = 0; r < righe.size(); ++r) {
        dati += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < righe[r].size(); ++c) {
            const QVariant& v = righe[r][c];
            if (!v.isValid()) continue;
            // The reference joins the column letter and the row counted from 1: r = 0 and c = 2
            // give C1. One letter covers columns A to Z, so a row may have at most 26 cells.
            const QByteArray rif =
                QByteArray("r=\"") + char('A' + c) + QByteArray::number(r + 1) + "\"";
            // Style index 1 on a date picks the second entry of cellXfs in the stylesheet below,
            // the one with number format 164 (yyyy-mm-dd). Reordering those entries would turn
            // dates into plain numbers.
            if (v.typeId() == QMetaType::QString)
                dati +=
                    "<c " + rif + " t=\"inlineStr\"><is><t>" + Xml(v.toString()) + "</t></is></c>";
            else if (v.typeId() == QMetaType::QDate)
                dati += "<c " + rif + " s=\"1\" t=\"n\"><v>" +
                        QByteArray::number(Seriale(v.toDate())) + "</v></c>";
            else if (v.typeId() == QMetaType::Bool)
                dati += "<c " + rif + " t=\"b\"><v>" + (v.toBool() ? "1" : "0") + "</v></c>";
            else
                dati += "<c " + rif + " t=\"n\"><v>" + QByteArray::number(v.toDouble(), 'g', 17) +
                        "</v></c>";
        }
        dati += "</row>";
    }
    static const char kRel[] =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QByteArray relazioni =
        QByteArray(
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships\"><Relationship Type=\"") +
        kRel + "worksheet\" Target=\"" +
        (assoluto ? "/xl/worksheets/sheet1.xml" : "worksheets/sheet1.xml") +
        "\" Id=\"rId1\"/><Relationship Type=\"" + kRel +
        "styles\" Target=\"styles.xml\" Id=\"rId2\"/></Relationships>";
    const QList<QPair<QByteArray, QByteArray>> voci{
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default "
         "Extension=\"rels\" ContentType=\"application/"
         "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
         "ContentType=\"application/xml\"/><Override PartName=\"/xl/styles.xml\" "
         "ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/><Override "
         "PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/><Override "
         "PartName=\"/xl/workbook.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
        {"_rels/.rels",
         QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                    "relationships\"><Relationship Type=\"") +
             kRel + "officeDocument\" Target=\"xl/workbook.xml\" Id=\"rId1\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><workbookPr/>"
         "<workbookProtection/><bookViews><workbookView visibility=\"visible\" minimized=\"0\" "
         "activeTab=\"0\"/></bookViews><sheets><sheet "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "name=\"Movimenti\" sheetId=\"1\" state=\"visible\" r:id=\"rId1\"/></sheets>"
         "<definedNames/><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>"},
        {"xl/_rels/workbook.xml.rels", relazioni},
        {"xl/styles.xml",
         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts "
         "count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/></numFmts><fonts "
         "count=\"1\"><font><name val=\"Calibri\"/><sz val=\"11\"/></font></fonts><fills "
         "count=\"1\"><fill><patternFill/></fill></fills><borders "
         "count=\"1\"><border><left/><right/>"
         "<top/><bottom/><diagonal/></border></borders><cellStyleXfs count=\"1\"><xf "
         "numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs><cellXfs "
         "count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/><xf "
         "numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" applyNumberFormat=\"1\" "
         "xfId=\"0\"/></cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
         "builtinId=\"0\"/></cellStyles></styleSheet>"},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetPr>"
         "<outlinePr summaryBelow=\"1\" summaryRight=\"1\"/></sheetPr><sheetViews><sheetView "
         "workbookViewId=\"0\"/></sheetViews><sheetFormatPr baseColWidth=\"8\" "
         "defaultRowHeight=\"15\"/><sheetData>" +
             dati + "</sheetData></worksheet>"}};
    ScriviZip(percorso, voci);
}

// The entries are written in the order of the list. As the sources only point into voci, the list
// must stay alive until zip_close has written the file.
void ScriviZip(const QString& percorso, const QList<QPair<QByteArray, QByteArray>>& voci) {
    QFile::remove(percorso);
    int errore = 0;
    zip_t* z =
        zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    for (const auto& [nome, xml] : voci)
        zip_file_add(z, nome.constData(),
                     zip_source_buffer(z, xml.constData(), zip_uint64_t(xml.size()), 0),
                     ZIP_FL_OVERWRITE);
    zip_close(z);
}

// Returns the entry uncompressed, since zip_stat's size is that of the unpacked data. An archive
// that does not open, or has no such entry, gives an empty array. The archive was only read, so it
// is discarded rather than closed.
QByteArray VoceZip(const QString& percorso, const char* voce) {
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
    zip_stat_t st;
    QByteArray xml;
    if (z && zip_stat(z, voce, 0, &st) == 0) {
        xml.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen(z, voce, 0);
        zip_fread(f, xml.data(), st.size);
        zip_fclose(f);
    }
    if (z) zip_discard(z);
    return xml;
}

// VoceZip has closed the archive again before it is opened here for writing. The entry must
// already exist, because it is replaced at the index found by its name. The new bytes stay in
// nuovo until zip_close reads them; the other entries are kept.
void CambiaVoceZip(const QString& percorso, const char* voce,
                   const std::function<QByteArray(QByteArray)>& cambia) {
    const QByteArray nuovo = cambia(VoceZip(percorso, voce));
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), 0, &errore);
    zip_file_replace(z, zip_uint64_t(zip_name_locate(z, voce, 0)),
                     zip_source_buffer(z, nuovo.constData(), zip_uint64_t(nuovo.size()), 0), 0);
    zip_close(z);
}

void ScriviCsvCome(const QString& percorso, const Righe& righe, const FormatoCsv& formato) {
    const QLocale it(QLocale::Italian, QLocale::Italy);
    const auto numero = [&](double v) -> QString {
        switch (formato.numeri) {
            case FormatoCsv::Python: {
                // The shortest digits that read back as the same double, with ".0" added to whole
                // numbers as Python prints floats: 3 becomes "3.0", 0.1 stays "0.1", and a form
                // with an exponent is left alone.
                const QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
                return t.contains('.') || t.contains('e') ? t : t + ".0";
            }
            case FormatoCsv::EuroMostrati:
                // The sign goes before the currency symbol, so the number itself is formatted
                // without it: -3.5 becomes "-€ 3,50".
                return (v < 0 ? "-€ " : "€ ") + it.toString(std::fabs(v), 'f', 2);
            default:
                return it.toString(v, 'g', 15);
        }
    };
    const QString separatore(QChar::fromLatin1(formato.separatore));
    QByteArray testo;
    for (const auto& riga : righe) {
        QStringList celle;
        for (const QVariant& v : riga) {
            if (!v.isValid()) {
                celle << QString();
            } else if (v.typeId() == QMetaType::QDate) {
                celle << v.toDate().toString(formato.data);
            } else if (v.typeId() == QMetaType::QString) {
                QString t = v.toString();
                // Quotes are needed only where the text holds the separator, a quote or a line
                // break, unless the format wants them on every text. Inner quotes are doubled: 5"
                // tubo becomes "5"" tubo".
                const bool virgolette = formato.virgoletteOgniTesto || t.contains(separatore) ||
                                        t.contains('"') || t.contains('\n') || t.contains('\r');
                celle << (virgolette ? '"' + t.replace("\"", "\"\"") + '"' : t);
            } else {
                celle << numero(v.toDouble());
            }
        }
        QStringEncoder codifica(formato.codifica);
        if (!codifica.isValid()) qFatal("codifica sconosciuta: %s", formato.codifica);
        // The line ending is added after the encoding and does not pass through the encoder, so
        // formato must give it in the bytes the file needs.
        testo += QByteArray(codifica.encode(celle.join(separatore))) + formato.fineRiga;
    }
    QFile f(percorso);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(testo);
}

void ScriviCsv(const QString& percorso, const Righe& righe) {
    ScriviCsvCome(percorso, righe, FormatoCsv());
}

namespace {

// A BIFF record: type, length, data.
void Record(QByteArray& s, quint16 tipo, const QByteArray& dati) {
    // The length counts the data without these four header bytes and has 16 bits, so one record
    // holds at most 65535 bytes; BIFF itself sets lower limits and splits longer data over
    // CONTINUE records.
    QByteArray t(4, 0);
    qToLittleEndian<quint16>(tipo, t.data());
    qToLittleEndian<quint16>(quint16(dati.size()), t.data() + 2);
    s += t + dati;
}

QByteArray U8(quint8 v) { return QByteArray(1, char(v)); }

QByteArray U16(quint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray U32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}

template <class T>
bool E(const QVariant& v) {
    return v.userType() == qMetaTypeId<T>();
}

QByteArray Bof(quint16 tipo, bool biff8) {
    return biff8 ? U16(0x0600) + U16(tipo) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(0x06)
                 : U16(0x0500) + U16(tipo) + U16(0x096C) + U16(0x07C9);
}

// Two bytes for each QChar, so a character outside the basic plane takes two units. That agrees
// with QString::size, which the callers write as the length.
QByteArray Utf16(const QString& s) {
    QByteArray b;
    for (QChar c : s) b += U16(c.unicode());
    return b;
}

// The characters of a text: in BIFF8 a flags byte and one byte a character
// when all are ASCII, else two (as Gnumeric writes them); in BIFF7 the code
// page 1252.
QByteArray Caratteri(const QString& s, bool biff8) {
    bool ascii = true;
    for (QChar c : s) ascii = ascii && c.unicode() < 0x80;
    if (!biff8) return s.toLatin1();
    return ascii ? U8(0) + s.toLatin1() : U8(1) + Utf16(s);
}

// The XF record: font 0, the number format, a cell XF.
QByteArray Xf(quint16 formato, bool stile, bool biff8) {
    // The first three fields take 6 bytes; zeros fill the record up to the 20 bytes of BIFF8 or
    // the 16 of BIFF7. The third field tells a style XF from a cell XF.
    QByteArray d = U16(0) + U16(formato) + U16(stile ? 0xFFF5 : 0x0001);
    d += QByteArray((biff8 ? 20 : 16) - d.size(), 0);
    return d;
}

// A BOUNDSHEET record of a worksheet named nome; its offset is patched later.
QByteArray Boundsheet(const QString& nome, bool biff8) {
    // The order of the fields matters to Xls, which patches them by position: bytes 0 to 3 the
    // offset, 4 the visibility, 5 the sheet type, 6 the length of the name. Names must be Latin-1
    // and fit a one-byte length.
    return U32(0) + U8(0) + U8(0) + U8(quint8(nome.size())) + (biff8 ? U8(0) : QByteArray()) +
           nome.toLatin1();
}

// A worksheet's records from rows of values: in BIFF8 texts as shared
// strings by their index in testi, in BIFF7 as LABEL records; dates with XF
// 16, formulas with their stored result.
QByteArray FoglioXls(const Righe& righe, const QStringList& testi, bool biff8) {
    // Rows may differ in length, so the sheet is declared as wide as its longest one.
    int colonne = 0;
    for (const auto& riga : righe) colonne = qMax(colonne, int(riga.size()));
    QByteArray foglio;
    Record(foglio, 0x0809, Bof(0x0010, biff8));
    Record(foglio, 0x0200,
           biff8 ? U32(0) + U32(quint32(righe.size())) + U16(0) + U16(quint16(colonne)) + U16(0)
                 : U16(0) + U16(quint16(righe.size())) + U16(0) + U16(quint16(colonne)) + U16(0));
    const auto doppio = [](double n) {
        QByteArray b(8, 0);
        qToLittleEndian(n, b.data());
        return b;
    };
    for (int r = 0; r < righe.size(); ++r)
        for (int c = 0; c < righe[r].size(); ++c) {
            const QVariant& v = righe[r][c];
            if (!v.isValid()) continue;
            const QByteArray dove = U16(quint16(r)) + U16(quint16(c));
            if (E<Formula>(v)) {
                // The formula's tokens: the result as a constant.
                const Formula f = v.value<Formula>();
                // The eight-byte result field cannot hold a text. It then gets a marker instead of
                // a number, and the text follows in a STRING record (0x0207) right after the
                // formula. An empty testoRisultato means a numeric result, taken from valore.
                const bool testo = !f.testoRisultato.isEmpty();
                const QByteArray risultato =
                    testo ? QByteArray::fromHex("000000000000FFFF") : doppio(f.valore);
                // The formula's own text, testo, is not written in this format. The length of the
                // string token is one byte, so a text result may have at most 255 characters.
                const QByteArray token = testo ? U8(0x17) + U8(quint8(f.testoRisultato.size())) +
                                                     (biff8 ? U8(1) + Utf16(f.testoRisultato)
                                                            : f.testoRisultato.toLatin1())
                                               : U8(0x1F) + doppio(f.valore);
                Record(foglio, 0x0006,
                       dove + U16(15) + risultato + U16(0) + U32(0) + U16(quint16(token.size())) +
                           token);
                if (testo)
                    Record(foglio, 0x0207,
                           U16(quint16(f.testoRisultato.size())) +
                               (biff8 ? U8(1) + Utf16(f.testoRisultato)
                                      : f.testoRisultato.toLatin1()));
            } else if (E<TestoRicco>(v)) {
                // Gnumeric: the text, then its runs (the first word in the
                // second font, the rest in the first).
                const QString t = v.value<TestoRicco>().testo;
                // Where the second run starts: 4 for "Nota spese". Without a blank indexOf gives
                // -1 and qMax makes it 1, so only the first character has the other font and the
                // two runs still start at different places.
                const int fine = qMax(1, int(t.indexOf(' ')));
                const QByteArray corsi =
                    biff8 ? U16(2) + U16(0) + U16(1) + U16(quint16(fine)) + U16(0)
                          : U8(2) + U8(0) + U8(1) + U8(quint8(fine)) + U8(0);
                Record(foglio, 0x00D6,
                       dove + U16(15) + U16(quint16(t.size())) + Caratteri(t, biff8) + corsi);
            } else if (E<RecordXls>(v)) {
                // Lets a test write a record of its own choosing: only row and column are supplied
                // here, so dati must hold everything after them, the XF index included.
                const RecordXls x = v.value<RecordXls>();
                Record(foglio, x.tipo, dove + x.dati);
            } else if (v.typeId() == QMetaType::Bool) {
                Record(foglio, 0x0205, dove + U16(15) + U8(v.toBool() ? 1 : 0) + U8(0));
            } else if (v.typeId() == QMetaType::QString) {
                // Xls has collected the text cells of these same rows into testi, so indexOf finds
                // every one. BIFF7 has no shared strings, hence the text in the cell itself.
                if (biff8)
                    Record(foglio, 0x00FD,
                           dove + U16(15) + U32(quint32(testi.indexOf(v.toString()))));
                else
                    Record(foglio, 0x0204,
                           dove + U16(15) + U16(quint16(v.toString().size())) +
                               v.toString().toLatin1());
            } else {
                const bool data = v.typeId() == QMetaType::QDate;
                Record(foglio, 0x0203,
                       dove + U16(data ? 16 : 15) +
                           doppio(data ? Seriale(v.toDate()) : v.toDouble()));
            }
        }
    Record(foglio, 0x000A, QByteArray());
    return foglio;
}

// Builds the workbook stream as globals, decoy sheet, "Dati", then hidden sheets, and wraps it in
// a compound file by hand. The globals hold the offset of each sheet in the stream, which is known
// only once the globals are complete; they are therefore written with zeros and patched at the
// end.
void Xls(const QString& percorso, const Righe& righe, bool biff8, const RitoccoXls& ritocco = {}) {
    const Righe vuoto{{QStringLiteral("Foglio sbagliato")}};
    // Shared strings (BIFF8).
    QStringList testi;
    // celle counts every text cell, testi each different text once, and the table states both
    // numbers. With the cells A, A, B the decoy's text makes them 4 and 3, and the decoy's text
    // has index 0.
    int celle = 0;
    for (const Righe* foglio : {&vuoto, &righe})
        for (const auto& riga : *foglio)
            for (const QVariant& v : riga)
                if (v.isValid() && v.typeId() == QMetaType::QString) {
                    ++celle;
                    if (!testi.contains(v.toString())) testi << v.toString();
                }
    QByteArray sst = U32(quint32(celle)) + U32(quint32(testi.size()));
    for (const QString& t : testi) sst += U16(quint16(t.size())) + U8(1) + Utf16(t);

    QByteArray globali;
    Record(globali, 0x0809, Bof(0x0005, biff8));
    Record(globali, 0x0042, U16(biff8 ? 0x04B0 : 0x04E4));  // CODEPAGE: UTF-16, 1252
    Record(globali, 0x0022, U16(0));                        // DATEMODE: 1900
    // WINDOW1: the second sheet current.
    Record(globali, 0x003D,
           U16(0) + U16(0) + U16(0x4000) + U16(0x2000) + U16(0x38) + U16(1) + U16(0) + U16(1) +
               U16(600));
    // Cells refer to XF records by position. These fifteen style records take the indexes 0 to 14,
    // so the two cell formats after them are the 15 and 16 that FoglioXls writes.
    for (int i = 0; i < 15; ++i) Record(globali, 0x00E0, Xf(0, true, biff8));
    Record(globali, 0x00E0, Xf(0, false, biff8));   // XF 15: general
    Record(globali, 0x00E0, Xf(14, false, biff8));  // XF 16: date
    // The 4 skips the record's type and length; the offset is the first field of its data. The
    // position must be taken before the record is appended.
    const int posVuoto = globali.size() + 4;  // BOUNDSHEET's offset field
    Record(globali, 0x0085, Boundsheet(QStringLiteral("Vuoto"), biff8));
    const int posDati = globali.size() + 4;
    QByteArray dati = Boundsheet(QStringLiteral("Dati"), biff8);
    // Byte 6 is the length of the name, so the record can declare another length than the name it
    // holds. Zero leaves it as it is.
    if (ritocco.lunghezzaNomeDati) dati[6] = char(ritocco.lunghezzaNomeDati);
    Record(globali, 0x0085, dati);
    // Hidden sheets after "Dati", each a DIMENSION (of BIFF8) and no cell.
    QVector<int> posNascosti;
    QByteArray nascosti;
    QVector<int> inizioNascosti;
    for (int i = 0; i < ritocco.fogliNascosti; ++i) {
        posNascosti << globali.size() + 4;
        QByteArray b = Boundsheet("N" + QString::number(i), biff8);
        b[4] = 1;  // hidden
        Record(globali, 0x0085, b);
        // Counted from the start of the hidden part, as the sizes of what precedes it are not
        // known yet; the patching below adds them.
        inizioNascosti << nascosti.size();
        Record(nascosti, 0x0809, Bof(0x0010, biff8));
        Record(nascosti, 0x0200,
               U32(0) + U32(ritocco.righeNascosti) + U16(0) + U16(ritocco.colonneNascosti) +
                   U16(0));
        Record(nascosti, 0x000A, QByteArray());
    }
    // The table given by the caller replaces the built one: its first piece is the SST record, the
    // others CONTINUE records (0x003C). The cells still carry indexes into testi, so it should
    // list the texts in that order, "Foglio sbagliato" first.
    if (!ritocco.sst.isEmpty()) {
        Record(globali, 0x00FC, ritocco.sst.first());
        for (int i = 1; i < ritocco.sst.size(); ++i) Record(globali, 0x003C, ritocco.sst[i]);
    } else if (biff8) {
        Record(globali, 0x00FC, sst);
    }
    Record(globali, 0x000A, QByteArray());
    const QByteArray primo = FoglioXls(vuoto, testi, biff8);
    const QByteArray foglio = FoglioXls(righe, testi, biff8);
    // Patching overwrites bytes in place, so the size of the globals, on which all these offsets
    // rest, no longer changes. Nothing may be appended to globali from here on.
    qToLittleEndian<quint32>(quint32(globali.size()), globali.data() + posVuoto);
    qToLittleEndian<quint32>(quint32(globali.size() + primo.size()), globali.data() + posDati);
    for (int i = 0; i < posNascosti.size(); ++i)
        qToLittleEndian<quint32>(
            quint32(globali.size() + primo.size() + foglio.size() + inizioNascosti[i]),
            globali.data() + posNascosti[i]);

    QByteArray flusso = globali + primo + foglio + nascosti;
    const quint32 dimensione = quint32(flusso.size());
    // Streams below 4096 bytes would live in the mini stream: pad the
    // sectors, the declared size stays at least 4096.
    const quint32 dichiarata = qMax<quint32>(dimensione, 4096);
    flusso += QByteArray(int(dichiarata - dimensione), 0);
    flusso += QByteArray((512 - flusso.size() % 512) % 512, 0);
    const quint32 settoriFlusso = quint32(flusso.size() / 512);

    // Sector 0: FAT; 1..n: the stream; n+1: the directory.
    QByteArray fat;
    // Each entry names the sector that follows its own. With 9 stream sectors, entry 0 marks the
    // FAT itself, entries 1 to 8 hold 2 to 9, entry 9 ends the chain, entry 10 ends the
    // directory's, and the rest are free. The layout relies on a single FAT sector of 128 entries,
    // so the stream may take at most 126 sectors, 64512 bytes.
    fat += U32(0xFFFFFFFD);
    for (quint32 i = 1; i <= settoriFlusso; ++i)
        fat += U32(i == settoriFlusso ? 0xFFFFFFFE : i + 1);
    fat += U32(0xFFFFFFFE);
    while (fat.size() < 512) fat += U32(0xFFFFFFFF);

    const auto voce = [](const QString& n, quint8 tipo, quint32 figlio, quint32 inizio,
                         quint32 dim) {
        // A directory entry is exactly 128 bytes: 64 for the name padded with zeros, 64 for the
        // rest. The name's length is in bytes and counts the closing zero, so "Workbook" gives 18.
        // The name may have at most 31 characters.
        QByteArray e = Utf16(n) + U16(0);
        e += QByteArray(64 - e.size(), 0);
        e += U16(quint16((n.size() + 1) * 2));
        e += U8(tipo) + U8(1);
        e += U32(0xFFFFFFFF) + U32(0xFFFFFFFF) + U32(figlio);
        e += QByteArray(16 + 4 + 8 + 8, 0);
        e += U32(inizio) + U32(dim) + U32(0);
        return e;
    };
    // The root has entry 1, the stream, as its child, and no data of its own because there is no
    // mini stream. The stream begins at sector 1, right after the FAT. Two unused entries, with
    // their links set to none, fill the 512-byte sector.
    QByteArray cartella = voce("Root Entry", 5, 1, 0xFFFFFFFE, 0) +
                          voce(biff8 ? "Workbook" : "Book", 2, 0xFFFFFFFF, 1, dichiarata);
    for (int i = 0; i < 2; ++i) {
        QByteArray vuota(128, 0);
        for (int k : {68, 72, 76}) qToLittleEndian<quint32>(0xFFFFFFFF, vuota.data() + k);
        cartella += vuota;
    }

    QByteArray testa;
    // The header fills the 512 bytes before sector 0. It declares sectors of 512 bytes (2 to the
    // 9th), one FAT sector, the directory at the sector after the stream and 4096 as the mini
    // stream limit. The last zero places the FAT at sector 0; the remaining slots of that list are
    // unused.
    testa += QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, 0);
    testa += U16(0x003E) + U16(0x0003) + U16(0xFFFE) + U16(9) + U16(6) + QByteArray(6, 0);
    testa += U32(0) + U32(1) + U32(settoriFlusso + 1) + U32(0) + U32(4096);
    testa += U32(0xFFFFFFFE) + U32(0) + U32(0xFFFFFFFE) + U32(0);
    testa += U32(0);
    while (testa.size() < 512) testa += U32(0xFFFFFFFF);

    QFile f(percorso);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(testa + fat + flusso + cartella);
}

}  // namespace

void ScriviXls(const QString& percorso, const Righe& righe) { Xls(percorso, righe, true); }

void ScriviXlsBiff7(const QString& percorso, const Righe& righe) { Xls(percorso, righe, false); }

void ScriviXlsRitoccato(const QString& percorso, const Righe& righe, const RitoccoXls& ritocco) {
    Xls(percorso, righe, true, ritocco);
}

// One text in the layout Xls gives its own shared strings: length in UTF-16 units, a flags byte
// for two-byte characters, then the characters. A table for RitoccoXls can be put together from
// these after its two counts.
QByteArray StringaSst(const QString& testo) {
    return U16(quint16(testo.size())) + U8(1) + Utf16(testo);
}

}  // namespace zoqtest
