// The export writer: the four kinds on one fixture (exact bytes of the text
// kinds, the sheet's cells and styles, the database's table), the transfer
// marker, escaping, 31 columns, the target left byte-unchanged by every
// failure, the workbook without a name, and the toolbar's month export.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>
#include <clocale>

#include "exchange/AperturaScambio.h"
#include "exchange/EsportaMovimenti.h"
#include "exchange/ScrittoreEsportazione.h"
#include "platform/ErroriSistema.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/LeggiFoglio.h"
#include "platform/win/Cartelle.h"
#include "platform/win/FormatiItaliani.h"
#include "register/Aperture.h"
#include "register/ColonneGriglia.h"
#include "register/ConfigGriglia.h"
#include "register/StatoRegistro.h"
#include "register/frmMain.h"
#include "startup/FileCartelle.h"
#include "startup/modUtil.h"
#include "tests/exchange/Esportazione.h"
#include "tests/support/altroutente.h"
#include "tests/support/ambiente.h"
#include "tests/support/alveare.h"
#include "tests/support/discopieno.h"
#include "tests/support/fogli.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"
#include "tests/support/solalettura.h"

using namespace zoqtest;

namespace {

const QByteArray kTestoEsempio =
    "\"Data\"\t\"Gruppo\"\t\"Descrizione\"\t\"Entrate\"\t\"Uscite\"\t\r\n"
    "15/03/2024\t\"Alimentari\"\t\"Pane\"\t0\t2,5\t\r\n"
    "16/03/2024\t\"<giroconto>\"\t\"Giroconto\"\t0\t100\t\r\n"
    "16/03/2024\t\t\"Giroconto\"\t50\t0\t\r\n"
    "16/03/2024\t\t\"Giroconto\"\t30\t0\t\r\n"
    "16/03/2024\t\t\"Giroconto\"\t20\t0\t\r\n"
    "17/03/2024\t\"Alimentari\"\t\"<b>&\"\t1,25\t0\t\r\n"
    "18/03/2024\t\t\"'=1+1\"\t0\t3\t\r\n"
    "18/03/2024\t\"Alimentari\"\t\t0\t1\t\r\n"
    "19/03/2024\t\"Alimentari\"\t\"Caff\xc3\xa8 al  bar\"\t0\t1,2\t\r\n";

QByteArray RigaHtml(const char* data, const char* gruppo, const char* desc, const char* ent,
                    const char* usc) {
    return QByteArray("<TR><TD>") + data + "</TD><TD>" + gruppo + "</TD><TD>" + desc +
           "</TD><TD align=\"right\">" + ent + "</TD><TD align=\"right\"><font color=\"#FF0000\">" +
           usc + "</font></TD></TR>\r\n\r\n";
}

const QByteArray kHtmlEsempio =
    QByteArray("<HTML><BODY><TABLE border=\"1\">\r\n\r\n"
               "<TR><TD><B>Data</B></TD><TD><B>Gruppo</B></TD><TD><B>Descrizione</B></TD>"
               "<TD><B>Entrate</B></TD><TD><B>Uscite</B></TD></TR>\r\n") +
    RigaHtml("15/03/2024", "Alimentari", "Pane", "0", "2,5") +
    RigaHtml("16/03/2024", "&lt;giroconto&gt;", "Giroconto", "0", "100") +
    RigaHtml("16/03/2024", "&nbsp;", "Giroconto", "50", "0") +
    RigaHtml("16/03/2024", "&nbsp;", "Giroconto", "30", "0") +
    RigaHtml("16/03/2024", "&nbsp;", "Giroconto", "20", "0") +
    RigaHtml("17/03/2024", "Alimentari", "&lt;b&gt;&amp;", "1,25", "0") +
    RigaHtml("18/03/2024", "&nbsp;", "'=1+1", "0", "3") +
    RigaHtml("18/03/2024", "Alimentari", "&nbsp;", "0", "1") +
    RigaHtml("19/03/2024", "Alimentari", "Caff&#232;&#9;al&#13;&#10;bar", "0", "1,2") +
    "</TABLE></BODY></HTML>\r\n";

// The cells of a sheet by reference ("B2"): kind attribute, value, style.
struct Cella {
    QString tipo, valore;
    int stile = 0;
};

QMap<QString, Cella> CelleFoglio(const QByteArray& xml, QStringList* colonne = nullptr) {
    QMap<QString, Cella> celle;
    QXmlStreamReader r(xml);
    QString ref;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == u"col" && colonne) {
            *colonne << r.attributes().value("min").toString();
        } else if (r.name() == u"c") {
            ref = r.attributes().value("r").toString();
            celle[ref].tipo = r.attributes().value("t").toString();
            celle[ref].stile = r.attributes().value("s").toInt();
        } else if (r.name() == u"v" || r.name() == u"t") {
            celle[ref].valore = r.readElementText();
        }
    }
    return celle;
}

// The style of a cell index: bold, font colour (ARGB text), number format
// (its number, and its code when not built in).
struct Stile {
    bool grassetto = false;
    QString colore, formato;
    int idFormato = 0;
};

QVector<Stile> StiliFoglio(const QByteArray& xml) {
    QMap<int, QString> formati;
    QVector<Stile> fonts, xf;
    QXmlStreamReader r(xml);
    bool inFonts = false, inXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        const auto n = r.name();
        if (r.isEndElement()) {
            if (n == u"fonts") inFonts = false;
            if (n == u"cellXfs") inXfs = false;
            continue;
        }
        if (!r.isStartElement()) continue;
        const auto a = r.attributes();
        if (n == u"numFmt") formati[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        if (n == u"fonts") inFonts = true;
        if (n == u"cellXfs") inXfs = true;
        if (inFonts && n == u"font") fonts.push_back({});
        if (inFonts && n == u"b") fonts.back().grassetto = true;
        if (inFonts && n == u"color" && a.hasAttribute("rgb"))
            fonts.back().colore = a.value("rgb").toString();
        if (inXfs && n == u"xf") {
            Stile s = fonts.value(a.value("fontId").toInt());
            s.idFormato = a.value("numFmtId").toInt();
            s.formato = formati.value(s.idFormato);
            xf.push_back(s);
        }
    }
    return xf;
}

