// .ods, read in one streamed pass over its content: the table the document
// opens on (settings.xml's ActiveTable, else the first), each cell by its
// value type. float, currency and percentage are office:value; date is
// office:date-value (its date part); boolean office:boolean-value; string
// office:string-value or the text as the cell shows it (paragraphs joined
// by line feeds, text:s as its blanks, text:tab and text:line-break as TAB
// and line feed, notes left out); any other type, and an error result, the
// text shown. A formula cell is its stored result; one without a value
// type stores none. Repeated rows and cells are each copy.
#include <optional>

#include "platform/grid/LeggiFoglioInterno.h"
#include "platform/grid/LeggiFoglioZip.h"

namespace grid::interno {

namespace {

const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kConfig = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");
const QString kCalcext =
    QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// Repeats beyond the sheet are only counted: this bounds the sums.
constexpr qint64 kOltre = qint64(1) << 40;

// The name of the table the document opens on; "" when it names none.
QString TabellaAttiva(Zip& z) {
    if (!z.Contiene(QStringLiteral("settings.xml"))) return QString();
    XmlZip x(z, QStringLiteral("settings.xml"));
    QString nome;
    bool trovata = false;
    for (QXmlStreamReader::TokenType t; (t = x.Prossimo()) != QXmlStreamReader::EndDocument;) {
        if (t != QXmlStreamReader::StartElement || trovata || x.x.name() != u"config-item" ||
            x.x.attributes().value(kConfig, QStringLiteral("name")) != u"ActiveTable")
            continue;
        trovata = true;
        for (QXmlStreamReader::TokenType u; (u = x.Prossimo()) != QXmlStreamReader::EndElement;)
            if (u == QXmlStreamReader::Characters) nome += x.x.text();
    }
    return nome;
}

// The text of the cell just started as it shows it, gathered in lavoro
// (kept from cell to cell, so that its room is not made again for each).
QString TestoMostrato(XmlZip& x, qint64& spazi, QString& lavoro) {
    // Inside a paragraph a run of white space in the XML reads as one
    // blank, none at the paragraph's start.
    QString& testo = lavoro;
    testo.resize(0);
    int paragrafi = 0, livelloP = 0;
    bool bianco = true;
    for (int livello = 1; livello > 0;) {
        const QXmlStreamReader::TokenType v = x.Prossimo();
        if (v == QXmlStreamReader::EndElement) {
            if (livello == livelloP) livelloP = 0;
            --livello;
        } else if (v == QXmlStreamReader::Characters && livelloP > 0) {
            // Runs of other characters are taken whole.
            const QStringView pezzo = x.x.text();
            const auto spazio = [](QChar ch) {
                return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r';
            };
            for (qsizetype i = 0; i < pezzo.size();) {
                if (spazio(pezzo[i])) {
                    if (!bianco) testo += QLatin1Char(' ');
                    bianco = true;
                    ++i;
                    continue;
                }
                const qsizetype da = i;
                while (i < pezzo.size() && !spazio(pezzo[i])) ++i;
                testo.append(pezzo.sliced(da, i - da));
                bianco = false;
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
                // The blanks that <text:s text:c="n"/> stands for count over
                // the whole table: a few bytes each that would otherwise
                // expand a small file without end.
                bool ok = false;
                const int n = x.x.attributes().value(kText, QStringLiteral("c")).toInt(&ok);
                const int blank = ok ? qBound(1, n, 1000) : 1;
                spazi += blank;
                if (spazi > kMassimoByte) TroppoGrande();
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
    return QString(testo.constData(), testo.size());
}

// The value of the cell just started. The text it shows is read only when
// its attributes give no value.
CellaLetta ValoreCella(XmlZip& x, qint64& spazi, QString& lavoro) {
    const QXmlStreamAttributes a = x.x.attributes();
    const auto tipo = a.value(kOffice, QStringLiteral("value-type"));
    const auto valore = [&](const char* nome) { return a.value(kOffice, QLatin1String(nome)); };
    const std::optional<CellaLetta> attributi = [&]() -> std::optional<CellaLetta> {
        if (tipo.isEmpty() || a.value(kCalcext, QStringLiteral("value-type")) == u"error")
            return std::nullopt;
        if (tipo == u"float" || tipo == u"currency" || tipo == u"percentage") {
            bool ok = false;
            const double n = valore("value").trimmed().toDouble(&ok);
            if (ok) return CellaNumero(n);
        } else if (tipo == u"date") {
            const QStringView iso = valore("date-value");
            qsizetype letti = 0;
            const QDate d = DataIsoIniziale(iso, &letti);
            if (d.isValid() && (letti == iso.size() || iso[letti] == u'T')) return CellaData(d);
        } else if (tipo == u"boolean") {
            return CellaTesto(valore("boolean-value") == u"true" ? QStringLiteral("Vero")
                                                                 : QStringLiteral("Falso"));
        } else if (tipo == u"string" && a.hasAttribute(kOffice, QStringLiteral("string-value"))) {
            return CellaTesto(valore("string-value").toString());
        }
        return std::nullopt;
    }();
    if (attributi) {
        x.Salta();
        return *attributi;
    }
    const QString mostrato = TestoMostrato(x, spazi, lavoro);
    if (tipo.isEmpty() && a.hasAttribute(kTable, QStringLiteral("formula"))) {
        // Kept as a non-empty cell: the importer refuses it.
        CellaLetta formula;
        formula.tipo = CellaLetta::Testo;
        formula.formula = true;
        return formula;
    }
    return CellaTesto(mostrato);
}

// The table named nome ("" for the first) into raccolta; false when the
// content has none of that name.
bool LeggiTabella(Zip& z, const QString& nome, RaccoltaRighe& raccolta) {
    const auto ripetizioni = [&](const QXmlStreamAttributes& a, const char* n) {
        bool ok = false;
        const qint64 r = a.value(kTable, QLatin1String(n)).toLongLong(&ok);
        return ok ? qBound<qint64>(1, r, kOltre) : qint64(1);
    };
    XmlZip x(z, QStringLiteral("content.xml"));
    int tabella = -1, profondita = 0;
    bool dentro = false, trovata = false;
    qint64 riga = 0, spazi = 0;
    QString lavoro;
    for (QXmlStreamReader::TokenType tok; (tok = x.Prossimo()) != QXmlStreamReader::EndDocument;) {
        if (tok == QXmlStreamReader::EndElement && x.x.name() == u"table" && profondita > 0 &&
            --profondita == 0)
            dentro = false;
        if (tok != QXmlStreamReader::StartElement) continue;
        if (x.x.name() == u"table") {
            if (profondita++ > 0) continue;
            ++tabella;
            dentro = !trovata &&
                     (nome.isEmpty() ? tabella == 0
                                     : x.x.attributes().value(kTable, QStringLiteral("name")) == nome);
            trovata = trovata || dentro;
            continue;
        }
        if (!dentro || profondita != 1 || x.x.name() != u"table-row") continue;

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
            const qint64 colonne = ripetizioni(x.x.attributes(), "number-columns-repeated");
            CellaLetta valore;
            if (colonna < kColonneLette) {
                valore = ValoreCella(x, spazi, lavoro);
            } else {
                // Past the columns kept: only whether it holds a value.
                const QXmlStreamAttributes a = x.x.attributes();
                if (a.hasAttribute(kOffice, QStringLiteral("value-type")) ||
                    a.hasAttribute(kTable, QStringLiteral("formula")))
                    valore = CellaTesto(QStringLiteral("x"));
                x.Salta();
            }
            if (!valore.Vuoto()) {
                if (colonna + colonne > kMassimoColonne) TroppoGrande();
                piena = true;
                for (qint64 c = colonna; c < colonna + colonne && c < kColonneLette; ++c)
                    *raccolta.Cella(int(c)) = valore;
            }
            colonna = qMin(colonna + colonne, kOltre);
        }
        if (piena && riga + righe > kMassimoRighe) TroppoGrande();
        // An empty row keeps nothing, however often it repeats.
        raccolta.FineRiga(riga, piena ? righe : 1);
        riga = qMin(riga + righe, kOltre);
    }
    return trovata;
}

}  // namespace

FoglioLetto LeggiOds(Zip& z) {
    RaccoltaRighe raccolta;
    const QString attiva = TabellaAttiva(z);
    z.Attendi(z.Dimensione(QStringLiteral("content.xml")));
    // A table named active that the content lacks: the first one.
    if (!LeggiTabella(z, attiva, raccolta) &&
        (attiva.isEmpty() || !LeggiTabella(z, QString(), raccolta)))
        Danneggiato();
    return raccolta.Foglio();
}

}  // namespace grid::interno
