// .xlsx and .ods through orcus's spreadsheet model. Formulas are kept as
// formulas (never recalculated) so that the importer can refuse them; a
// number is a date when its cell format is one (.xlsx) or when the file
// marks the cell as a date (.ods, seen while the file is read). The inline
// strings of an .xlsx, which the model drops, and the whole texts of an
// .ods's string cells, which it cuts to their last paragraph, are read from
// the file apart.
#include <zip.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <map>
#include <cmath>
#include <exception>
#include <ixion/address.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/spreadsheet/view.hpp>

#include "platform/grid/LeggiFoglioInterno.h"

namespace grid::interno {

namespace {

namespace ss = orcus::spreadsheet;

using Posizioni = QSet<quint64>;

quint64 Chiave(ss::sheet_t foglio, ss::row_t riga, ss::col_t colonna) {
    return (quint64(quint32(foglio)) << 48) | (quint64(quint32(riga)) << 16) | quint64(colonna);
}

// Passes every call on to the model's sheet and notes the cells the file
// marks as dates.
class FoglioAnnotato : public ss::iface::import_sheet {
public:
    FoglioAnnotato(ss::iface::import_sheet* s, ss::sheet_t indice, Posizioni& date)
        : s_(s), indice_(indice), date_(date) {}

    ss::iface::import_sheet_view* get_sheet_view() override { return s_->get_sheet_view(); }
    ss::iface::import_sheet_properties* get_sheet_properties() override {
        return s_->get_sheet_properties();
    }
    ss::iface::import_data_table* get_data_table() override { return s_->get_data_table(); }
    ss::iface::import_auto_filter* get_auto_filter() override { return s_->get_auto_filter(); }
    ss::iface::import_table* get_table() override { return s_->get_table(); }
    ss::iface::import_conditional_format* get_conditional_format() override {
        return s_->get_conditional_format();
    }
    ss::iface::import_named_expression* get_named_expression() override {
        return s_->get_named_expression();
    }
    ss::iface::import_array_formula* get_array_formula() override {
        return s_->get_array_formula();
    }
    ss::iface::import_formula* get_formula() override { return s_->get_formula(); }
    void set_auto(ss::row_t r, ss::col_t c, std::string_view s) override { s_->set_auto(r, c, s); }
    void set_string(ss::row_t r, ss::col_t c, ss::string_id_t i) override {
        s_->set_string(r, c, i);
    }
    void set_value(ss::row_t r, ss::col_t c, double v) override { s_->set_value(r, c, v); }
    void set_bool(ss::row_t r, ss::col_t c, bool v) override { s_->set_bool(r, c, v); }
    void set_date_time(ss::row_t r, ss::col_t c, int anno, int mese, int giorno, int ora,
                       int minuto, double secondo) override {
        date_.insert(Chiave(indice_, r, c));
        s_->set_date_time(r, c, anno, mese, giorno, ora, minuto, secondo);
    }
    void set_format(ss::row_t r, ss::col_t c, size_t xf) override { s_->set_format(r, c, xf); }
    void set_format(ss::row_t r0, ss::col_t c0, ss::row_t r1, ss::col_t c1, size_t xf) override {
        s_->set_format(r0, c0, r1, c1, xf);
    }
    void fill_down_cells(ss::row_t r, ss::col_t c, ss::row_t n) override {
        s_->fill_down_cells(r, c, n);
    }
    ss::range_size_t get_sheet_size() const override { return s_->get_sheet_size(); }

private:
    ss::iface::import_sheet* s_;
    ss::sheet_t indice_;
    Posizioni& date_;
};

// The model's factory, formulas not recalculated, with the sheets annotated.
class Fabbrica : public ss::import_factory {
public:
    Fabbrica(ss::document& doc, ss::view& v, Posizioni& date)
        : ss::import_factory(doc, v), date_(date) {
        set_recalc_formula_cells(false);
    }
    ss::iface::import_sheet* append_sheet(ss::sheet_t i, std::string_view nome) override {
        return Annota(ss::import_factory::append_sheet(i, nome), i);
    }
    ss::iface::import_sheet* get_sheet(std::string_view nome) override {
        ss::iface::import_sheet* s = ss::import_factory::get_sheet(nome);
        for (auto& [indice, a] : fogli_)
            if (a.s == s) return a.annotato.get();
        return s;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t i) override {
        auto it = fogli_.find(i);
        return it != fogli_.end() ? it->second.annotato.get() : ss::import_factory::get_sheet(i);
    }

private:
    struct Annotato {
        ss::iface::import_sheet* s = nullptr;
        std::unique_ptr<FoglioAnnotato> annotato;
    };
    ss::iface::import_sheet* Annota(ss::iface::import_sheet* s, ss::sheet_t i) {
        if (!s) return s;
        Annotato& a = fogli_[i];
        a.s = s;
        a.annotato = std::make_unique<FoglioAnnotato>(s, i, date_);
        return a.annotato.get();
    }
    Posizioni& date_;
    std::map<ss::sheet_t, Annotato> fogli_;
};

// A number format that shows a date: the built-in ones 14 to 22, or a code
// with d, m or y outside quotes and brackets.
bool CodiceData(std::string_view codice) {
    bool virgolette = false;
    int parentesi = 0;
    for (size_t i = 0; i < codice.size(); ++i) {
        const char ch = codice[i];
        if (ch == '\\') {
            ++i;
            continue;
        }
        if (ch == '"') virgolette = !virgolette;
        if (virgolette) continue;
        if (ch == '[')
            ++parentesi;
        else if (ch == ']' && parentesi > 0)
            --parentesi;
        else if (parentesi == 0 &&
                 (ch == 'd' || ch == 'D' || ch == 'm' || ch == 'M' || ch == 'y' || ch == 'Y'))
            return true;
    }
    return false;
}

class FormatiData {
public:
    explicit FormatiData(const ss::styles& stili) : stili_(stili) {}
    bool Data(size_t xf) {
        auto it = cache_.find(xf);
        if (it != cache_.end()) return it->second;
        bool data = false;
        if (const ss::cell_format_t* cf = stili_.get_cell_format(xf)) {
            const size_t id = cf->number_format;
            if (id >= 14 && id <= 22) {
                data = true;
            } else {
                for (size_t i = 0; i < stili_.get_number_format_count(); ++i) {
                    const ss::number_format_t* nf = stili_.get_number_format(i);
                    if (nf && nf->identifier == id) {
                        data = CodiceData(nf->format_string);
                        break;
                    }
                }
            }
        }
        cache_[xf] = data;
        return data;
    }

private:
    const ss::styles& stili_;
    std::map<size_t, bool> cache_;
};

// One entry of the zip, whole ("" when absent, unreadable or too large).
QByteArray VoceZip(zip_t* z, const QString& nome) {
    QByteArray dati;
    const QByteArray n = nome.toUtf8();
    zip_stat_t st;
    if (zip_stat(z, n.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size < quint64(kMassimoByte)) {
        if (zip_file_t* f = zip_fopen(z, n.constData(), 0)) {
            dati.resize(qsizetype(st.size));
            if (zip_fread(f, dati.data(), st.size) != zip_int64_t(st.size)) dati.clear();
            zip_fclose(f);
        }
    }
    return dati;
}

// Whether an .xlsx counts its days from 1904 (workbookPr date1904), which
// the model does not pass on.
bool Data1904(const QByteArray& workbook) {
    static const QRegularExpression re(
        QStringLiteral("<(\\w+:)?workbookPr\\b[^>]*\\bdate1904\\s*=\\s*[\"'](1|true)[\"']"));
    return re.match(QString::fromUtf8(workbook)).hasMatch();
}

// The zip entry of the workbook's sheet at position indice, through the
// r:id of its <sheet> element and the workbook's relationships.
QString VoceFoglio(zip_t* z, const QByteArray& workbook, ss::sheet_t indice) {
    QString id;
    QXmlStreamReader wb(workbook);
    for (ss::sheet_t n = 0; !wb.atEnd() && id.isEmpty();) {
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == u"sheet") {
            if (n++ == indice)
                for (const QXmlStreamAttribute& a : wb.attributes())
                    if (a.name() == u"id") id = a.value().toString();
        }
    }
    if (id.isEmpty()) return QString();
    QXmlStreamReader rel(VoceZip(z, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rel.atEnd()) {
        if (rel.readNext() == QXmlStreamReader::StartElement && rel.name() == u"Relationship" &&
            rel.attributes().value(QLatin1String("Id")) == id) {
            const QString t = rel.attributes().value(QLatin1String("Target")).toString();
            return t.startsWith(QLatin1Char('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
        }
    }
    return QString();
}

// Row and column (from 0) of a reference such as "B12"; false when it is none.
bool Riferimento(QStringView r, int& riga, int& colonna) {
    int i = 0, c = 0;
    for (; i < r.size() && i < 3 && r[i].isLetter(); ++i)
        c = c * 26 + (r[i].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const int n = r.mid(i).toInt(&ok);
    if (i == 0 || c < 1 || !ok || n < 1) return false;
    riga = n - 1;
    colonna = c - 1;
    return true;
}

// A text of the sheet with its escapes "_xHHHH_" (control characters, and
// "_x005F_" for an underscore) decoded.
QString SenzaEscape(const QString& t) {
    if (!t.contains(QLatin1String("_x"))) return t;
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString r;
    qsizetype da = 0;
    for (auto it = re.globalMatch(t); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(t).mid(da, m.capturedStart() - da);
        r += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        da = m.capturedEnd();
    }
    r += QStringView(t).mid(da);
    return r;
}

// The sheet's inline strings (cells t="inlineStr", the texts of their <is>
// runs, phonetic runs left out), by row and column: orcus 0.17 drops them,
// and writers that stream their rows, our own export among them, use them.
using TestiInLinea = std::map<std::pair<int, int>, QString>;
TestiInLinea LeggiTestiInLinea(const QByteArray& xml) {
    TestiInLinea testi;
    if (!xml.contains("inlineStr")) return testi;
    QXmlStreamReader x(xml);
    int riga = -1, colonna = -1;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        if (x.name() == u"row") {
            bool ok = false;
            const int n = x.attributes().value(QLatin1String("r")).toInt(&ok);
            riga = ok && n >= 1 ? n - 1 : riga + 1;
            colonna = -1;
        } else if (x.name() == u"c") {
            int r = riga, c = colonna + 1;
            const auto rif = x.attributes().value(QLatin1String("r"));
            if (!rif.isEmpty() && !Riferimento(rif, r, c)) continue;
            colonna = c;
            if (x.attributes().value(QLatin1String("t")) != u"inlineStr") continue;
            QString testo;
            int fonetica = 0;
            while (!x.atEnd()) {
                const auto t = x.readNext();
                if (t == QXmlStreamReader::StartElement && x.name() == u"rPh") ++fonetica;
                else if (t == QXmlStreamReader::EndElement && x.name() == u"rPh") --fonetica;
                else if (t == QXmlStreamReader::StartElement && x.name() == u"t" && fonetica == 0)
                    testo += x.readElementText();
                else if (t == QXmlStreamReader::EndElement && x.name() == u"c") break;
            }
            if (r >= 0 && c >= 0 && c < kColonneLette) testi[{r, c}] = SenzaEscape(testo);
        }
    }
    return testi;
}

// The texts of the string cells of an .ods table (the indice-th of
// content.xml), by row and column, as the cell shows them: paragraphs
// joined by line feeds, text:s as its blanks, text:tab and text:line-break
// as TAB and line feed, notes left out. orcus 0.17 keeps only a cell's last
// paragraph and drops those marks.
TestiInLinea LeggiTestiOds(const QByteArray& xml, ss::sheet_t indice) {
    static const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    static const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    static const QString kOffice =
        QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    TestiInLinea testi;
    QXmlStreamReader x(xml);
    int tabella = -1, profondita = 0, riga = 0;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t == QXmlStreamReader::EndElement && x.name() == u"table" && profondita > 0 &&
            --profondita == 0 && tabella == indice)
            break;
        if (t != QXmlStreamReader::StartElement) continue;
        if (x.name() == u"table") {
            if (profondita++ == 0) ++tabella;
            continue;
        }
        if (tabella != indice || profondita != 1) continue;
        if (x.name() == u"table-row") {
            int righe = x.attributes().value(kTable, QStringLiteral("number-rows-repeated")).toInt();
            // Repeats count past the last row read at most, so that the sums
            // below stay within int.
            righe = qBound(1, righe, kMassimoRighe);
            int colonna = 0;
            while (!x.atEnd()) {
                const auto u = x.readNext();
                if (u == QXmlStreamReader::EndElement && x.name() == u"table-row") break;
                if (u != QXmlStreamReader::StartElement) continue;
                if (x.name() != u"table-cell" && x.name() != u"covered-table-cell") {
                    x.skipCurrentElement();
                    continue;
                }
                int colonne =
                    x.attributes().value(kTable, QStringLiteral("number-columns-repeated")).toInt();
                colonne = qBound(1, colonne, kColonneLette);
                const bool stringa =
                    x.attributes().value(kOffice, QStringLiteral("value-type")) == u"string";
                // Inside a paragraph a run of white space in the XML reads as
                // one blank, none at the paragraph's start.
                QString testo;
                int paragrafi = 0, livelloP = 0;
                bool bianco = true;
                for (int livello = 1; livello > 0 && !x.atEnd();) {
                    const auto v = x.readNext();
                    if (v == QXmlStreamReader::EndElement) {
                        if (livello == livelloP) livelloP = 0;
                        --livello;
                    } else if (v == QXmlStreamReader::Characters && livelloP > 0) {
                        for (const QChar ch : x.text()) {
                            const bool b = ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
                            if (!b) testo += ch;
                            else if (!bianco) testo += QLatin1Char(' ');
                            bianco = b;
                        }
                    } else if (v == QXmlStreamReader::StartElement) {
                        ++livello;
                        bool segno = true;  // a mark of its own: the next blank counts
                        if (x.name() == u"annotation") {
                            x.skipCurrentElement();
                            --livello;
                            segno = false;
                        } else if (x.name() == u"p" || x.name() == u"h") {
                            if (paragrafi++ > 0) testo += QLatin1Char('\n');
                            livelloP = livello;
                            bianco = true;
                            segno = false;
                        } else if (x.name() == u"s") {
                            const int n = x.attributes().value(kText, QStringLiteral("c")).toInt();
                            testo += QString(qBound(1, n, 1000), QLatin1Char(' '));
                        } else if (x.name() == u"tab") {
                            testo += QLatin1Char('\t');
                        } else if (x.name() == u"line-break") {
                            testo += QLatin1Char('\n');
                        } else {
                            segno = false;
                        }
                        if (segno) bianco = false;
                    }
                }
                if (stringa)
                    for (int r = riga; r < riga + righe && r < kMassimoRighe; ++r)
                        for (int c = colonna; c < colonna + colonne && c < kColonneLette; ++c)
                            testi[{r, c}] = testo;
                colonna = qMin(colonna + colonne, kColonneLette);
            }
            riga = qMin(riga + righe, kMassimoRighe);
        }
    }
    return testi;
}

}  // namespace

FoglioLetto LeggiModello(const QString& percorso, bool ods) {
    ss::document doc({1048576, 16384});
    ss::view vista(doc);
    Posizioni date;
    Fabbrica fabbrica(doc, vista, date);
    try {
        if (ods) {
            orcus::orcus_ods filtro(&fabbrica);
            filtro.read_file(percorso.toStdString());
        } else {
            orcus::orcus_xlsx filtro(&fabbrica);
            filtro.read_file(percorso.toStdString());
        }
    } catch (const std::exception&) {
        throw ErroreLettura(MotivoDanneggiato());
    }
    if (doc.get_sheet_count() == 0) throw ErroreLettura(MotivoDanneggiato());
    ss::sheet_t indice = vista.get_active_sheet();
    if (indice < 0 || size_t(indice) >= doc.get_sheet_count()) indice = 0;
    const ss::sheet* foglio = doc.get_sheet(indice);
    if (!foglio) throw ErroreLettura(MotivoDanneggiato());

    const ixion::model_context& cx = doc.get_model_context();
    const orcus::date_time_t origine = doc.get_origin_date();
    QDate giornoZero(origine.year, origine.month, origine.day);
    // The texts read from the file itself: an .xlsx's inline strings, an
    // .ods's string cells.
    TestiInLinea inLinea;
    if (ods) {
        int errore = 0;
        if (zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore)) {
            inLinea = LeggiTestiOds(VoceZip(z, QStringLiteral("content.xml")), indice);
            zip_discard(z);
        }
    } else {
        int errore = 0;
        if (zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore)) {
            const QByteArray workbook = VoceZip(z, QStringLiteral("xl/workbook.xml"));
            if (giornoZero == QDate(1899, 12, 30) && Data1904(workbook))
                giornoZero = QDate(1904, 1, 1);
            const QString voce = VoceFoglio(z, workbook, indice);
            if (!voce.isEmpty()) inLinea = LeggiTestiInLinea(VoceZip(z, voce));
            zip_discard(z);
        }
    }