// The cells of tab-separated lines as a spreadsheet program reads them,
// with '"' as its quote: a field that starts with it runs to the quote that
// is not doubled (TABs and line breaks within are its text, a doubled quote
// one quote), any other field up to the next TAB or line end. With
// `taglia`, blanks at both ends of a cell dropped (the "trim spaces"
// reading).
QList<QStringList> CelleTesto(const QByteArray& file, bool taglia) {
    const QString t = QString::fromUtf8(file);
    QList<QStringList> righe{{}};
    qsizetype i = 0;
    for (;;) {
        QString cella;
        if (i < t.size() && t[i] == u'"') {
            for (++i; i < t.size(); ++i) {
                if (t[i] != u'"') {
                    cella += t[i];
                } else if (i + 1 < t.size() && t[i + 1] == u'"') {
                    cella += u'"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        while (i < t.size() && t[i] != u'\t' && t[i] != u'\r' && t[i] != u'\n') cella += t[i++];
        righe.last() << (taglia ? cella.trimmed() : cella);
        if (i >= t.size()) break;
        if (t[i] == u'\t') {
            ++i;
            continue;
        }
        if (t[i] == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
        ++i;
        righe << QStringList{};
    }
    return righe;
}

// The cells of an HTML table as a spreadsheet program reads them: the text
// of each TD without its markup, references decoded, blanks, TABs and line
// breaks run together into one blank and dropped at both ends.
QList<QStringList> CelleHtml(const QByteArray& pagina) {
    QList<QStringList> righe;
    const QString t = QString::fromLatin1(pagina);
    for (qsizetype i = t.indexOf("<TR>"); i >= 0; i = t.indexOf("<TR>", i + 1)) {
        righe << QStringList{};
        const qsizetype fine = t.indexOf("</TR>", i);
        for (qsizetype c = t.indexOf("<TD", i); c >= 0 && c < fine; c = t.indexOf("<TD", c + 1)) {
            const qsizetype da = t.indexOf('>', c) + 1;
            QString grezzo = t.mid(da, t.indexOf("</TD>", da) - da);
            grezzo.remove(QRegularExpression("<[^>]*>"));
            QString cella;
            for (qsizetype k = 0; k < grezzo.size(); ++k) {
                if (grezzo[k] != u'&') {
                    cella += grezzo[k];
                    continue;
                }
                const qsizetype pv = grezzo.indexOf(';', k);
                const QString nome = grezzo.mid(k + 1, pv - k - 1);
                k = pv;
                if (nome.startsWith('#'))
                    cella += QChar(nome.mid(1).toUInt());
                else
                    cella += QMap<QString, QChar>{{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'},
                                                  {"quot", u'"'}, {"nbsp", QChar(0xA0)}}
                                 .value(nome);
            }
            cella.replace(QRegularExpression("[ \t\r\n\f]+"), " ");
            righe.last() << cella.trimmed();
        }
    }
    return righe;
}

// A cell a spreadsheet program evaluates: one that starts with "=", "+",
// "-" or "@" (the import's "evaluate formulas").
bool Valutata(const QString& cella) {
    return !cella.isEmpty() && QStringLiteral("=+-@").contains(cella[0]);
}

class CartellaModo {
public:
    static mode_t Di(const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

// A folder for LOCPATH holding "de_DE.UTF-8" with the numbers of a system
// set up in German (a decimal comma) and nothing else; empty when the C
// library's localedef is not installed.
QString LocaleTedesco(const QString& cartella) {
    QFile sorgente(cartella + "numeri-de");
    if (!sorgente.open(QIODevice::WriteOnly)) return {};
    sorgente.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                   "END LC_NUMERIC\n");
    sorgente.close();
    const QString locali = cartella + "locali";
    QDir().mkpath(locali);
    QProcess::execute("localedef", {"-c", "-f", "UTF-8", "-i", sorgente.fileName(),
                                    locali + "/de_DE.UTF-8"});
    return QFile::exists(locali + "/de_DE.UTF-8/LC_NUMERIC") ? locali : QString();
}

}  // namespace

class tst_EsportaMovimenti : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { frmMain::Distruggi(); }

    // The worked example: one row, the count box, the bar hidden again.
    void esempioTesto() {
        Esportazione e;
        Copione c;
        e.Colonne({{"GIORNO", "Gg", "Giorno"},
                   {"DESC", "Descrizione", "Desc"},
                   {"ENTRATA", "Entrate", "Ent"},
                   {"USCITA", "Uscite", "Usc"}});
        e.Mov(1, QDate(2024, 3, 15), e.gruppo, "Pane", 0, 2.5);
        const QString file = e.cartella + "mov.txt";
        QVERIFY(e.Esporta(c, 2, QVariant(), QVariant(), file));
        QCOMPARE(Contenuto(file),
                 QByteArray("\"Data\"\t\"Descrizione\"\t\"Entrate\"\t\"Uscite\"\t\r\n"
                            "15/03/2024\t\"Pane\"\t0\t2,5\t\r\n"));
        const Chiamata box = c.Ultima("MsgBox");
        QCOMPARE(box.Argomenti["testo"].toString(), QString("1 movimenti esportati!"));
        QCOMPARE(box.Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
        QCOMPARE(box.Argomenti["icona"].toInt(), int(win::Icona::Informazione));
        QCOMPARE(c.Conta("ApriDocumento"), 0);
        QCOMPARE(FileDi(e.cartella), QStringList{"mov.txt"});
        QCOMPARE(frmMain::Istanza().Progress->maximum(), 1);
        QVERIFY(!frmMain::Istanza().Progress->isVisible());
    }

    void testoEHtml_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QByteArray>("atteso");
        QTest::newRow("testo") << 2 << kTestoEsempio;
        QTest::newRow("html") << 3 << kHtmlEsempio;
    }
    void testoEHtml() {
        QFETCH(int, tipo);
        QFETCH(QByteArray, atteso);
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "mov";
        QVERIFY(e.Esporta(c, short(tipo), QVariant(), QVariant(), file, true));
        QCOMPARE(Contenuto(file), atteso);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("9 movimenti esportati!"));
        // Every kind opens as a document, the page included.
        QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(), file);
        QCOMPARE(c.Conta("ApriIndirizzo"), 0);
    }

    // A text a spreadsheet program would take for a formula, whatever blanks,
    // line breaks or quotes stand before it, is written with a leading
    // apostrophe in the text and HTML kinds, and every text of the text
    // kind is quoted; amounts (a negative one too) and dates are as they
    // are. Each file read cell by cell as a spreadsheet program reads it
    // (the lines with their quotes, with and without blanks trimmed; the
    // page with its blanks dropped) has every text in its own cell, none a
    // formula, showing the text. The program's own import reads the text
    // kind, saved as .csv, back as the texts were (a TAB or line break in a
    // text is a blank in the text kind).
    void testiComeFormule() {
        Esportazione e;
        Copione c;
        e.Colonne({{"GIORNO", "Giorno", "Giorno"},
                   {"DESCRIZIONE", "Descrizione", "Desc"},
                   {"ENTRATA", "Entrate", "Ent"}});
        const struct {
            const char* desc;
            const char* testo;  // as the text kind writes it
            const char* html;
        } casi[] = {
            {"=HYPERLINK(\"http://x\",\"clic\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"clic\"\")\"",
             "'=HYPERLINK(&quot;http://x&quot;,&quot;clic&quot;)"},
            {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0\"", "'=cmd|' /C calc'!A0"},
            {"+39 333", "\"'+39 333\"", "'+39 333"},
            {"-5", "\"'-5\"", "'-5"},
            {"@SOMMA(A1)", "\"'@SOMMA(A1)\"", "'@SOMMA(A1)"},
            {"\t=1", "\"' =1\"", "'&#9;=1"},
            {"\r=1", "\"' =1\"", "'&#13;=1"},
            {"\n=1+1", "\"' =1+1\"", "'&#10;=1+1"},
            {"  =HYPERLINK(\"http://x\";\"clic\")",
             "\"'  =HYPERLINK(\"\"http://x\"\";\"\"clic\"\")\"",
             "'  =HYPERLINK(&quot;http://x&quot;;&quot;clic&quot;)"},
            {" +1+2", "\"' +1+2\"", "' +1+2"},
            {"\"=1+1", "\"'\"\"=1+1\"", "'&quot;=1+1"},
            {"\"=HYPERLINK(\"\"http://x\"\";\"\"clic\"\")",
             "\"'\"\"=HYPERLINK(\"\"\"\"http://x\"\"\"\";\"\"\"\"clic\"\"\"\")\"",
             "'&quot;=HYPERLINK(&quot;&quot;http://x&quot;&quot;;&quot;&quot;clic&quot;&quot;)"},
            {"\"abc", "\"\"\"abc\"", "&quot;abc"},
            {"'=1", "\"''=1\"", "''=1"},
            {"'0123", "\"'0123\"", "'0123"},
            {"a=b", "\"a=b\"", "a=b"},
            {"  Pane", "\"  Pane\"", "  Pane"},
        };
        const int n = int(std::size(casi));
        for (int i = 0; i < n; ++i)
            e.Mov(i + 1, QDate(2024, 3, i + 1), 0, QString(casi[i].desc), 0, 1);
        e.Mov(n + 1, QDate(2024, 4, 20), 0, "Storno", -7.5, 0);
        const QString testo = e.cartella + "mov.csv", html = e.cartella + "mov.htm";
        QVERIFY(e.Esporta(c, 2, QVariant(), QVariant(), testo));
        QVERIFY(e.Esporta(c, 3, QVariant(), QVariant(), html));
        const QList<QByteArray> righe = Contenuto(testo).split('\n');
        const QByteArray pagina = Contenuto(html);
        const QList<QStringList> celle = CelleTesto(Contenuto(testo), false);
        const QList<QStringList> tagliate = CelleTesto(Contenuto(testo), true);
        const QList<QStringList> celleHtml = CelleHtml(pagina);
        // As a spreadsheet program reads them: each text in its own cell,
        // none a formula, showing the text.
        QCOMPARE(celle.size(), n + 3);  // the headings, the rows, the empty end
        QCOMPARE(celleHtml.size(), n + 2);
        QStringList comeTesto;  // each text as the text kind keeps it
        for (int i = 0; i < n; ++i) {
            const QString desc = QString::fromUtf8(casi[i].desc);
            QString t = desc;
            for (QChar& ch : t)
                if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
            comeTesto << t;
            const QString giorno = QDate(2024, 3, i + 1).toString("dd/MM/yyyy");
            QCOMPARE(celle[i + 1].size(), 4);
            QCOMPARE(celle[i + 1][0], giorno);
            QCOMPARE(celle[i + 1][2], "0");
            // The text, or the text behind the apostrophe that keeps it one.
            const QString cella = celle[i + 1][1], cellaHtml = celleHtml[i + 1][1];
            QVERIFY2(cella == t || cella == "'" + t, qPrintable(cella));
            QVERIFY2(cellaHtml == desc.simplified() || cellaHtml == ("'" + desc).simplified(),
                     qPrintable(cellaHtml));
            for (const QString& letta : {cella, tagliate[i + 1][1], cellaHtml})
                QVERIFY2(!Valutata(letta), qPrintable(letta));
        }
        // The bytes written.
        QCOMPARE(righe[0], QByteArray("\"Data\"\t\"Descrizione\"\t\"Entrate\"\t\r"));
        for (int i = 0; i < n; ++i) {
            const QByteArray giorno = QDate(2024, 3, i + 1).toString("dd/MM/yyyy").toLatin1();
            QCOMPARE(righe[i + 1], giorno + "\t" + casi[i].testo + "\t0\t\r");
            QVERIFY2(pagina.contains(QByteArray("<TD>") + casi[i].html + "</TD>"), casi[i].html);
        }
        // The program's own import.
        const grid::FoglioLetto letto = grid::LeggiFoglio(testo);
        for (int i = 0; i < n; ++i) QCOMPARE(letto.Cella(i + 2, 2).testo, comeTesto[i]);
        QCOMPARE(righe[n + 1], QByteArray("20/04/2024\t\"Storno\"\t-7,5\t\r"));
        QVERIFY(pagina.contains("<TD align=\"right\">-7,5</TD>"));
    }

    // The period's transfer alone: four rows, the first with the marker.
    void giroconto() {
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "g.htm";
        QVERIFY(e.Esporta(c, 3, QDate(2024, 3, 16), QDate(2024, 3, 16), file));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("4 movimenti esportati!"));
        const QByteArray html = Contenuto(file);
        QCOMPARE(html.count("<TR>"), 5);
        QCOMPARE(html.count("<TD>&lt;giroconto&gt;</TD>"), 1);
        QCOMPARE(html.count("<TD>&nbsp;</TD>"), 3);
        QVERIFY(html.indexOf("&lt;giroconto&gt;") < html.indexOf("<TD>&nbsp;</TD>"));
    }

    // Rows across months and years, one without a date, one with a time:
    // the whole archive and a period, in date order, as one query over the
    // period would give them; the period's last day whole, its time too.
    void periodi() {
        Esportazione e;
        Copione c;
        e.Colonne({{"GIORNO", "Gg", "Giorno"}, {"DESCRIZIONE", "Descrizione", "Desc"}});
        e.Mov(1, QDate(2024, 2, 1), e.gruppo, "febbraio", 0, 1);
        e.Mov(2, QDate(2024, 1, 31), e.gruppo, "gennaio", 0, 1);
        e.Mov(3, QDate(2023, 12, 31), e.gruppo, "dicembre", 0, 1);
        e.Mov(4, QDate(2024, 2, 1), e.gruppo, "pomeriggio", 0, 1);
        e.archivio.db().Execute("UPDATE T_Mov SET dtA = dtA + 0.5 WHERE MovID = 4");
        e.Mov(5, QDate(2024, 1, 1), e.gruppo, "senza data", 0, 1);
        e.archivio.db().Execute("UPDATE T_Mov SET dtA = NULL WHERE MovID = 5");
        const QString file = e.cartella + "p.txt";
        QVERIFY(e.Esporta(c, 2, QVariant(), QVariant(), file));
        QCOMPARE(Contenuto(file), QByteArray("\"Data\"\t\"Descrizione\"\t\r\n"
                                             "\t\"senza data\"\t\r\n"
                                             "31/12/2023\t\"dicembre\"\t\r\n"
                                             "31/01/2024\t\"gennaio\"\t\r\n"
                                             "01/02/2024\t\"febbraio\"\t\r\n"
                                             "01/02/2024 12:00:00\t\"pomeriggio\"\t\r\n"));
        QVERIFY(e.Esporta(c, 2, QDate(2023, 12, 31), QDate(2024, 2, 1), file));
        QCOMPARE(Contenuto(file), QByteArray("\"Data\"\t\"Descrizione\"\t\r\n"
                                             "31/12/2023\t\"dicembre\"\t\r\n"
                                             "31/01/2024\t\"gennaio\"\t\r\n"
                                             "01/02/2024\t\"febbraio\"\t\r\n"
                                             "01/02/2024 12:00:00\t\"pomeriggio\"\t\r\n"));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("4 movimenti esportati!"));
        QVERIFY(e.Esporta(c, 2, QDate(2023, 12, 31), QDate(2024, 1, 31), file));
        QCOMPARE(Contenuto(file), QByteArray("\"Data\"\t\"Descrizione\"\t\r\n"
                                             "31/12/2023\t\"dicembre\"\t\r\n"
                                             "31/01/2024\t\"gennaio\"\t\r\n"));
    }

    void foglio() {
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "mov.xlsx";
        QVERIFY(e.Esporta(c, 0, QVariant(), QVariant(), file));
        QStringList colonne;
        const auto celle = CelleFoglio(VoceZip(file, "xl/worksheets/sheet1.xml"), &colonne);
        const auto stili = StiliFoglio(VoceZip(file, "xl/styles.xml"));
        QCOMPARE(celle.size() > 0, true);
        for (const char* r : {"A1", "B1", "C1", "D1", "E1"})
            QVERIFY2(stili[celle[r].stile].grassetto, r);
        QCOMPARE(celle["A1"].valore, QString("Data"));
        QCOMPARE(stili[celle["E1"].stile].colore, QString("FF000000"));
        // The date as its whole day number, in the built-in short date
        // format, which each program shows in its user's order.
        QCOMPARE(celle["A2"].valore, QString("45366"));
        QCOMPARE(celle["A2"].tipo, QString());
        QCOMPARE(stili[celle["A2"].stile].idFormato, 14);
        QCOMPARE(stili[celle["A2"].stile].formato, QString());
        for (const char* r : {"E2", "E3", "E4", "E10"})
            QCOMPARE(stili[celle[r].stile].colore, QString("FFFF0000"));
        QCOMPARE(celle["E2"].valore, QString("2.5"));
        QVERIFY(stili[celle["D2"].stile].colore.isEmpty());
        // Texts are strings, whatever they look like.
        QCOMPARE(celle["C8"].valore, QString("=1+1"));
        QCOMPARE(celle["C8"].tipo, QString("inlineStr"));
        QCOMPARE(celle["B3"].valore, QString("<giroconto>"));
        QVERIFY(!celle.contains("B4"));
        QVERIFY(!celle.contains("C9"));
        QVERIFY(!VoceZip(file, "xl/worksheets/sheet1.xml").contains("<f>"));
        QCOMPARE(colonne, QStringList({"1", "2", "3", "4", "5"}));
        QCOMPARE(FileDi(e.cartella), QStringList{"mov.xlsx"});
    }

    // Each kind of value in its cell: a number of any width (a short too), a
    // Bool as a boolean, a text of digits as a string.
    void valoriNelFoglio() {
        const QString file = NuovoPercorso(".xlsx");
        QVector<ColonnaEsportata> colonne(4);
        for (int i = 0; i < colonne.size(); ++i) colonne[i].Intestazione = QString::number(i + 1);
        auto s = NuovoScrittoreExcel(file, colonne, 1);
        s->Intestazioni();
        s->Riga({QVariant::fromValue<short>(-3), QVariant(2.5f), QVariant(true),
                 QVariant(QStringLiteral("12"))});
        s->Termina();
        const auto celle = CelleFoglio(VoceZip(file, "xl/worksheets/sheet1.xml"));
        QCOMPARE(celle["A2"].tipo, QString());
        QCOMPARE(celle["A2"].valore, QString("-3"));
        QCOMPARE(celle["B2"].tipo, QString());
        QCOMPARE(celle["B2"].valore, QString("2.5"));
        QCOMPARE(celle["C2"].tipo, QString("b"));
        QCOMPARE(celle["C2"].valore, QString("1"));
        QCOMPARE(celle["D2"].tipo, QString("inlineStr"));
        QCOMPARE(celle["D2"].valore, QString("12"));
    }

    // The sheet's close (its package gathered and compressed) has its share
    // of the bar, half the rows' again, and says what it does: the bar is
    // full only once the file is, never while the close still runs; then it
    // is hidden, its text too.
    void barraDelFoglio() {
        Esportazione e;
        Copione c;
        e.Colonne({{"GIORNO", "Gg", "Giorno"}, {"USCITA", "Uscite", "Usc"}});
        for (int i = 1; i <= 200; ++i)
            e.Mov(i, QDate(2024, 3, 1 + i % 28), e.gruppo, QVariant(), 0, i);
        QProgressBar* barra = frmMain::Istanza().Progress;
        QStringList pieno;
        connect(barra, &QProgressBar::valueChanged, this, [&](int v) {
            if (v == barra->maximum()) pieno << (barra->isTextVisible() ? barra->text() : "-");
        });
        const QString file = e.cartella + "mov.xlsx";
        QVERIFY(e.Esporta(c, 0, QVariant(), QVariant(), file));
        disconnect(barra, nullptr, this, nullptr);
        QCOMPARE(barra->maximum(), 300);
        QCOMPARE(pieno, QStringList{"Compressione del file in corso: 100%"});
        QVERIFY(!barra->isVisible());
        QVERIFY(!barra->isTextVisible());
        const auto celle = CelleFoglio(VoceZip(file, "xl/worksheets/sheet1.xml"));
        QVERIFY(celle.contains("B201") && !celle.contains("A202"));
    }

    // The toolkit's start sets the C library's locale from the environment;
    // on a system set up in German its printf writes "2,5". The program puts
    // the numbers back to the C locale, so the sheet still holds 2.5.
    void foglioSuSistemaTedesco() {
        Esportazione e;
        Copione c;
        const QString locali = LocaleTedesco(e.cartella);
        if (locali.isEmpty()) QSKIP("localedef non installato: nessun locale tedesco da provare");
        qputenv("LOCPATH", locali.toUtf8());
        QVERIFY(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
        win::ImpostaFormatiItaliani();
        e.Esempio();
        const QString file = e.cartella + "mov.xlsx";
        const bool esportato = e.Esporta(c, 0, QVariant(), QVariant(), file);
        std::setlocale(LC_NUMERIC, "C");
        qunsetenv("LOCPATH");
        QVERIFY(esportato);
        const auto celle = CelleFoglio(VoceZip(file, "xl/worksheets/sheet1.xml"));
        QCOMPARE(celle["E2"].valore, QString("2.5"));
    }

    void database() {
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "mov.sqlite";
        QVERIFY(e.Esporta(c, 1, QVariant(), QVariant(), file));
        QVERIFY(Contenuto(file).startsWith(QByteArray("SQLite format 3\0", 16)));
        QProcess p;
        p.start("sqlcipher", {file, "SELECT count(*) FROM Movimenti;"});
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("9"));

        jet::DatabasePtr db = jet::OpenDatabase(file);
        const jet::TableDef t = db->TableDefs("Movimenti");
        QStringList campi;
        for (const jet::FieldInfo& f : t.Fields)
            campi << QString("%1:%2:%3").arg(f.Name).arg(f.Type).arg(f.Size);
        QCOMPARE(campi, QStringList({"Data:8:8", "Gruppo:10:30", "Descrizione:10:80",
                                     "Entrate:7:8", "Uscite:7:8"}));
        // The same values as the text kind (which quotes its texts).
        QByteArray testo =
            "\"Data\"\t\"Gruppo\"\t\"Descrizione\"\t\"Entrate\"\t\"Uscite\"\t\r\n";
        auto rs = db->OpenRecordset("SELECT * FROM Movimenti ORDER BY rowid", jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const QVariant valore = rs->Fields(i).Value();
                QString v = NzStr(valore);
                for (QChar& ch : v)
                    if (ch == '\t' || ch == '\r' || ch == '\n') ch = ' ';
                if (valore.typeId() == QMetaType::QString && !v.isEmpty()) v = '"' + v + '"';
                testo += v.toUtf8() + '\t';
            }
            testo += "\r\n";
        }
        rs->Close();
        db->Close();
        // The database holds the formula-like text as it is; the text kind
        // writes it with its apostrophe.
        QCOMPARE(testo, QByteArray(kTestoEsempio).replace("\t\"'=1+1\"\t", "\t\"=1+1\"\t"));
    }

    // Headings become field names: repeated ones numbered, empty ones
    // "Campo" with their position, in DDL that quotes them.
    void nomiDeiCampi() {
        Esportazione e;
        Copione c;
        e.Colonne({{"GIORNO", "Gg", "Giorno"},
                   {"SALDO", "Sal.", "sal"},
                   {"RIF", "sal.", "Rif"},
                   {"CHECK", " ", "check"},
                   {"DESCRIZIONE", "Desc [x]", "Desc"},
                   {"ID", "Nr", "MovID"}});
        e.Mov(1, QDate(2024, 3, 15), e.gruppo, "Pane", 0, 2.5);
        const QString file = e.cartella + "n.sqlite";
        QVERIFY(e.Esporta(c, 1, QVariant(), QVariant(), file));
        jet::DatabasePtr db = jet::OpenDatabase(file);
        QStringList campi;
        for (const jet::FieldInfo& f : db->TableDefs("Movimenti").Fields)
            campi << f.Name + ":" + QString::number(f.Type) + ":" +
                         QString::number(f.Attributes);
        QCOMPARE(campi, QStringList({"Data:8:0", "Sal.:10:0", "sal. 2:10:0", "Campo4:10:0",
                                     "Desc [x):10:0", "Nr:4:0"}));
        db->Close();
    }

    // All 31 columns the register can show, widths past "Z".
    void trentunoColonne() {
        Esportazione e;
        Copione c;
        const char* campi[] = {"Giorno", "Desc", "Ent", "Usc", "Rif", "sal", "check", "MovID",
                               "RisorsaID", "GruppoID", "Giroconto", "risorsa", "Valuta",
                               "cambio", "ScadenzaID", "Gruppo"};
        QList<QByteArray> nomi;
        for (int i = 0; i < MaxColonneGriglia; ++i) nomi << "C" + QByteArray::number(i + 1);
        e.Colonne({});
        for (int i = 0; i < MaxColonneGriglia; ++i) {
            ColonnaGriglia& g = ColonneGriglia[i];
            g.name = i == 0 ? "GIORNO" : QString(nomi[i]);
            g.Caption = nomi[i];
            g.Field = i == MaxColonneGriglia - 1 ? "Desc" : campi[i % 16];
            g.visible = true;
        }
        NrColonne = MaxColonneGriglia - 1;
        e.Mov(1, QDate(2024, 3, 15), e.gruppo, "Pane", 0, 2.5);
        QVERIFY(e.Esporta(c, 2, QVariant(), QVariant(), e.cartella + "t.txt"));
        const QList<QByteArray> righe = Contenuto(e.cartella + "t.txt").split('\n');
        QCOMPARE(righe[1].count('\t'), 31);
        QVERIFY(righe[0].endsWith("\t\"C31\"\t\r"));

        QVERIFY(e.Esporta(c, 0, QVariant(), QVariant(), e.cartella + "t.xlsx"));
        QStringList colonne;
        const auto celle =
            CelleFoglio(VoceZip(e.cartella + "t.xlsx", "xl/worksheets/sheet1.xml"), &colonne);
        QCOMPARE(celle["AE1"].valore, QString("C31"));
        QCOMPARE(celle["AE2"].valore, QString("Pane"));
        QCOMPARE(colonne.size(), 31);
        QCOMPARE(colonne.last(), QString("31"));
    }

    // A period without rows: nothing replaced, nothing left, for every kind.
    void nienteDaEsportare_data() {
        QTest::addColumn<int>("tipo");
        for (int t = 0; t < 4; ++t) QTest::newRow(QByteArray::number(t)) << t;
    }
    void nienteDaEsportare() {
        QFETCH(int, tipo);
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "vecchio";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("contenuto precedente");
        f.close();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!EsportaMovimenti(short(tipo), QDate(2025, 1, 1), QDate(2025, 12, 31), file, true));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 QString("Nessun movimento da esportare!"));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Conta("ApriDocumento"), 0);
        QCOMPARE(Contenuto(file), QByteArray("contenuto precedente"));
        QCOMPARE(FileDi(e.cartella), QStringList{"vecchio"});
        // A first day after the last is passed on as it is.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!EsportaMovimenti(short(tipo), QDate(2024, 3, 31), QDate(2024, 3, 1), file, false));
        QCOMPARE(Contenuto(file), QByteArray("contenuto precedente"));
    }

    // Targets that cannot be written: the cause, naming the file or the
    // folder; a name that is none, or a file another program holds, the
    // path, a line break and the warning.
    void destinazioneNonScrivibile_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("causa");  // "<file>" stands for the file's path
        const QString bloccato = QString::fromUtf8(
            "<file>\r\nNome del file già in uso oppure bloccato da un'altra applicazione!");
        QTest::newRow("cartella di sola lettura")
            << "sola lettura"
            << "Impossibile scrivere nella cartella <cartella>: la cartella è di sola lettura "
               "oppure protetta da scrittura.";
        QTest::newRow("file di sola lettura")
            << "file sola lettura"
            << "Impossibile scrivere il file <file>: il file è di sola lettura oppure protetto "
               "da scrittura.";
        QTest::newRow("aperto da un programma d'ufficio") << "lock" << bloccato;
        QTest::newRow("una cartella") << "cartella" << bloccato;
        QTest::newRow("senza nome di file") << "barra" << bloccato;
        QTest::newRow("nome troppo lungo") << "lungo" << bloccato;
        QTest::newRow("cartella inesistente")
            << "inesistente"
            << "Impossibile trovare la cartella <cartella>manca: potrebbe essere stata spostata, "
               "rinominata o eliminata.";
    }
    void destinazioneNonScrivibile() {
        QFETCH(QString, caso);
        QFETCH(QString, causa);
        Esportazione e;
        Copione c;
        e.Esempio();
        QString file = e.cartella + "mov.txt";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("prima");
        f.close();
        std::unique_ptr<SolaLettura> protetta;
        if (caso == "sola lettura" || caso == "file sola lettura") {
            protetta = std::make_unique<SolaLettura>(caso == "sola lettura" ? e.cartella : file);
            if (!protetta->Riuscito()) QSKIP("cannot make a file or folder read-only here");
        } else if (caso == "lock") {
            QFile l(e.cartella + ".~lock.mov.txt#");
            QVERIFY(l.open(QIODevice::WriteOnly));
        } else if (caso == "cartella") {
            file = e.cartella.chopped(1);
        } else if (caso == "barra") {
            file = e.cartella;
        } else if (caso == "lungo") {
            file = e.cartella + QString(300, 'x') + ".txt";
        } else {
            file = e.cartella + "manca/mov.txt";
        }
        causa.replace("<file>", file)
            .replace("<cartella>", caso == "inesistente" ? e.cartella : e.cartella.chopped(1));
        const QStringList prima = FileDi(e.cartella);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!EsportaMovimenti(2, QVariant(), QVariant(), file, true));
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), causa);
        QCOMPARE(c.Conta("MsgBox"), 1);
        protetta.reset();
        QCOMPARE(FileDi(e.cartella), prima);
        QCOMPARE(Contenuto(e.cartella + "mov.txt"), QByteArray("prima"));
    }

    // A failure after the file was begun: the error report, no count box,
    // the target as it was and no temporary file left, the bar hidden.
    void erroreDuranteLaScrittura_data() {
        QTest::addColumn<int>("tipo");
        for (int t = 0; t < 4; ++t) QTest::newRow(QByteArray::number(t)) << t;
    }
    void erroreDuranteLaScrittura() {
        QFETCH(int, tipo);
        Esportazione e;
        Copione c;
        e.Esempio();
        ColonneGriglia[2].Field = "NonEsiste";
        const QString file = e.cartella + "mov";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("prima");
        f.close();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!EsportaMovimenti(short(tipo), QVariant(), QVariant(), file, true));
        const QString t = c.Ultima("MsgBox").Argomenti["testo"].toString();
        QVERIFY2(t.endsWith("Procedura: EsportaMovimenti!EsportaMovimenti"), qPrintable(t));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Conta("ApriDocumento"), 0);
        QCOMPARE(Contenuto(file), QByteArray("prima"));
        QCOMPARE(FileDi(e.cartella), QStringList{"mov"});
        QVERIFY(!frmMain::Istanza().Progress->isVisible());
    }

    // A disk that fills while the file is written: told in words naming the
    // file the user chose (never the private one it is written under), the
    // number after them; the file as it was, nothing left beside it. The
    // sheet fills the disk with no byte free, and with some room left that
    // its package outgrows while it is written.
    void discoPieno_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("numero");
        QTest::addColumn<qint64>("liberi");
        QTest::newRow("foglio di calcolo") << 0 << 20011 << qint64(0);
        QTest::newRow("foglio di calcolo, 4 KB liberi") << 0 << 20011 << qint64(4 << 10);
        QTest::newRow("foglio di calcolo, 400 KB liberi") << 0 << 20011 << qint64(400 << 10);
        QTest::newRow("database") << 1 << 3026 << qint64(0);
        QTest::newRow("testo") << 2 << 61 << qint64(0);
        QTest::newRow("html") << 3 << 61 << qint64(0);
    }
    void discoPieno() {
        QFETCH(int, tipo);
        QFETCH(int, numero);
        QFETCH(qint64, liberi);
        DiscoPieno disco;
        ZOQ_RICHIEDI_DISCO(disco);
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = disco.Cartella() + "mov";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("prima");
        f.close();
        // Rows enough that the package passes the room left (texts that do
        // not compress).
        if (liberi > 0)
            e.archivio.db().Execute(
                "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 30099) "
                "INSERT INTO T_Mov (MovID, dtA, RisorsaID, Desc, Ent, Usc, sal, Giroconto) "
                "SELECT i, ?, ?, hex(randomblob(20)), 0, i, '*', 0 FROM n",
                {QDate(2024, 3, 20), e.risorsa});
        disco.Riempi(liberi);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!EsportaMovimenti(short(tipo), QVariant(), QVariant(), file, true));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Disco pieno: non c'è spazio per scrivere il file " + file +
                     ". Liberare spazio sul disco e riprovare.\r\rCodice errore: " +
                     QString::number(numero) + "\rProcedura: EsportaMovimenti!EsportaMovimenti");
        QCOMPARE(Contenuto(file), QByteArray("prima"));
        QCOMPARE(FileDi(disco.Cartella()), QStringList{"mov"});
    }

    // A disk that fails under the file (a write, its sync): told as the
    // device's failure naming the file the user chose, never the private
    // one; the file as it was, nothing left beside it.
    void discoGuasto_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<int>("numero");
        QTest::newRow("testo, scrittura") << 2 << "write" << 57;
        QTest::newRow("html, scrittura") << 3 << "write" << 57;
        QTest::newRow("database, scrittura") << 1 << "write" << 3043;
        QTest::newRow("testo, sincronia") << 2 << "fsync" << 57;
        QTest::newRow("foglio di calcolo, sincronia") << 0 << "fsync" << 57;
    }
    void discoGuasto() {
        QFETCH(int, tipo);
        QFETCH(QString, operazione);
        QFETCH(int, numero);
        if (!NelGuasto())
            return VerificaNelGuasto(
                "tst_EsportaMovimenti",
                QByteArray("discoGuasto:" + QByteArray(QTest::currentDataTag())).constData(),
                ".zoq-esportazione-", operazione);
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "mov";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("prima");
        f.close();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        QVERIFY(!EsportaMovimenti(short(tipo), QVariant(), QVariant(), file, true));
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 TestoGuasto(GuastoSistema::ScritturaFallita, file) + "\r\rCodice errore: " +
                     QString::number(numero) + "\rProcedura: EsportaMovimenti!EsportaMovimenti");
        QCOMPARE(Contenuto(file), QByteArray("prima"));
        QCOMPARE(FileDi(e.cartella), QStringList{"mov"});
    }

    // A finished export replaces the file and keeps its mode; but a coded
    // archive's rows, in clear in a database export, are its owner's alone
    // whatever the mode of the file they replace.
    void sostituzione() {
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString file = e.cartella + "mov.txt";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("vecchio contenuto molto più lungo del nuovo, che deve sparire del tutto");
        f.close();
        ::chmod(QFile::encodeName(file).constData(), 0640);
        e.Colonne({{"GIORNO", "Gg", "Giorno"}});
        QVERIFY(e.Esporta(c, 2, QDate(2024, 3, 15), QDate(2024, 3, 15), file));
        QCOMPARE(Contenuto(file), QByteArray("\"Data\"\t\r\n15/03/2024\t\r\n"));
        QCOMPARE(CartellaModo::Di(file), mode_t(0640));
        QCOMPARE(FileDi(e.cartella), QStringList{"mov.txt"});

        // A coded archive's rows are in clear in every kind of export: each
        // is for the archive's owner alone, whatever it replaces.
        e.archivio.db().NewPassword(QString(), "ABC");
        for (int tipo : {0, 1, 2, 3}) {
            ::chmod(QFile::encodeName(file).constData(), 0644);
            QVERIFY(e.Esporta(c, short(tipo), QVariant(), QVariant(), file));
            QCOMPARE(CartellaModo::Di(file), mode_t(0600));
        }
        QCOMPARE(FileDi(e.cartella), QStringList{"mov.txt"});
    }

    // In a folder a family shares, a file another member put at the name
    // (readable and writable by all), or a link to a program of the user's:
    // the export replaces the name with a file of the user's own, with the
    // mode a new file gets; the link's target stays as it was.
    void fileAltruiOCollegamenti() {
        AltroUtente altro;
        ZOQ_RICHIEDI_UTENTE(altro);
        Esportazione e;
        Copione c;
        e.Esempio();
        const QString gruppo = altro.CartellaDelGruppo();
        QVERIFY(altro.CreaFile(gruppo + "suo.txt", "di un altro", 0666));
        const QString programma = e.cartella + "programma";
        QVERIFY(ScriviFile(programma, "#!/bin/sh"));
        ::chmod(QFile::encodeName(programma).constData(), 0755);
        QVERIFY(QFile::link(programma, gruppo + "collegamento.htm"));
        const mode_t nuovo = mode_t(win::ModoFileNuovo());
        for (const auto& [tipo, nome] :
             {std::pair{2, "suo.txt"}, std::pair{3, "collegamento.htm"}}) {
            const QString file = gruppo + nome;
            QVERIFY(e.Esporta(c, short(tipo), QVariant(), QVariant(), file));
            QVERIFY(!QFileInfo(file).isSymLink());
            QCOMPARE(CartellaModo::Di(file), nuovo);
            QCOMPARE(QFileInfo(file).ownerId(), ::geteuid());
        }
        QCOMPARE(Contenuto(programma), QByteArray("#!/bin/sh"));
        QCOMPARE(CartellaModo::Di(programma), mode_t(0755));
    }

    // No name: refused unless the workbook is opened afterwards, when it goes
    // to the private temporary folder, readable by the user alone.
    void senzaNome() {
        Esportazione e;
        Copione c;
        e.Esempio();
        for (int tipo : {0, 1, 2, 3}) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            QVERIFY(!EsportaMovimenti(short(tipo), QVariant(), QVariant(), QString(), tipo != 0));
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Specificare il nome del file!"));
        }
        const QString temporaneo = CartellaTemp() + "EsportazioneMovimenti.xlsx";
        QVERIFY(e.Esporta(c, 0, QVariant(), QVariant(), QString(), true));
        QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(), temporaneo);
        QCOMPARE(CartellaModo::Di(temporaneo), mode_t(0600));
        QCOMPARE(CelleFoglio(VoceZip(temporaneo, "xl/worksheets/sheet1.xml"))["C2"].valore,
                 QString("Pane"));
        // Replaced at the next one.
        QVERIFY(e.Esporta(c, 0, QDate(2024, 3, 17), QDate(2024, 3, 17), QString(), true));
        QCOMPARE(CelleFoglio(VoceZip(temporaneo, "xl/worksheets/sheet1.xml"))["C2"].valore,
                 QString("<b>&"));
    }

    // The register's toolbar button 20 and "Esporta ..." once the slots are
    // filled: the shown month of every account to the spreadsheet program.
    void meseDallaBarra() {
        RiempiApertureScambio();
        frmMain::Distruggi();
        Esportazione e;
        Copione c;
        e.Esempio();
        e.Mov(30, QDate(2024, 4, 2), e.gruppo, "Aprile", 0, 9);
        CaricaConfigGriglia();
        frmMain& f = frmMain::Istanza();
        ApplicaConfigGriglia();
        QVERIFY(f.findChild<QAction*>("mnuFileEsporta")->isEnabled());
        QVERIFY(f.cmdTB(20)->isEnabled());
        Mostrato().ImpostaMese(3);
        Mostrato().ImpostaAnno(2024);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("ApriDocumento", win::apertura::Riuscita);
        f.cmdTB(20)->click();
        const QString temporaneo = CartellaTemp() + "EsportazioneMovimenti.xlsx";
        QCOMPARE(c.Ultima("ApriDocumento").Argomenti["percorso"].toString(), temporaneo);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), QString("9 movimenti esportati!"));

        // A pending row that cannot be saved stops it.
        c.Azzera();
        f.grd->UltimaRiga(2);
        f.grd->TestoCella(1, NumColonna("DESCRIZIONE"), "Senza giorno");
        f.grd->NumeroCella(1, NumColonna("USCITA"), 5);
        RigaInModifica = 1;
        f.cmdTB(20)->click();
        QCOMPARE(c.Conta("ApriDocumento"), 0);
        QCOMPARE(c.Conta("MsgBox"), 0);
        RigaInModifica = 0;
        aperture::EsportaMovimenti.Svuota();
        aperture::frmEsportazioni.Svuota();
    }
};

ZOQ_TEST(tst_EsportaMovimenti)
#include "tst_EsportaMovimenti.moc"
