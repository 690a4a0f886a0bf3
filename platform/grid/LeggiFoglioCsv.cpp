// .csv text through orcus's parser: delimiter ";" when the first non-empty
// line holds one, else TAB when it holds one, else ","; '"' quotes; UTF-8,
// else Windows-1252. Every cell is text.
#include <QStringDecoder>
#include <orcus/csv_parser.hpp>

#include "platform/grid/LeggiFoglioInterno.h"

namespace grid::interno {

namespace {

QString DaWindows1252(const QByteArray& b) {
    // 0x80-0x9F differ from Latin-1; 0 marks the five undefined bytes.
    static const char16_t alti[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString s;
    s.reserve(b.size());
    for (char ch : b) {
        const uchar u = uchar(ch);
        if (u >= 0x80 && u <= 0x9F)
            s += QChar(alti[u - 0x80] ? alti[u - 0x80] : char16_t(0xFFFD));
        else
            s += QChar(u);
    }
    return s;
}

QByteArray InUtf8(const QByteArray& contenuto) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(contenuto);
    if (!utf8.hasError()) return contenuto;
    return DaWindows1252(contenuto).toUtf8();
}

char Delimitatore(const QByteArray& testo) {
    for (const QByteArray& riga : testo.split('\n')) {
        if (riga.trimmed().isEmpty()) continue;
        if (riga.contains(';')) return ';';
        if (riga.contains('\t')) return '\t';
        return ',';
    }
    return ',';
}

class Raccolta {
public:
    explicit Raccolta(FoglioLetto& f) : f_(f) {}
    void begin_parse() {}
    void end_parse() {}
    void begin_row() {
        colonna_ = 0;
        riga_ = RigaVuota();
    }
    void end_row() {
        f_.righe.push_back(riga_);
        bool piena = false;
        for (const CellaLetta& c : riga_) piena = piena || !c.Vuoto();
        if (piena && f_.righe.size() > kMassimoRighe) throw ErroreLettura(MotivoTroppoGrande());
    }
    void cell(const char* p, size_t n, bool) {
        if (colonna_ < kColonneLette && n > 0) {
            CellaLetta& c = riga_[colonna_];
            c.tipo = CellaLetta::Testo;
            c.testo = QString::fromUtf8(p, qsizetype(n));
        }
        ++colonna_;
    }

private:
    FoglioLetto& f_;
    RigaLetta riga_;
    int colonna_ = 0;
};

}  // namespace

FoglioLetto LeggiCsv(const QByteArray& contenuto) {
    QByteArray testo = InUtf8(contenuto);
    if (testo.startsWith("\xEF\xBB\xBF")) testo.remove(0, 3);
    testo.replace("\r\n", "\n");
    orcus::csv::parser_config config;
    config.delimiters.push_back(Delimitatore(testo));
    config.text_qualifier = '"';
    config.trim_cell_value = false;
    FoglioLetto f;
    Raccolta raccolta(f);
    try {
        orcus::csv_parser<Raccolta> parser(testo.constData(), size_t(testo.size()), raccolta,
                                           config);
        parser.parse();
    } catch (const ErroreLettura&) {
        throw;
    } catch (const std::exception&) {
        throw ErroreLettura(MotivoDanneggiato());
    }
    return f;
}

}  // namespace grid::interno
