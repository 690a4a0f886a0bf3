// .xlsx and .ods through orcus's spreadsheet model. Formulas are kept as
// formulas (never recalculated) so that the importer can refuse them; a
// number is a date when its cell format is one (.xlsx) or when the file
// marks the cell as a date (.ods, seen while the file is read).
//
// What the model misses is read from the file apart, in one streamed pass
// over the sheet's XML that also refuses a part that is not well-formed
// (orcus reads a truncated part in part, silently): an .xlsx's inline
// strings and ISO date cells, which the model drops; an .ods's whole texts
// of string cells, which it cuts to their last paragraph, and its repeated
// rows, whose values it keeps in the first copy only. An .xlsx whose
// relationships name their parts by absolute paths, as many writers do, is
// handed to orcus with those paths made relative, which is all it follows.
#include <zip.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>
#include <ixion/address.hpp>
#include <ixion/model_context.hpp>
#include <map>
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

[[noreturn]] void Danneggiato() { throw ErroreLettura(MotivoDanneggiato()); }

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

// The zip of the file, opened read-only.
class Zip {
public:
    explicit Zip(const QString& percorso) {
        int errore = 0;
        z_ = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
        if (!z_) Danneggiato();
    }
    ~Zip() { zip_discard(z_); }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    zip_t* get() const { return z_; }
    bool Contiene(const QString& nome) const {
        return zip_name_locate(z_, nome.toUtf8().constData(), 0) >= 0;
    }

private:
    zip_t* z_ = nullptr;
};

// An XML entry of the zip as a stream of tokens, unpacked a piece at a
// time, so that a large part never sits whole in memory. An entry that is
// missing, cannot be unpacked whole or is not well-formed XML raises
// "damaged" when met.
class XmlZip {
public:
    XmlZip(const Zip& z, const QString& nome) {
        f_ = zip_fopen(z.get(), nome.toUtf8().constData(), 0);
        if (!f_) Danneggiato();
    }
    ~XmlZip() { zip_fclose(f_); }
    XmlZip(const XmlZip&) = delete;
    XmlZip& operator=(const XmlZip&) = delete;

    // The next token; EndDocument once the document is read whole.
    QXmlStreamReader::TokenType Prossimo() {
        for (;;) {
            const QXmlStreamReader::TokenType t = x.readNext();
            if (t != QXmlStreamReader::Invalid) return t;
            if (x.error() != QXmlStreamReader::PrematureEndOfDocumentError || fine_) Danneggiato();
            const zip_int64_t n = zip_fread(f_, pezzo_, sizeof pezzo_);
            if (n < 0) Danneggiato();
            if (n == 0)
                fine_ = true;
            else
                x.addData(QByteArray(pezzo_, qsizetype(n)));
        }
    }
    // Past the end of the element just started.
    void Salta() {
        for (int livello = 1; livello > 0;) {
            const QXmlStreamReader::TokenType t = Prossimo();
            if (t == QXmlStreamReader::StartElement) ++livello;
            if (t == QXmlStreamReader::EndElement) --livello;
        }
    }
    // The rest of the document read, for its form alone.
    void Finisci() {
        while (Prossimo() != QXmlStreamReader::EndDocument) {
        }
    }

    QXmlStreamReader x;

private:
    zip_file_t* f_ = nullptr;
    bool fine_ = false;
    char pezzo_[65536];
};

// A part of the package read through and checked for its form; each
// element named in cercati goes to trovato as it is read, so what is kept
// of it is the caller's choice (relationships, the workbook).
void ElementiXml(const Zip& z, const QString& nome, const QSet<QString>& cercati,
                 const std::function<void(QStringView nome, const QXmlStreamAttributes&)>& trovato) {
    XmlZip x(z, nome);
    for (QXmlStreamReader::TokenType t; (t = x.Prossimo()) != QXmlStreamReader::EndDocument;)
        if (t == QXmlStreamReader::StartElement && cercati.contains(x.x.name().toString()))
            trovato(x.x.name(), x.x.attributes());
}

