// .xlsx, read in one streamed pass over each part it needs: the package's
// relationships, the workbook (its sheets, the one it opens on, its date
// system), the styles (which cell formats show dates), the shared strings
// (by their position in the table) and the sheet. A formula cell is its
// stored result, never recalculated; it has none when the file keeps no
// value for it, or when the workbook asks to be recalculated whole when
// opened (its writer then stored no results of its own).
#include <QRegularExpression>

#include "platform/GiornoZero.h"
#include "platform/grid/LeggiFoglioInterno.h"
#include "platform/grid/LeggiFoglioZip.h"

namespace grid::interno {

namespace {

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

struct Relazione {
    QString id, tipo, voce;  // voce: the entry named, "" when none or external
};

QVector<Relazione> Relazioni(Zip& z, const QString& parte) {
    QVector<Relazione> r;
    const QString nome = Cartella(parte) + QStringLiteral("_rels/") +
                         parte.mid(Cartella(parte).size()) + QStringLiteral(".rels");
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

// The entry of the first relationship of that type ("/styles"), "" when none.
QString Voce(const QVector<Relazione>& relazioni, QLatin1String tipo) {
    for (const Relazione& r : relazioni)
        if (r.tipo.endsWith(tipo) && !r.voce.isEmpty()) return r.voce;
    return QString();
}

// The characters of the element just started, whatever it nests.
QString Testo(XmlZip& x) {
    QString testo;
    for (int livello = 1; livello > 0;) {
        const QXmlStreamReader::TokenType t = x.Prossimo();
        if (t == QXmlStreamReader::StartElement) ++livello;
        if (t == QXmlStreamReader::EndElement) --livello;
        // Mostly one piece: taken whole, not grown.
        if (t != QXmlStreamReader::Characters) continue;
        if (testo.isEmpty())
            testo = x.x.text().toString();
        else
            testo.append(x.x.text());
    }
    return testo;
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

// The text of a rich text element just started (<si>, <is>): its <t>
// runs joined, phonetic runs (<rPh>) left out, escapes decoded.
QString TestoRicco(XmlZip& x) {
    QString testo;
    for (int livello = 1; livello > 0;) {
        const QXmlStreamReader::TokenType t = x.Prossimo();
        if (t == QXmlStreamReader::EndElement) --livello;
        if (t != QXmlStreamReader::StartElement) continue;
        if (x.x.name() == u"t")
            testo += Testo(x);
        else if (x.x.name() == u"rPh")
            x.Salta();
        else
            ++livello;
    }
    return SenzaEscape(testo);
}

// Whether each cell format (<xf> of <cellXfs>, by position) shows a date.
QVector<bool> FormatiData(Zip& z, const QString& voce) {
    QVector<bool> date;
    if (voce.isEmpty()) return date;
    QHash<int, bool> codici;
    QVector<int> formati;
    XmlZip x(z, voce);
    int celle = 0;  // inside <cellXfs>
    for (QXmlStreamReader::TokenType t; (t = x.Prossimo()) != QXmlStreamReader::EndDocument;) {
        if (t == QXmlStreamReader::EndElement && x.x.name() == u"cellXfs") celle = 0;
        if (t != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = x.x.attributes();
        if (x.x.name() == u"numFmt")
            codici[a.value(QLatin1String("numFmtId")).toInt()] =
                CodiceData(a.value(QLatin1String("formatCode")));
        else if (x.x.name() == u"cellXfs")
            celle = 1;
        else if (x.x.name() == u"xf" && celle)
            formati << a.value(QLatin1String("numFmtId")).toInt();
    }
    date.reserve(formati.size());
    for (int id : formati) date << FormatoData(id, codici);
    return date;
}

QVector<QString> StringheCondivise(Zip& z, const QString& voce) {
    QVector<QString> stringhe;
    if (voce.isEmpty()) return stringhe;
    XmlZip x(z, voce);
    for (QXmlStreamReader::TokenType t; (t = x.Prossimo()) != QXmlStreamReader::EndDocument;) {
        if (t != QXmlStreamReader::StartElement || x.x.name() != u"si") continue;
        // Entries of a few bytes each, far more than any sheet can use.
        if (stringhe.size() == kMassimoStringhe) TroppoGrande();
        stringhe << TestoRicco(x);
    }
    return stringhe;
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

struct Libro {
    QString foglio, stringhe, stili;
    bool data1904 = false;
    bool ricalcolo = false;  // calcPr fullCalcOnLoad: no result stored is the writer's own
};

// The workbook's parts: the sheet it opens on (workbookView activeTab, a
// position in <sheets>; the first when it names none), through the r:id of
// its <sheet> and the workbook's relationships, checked for being there.
Libro LeggiLibro(Zip& z) {
    const QString workbook = Voce(Relazioni(z, QString()), QLatin1String("/officeDocument"));
    if (workbook.isEmpty()) Danneggiato();
    Libro c;
    QStringList fogli;
    int attivo = -1;
    ElementiXml(z, workbook,
                {QStringLiteral("workbookPr"), QStringLiteral("workbookView"),
                 QStringLiteral("sheet"), QStringLiteral("calcPr")},
                [&](QStringView nome, const QXmlStreamAttributes& a) {
                    const auto vero = [&](const char* n) {
                        const auto v = a.value(QLatin1String(n));
                        return v == u"1" || v == u"true";
                    };
                    if (nome == u"workbookPr") {
                        c.data1904 = vero("date1904");
                    } else if (nome == u"calcPr") {
                        c.ricalcolo = vero("fullCalcOnLoad");
                    } else if (nome == u"workbookView") {
                        if (attivo < 0) attivo = qMax(0, a.value(QLatin1String("activeTab")).toInt());
                    } else {
                        QString id;
                        for (const QXmlStreamAttribute& x : a)
                            if (x.name() == u"id") id = x.value().toString();
                        fogli << id;
                    }
                });
    if (fogli.isEmpty()) Danneggiato();
    const QString id = fogli.value(attivo < fogli.size() ? qMax(attivo, 0) : 0);
    const QVector<Relazione> relazioni = Relazioni(z, workbook);
    for (const Relazione& r : relazioni)
        if (r.id == id && !id.isEmpty()) c.foglio = r.voce;
    if (c.foglio.isEmpty() || !z.Contiene(c.foglio)) Danneggiato();
    c.stringhe = Voce(relazioni, QLatin1String("/sharedStrings"));
    c.stili = Voce(relazioni, QLatin1String("/styles"));
    return c;
}

// One <c> just started: its type, its value (<v>) or inline text (<is>),
// whether it holds a formula.
struct CellaXml {
    QString valore;
    bool valorizzata = false, formula = false, inLinea = false;
};

CellaXml LeggiCellaXml(XmlZip& x) {
    CellaXml c;
    for (;;) {
        const QXmlStreamReader::TokenType t = x.Prossimo();
        if (t == QXmlStreamReader::EndElement) return c;
        if (t != QXmlStreamReader::StartElement) continue;
        if (x.x.name() == u"v") {
            c.valore = Testo(x);
            c.valorizzata = true;
        } else if (x.x.name() == u"is") {
            c.valore = TestoRicco(x);
            c.inLinea = c.valorizzata = true;
        } else {
            c.formula = c.formula || x.x.name() == u"f";
            x.Salta();
        }
    }
}

}  // namespace

FoglioLetto LeggiXlsx(Zip& z) {
    const Libro libro = LeggiLibro(z);
    qint64 attesi = z.Dimensione(libro.foglio);
    for (const QString& voce : {libro.stili, libro.stringhe})
        if (!voce.isEmpty()) attesi += z.Dimensione(voce);
    z.Attendi(attesi);
    const QVector<bool> date = FormatiData(z, libro.stili);
    const QVector<QString> stringhe = StringheCondivise(z, libro.stringhe);
    const QDate giornoZero = libro.data1904 ? QDate(1904, 1, 1) : kGiornoZero;

    RaccoltaRighe raccolta;
    XmlZip x(z, libro.foglio);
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
            continue;
        }
        if (x.x.name() != u"c" || riga < 0) continue;
        const QXmlStreamAttributes a = x.x.attributes();
        int r = 0, c = colonna + 1;
        const auto rif = a.value(QLatin1String("r"));
        if (!rif.isEmpty() && !Riferimento(rif, r, c)) Danneggiato();
        // A row's cells come in the order of their columns, as rows come in
        // theirs: the same cell twice, or one behind the last, is damage
        // rather than a later value.
        if (c <= colonna) Danneggiato();
        colonna = c;
        const auto tipo = a.value(QLatin1String("t"));
        const int stile = a.value(QLatin1String("s")).toInt();
        const CellaXml v = LeggiCellaXml(x);
        CellaLetta* cella = raccolta.Cella(c);
        if (!cella) continue;
        if (v.formula && (libro.ricalcolo || !v.valorizzata ||
                          (v.valore.trimmed().isEmpty() && tipo != u"str" && !v.inLinea))) {
            // Kept as a non-empty cell: the importer refuses it.
            cella->tipo = CellaLetta::Testo;
            cella->formula = true;
        } else if (v.inLinea || tipo == u"str" || tipo == u"e") {
            // An inline text comes decoded from TestoRicco; a formula's text
            // result is decoded here, once.
            raccolta.Testo(c, v.inLinea      ? v.valore
                              : tipo == u"e" ? v.valore.trimmed()
                                             : SenzaEscape(v.valore));
        } else if (tipo == u"s") {
            if (!v.valorizzata) continue;
            bool ok = false;
            const int i = v.valore.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= stringhe.size()) Danneggiato();
            raccolta.TestoCondiviso(c, stringhe[i]);
        } else if (tipo == u"b") {
            if (v.valorizzata)
                raccolta.Testo(c, v.valore.trimmed() == u"0" || v.valore.trimmed() == u"false"
                                      ? QStringLiteral("Falso")
                                      : QStringLiteral("Vero"));
        } else if (tipo == u"d") {
            const QString iso = v.valore.trimmed();
            const QDate d = DataIsoIniziale(iso);
            if (d.isValid())
                *cella = CellaData(d);
            else
                raccolta.Testo(c, iso);
        } else if (v.valorizzata) {
            const QString testo = v.valore.trimmed();
            bool ok = false;
            const double n = testo.toDouble(&ok);
            if (!ok)
                raccolta.Testo(c, testo);
            else if (date.value(stile))
                *cella = CellaGiorno(n, giornoZero);
            else
                raccolta.Numero(c, n);
        }
    }
    return raccolta.Foglio();
}

}  // namespace grid::interno
