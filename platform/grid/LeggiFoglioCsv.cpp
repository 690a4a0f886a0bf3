// .csv text through orcus's parser: delimiter ";" when the first non-empty
// line holds one, else TAB when it holds one, else ","; '"' quotes; UTF-8,
// UTF-16 after its byte order mark, else Windows-1252. Every cell is text.
#include <QStringDecoder>
#include <orcus/csv_parser.hpp>

#include "platform/grid/LeggiFoglioInterno.h"

namespace grid::interno {

namespace {

// The text in UTF-8, without its byte order mark.
QByteArray InUtf8(const QByteArray& contenuto) {
    if (contenuto.startsWith("\xFF\xFE") || contenuto.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(contenuto.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                              : QStringDecoder::Utf16BE);
        const QString s = utf16.decode(QByteArrayView(contenuto).sliced(2));
        return s.toUtf8();
    }
    const QByteArrayView testo = contenuto.startsWith("\xEF\xBB\xBF")
                                     ? QByteArrayView(contenuto).sliced(3)
                                     : QByteArrayView(contenuto);
    if (testo.isValidUtf8())
        return testo.size() == contenuto.size() ? contenuto : testo.toByteArray();
    return DaWindows1252(contenuto).toUtf8();
}

char Delimitatore(const QByteArray& testo) {
    for (qsizetype da = 0; da < testo.size();) {
        qsizetype a = testo.indexOf('\n', da);
        if (a < 0) a = testo.size();
        const QByteArrayView riga = QByteArrayView(testo).sliced(da, a - da);
        da = a + 1;
        if (riga.trimmed().isEmpty()) continue;
        if (riga.contains(';')) return ';';
        if (riga.contains('\t')) return '\t';
        return ',';
    }
    return ',';
}

// Orcus's parser hands over the cells row by row.
class CelleCsv {
public:
    explicit CelleCsv(RaccoltaRighe& r) : r_(r) {}
    void begin_parse() {}
    void end_parse() {}
    void begin_row() { colonna_ = 0; }
    void end_row() { r_.FineRiga(riga_++); }
    void cell(const char* p, size_t n, bool) {
        if (n > 0) r_.Testo(colonna_, QString::fromUtf8(p, qsizetype(n)));
        ++colonna_;
    }

private:
    RaccoltaRighe& r_;
    qint64 riga_ = 0;
    int colonna_ = 0;
};

}  // namespace

FoglioLetto LeggiCsv(const QByteArray& contenuto) {
    QByteArray testo = InUtf8(contenuto);
    testo.replace("\r\n", "\n");
    orcus::csv::parser_config config;
    config.delimiters.push_back(Delimitatore(testo));
    config.text_qualifier = '"';
    config.trim_cell_value = false;
    RaccoltaRighe raccolta;
    CelleCsv celle(raccolta);
    try {
        orcus::csv_parser<CelleCsv> parser(testo.constData(), size_t(testo.size()), celle, config);
        parser.parse();
    } catch (const ErroreLettura&) {
        throw;
    } catch (const std::exception&) {
        throw ErroreLettura(MotivoDanneggiato());
    }
    return raccolta.Foglio();
}

}  // namespace grid::interno