    // The cells to read: the model's and the texts read apart.
    FoglioLetto f;
    const ixion::abs_range_t area = foglio->get_data_range();
    int ultimaRiga = area.valid() ? area.last.row : -1;
    int ultimaColonna = area.valid() ? area.last.column : -1;
    for (const auto& [dove, testo] : inLinea) {
        ultimaRiga = qMax(ultimaRiga, dove.first);
        ultimaColonna = qMax(ultimaColonna, dove.second);
    }
    if (ultimaRiga < 0) return f;
    if (ultimaRiga >= kMassimoRighe) throw ErroreLettura(MotivoTroppoGrande());
    ultimaColonna = qMin(ultimaColonna, kColonneLette - 1);

    FormatiData formati(doc.get_styles());
    f.righe.reserve(ultimaRiga + 1);
    for (ss::row_t r = 0; r <= ultimaRiga; ++r) {
        RigaLetta riga = RigaVuota();
        for (ss::col_t c = 0; c <= ultimaColonna; ++c) {
            const ixion::abs_address_t dove(indice, r, c);
            CellaLetta& cella = riga[c];
            switch (cx.get_celltype(dove)) {
                case ixion::celltype_t::string:
                    cella.tipo = CellaLetta::Testo;
                    if (auto it = inLinea.find({int(r), int(c)}); it != inLinea.end())
                        cella.testo = it->second;
                    else
                        cella.testo =
                            QString::fromStdString(std::string(cx.get_string_value(dove)));
                    break;
                case ixion::celltype_t::numeric: {
                    const double v = cx.get_numeric_value(dove);
                    const bool data = ods ? date.contains(Chiave(indice, r, c))
                                          : formati.Data(foglio->get_cell_format(r, c));
                    if (data && std::isfinite(v) && std::fabs(v) < 3.0e6) {
                        cella = CellaData(giornoZero.addDays(qint64(std::floor(v))));
                    } else {
                        cella.tipo = CellaLetta::Numero;
                        cella.numero = v;
                    }
                    break;
                }
                case ixion::celltype_t::boolean:
                    cella.tipo = CellaLetta::Testo;
                    cella.testo = cx.get_numeric_value(dove) != 0 ? QStringLiteral("Vero")
                                                                  : QStringLiteral("Falso");
                    break;
                case ixion::celltype_t::formula:
                    // Kept as a non-empty cell: the importer refuses it.
                    cella.tipo = CellaLetta::Testo;
                    cella.formula = true;
                    break;
                default:
                    if (auto it = inLinea.find({int(r), int(c)});
                        it != inLinea.end() && !it->second.isEmpty()) {
                        cella.tipo = CellaLetta::Testo;
                        cella.testo = it->second;
                    }
                    break;
            }
        }
        f.righe.push_back(std::move(riga));
    }
    return f;
}

}  // namespace grid::interno