// Paths inside the package. A part's folder ("xl/" for "xl/workbook.xml",
// "" at the root); the entry a relationship's target names, the target
// read from the folder of the part that holds the relationship or from the
// root when it starts with "/" ("" when it climbs out of the package).
QString Cartella(const QString& parte) {
    return parte.left(parte.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Risolvi(const QString& cartella, const QString& target) {
    const QString tutto = target.startsWith(QLatin1Char('/')) ? target.mid(1) : cartella + target;
    QStringList parti;
    for (const QString& p : tutto.split(QLatin1Char('/'))) {
        if (p.isEmpty() || p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) {
            if (parti.isEmpty()) return QString();
            parti.removeLast();
        } else {
            parti << p;
        }
    }
    return parti.join(QLatin1Char('/'));
}

// The target that names entry from cartella as orcus reads it: a path
// relative to the folder, climbing with "..".
QString Relativo(const QString& cartella, const QString& voce) {
    const QStringList da = cartella.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList a = voce.split(QLatin1Char('/'));
    int comuni = 0;
    while (comuni < da.size() && comuni < a.size() - 1 && da[comuni] == a[comuni]) ++comuni;
    QString r = QStringLiteral("../").repeated(da.size() - comuni);
    return r + a.mid(comuni).join(QLatin1Char('/'));
}

// The part a relationships entry belongs to: "xl/_rels/workbook.xml.rels"
// to "xl/workbook.xml", "_rels/.rels" to the root "".
bool ParteDiRelazioni(const QString& voce, QString& parte) {
    static const QRegularExpression re(QStringLiteral("^(.*/)?_rels/([^/]*)\\.rels$"));
    const QRegularExpressionMatch m = re.match(voce);
    if (!m.hasMatch()) return false;
    parte = m.captured(1) + m.captured(2);
    return true;
}

QString RelazioniDi(const QString& parte) {
    return Cartella(parte) + QStringLiteral("_rels/") + parte.mid(Cartella(parte).size()) +
           QStringLiteral(".rels");
}

struct Relazione {
    QString id, tipo, voce;  // voce: the entry named, "" when none or external
};
QVector<Relazione> Relazioni(const Zip& z, const QString& parte) {
    QVector<Relazione> r;
    const QString nome = RelazioniDi(parte);
    if (!z.Contiene(nome)) return r;
    ElementiXml(z, nome, {QStringLiteral("Relationship")},
                [&](QStringView, const QXmlStreamAttributes& a) {
                    const bool esterna = a.value(QLatin1String("TargetMode")) == u"External";
                    r.push_back({a.value(QLatin1String("Id")).toString(),
                                 a.value(QLatin1String("Type")).toString(),
                                 esterna ? QString()
                                         : Risolvi(Cartella(parte),
                                                   a.value(QLatin1String("Target")).toString())});
                });
    return r;
}

// The relationships entries of the package whose targets orcus would not
// follow (absolute, or through "."), each rewritten with relative targets;
// none when every target already reads as it should.
QHash<QString, QByteArray> RelazioniRelative(const Zip& z) {
    QHash<QString, QByteArray> riscritte;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString voce = QString::fromUtf8(zip_get_name(z.get(), zip_uint64_t(i), 0));
        QString parte;
        if (!ParteDiRelazioni(voce, parte)) continue;
        bool cambiata = false;
        QByteArray xml;
        QXmlStreamWriter w(&xml);
        w.writeStartDocument();
        w.writeDefaultNamespace(
            QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships"));
        w.writeStartElement(QStringLiteral("Relationships"));
        ElementiXml(z, voce, {QStringLiteral("Relationship")},
                    [&](QStringView, const QXmlStreamAttributes& attributi) {
                        w.writeStartElement(QStringLiteral("Relationship"));
                        for (const QXmlStreamAttribute& a : attributi) {
                            if (!a.namespaceUri().isEmpty()) continue;
                            QString valore = a.value().toString();
                            if (a.name() == u"Target" &&
                                attributi.value(QLatin1String("TargetMode")) != u"External") {
                                const QString relativo =
                                    Relativo(Cartella(parte), Risolvi(Cartella(parte), valore));
                                if (relativo != valore) {
                                    valore = relativo;
                                    cambiata = true;
                                }
                            }
                            w.writeAttribute(a.name().toString(), valore);
                        }
                        w.writeEndElement();
                    });
        w.writeEndElement();
        w.writeEndDocument();
        if (cambiata) riscritte.insert(voce, xml);
    }
    return riscritte;
}

// The whole file with some entries replaced, as a zip in memory.
QByteArray ZipRiscritto(const QString& percorso, const QHash<QString, QByteArray>& voci) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) Danneggiato();
    // The source owns a copy of the file, as libzip writes the new archive
    // in its place.
    const qint64 dimensione = file.size();
    void* dati = std::malloc(size_t(qMax<qint64>(dimensione, 1)));
    if (!dati || file.read(static_cast<char*>(dati), dimensione) != dimensione) {
        std::free(dati);
        Danneggiato();
    }
    file.close();
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* sorgente = zip_source_buffer_create(dati, zip_uint64_t(dimensione), 1, &errore);
    if (!sorgente) std::free(dati);
    zip_t* z = sorgente ? zip_open_from_source(sorgente, 0, &errore) : nullptr;
    zip_error_fini(&errore);
    if (!z) {
        if (sorgente) zip_source_free(sorgente);
        Danneggiato();
    }
    // The source outlives the archive, to be read once written.
    zip_source_keep(sorgente);
    bool ok = true;
    for (auto it = voci.constBegin(); it != voci.constEnd() && ok; ++it) {
        const zip_int64_t i = zip_name_locate(z, it.key().toUtf8().constData(), 0);
        zip_source_t* s =
            zip_source_buffer(z, it.value().constData(), zip_uint64_t(it.value().size()), 0);
        ok = i >= 0 && s && zip_file_replace(z, zip_uint64_t(i), s, 0) == 0;
        if (!ok && s) zip_source_free(s);
    }
    // A zip that cannot be written anew stays open: it is thrown away.
    if (ok) ok = zip_close(z) == 0;
    if (!ok) zip_discard(z);
    QByteArray risultato;
    zip_stat_t st;
    if (ok && zip_source_stat(sorgente, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > 0 &&
        zip_source_open(sorgente) == 0) {
        risultato.resize(qsizetype(st.size));
        if (zip_source_read(sorgente, risultato.data(), st.size) != zip_int64_t(st.size))
            risultato.clear();
        zip_source_close(sorgente);
    }
    zip_source_free(sorgente);
    if (risultato.isEmpty()) Danneggiato();
    return risultato;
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

// The text of the element just started, its runs joined; runs inside an
// element named senza (phonetic runs) left out.
QString TestoElemento(XmlZip& x, QStringView run, QStringView senza) {
    QString testo;
    int livelloRun = 0, escluso = 0;
    for (int livello = 1; livello > 0;) {
        const QXmlStreamReader::TokenType t = x.Prossimo();
        if (t == QXmlStreamReader::StartElement) {
            ++livello;
            if (x.x.name() == senza) ++escluso;
            if (x.x.name() == run && escluso == 0) livelloRun = livello;
        } else if (t == QXmlStreamReader::EndElement) {
            if (x.x.name() == senza) --escluso;
            if (livello == livelloRun) livelloRun = 0;
            --livello;
        } else if (t == QXmlStreamReader::Characters && livelloRun > 0) {
            testo += x.x.text();
        }
    }
    return testo;
}

// The cells of an .xlsx sheet that the model drops: inline strings (cells
// t="inlineStr", the texts of their <is> runs, phonetic runs left out,
// escapes decoded), which writers that stream their rows use, our own
// export among them; ISO dates (cells t="d"). The whole part is read, so
// that one that is not well-formed is refused.
FoglioLetto CelleApartXlsx(const Zip& z, const QString& voce) {
    RaccoltaRighe raccolta;
    XmlZip x(z, voce);
    qint64 riga = -1;
    int colonna = -1;
    for (QXmlStreamReader::TokenType t; (t = x.Prossimo()) != QXmlStreamReader::EndDocument;) {
        if (t == QXmlStreamReader::EndElement && x.x.name() == u"row") {
            if (riga >= 0) raccolta.FineRiga(riga);
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        if (x.x.name() == u"row") {
            bool ok = false;
            const qint64 n = x.x.attributes().value(QLatin1String("r")).toLongLong(&ok);
            // Far past the last row kept: the gatherer refuses it, and the
            // next rows cannot overflow the count.
            riga = std::min<qint64>(ok && n >= 1 ? n - 1 : riga + 1, qint64(1) << 40);
            colonna = -1;
        } else if (x.x.name() == u"c" && riga >= 0) {
            int r = 0, c = colonna + 1;
            const auto rif = x.x.attributes().value(QLatin1String("r"));
            if (!rif.isEmpty() && !Riferimento(rif, r, c)) Danneggiato();
            colonna = c;
            const auto tipo = x.x.attributes().value(QLatin1String("t"));
            if (tipo == u"inlineStr") {
                raccolta.Testo(c, SenzaEscape(TestoElemento(x, u"t", u"rPh")));
            } else if (tipo == u"d") {
                const QString iso = TestoElemento(x, u"v", u"").trimmed();
                const QDate d = QDate::fromString(iso.left(10), QStringLiteral("yyyy-MM-dd"));
                if (CellaLetta* cella = raccolta.Cella(c)) {
                    if (d.isValid())
                        *cella = CellaData(d);
                    else
                        raccolta.Testo(c, iso);
                }
            }
        }
    }
    return raccolta.Foglio();
}

// What is read of an .ods table apart from the model: the texts of its
// string cells as the cell shows them (paragraphs joined by line feeds,
// text:s as its blanks, text:tab and text:line-break as TAB and line feed,
// notes left out), and its repeated rows that hold a value, each as its
// first row and its count. A value repeated past the last row or column a
// sheet may hold makes it too large, before anything is kept for it.
struct TabellaOds {
    FoglioLetto testi;
    std::map<qint64, qint64> ripetute;
    qint64 ultima = -1;  // the last row holding a value
};

TabellaOds LeggiTabellaOds(const Zip& z, int indice) {
    static const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    static const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    static const QString kOffice =
        QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    // Repeats beyond the sheet are only counted: this bounds the sums.
    constexpr qint64 kOltre = qint64(1) << 40;
    const auto ripetizioni = [&](const QXmlStreamAttributes& a, const char* nome) {
        bool ok = false;
        const qint64 n = a.value(kTable, QLatin1String(nome)).toLongLong(&ok);
        return ok ? qBound<qint64>(1, n, kOltre) : qint64(1);
    };
    TabellaOds t;
    RaccoltaRighe testi;
    XmlZip x(z, QStringLiteral("content.xml"));
    int tabella = -1, profondita = 0;
    qint64 riga = 0;
    // The blanks that <text:s text:c="n"/> stands for, over the whole table:
    // a few bytes each that would otherwise expand a small file without end.
    qint64 spazi = 0;
    for (QXmlStreamReader::TokenType tok; (tok = x.Prossimo()) != QXmlStreamReader::EndDocument;) {
        if (tok == QXmlStreamReader::EndElement && x.x.name() == u"table" && profondita > 0)
            --profondita;
        if (tok != QXmlStreamReader::StartElement) continue;
        if (x.x.name() == u"table") {
            if (profondita++ == 0) ++tabella;
            continue;
        }
        if (tabella != indice || profondita != 1 || x.x.name() != u"table-row") continue;

        const qint64 righe = ripetizioni(x.x.attributes(), "number-rows-repeated");
        qint64 colonna = 0;
        bool piena = false;
        for (;;) {
            const QXmlStreamReader::TokenType u = x.Prossimo();
            if (u == QXmlStreamReader::EndElement) break;  // the row's end
            if (u != QXmlStreamReader::StartElement) continue;
            if (x.x.name() != u"table-cell" && x.x.name() != u"covered-table-cell") {
                x.Salta();
                continue;
            }
            const QXmlStreamAttributes a = x.x.attributes();
            const qint64 colonne = ripetizioni(a, "number-columns-repeated");
            const bool valore = a.hasAttribute(kOffice, QStringLiteral("value-type")) ||
                                a.hasAttribute(kTable, QStringLiteral("formula"));
            const bool stringa = a.value(kOffice, QStringLiteral("value-type")) == u"string";
            // Inside a paragraph a run of white space in the XML reads as
            // one blank, none at the paragraph's start.
            QString testo;
            int paragrafi = 0, livelloP = 0;
            bool bianco = true;
            for (int livello = 1; livello > 0;) {
                const QXmlStreamReader::TokenType v = x.Prossimo();
                if (v == QXmlStreamReader::EndElement) {
                    if (livello == livelloP) livelloP = 0;
                    --livello;
                } else if (v == QXmlStreamReader::Characters && livelloP > 0) {
                    for (const QChar ch : x.x.text()) {
                        const bool b = ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
                        if (!b)
                            testo += ch;
                        else if (!bianco)
                            testo += QLatin1Char(' ');
                        bianco = b;
                    }
                } else if (v == QXmlStreamReader::StartElement) {
                    ++livello;
                    bool segno = true;  // a mark of its own: the next blank counts
                    if (x.x.name() == u"annotation") {
                        x.Salta();
                        --livello;
                        segno = false;
                    } else if (x.x.name() == u"p" || x.x.name() == u"h") {
                        if (paragrafi++ > 0) testo += QLatin1Char('\n');
                        livelloP = livello;
                        bianco = true;
                        segno = false;
                    } else if (x.x.name() == u"s") {
                        bool ok = false;
                        const int n = x.x.attributes().value(kText, QStringLiteral("c")).toInt(&ok);
                        const int blank = ok ? qBound(1, n, 1000) : 1;
                        spazi += blank;
                        if (spazi > kMassimoByte) throw ErroreLettura(MotivoTroppoGrande());
                        testo += QString(blank, QLatin1Char(' '));
                    } else if (x.x.name() == u"tab") {
                        testo += QLatin1Char('\t');
                    } else if (x.x.name() == u"line-break") {
                        testo += QLatin1Char('\n');
                    } else {
                        segno = false;
                    }
                    if (segno) bianco = false;
                }
            }
            if (valore || !testo.isEmpty()) {
                if (colonna + colonne > kMassimoColonne) throw ErroreLettura(MotivoTroppoGrande());
                piena = true;
            }
            if (stringa)
                for (qint64 c = colonna; c < colonna + colonne && c < kColonneLette; ++c)
                    testi.Testo(int(c), testo);
            colonna = qMin(colonna + colonne, kOltre);
        }
        if (piena) {
            if (riga + righe > kMassimoRighe) throw ErroreLettura(MotivoTroppoGrande());
            testi.FineRiga(riga, righe);
            if (righe > 1) t.ripetute[riga] = righe;
            t.ultima = riga + righe - 1;
        } else {
            testi.FineRiga(riga);  // an empty row keeps nothing
        }
        riga = qMin(riga + righe, kOltre);
    }
    t.testi = testi.Foglio();
    return t;
}

// The zip entry of the workbook's sheet at position indice, through the
// r:id of its <sheet> element and the workbook's relationships; whether the
// workbook counts its days from 1904 (workbookPr date1904), which the model
// does not pass on. Every part read is checked for its form, the sheet's
// part for being there.
struct CartellaXlsx {
    QString foglio;
    bool data1904 = false;
};
CartellaXlsx LeggiCartellaXlsx(const Zip& z, ss::sheet_t indice) {
    static const QString kDocumento = QStringLiteral(
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
    QString workbook;
    for (const Relazione& r : Relazioni(z, QString()))
        if (r.tipo == kDocumento) workbook = r.voce;
    if (workbook.isEmpty()) Danneggiato();

    CartellaXlsx c;
    QString id;
    ss::sheet_t n = 0;
    ElementiXml(z, workbook, {QStringLiteral("workbookPr"), QStringLiteral("sheet")},
                [&](QStringView nome, const QXmlStreamAttributes& attributi) {
                    if (nome == u"workbookPr") {
                        const auto v = attributi.value(QLatin1String("date1904"));
                        c.data1904 = v == u"1" || v == u"true";
                    } else if (n++ == indice) {
                        for (const QXmlStreamAttribute& a : attributi)
                            if (a.name() == u"id") id = a.value().toString();
                    }
                });
    for (const Relazione& r : Relazioni(z, workbook)) {
        if (r.id == id && !id.isEmpty()) c.foglio = r.voce;
        // The other parts the model reads for the sheet: only their form.
        if (!r.voce.isEmpty() && (r.tipo.endsWith(QLatin1String("/sharedStrings")) ||
                                  r.tipo.endsWith(QLatin1String("/styles"))))
            XmlZip(z, r.voce).Finisci();
    }
    if (c.foglio.isEmpty() || !z.Contiene(c.foglio)) Danneggiato();
    return c;
}

}  // namespace

FoglioLetto LeggiModello(const QString& percorso, bool ods) {
    const Zip z(percorso);
    // The sheet read for an .ods is its first table (orcus tells no active
    // one there); it is read apart before the model, whose rows end at a
    // million, so that a sheet too large is told as such.
    TabellaOds tabella;
    if (ods) tabella = LeggiTabellaOds(z, 0);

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
            const QHash<QString, QByteArray> relative = RelazioniRelative(z);
            if (relative.isEmpty()) {
                filtro.read_file(percorso.toStdString());
            } else {
                const QByteArray riscritto = ZipRiscritto(percorso, relative);
                filtro.read_stream(
                    std::string_view(riscritto.constData(), size_t(riscritto.size())));
            }
        }
    } catch (const ErroreLettura&) {
        throw;
    } catch (const std::exception&) {
        Danneggiato();
    }
    if (doc.get_sheet_count() == 0) Danneggiato();
    ss::sheet_t indice = ods ? 0 : vista.get_active_sheet();
    if (indice < 0 || size_t(indice) >= doc.get_sheet_count()) indice = 0;
    const ss::sheet* foglio = doc.get_sheet(indice);
    if (!foglio) Danneggiato();

    const ixion::model_context& cx = doc.get_model_context();
    const orcus::date_time_t origine = doc.get_origin_date();
    QDate giornoZero(origine.year, origine.month, origine.day);
    // The cells read apart from the model.
    FoglioLetto apart;
    if (ods) {
        apart = std::move(tabella.testi);
    } else {
        const CartellaXlsx cartella = LeggiCartellaXlsx(z, indice);
        if (giornoZero == QDate(1899, 12, 30) && cartella.data1904) giornoZero = QDate(1904, 1, 1);
        apart = CelleApartXlsx(z, cartella.foglio);
    }

    const ixion::abs_range_t area = foglio->get_data_range();
    if (area.valid() && area.last.row >= kMassimoRighe) throw ErroreLettura(MotivoTroppoGrande());
    qint64 ultimaRiga = qMax<qint64>(area.valid() ? area.last.row : -1, apart.righe.size() - 1);
    ultimaRiga = qMax(ultimaRiga, tabella.ultima);
    const int ultimaColonna = qMin(area.valid() ? int(area.last.column) : -1, kColonneLette - 1);

    // The model's texts, one copy per string of its pool.
    QHash<size_t, QString> stringhe;
    FormatiData formati(doc.get_styles());
    RaccoltaRighe f;
    for (qint64 r = 0; r <= ultimaRiga;) {
        const auto ripetuta = tabella.ripetute.find(r);
        const qint64 volte = ripetuta != tabella.ripetute.end() ? ripetuta->second : 1;
        const RigaLetta* daParte = r < apart.righe.size() ? &apart.righe[r] : nullptr;
        const int finoA = qMax(ultimaColonna, daParte ? int(daParte->size()) - 1 : -1);
        for (int c = 0; c <= finoA; ++c) {
            const CellaLetta* altra = daParte && c < daParte->size() ? &(*daParte)[c] : nullptr;
            const ixion::abs_address_t dove(indice, ss::row_t(r), c);
            CellaLetta* cella = f.Cella(c);
            switch (c <= ultimaColonna ? cx.get_celltype(dove) : ixion::celltype_t::empty) {
                case ixion::celltype_t::string: {
                    if (altra && altra->tipo == CellaLetta::Testo) {
                        f.Testo(c, altra->testo);
                        break;
                    }
                    const size_t id = cx.get_string_identifier(dove);
                    auto s = stringhe.find(id);
                    if (s == stringhe.end())
                        s = stringhe.insert(
                            id, QString::fromStdString(std::string(cx.get_string_value(dove))));
                    f.Testo(c, *s);
                    break;
                }
                case ixion::celltype_t::numeric: {
                    const double v = cx.get_numeric_value(dove);
                    const bool data = ods ? date.contains(Chiave(indice, ss::row_t(r), c))
                                          : formati.Data(foglio->get_cell_format(ss::row_t(r), c));
                    if (data && std::isfinite(v) && std::fabs(v) < 3.0e6)
                        *cella = CellaData(giornoZero.addDays(qint64(std::floor(v))));
                    else
                        f.Numero(c, v);
                    break;
                }
                case ixion::celltype_t::boolean:
                    f.Testo(c, cx.get_numeric_value(dove) != 0 ? QStringLiteral("Vero")
                                                               : QStringLiteral("Falso"));
                    break;
                case ixion::celltype_t::formula:
                    // Kept as a non-empty cell: the importer refuses it.
                    cella->tipo = CellaLetta::Testo;
                    cella->formula = true;
                    break;
                default:
                    if (altra && !altra->Vuoto()) *cella = *altra;
                    break;
            }
        }
        f.FineRiga(r, volte);
        r += volte;
    }
    return f.Foglio();
}

}  // namespace grid::interno
