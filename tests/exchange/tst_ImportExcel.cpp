// The spreadsheet import: the header keywords, netting, the settled column,
// transfer groups, the row checks, the same rows read from the four kinds of
// file (and an .xlsx of inline strings), files as other programs write them
// (openpyxl's absolute paths, an office program's repeated .ods rows, its
// currency and error cells, UTF-16 text, Gnumeric's rich texts in a .xls,
// cells that cannot be read), texts over several lines, the
// export's own spreadsheet read back, numbers that are not finite, the
// refused files (nothing stored), damaged and cut files, memory that blank
// or declared rows cannot fill, and a write that fails halfway.
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>
#include <QtEndian>

#include "exchange/ColonneImportExcel.h"
#include "exchange/frmImportExcel.h"
#include "startup/DatiArchivio.h"
#include "tests/exchange/Esportazione.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/fogli.h"
#include "tests/support/registro.h"
#include "tests/support/registromov.h"

using namespace zoqtest;

namespace {

const QVariant V;  // an empty cell

QVariant D(int g, int m = 3, int a = 2024) { return QDate(a, m, g); }

// An archive, a folder, and an import of a written sheet with its log.
struct Prova {
    ArchivioAperto a;
    QString cartella;
    QStringList log;
    int importate = 0, scartate = 0;

    Prova() {
        cartella = CartellaProva() + "/importa-" +
                   QString::number(QRandomGenerator::global()->generate()) + "/";
        QDir().mkpath(cartella);
    }
    ~Prova() { QDir(cartella).removeRecursively(); }

    QStringList Importa(const QString& file) {
        frmImportExcel f;
        f.ImportExcelFile(file);
        importate = f.RigheImportate();
        scartate = f.RigheScartate();
        log = f.txtStato->toPlainText().split('\n', Qt::SkipEmptyParts);
        return log;
    }
    QStringList Importa(const Righe& righe, const char* nome = "foglio.xlsx") {
        const QString file = cartella + nome;
        ScriviXlsx(file, righe);
        return Importa(file);
    }
    // The transactions: "dtA|Gruppo|Sottogruppo|risorsa|modalità|Ent|Usc|sal|Desc|
    // soggetto|destinazione|Rif|check|giroconto", the transfer number relative to
    // the counter before the import (0 for none).
    QStringList Movimenti(int base = -1) {
        QStringList r;
        auto rs = a.db().OpenRecordset(
            "SELECT m.dtA, g.\"Desc\", s.\"Desc\", r.\"Desc\", o.\"Desc\", m.Ent, m.Usc, m.sal, "
            "m.\"Desc\", p.\"Desc\", d.\"Desc\", m.Rif, m.\"check\", m.Giroconto FROM T_Mov m "
            "LEFT JOIN T_Gruppi g ON g.GruppoID=m.GruppoID "
            "LEFT JOIN T_Sottogruppi s ON s.SottogruppoID=m.SottogruppoID "
            "LEFT JOIN T_Risorse r ON r.RisorsaID=m.RisorsaID "
            "LEFT JOIN T_Modalita o ON o.ModalitaID=m.ModalitaID "
            "LEFT JOIN T_Soggetti p ON p.SoggettoID=m.SoggettoID "
            "LEFT JOIN T_Destinazioni d ON d.DestinazioneID=m.DestinazioneID ORDER BY m.MovID",
            jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QStringList c;
            for (int i = 0; i < 13; ++i) {
                const QVariant v = rs->Fields(i).Value();
                c << (i == 0         ? v.toDateTime().toString("dd/MM/yyyy")
                      : !v.isValid() ? QString("-")
                                     : v.toString());
            }
            const int g = rs->Fields(13).Value().toInt();
            c << QString::number(g == 0 ? 0 : g - base);
            r << c.join('|');
        }
        return r;
    }
    int Contatore() { return a.Valore("SELECT ID FROM T_Cont").toInt(); }
    // Every table an import may change, as text.
    QString Stato() {
        QString s;
        for (const char* t : {"T_Mov", "T_Totali", "T_Risorse", "T_Gruppi", "T_Sottogruppi",
                              "T_Modalita", "T_Soggetti", "T_Destinazioni", "T_Cont"}) {
            auto rs = a.db().OpenRecordset(QString("SELECT * FROM %1").arg(t), jet::dbOpenSnapshot);
            s += t + QString(":");
            for (; !rs->Eof(); rs->MoveNext())
                for (int i = 0; i < rs->FieldCount(); ++i)
                    s += rs->Fields(i).Value().toString() + ",";
            s += "\n";
        }
        return s;
    }
};

const QVector<QVariant> kIntestazione{"Data", "Gruppo", "Risorsa", "Entrata", "Uscita"};

}  // namespace

class tst_ImportExcel : public QObject {
    Q_OBJECT
private slots:
    void intestazioneENetting() {
        Prova p;
        // Header in row 3: capitals and blanks around the keywords; "Note" is read by no one.
        p.Importa(Righe{{V, "titolo"},
                        {},
                        {" DATA ", "Gruppo", "RISORSA", "Entrata", "Uscita", "Note"},
                        {D(1), "Casa", "Cassa", 100.0, 30.0, "x"},
                        {D(2), "Casa", "Cassa", 30.0, 100.0},
                        {D(3), "Casa", "Cassa", V, -50.0},
                        {D(4), "Casa", "Cassa", "12,5", 12.5}});
        QCOMPARE(p.importate, 4);
        QCOMPARE(p.scartate, 0);
        QCOMPARE(p.Movimenti(), QStringList({"01/03/2024|Casa|-|Cassa|-|70|0|*|-|-|-|-|-|0",
                                             "02/03/2024|Casa|-|Cassa|-|0|70|*|-|-|-|-|-|0",
                                             "03/03/2024|Casa|-|Cassa|-|0|50|*|-|-|-|-|-|0",
                                             "04/03/2024|Casa|-|Cassa|-|0|0|*|-|-|-|-|-|0"}));
        QCOMPARE(p.log.last(), QString("> Colonna 'S' (saldo) non trovata: tutti i movimenti "
                                       "importati saranno considerati saldati"));
        QVERIFY(DatiArchivio().bMovModificati);
        // The first amount decides a new category's direction.
        QCOMPARE(p.a.Valore("SELECT tpo FROM T_Gruppi").toInt(), 2);
    }

    void paroleChiave() {
        using namespace importazione;
        const struct {
            Colonna colonna;
            QStringList parole;
        } tabella[] = {
            {Data, {"data", "giorno"}},
            {Gruppo, {"gruppo"}},
            {Sottogruppo, {"sottogruppo"}},
            {Risorsa, {"risorsa"}},
            {Modalita, {"modalità", "MODALITÀ", "modalita", "modalita'", "mod"}},
            {Entrata, {"entrata", "entrate", "ent"}},
            {Uscita, {"uscita", "uscite", "usc"}},
            {Saldato, {"s", "saldo", "sal"}},
            {Descrizione, {"descrizione", "desc", "descr"}},
            {Soggetto, {"soggetto"}},
            {Destinazione, {"destinazione"}},
            {Riferimento, {"rif", "riferimento"}},
            {Controllo, {"c", "controllo", "check"}},
        };
        for (const auto& t : tabella)
            for (const QString& parola : t.parole) {
                grid::FoglioLetto f;
                f.righe = {grid::RigaLetta(grid::kColonneLette)};
                // Also in column 3, which the rightmost column 7 overrides.
                for (int c : {3, 7}) {
                    f.righe[0][c - 1].tipo = grid::CellaLetta::Testo;
                    f.righe[0][c - 1].testo = "  " + parola + " ";
                }
                const PosizioniColonne p = ColonneImportExcel(f, 1);
                for (int k = 0; k < NrColonne; ++k) QCOMPARE(p[k], k == t.colonna ? 7 : 0);
            }
        // Near misses name no column.
        grid::FoglioLetto f;
        f.righe = {grid::RigaLetta(grid::kColonneLette)};
        const QStringList quasi{"date", "gruppi", "entr", "sald", "modalità'"};
        for (int c = 0; c < quasi.size(); ++c) {
            f.righe[0][c].tipo = grid::CellaLetta::Testo;
            f.righe[0][c].testo = quasi[c];
        }
        QCOMPARE(ColonneImportExcel(f, 1), PosizioniColonne{});
    }

    // Text files: the delimiter of the first non-empty line, quotes, and
    // Windows-1252 when the text is no UTF-8.
    void testoDelimitato() {
        const QByteArray intestazione = "Data;Gruppo;Risorsa;Uscita;Descrizione\r\n";
        const struct {
            const char* nome;
            QByteArray contenuto;
        } casi[] = {
            {"puntoevirgola",
             "\r\n" + intestazione + "01/03/2024;Casa;Cassa;1,5;\"a;b \"\"c\"\"\"\r\n"},
            {"tab",
             "Data\tGruppo\tRisorsa\tUscita\tDescrizione\n01/03/2024\tCasa\tCassa\t1,5\ta;b "
             "\"c\"\n"},
            {"virgola",
             "Data,Gruppo,Risorsa,Uscita,Descrizione\n01/03/2024,Casa,Cassa,\"1,5\",\"a;b "
             "\"\"c\"\"\"\n"},
            // UTF-16 after its byte order mark, as office programs save "Unicode" text.
            {"utf16",
             "\xFF\xFE" + QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(
                              QStringLiteral("Data\tGruppo\tRisorsa\tUscita\tDescrizione\r\n"
                                             "01/03/2024\tCasa\tCassa\t1,5\ta;b \"c\"\r\n")))},
        };
        for (const auto& c : casi) {
            Prova p;
            QFile f(p.cartella + c.nome + ".CSV");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(c.contenuto);
            f.close();
            p.Importa(f.fileName());
            QCOMPARE(p.Movimenti(),
                     QStringList({"01/03/2024|Casa|-|Cassa|-|0|1.5|*|a;b \"c\"|-|-|-|-|0"}));
        }
        Prova p;
        QFile f(p.cartella + "ansi.csv");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(intestazione + "01/03/2024;Caff\xe8;Cassa;1;\x80 5\r\n");
        f.close();
        p.Importa(f.fileName());
        QCOMPARE(p.Movimenti(), QStringList({"01/03/2024|Caffè|-|Cassa|-|0|1|*|€ 5|-|-|-|-|0"}));
    }

    // Text files as programs write them: Excel for Mac's "CSV (Macintosh)"
    // ending lines with CR, pandas' to_csv(sep='\t') quoting a text that
    // holds a quote or a line end, LibreOffice's TAB export quoting every
    // text with its currency cells as shown. A quoted field followed by
    // others, a CR or CR LF inside a quoted field (kept in the text), an
    // amount with its currency sign (a negative one taken as its size).
    void csvComeLiScrivonoIProgrammi() {
        const Righe righe{{"Data", "Descrizione", "Gruppo", "Risorsa", "Uscita"},
                          {D(1), "Bar \"Sport\"", "Casa", "Cassa", 1.5},
                          {D(2), "Riga\runo\r\ndue", "Casa", "Cassa", 2.0},
                          {D(3), "Spesa", "Casa", "Cassa", -3.25},
                          {D(4), "Mobili", "Casa", "Cassa", 1234.5},
                          {D(5), "Caffè in città", "Casa", "Cassa", 2.5}};
        const QStringList atteso{"01/03/2024|Casa|-|Cassa|-|0|1.5|*|Bar \"Sport\"|-|-|-|-|0",
                                 "02/03/2024|Casa|-|Cassa|-|0|2|*|Riga\runo\r\ndue|-|-|-|-|0",
                                 "03/03/2024|Casa|-|Cassa|-|0|3.25|*|Spesa|-|-|-|-|0",
                                 "04/03/2024|Casa|-|Cassa|-|0|1234.5|*|Mobili|-|-|-|-|0",
                                 "05/03/2024|Casa|-|Cassa|-|0|2.5|*|Caffè in città|-|-|-|-|0"};
        const struct {
            const char* nome;
            const FormatoCsv& formato;
        } casi[] = {{"excelmac", kCsvExcelMac},
                    {"pandas", kCsvPandasTab},
                    {"libreoffice", kCsvLibreOfficeTab}};
        for (const auto& c : casi) {
            Prova p;
            Copione k;  // no box is expected
            const QString file = p.cartella + c.nome + ".csv";
            ScriviCsvCome(file, righe, c.formato);
            const QStringList log = p.Importa(file);
            QVERIFY2(p.scartate == 0, qPrintable(c.nome + (": " + log.join('\n'))));
            QCOMPARE(p.Movimenti(), atteso);
        }
    }

    // A UTF-8 file with a stray byte of another encoding is read as UTF-8:
    // the row holding the byte is refused naming its cell, the others are
    // stored whole. A heading that names a column only as best read refuses
    // the file; one that names none is left out as any other.
    void utf8ConByteEstranei() {
        const Righe righe{
            {"Data", "Gruppo", "Risorsa", "Modalità", "Uscita", "Descrizione", "Nota"},
            {D(1), "Casa", "Carta Società", "Bonifico", 1.0, "Caffè"},
            {D(2), "Casa", "Cassa", "Contanti", 2.0, "Caffè e brioche"},
            {D(3), "Città", "Cassa", "Contanti", 3.0, "Più"}};
        const QString caffe = "01/03/2024|Casa|-|Carta Società|Bonifico|0|1|*|Caffè|-|-|-|-|0";
        const QString citta = "03/03/2024|Città|-|Cassa|Contanti|0|3|*|Più|-|-|-|-|0";
        const struct {
            const char* nome;
            QByteArray da, a;  // the bytes changed
            QStringList log, movimenti;
        } casi[] = {
            {"riga",
             "brioche",
             "brioch\xE8",
             {"> ERRORE riga 3: Testo non leggibile nella cella F3! "},
             {caffe, citta}},
            {"intestazione",
             "Modalit\xC3\xA0",
             "Modalit\xE0",
             {"> ERRORE riga 1: Intestazione non leggibile nella cella D1! "},
             {}},
            {"nota",
             "Nota",
             "Not\xE0",
             {},
             {caffe, "02/03/2024|Casa|-|Cassa|Contanti|0|2|*|Caffè e brioche|-|-|-|-|0", citta}},
        };
        for (const auto& c : casi) {
            Prova p;
            Copione k;  // no box is expected
            const QString file = p.cartella + c.nome + ".csv";
            ScriviCsv(file, righe);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray b = f.readAll();
            QVERIFY(b.contains(c.da));
            f.seek(0);
            f.write(QByteArray(b).replace(c.da, c.a));
            f.resize(f.pos());
            f.close();
            p.Importa(file);
            QCOMPARE(p.log.filter("ERRORE"), c.log);
            QCOMPARE(p.Movimenti(), c.movimenti);
        }
    }

    // One convention of numbers per file. pandas writes floats as Python
    // does ("2.125" among "1234.56" and "20.0"): a text that reads two ways
    // is then a decimal point, refused when the archive keeps fewer
    // decimals, never a thousand times the value. Where the file's texts
    // show the Italian convention, or both, "1.005" stays 1005.
    void convenzioneDelFile() {
        const QVector<QVariant> testa{"Data", "Gruppo", "Risorsa", "Entrata", "Uscita"};
        const auto riga = [](int g, const QVariant& usc) {
            return QVector<QVariant>{D(g), "Casa", "Cassa", V, usc};
        };
        const Righe python{testa,         riga(1, 1234.56), riga(2, 12.75),
                           riga(3, 20.0), riga(4, 2.125),   riga(5, 1.005)};
        const QString m = "0%1/03/2024|Casa|-|Cassa|-|0|%2|*|-|-|-|-|-|0";
        const struct {
            const char* nome;
            Righe righe;
            const FormatoCsv& formato;
            int decimali;
            QStringList movimenti;
            int scartate;
        } casi[] = {
            {"pandas3",
             python,
             kCsvPandas,
             3,
             {m.arg(1).arg("1234.56"), m.arg(2).arg("12.75"), m.arg(3).arg("20"),
              m.arg(4).arg("2.125"), m.arg(5).arg("1.005")},
             0},
            {"pandas2",
             python,
             kCsvPandas,
             2,
             {m.arg(1).arg("1234.56"), m.arg(2).arg("12.75"), m.arg(3).arg("20")},
             2},
            {"italiano",
             Righe{testa, riga(1, "1.005"), riga(2, "12,5")},
             FormatoCsv(),
             3,
             {m.arg(1).arg("1005"), m.arg(2).arg("12.5")},
             0},
            {"entrambe",
             Righe{testa, riga(1, "1.005"), riga(2, "12,5"), riga(3, "7.25")},
             FormatoCsv(),
             3,
             {m.arg(1).arg("1005"), m.arg(2).arg("12.5"), m.arg(3).arg("7.25")},
             0},
        };
        for (const auto& c : casi) {
            Prova p;
            Copione k;  // no box is expected
            DatiArchivio().NumDecimali = c.decimali;
            const QString file = p.cartella + c.nome + ".csv";
            ScriviCsvCome(file, c.righe, c.formato);
            const QStringList log = p.Importa(file);
            QCOMPARE(p.Movimenti(), c.movimenti);
            QVERIFY2(p.scartate == c.scartate, qPrintable(log.join('\n')));
        }
    }

    void colonneMancanti() {
        Prova p;
        Righe righe(20);
        righe << QVector<QVariant>{"Data", "Gruppo", "Risorsa"};
        righe[0] = {V, "Data", "Gruppo", "Risorsa"};  // column A empty: no header
        p.Importa(righe);
        QCOMPARE(p.log, QStringList({"> ERRORE: Intestazione non trovata nelle prime 20 righe "
                                     "(nessuna ha un testo nella colonna A)!"}));
        QCOMPARE(p.scartate, 1);
        QCOMPARE(p.Movimenti(), QStringList());

        p.Importa(Righe{{"Giorno", "Descrizione", "Uscita"}, {D(1), "x"}});
        QCOMPARE(p.log, QStringList({"> ERRORE riga 1: Colonna 'GRUPPO' non trovata! Colonna "
                                     "'RISORSA' non trovata! "}));
        // Without either amount column no row is stored with 0.
        p.Importa(Righe{{"Data", "Gruppo", "Risorsa", "Entrate (€)", "Uscite (€)"},
                        {D(1), "Casa", "Cassa", V, 5.0}});
        QCOMPARE(p.log, QStringList({"> ERRORE riga 1: Colonne 'ENTRATA' e 'USCITA' non "
                                     "trovate! "}));
        QCOMPARE(p.scartate, 1);
        QCOMPARE(p.Movimenti(), QStringList());
        p.Importa(Righe{{"Descrizione"}, {"x"}});
        QCOMPARE(p.log, QStringList({"> ERRORE riga 1: Colonna 'DATA' non trovata! Colonna "
                                     "'GRUPPO' non trovata! Colonna 'RISORSA' non trovata! "
                                     "Colonne 'ENTRATA' e 'USCITA' non trovate! "}));
    }

    void colonnaSaldato() {
        Prova p;
        // Without the column every row is settled and in the balance.
        p.Importa(
            Righe{kIntestazione, {D(1), "Casa", "Cassa", V, 10.0}, {D(2), "Casa", "Cassa", 5.0}});
        QCOMPARE(p.a.Valore("SELECT COUNT(*) FROM T_Mov WHERE sal='*'").toInt(), 2);
        QCOMPARE(p.a.Valore("SELECT Saldo FROM T_Risorse").toDouble(), -5.0);
        QCOMPARE(p.a.Valore("SELECT Usc FROM T_Totali WHERE dtA=?", {QDate(2024, 3, 1)}).toDouble(),
                 10.0);

        Prova q;
        q.Importa(Righe{{"Data", "Gruppo", "Risorsa", "Uscita", "S"},
                        {D(1), "Casa", "Cassa", 10.0, "x"},
                        {D(2), "Casa", "Cassa", 7.0, V},
                        {D(3), "Casa", "Cassa", 3.0, "  "}});
        QVERIFY(!q.log.join("").contains("(saldo) non trovata"));
        QCOMPARE(q.a.Valore("SELECT group_concat(quote(sal),' ') FROM T_Mov").toString(),
                 QString("'*' '' ''"));
        QCOMPARE(q.a.Valore("SELECT Saldo FROM T_Risorse").toDouble(), -10.0);
        QCOMPARE(q.a.Valore("SELECT Usc FROM T_Totali WHERE dtA=?", {QDate(2024, 3, 1)}).toDouble(),
                 10.0);
    }

    void giroconti() {
        Prova p;
        const int base = p.Contatore();
        p.Importa(Righe{{"Data", "Gruppo", "Risorsa", "Entrata", "Uscita", "S", "Mod"},
                        {D(1), "<GIROCONTO>", "A", V, 100.0, "*", "Bonifico"},
                        {D(2), V, "B", 100.0, V, V, "Versamento"},
                        {D(3), "Casa", "A", V, 5.0, "*"}});
        QCOMPARE(p.Movimenti(base), QStringList({"01/03/2024|-|-|A|Bonifico|0|100|*|-|-|-|-|-|1",
                                                 "01/03/2024|-|-|B|Versamento|100|0|*|-|-|-|-|-|1",
                                                 "03/03/2024|Casa|-|A|-|0|5|*|-|-|-|-|-|0"}));
        QCOMPARE(p.Contatore(), base + 1);
        QCOMPARE(p.scartate, 0);

        // Rows 4-7 make a transfer of three deposits; the fourth one in row 8
        // and a second withdrawal in row 9 are refused, the rest stays. A
        // marker followed at once by a category leaves its withdrawal alone.
        Prova q;
        const int base2 = q.Contatore();
        q.Importa(Righe{{"Data", "Gruppo", "Risorsa", "Entrata", "Uscita"},
                        {D(1), "Casa", "A", V, 1.0},
                        {D(2), "Casa", "A", V, 2.0},
                        {D(3), "<giroconto>", "A", V, 90.0},
                        {D(4), V, "B", 30.0},
                        {D(5), V, "C", 30.0},
                        {D(6), V, "D", 30.0},
                        {D(7), V, "E", 10.0},
                        {D(8), V, "F", V, 5.0},
                        {D(9), "  <Giroconto> ", "A", V, 40.0},
                        {D(10), "Casa", "A", V, 3.0},
                        {D(11), "<giroconto>", "A", 20.0},
                        {D(12), V, "B", 20.0}});
        QCOMPARE(q.log.mid(1), QStringList({"> ERRORE riga 8: non è possibile importare più di 3 "
                                            "entrate per singolo giroconto!",
                                            "> ERRORE riga 9: non è possibile importare più di una "
                                            "uscita per singolo giroconto!",
                                            "> ERRORE riga 10: giroconto incompleto: servono "
                                            "un'uscita e da una a tre entrate!",
                                            "> ERRORE riga 12: giroconto incompleto: servono "
                                            "un'uscita e da una a tre entrate!",
                                            "> ERRORE riga 13: giroconto incompleto: servono "
                                            "un'uscita e da una a tre entrate!"}));
        QCOMPARE(q.scartate, 5);
        const QStringList m = q.Movimenti(base2);
        QCOMPARE(m.size(), 7);
        QCOMPARE(m.mid(2, 4), QStringList({"03/03/2024|-|-|A|-|0|90|*|-|-|-|-|-|1",
                                           "03/03/2024|-|-|B|-|30|0|*|-|-|-|-|-|1",
                                           "03/03/2024|-|-|C|-|30|0|*|-|-|-|-|-|1",
                                           "03/03/2024|-|-|D|-|30|0|*|-|-|-|-|-|1"}));
        QCOMPARE(m.last(), QString("10/03/2024|Casa|-|A|-|0|3|*|-|-|-|-|-|0"));
        QCOMPARE(q.Contatore(), base2 + 1);
    }

    void controlliRighe() {
        Prova p;
        p.Importa(Righe{{"Data", "Gruppo", "Risorsa", "Uscita", "Descrizione", "Rif", "C"},
                        {D(1), "Casa", "Cassa", 1.0, QString(79, 'd') + " pagato",
                         QString(29, 'r') + " e altro", " xyz"},
                        {"31/02/2024", "Casa", "Cassa", 1.0},
                        {D(1, 1, 1970), "Casa", " ", 1.0},
                        {D(2), "   ", "Cassa", 1.0},
                        {"5-3-2024", QString(35, 'g'), "Cassa", 1.0},
                        {38000.0, "Casa", "Cassa", 1.0},
                        {},
                        {D(9), "Casa", "Cassa", 1.0}});
        QCOMPARE(p.log.mid(1), QStringList({"> ERRORE riga 3: Data non valida! ",
                                            "> ERRORE riga 4: Data non valida! Risorsa assente! ",
                                            "> ERRORE riga 5: Gruppo assente! ",
                                            "> ERRORE riga 7: Data non valida! ",
                                            "> Riga 8 vuota: le righe seguenti non sono state "
                                            "importate."}));
        // The empty row 8 ends the import; row 9 counts as not imported.
        QCOMPARE(p.Movimenti(),
                 QStringList({"01/03/2024|Casa|-|Cassa|-|0|1|*|" + QString(79, 'd') + "|-|-|" +
                                  QString(29, 'r') + "|x|0",
                              "05/03/2024|" + QString(30, 'g') + "|-|Cassa|-|0|1|*|-|-|-|-|-|0"}));
        QCOMPARE(p.importate, 2);
        QCOMPARE(p.scartate, 5);

        // Only rows holding values count, and only below the row that ends
        // the import: empty rows after the last one say nothing.
        Prova q;
        q.Importa(Righe{kIntestazione,
                        {D(1), "Casa", "Cassa", 1.0},
                        {},
                        {D(3), "Casa", "Cassa", 1.0},
                        {},
                        {},
                        {V, V, V, V, V, V, "nota"}});
        QCOMPARE(q.log.mid(1),
                 QStringList({"> Riga 3 vuota: le righe seguenti non sono state importate."}));
        QCOMPARE(q.importate, 1);
        QCOMPARE(q.scartate, 2);
        Prova r;
        r.Importa(Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}, {}, {}});
        QCOMPARE(r.log.size(), 1);
        QCOMPARE(r.scartate, 0);
    }

    // An amount cell holding a number no amount can be refuses its row, in
    // either column, after the other checks.
    void importiNonValidi() {
        Prova p;
        const QString zeri = "1" + QString(310, '0');
        p.Importa(Righe{kIntestazione,
                        {D(1), "Casa", "Cassa", 1e300, V},
                        {D(2), "Casa", "Cassa", V, zeri},
                        {D(3), "Casa", "Cassa", "-1e400", V},
                        {D(4), "Casa", "Cassa", V, "inf"},
                        {D(5), "Casa", "Cassa", "nan", 5.0},
                        {D(6), "Casa", "Cassa", 922337203685478.0, V},
                        {"31/02/2024", "Casa", "Cassa", V, "-inf"},
                        {D(8), "Casa", "Cassa", V, "12,5"}});
        const QString errore = "> ERRORE riga %1: Importo non valido! ";
        QCOMPARE(p.log.mid(1, 7),
                 QStringList({errore.arg(2), errore.arg(3), errore.arg(4), errore.arg(5),
                              errore.arg(6), errore.arg(7),
                              "> ERRORE riga 8: Data non valida! Importo non valido! "}));
        QCOMPARE(p.Movimenti(), QStringList{"08/03/2024|Casa|-|Cassa|-|0|12.5|*|-|-|-|-|-|0"});
        QCOMPARE(p.importate, 1);
        QCOMPARE(p.scartate, 7);
    }

    // Amount texts as other programs write them, in a .csv and in the text
    // cells of a sheet: one reading in either convention (the file shows
    // both here), never an amount the text does not say; a currency sign,
    // "€" or the archive's main currency's ("EUR"), and brackets for a
    // negative, of which the import takes the size. A non-empty amount cell
    // that is no number, or holds more decimals than the archive keeps,
    // refuses its row; an empty or blank one is 0.
    void importiDaTesto() {
        const Righe righe{kIntestazione,
                          {D(1), "Casa", "Cassa", V, "12.34"},
                          {D(2), "Casa", "Cassa", V, "20.0"},
                          {D(3), "Casa", "Cassa", "2,500.00", V},
                          {D(4), "Casa", "Cassa", "1.234,5", V},
                          {D(5), "Casa", "Cassa", "1.234", V},
                          {D(6), "Casa", "Cassa", "  ", "7.5"},
                          {D(7), "Casa", "Cassa", V, "€ 1.234,56"},
                          {D(8), "Casa", "Cassa", "(12,5)", V},
                          {D(9), "Casa", "Cassa", V, "-EUR 3"},
                          {D(10), "Casa", "Cassa", "=10.5+2.25", V},
                          {D(11), "Casa", "Cassa", "1.23.4", V},
                          {D(12), "Casa", "Cassa", V, "1,234"},
                          {D(13), "Casa", "Cassa", "dieci", V},
                          {D(14), "Casa", "Cassa", D(1), V},
                          {D(15), "Casa", "Cassa", V, "$ 5"},
                          // within the amounts' range, but no double shows it
                          {D(16), "Casa", "Cassa", V, "922.337.203.685.477,58"}};
        const QStringList atteso{"01/03/2024|Casa|-|Cassa|-|0|12.34|*|-|-|-|-|-|0",
                                 "02/03/2024|Casa|-|Cassa|-|0|20|*|-|-|-|-|-|0",
                                 "03/03/2024|Casa|-|Cassa|-|2500|0|*|-|-|-|-|-|0",
                                 "04/03/2024|Casa|-|Cassa|-|1234.5|0|*|-|-|-|-|-|0",
                                 "05/03/2024|Casa|-|Cassa|-|1234|0|*|-|-|-|-|-|0",
                                 "06/03/2024|Casa|-|Cassa|-|0|7.5|*|-|-|-|-|-|0",
                                 "07/03/2024|Casa|-|Cassa|-|0|1234.56|*|-|-|-|-|-|0",
                                 "08/03/2024|Casa|-|Cassa|-|12.5|0|*|-|-|-|-|-|0",
                                 "09/03/2024|Casa|-|Cassa|-|0|3|*|-|-|-|-|-|0"};
        QStringList rifiutate;
        for (int r = 11; r <= 17; ++r)
            rifiutate << QString("> ERRORE riga %1: Importo non valido! ").arg(r);
        for (const char* nome : {"testi.csv", "testi.xlsx"}) {
            Prova p;
            const QString file = p.cartella + nome;
            (QString(nome).endsWith(".csv") ? ScriviCsv : ScriviXlsx)(file, righe);
            p.Importa(file);
            QCOMPARE(p.log.mid(1), rifiutate);
            QCOMPARE(p.Movimenti(), atteso);
            QCOMPARE(p.scartate, 7);
        }

        // A number with more decimals than kept is refused too, a binary
        // fraction's noise is not; three decimals kept take "1,234".
        Prova p;
        p.Importa(Righe{kIntestazione,
                        {D(1), "Casa", "Cassa", V, 1.234},
                        {D(2), "Casa", "Cassa", V, 0.1 + 0.2},
                        {D(3), "Casa", "Cassa", V, "1,234"}});
        QCOMPARE(p.log.mid(1), QStringList({"> ERRORE riga 2: Importo non valido! ",
                                            "> ERRORE riga 4: Importo non valido! "}));
        QCOMPARE(p.a.Valore("SELECT round(Usc, 12) FROM T_Mov").toDouble(), 0.3);
        Prova q;
        DatiArchivio().NumDecimali = 3;
        q.Importa(Righe{kIntestazione, {D(3), "Casa", "Cassa", V, "1,234"}});
        QCOMPARE(q.Movimenti(), QStringList{"03/03/2024|Casa|-|Cassa|-|0|1.234|*|-|-|-|-|-|0"});
    }

    // Dates as texts: the forms typed in the program, day first, and those
    // programs write, ISO and with a time of day, of which the day counts.
    void dateDaTesto() {
        Prova p;
        const QString file = p.cartella + "date.csv";
        ScriviCsv(file, Righe{kIntestazione,
                              {"15/03/2024 18:30", "Casa", "Cassa", 1.0},
                              {"2023-01-01", "Casa", "Cassa", 2.0},
                              {"2023-01-01 00:00:00", "Casa", "Cassa", 3.0},
                              {" 2024-03-05 12:30:00.5 ", "Casa", "Cassa", 4.0},
                              {"05/03/2024", "Casa", "Cassa", 5.0},
                              {"5.3.24 9:05:01", "Casa", "Cassa", 6.0},
                              {"15/03/2024 25:00", "Casa", "Cassa", 7.0},
                              {"2023-02-30", "Casa", "Cassa", 8.0},
                              {"32/03/2024", "Casa", "Cassa", 9.0},
                              {"1975-01-01", "Casa", "Cassa", 10.0},
                              {"2023-01-01 ore 9", "Casa", "Cassa", 11.0}});
        p.Importa(file);
        QStringList errori;
        for (int r = 8; r <= 12; ++r)
            errori << QString("> ERRORE riga %1: Data non valida! ").arg(r);
        QCOMPARE(p.log.mid(1), errori);
        QCOMPARE(p.Movimenti(), QStringList({"15/03/2024|Casa|-|Cassa|-|1|0|*|-|-|-|-|-|0",
                                             "01/01/2023|Casa|-|Cassa|-|2|0|*|-|-|-|-|-|0",
                                             "01/01/2023|Casa|-|Cassa|-|3|0|*|-|-|-|-|-|0",
                                             "05/03/2024|Casa|-|Cassa|-|4|0|*|-|-|-|-|-|0",
                                             "05/03/2024|Casa|-|Cassa|-|5|0|*|-|-|-|-|-|0",
                                             "05/03/2024|Casa|-|Cassa|-|6|0|*|-|-|-|-|-|0"}));
    }

    // One order of day and month per file. LibreOffice under an English
    // locale writes "12/31/2026": a file whose texts show only that order
    // reads every date month first; a file showing both refuses the texts
    // that read as two dates and keeps the others; ISO texts and date cells
    // read as they are, and show no order.
    void ordineDelleDate() {
        const auto riga = [](const QVariant& data, double usc) {
            return QVector<QVariant>{data, "Casa", "Cassa", V, usc};
        };
        const QString m = "%1|Casa|-|Cassa|-|0|%2|*|-|-|-|-|-|0";
        const QString ambigua =
            "> ERRORE riga %1: Data ambigua: giorno e mese si possono "
            "scambiare e il file scrive le date in entrambi gli ordini! ";
        const struct {
            const char* nome;
            Righe righe;
            QStringList movimenti, errori;
        } casi[] = {
            {"giorno.csv",
             {kIntestazione, riga("31/12/2026", 1), riga("02/01/2026", 2), riga("03/12/2026", 3),
              riga("2026-03-05", 4)},
             {m.arg("31/12/2026", "1"), m.arg("02/01/2026", "2"), m.arg("03/12/2026", "3"),
              m.arg("05/03/2026", "4")},
             {}},
            {"mese.csv",
             {kIntestazione, riga("12/31/2026", 1), riga("02/01/2026", 2),
              riga("03/12/2026 18:30", 3), riga("2026-03-05", 4), riga("2/29/2026", 5)},
             {m.arg("31/12/2026", "1"), m.arg("01/02/2026", "2"), m.arg("12/03/2026", "3"),
              m.arg("05/03/2026", "4")},
             {"> ERRORE riga 6: Data non valida! "}},
            {"entrambi.csv",
             {kIntestazione, riga("31/12/2026", 1), riga("12/31/2026", 2), riga("03/12/2026", 3),
              riga("05/05/2026", 4), riga("2026-03-05", 5), riga("3/2/26", 6)},
             {m.arg("31/12/2026", "1"), m.arg("31/12/2026", "2"), m.arg("05/05/2026", "4"),
              m.arg("05/03/2026", "5")},
             {ambigua.arg(4), ambigua.arg(7)}},
            // Date cells show no order: the texts beside them decide.
            {"celle.xlsx",
             {kIntestazione, riga(D(5, 3, 2026), 1), riga(D(20, 3, 2026), 2), riga("12/31/2026", 3),
              riga("03/12/2026", 4)},
             {m.arg("05/03/2026", "1"), m.arg("20/03/2026", "2"), m.arg("31/12/2026", "3"),
              m.arg("12/03/2026", "4")},
             {}},
            {"solocelle.xlsx",
             {kIntestazione, riga(D(20, 3, 2026), 1), riga("03/12/2026", 2)},
             {m.arg("20/03/2026", "1"), m.arg("03/12/2026", "2")},
             {}},
        };
        for (const auto& c : casi) {
            Prova p;
            const QString file = p.cartella + c.nome;
            if (QString(c.nome).endsWith(".csv"))
                ScriviCsv(file, c.righe);
            else
                ScriviXlsx(file, c.righe);
            p.Importa(file);
            QVERIFY2(p.Movimenti() == c.movimenti, c.nome);
            QVERIFY2(p.log.filter("ERRORE") == c.errori, qPrintable(p.log.join('\n')));
            QCOMPARE(p.importate, int(c.movimenti.size()));
            QCOMPARE(p.scartate, int(c.errori.size()));
        }
    }

    void quattroFormati() {
        const Righe righe{
            {"Data", "Gruppo", "Sottogruppo", "Risorsa", "Modalità", "Entrata", "Uscita", "S",
             "Descrizione", "Soggetto", "Destinazione", "Rif", "C"},
            {D(15), "Alimentari", "Pane", "Cassa", "Contanti", V, 2.5, "*", "Spesa", "Forno",
             "Casa", "R1", "x"},
            {D(16), "Stipendio", V, "Banca", "Bonifico", 1500.0, V, "*", V, "Ditta"},
            {D(17), "<giroconto>", V, "Banca", V, V, 200.0, "*", "Prelievo"},
            {D(18), V, V, "Cassa", V, 200.0, V, V, "Prelievo"},
            {D(19), "Alimentari", "Pane", "Cassa", V, V, 1.25, V, "Caffè al bar", "O'Reilly"},
            {D(20), "caffè", V, "cassa", V, V, 3.0, "s"}};
        const QStringList atteso{
            "15/03/2024|Alimentari|Pane|Cassa|Contanti|0|2.5|*|Spesa|Forno|Casa|R1|x|0",
            "16/03/2024|Stipendio|-|Banca|Bonifico|1500|0|*|-|Ditta|-|-|-|0",
            "17/03/2024|-|-|Banca|-|0|200|*|Prelievo|-|-|-|-|1",
            "17/03/2024|-|-|Cassa|-|200|0|*|Prelievo|-|-|-|-|1",
            "19/03/2024|Alimentari|Pane|Cassa|-|0|1.25||Caffè al bar|O'Reilly|-|-|-|0",
            "20/03/2024|caffè|-|Cassa|-|0|3|*|-|-|-|-|-|0"};
        struct Tipo {
            const char* nome;
            void (*scrivi)(const QString&, const Righe&);
        };
        for (const Tipo& t :
             {Tipo{"foglio.xlsx", ScriviXlsx}, Tipo{"inlinea.xlsx", ScriviXlsxInLinea},
              Tipo{"foglio.ods", ScriviOds}, Tipo{"foglio.csv", ScriviCsv},
              Tipo{"foglio.xls", ScriviXls}}) {
            Prova p;
            const int base = p.Contatore();
            t.scrivi(p.cartella + t.nome, righe);
            const QStringList log = p.Importa(p.cartella + t.nome);
            QVERIFY2(p.scartate == 0, qPrintable(t.nome + (": " + log.join('\n'))));
            QCOMPARE(p.Movimenti(base), atteso);
        }
    }

    // Texts over several lines, with a TAB and a run of blanks, read whole
    // from an .ods (paragraphs, text:tab and text:s) as from an .xlsx.
    void testiSuPiuRighe() {
        const Righe righe{
            {"Data", "Gruppo", "Risorsa", "Uscita", "Descrizione", "Soggetto"},
            {D(15), "Alimentari", "Cassa", 2.5, "Pane\ne latte\tfresco", "Forno   Rossi"}};
        for (const char* nome : {"righe.ods", "righe.xlsx"}) {
            Prova p;
            const QString file = p.cartella + nome;
            (QString(nome).endsWith(".ods") ? ScriviOds : ScriviXlsx)(file, righe);
            p.Importa(file);
            QCOMPARE(p.Movimenti(),
                     QStringList{"15/03/2024|Alimentari|-|Cassa|-|0|2.5|*|Pane\ne latte\tfresco|"
                                 "Forno   Rossi|-|-|-|0"});
        }
    }

    // The export's own spreadsheet, whose texts are inline strings, reads
    // back whole: names, descriptions, amounts, dates and the transfer.
    void esportazioneRiletta() {
        QString file;
        {
            Esportazione e;
            Copione c;
            e.Esempio();
            e.Colonne({{"GIORNO", "Giorno", "Giorno"},
                       {"GRUPPO", "Gruppo", "Gruppo"},
                       {"RISORSA", "Risorsa", "risorsa"},
                       {"DESCRIZIONE", "Descrizione", "Desc"},
                       {"ENTRATA", "Entrate", "Ent"},
                       {"USCITA", "Uscite", "Usc"}});
            file = e.cartella + "mov.xlsx";
            QVERIFY(e.Esporta(c, 0, QVariant(), QVariant(), file));
        }
        Prova p;
        const int base = p.Contatore();
        const QStringList log = p.Importa(file);
        // The row without a category is the only one refused.
        QCOMPARE(p.scartate, 1);
        QCOMPARE(log.last(), QString("> ERRORE riga 8: Gruppo assente! "));
        QCOMPARE(
            p.Movimenti(base),
            (QStringList{"15/03/2024|Alimentari|-|Cassa|-|0|2.5|*|Pane|-|-|-|-|0",
                         "16/03/2024|-|-|Cassa|-|0|100|*|Giroconto|-|-|-|-|1",
                         "16/03/2024|-|-|Cassa|-|50|0|*|Giroconto|-|-|-|-|1",
                         "16/03/2024|-|-|Cassa|-|30|0|*|Giroconto|-|-|-|-|1",
                         "16/03/2024|-|-|Cassa|-|20|0|*|Giroconto|-|-|-|-|1",
                         "17/03/2024|Alimentari|-|Cassa|-|1.25|0|*|<b>&|-|-|-|-|0",
                         "18/03/2024|Alimentari|-|Cassa|-|0|1|*|-|-|-|-|-|0",
                         "19/03/2024|Alimentari|-|Cassa|-|0|1.2|*|Caffè\tal\r\nbar|-|-|-|-|0"}));
    }

    // A boolean cell is the text "Vero" or "Falso".
    void booleani() {
        Prova p;
        ScriviXlsx(p.cartella + "b.xlsx",
                   Righe{{"Data", "Gruppo", "Risorsa", "Uscita", "Descrizione", "Rif"},
                         {D(1), "Casa", "Cassa", 1.0, true, false}});
        p.Importa(p.cartella + "b.xlsx");
        QCOMPARE(p.Movimenti(),
                 QStringList({"01/03/2024|Casa|-|Cassa|-|0|1|*|Vero|-|-|Falso|-|0"}));
    }

    // A .xls of Gnumeric, BIFF7 and BIFF8, whose texts with a word in bold
    // are RSTRING records: the category after a transfer is a category, not
    // an empty cell that would make the row another leg, and a description
    // is stored whole.
    void xlsTestiRicchi() {
        const auto R = [](const char* t) { return QVariant::fromValue(TestoRicco{t}); };
        const Righe righe{{"Data", "Gruppo", "Risorsa", "Entrata", "Uscita", "Descrizione"},
                          {D(1), "<giroconto>", "Banca", V, 100.0, "Prelievo"},
                          {D(1), V, "Cassa", 100.0, V, "Prelievo"},
                          {D(2), R("Auto"), "Cassa", V, 20.0, R("Pieno di benzina")}};
        for (const auto scrivi : {ScriviXlsBiff7, ScriviXls}) {
            Prova p;
            const int base = p.Contatore();
            scrivi(p.cartella + "ricco.xls", righe);
            p.Importa(p.cartella + "ricco.xls");
            QCOMPARE(p.scartate, 0);
            QCOMPARE(p.Movimenti(base),
                     QStringList({"01/03/2024|-|-|Banca|-|0|100|*|Prelievo|-|-|-|-|1",
                                  "01/03/2024|-|-|Cassa|-|100|0|*|Prelievo|-|-|-|-|1",
                                  "02/03/2024|Auto|-|Cassa|-|0|20|*|Pieno di benzina|-|-|-|-|0"}));
        }
    }

    // A cell record the reader cannot read whole refuses its row with a
    // message naming it, whatever column it stands in and the other cells
    // hold: an RSTRING cut short (its text read as far as it goes), an
    // INTEGER record of BIFF2 in a column no keyword names.
    void celleNonLeggibili() {
        Prova p;
        ScriviXls(
            p.cartella + "a.xls",
            Righe{
                kIntestazione,
                {D(1), "Casa", "Cassa", 1.0},
                {D(2),
                 QVariant::fromValue(RecordXls{0x00D6, QByteArray::fromHex("0F00200000") + "Auto"}),
                 "Cassa", 2.0},
                {D(3), "Casa", "Cassa", 3.0, V,
                 QVariant::fromValue(RecordXls{0x0002, QByteArray::fromHex("0000000500")})}});
        p.Importa(p.cartella + "a.xls");
        QCOMPARE(p.log.mid(1, 2),
                 QStringList({"> ERRORE riga 3: Testo non leggibile nella cella B3! ",
                              "> ERRORE riga 4: Testo non leggibile nella cella F4! "}));
        QCOMPARE(p.importate, 1);
        QCOMPARE(p.scartate, 2);
    }

    // A workbook of the 1904 date system: its day numbers count from 1904.
    void sistemaData1904() {
        Prova p;
        const QString file = p.cartella + "1904.xlsx";
        ScriviXlsx(file, Righe{kIntestazione, {D(15), "Casa", "Cassa", 1.0}});
        CambiaVoceZip(file, "xl/workbook.xml", [](QByteArray xml) {
            return xml.replace("<workbookPr ", "<workbookPr date1904=\"1\" ");
        });
        QVERIFY(VoceZip(file, "xl/workbook.xml").contains("<workbookPr date1904=\"1\" "));
        p.Importa(file);
        QCOMPARE(p.Movimenti(), QStringList({"16/03/2028|Casa|-|Cassa|-|1|0|*|-|-|-|-|-|0"}));

        // The same in a .xls: its DATEMODE record says 1904.
        Prova q;
        const QString xls = q.cartella + "1904.xls";
        ScriviXls(xls, Righe{kIntestazione, {D(15), "Casa", "Cassa", 1.0}});
        QFile f(xls);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        const int i = b.indexOf(QByteArray::fromHex("220002000000"));
        QVERIFY(i > 0);
        b[i + 4] = 1;
        f.seek(0);
        f.write(b);
        f.close();
        q.Importa(xls);
        QCOMPARE(q.Movimenti(), QStringList({"16/03/2028|Casa|-|Cassa|-|1|0|*|-|-|-|-|-|0"}));
    }

    // A workbook as openpyxl (and pandas through it) writes it names its
    // sheet by an absolute path: it reads as the same workbook with the
    // relative path, date and number cells included; so do ISO date cells.
    void xlsxComeOpenpyxl() {
        const Righe righe{{"Data", "Gruppo", "Risorsa", "Entrata", "Uscita", "Descrizione"},
                          {D(1), "Casa", "Cassa", V, 12.5, "Caffè €"},
                          {D(2), "Stipendio", "Banca", 1500.0, V, "«Bonifico» à"}};
        const QStringList atteso{"01/03/2024|Casa|-|Cassa|-|0|12.5|*|Caffè €|-|-|-|-|0",
                                 "02/03/2024|Stipendio|-|Banca|-|1500|0|*|«Bonifico» à|-|-|-|-|0"};
        for (const char* caso : {"relativo", "assoluto", "iso"}) {
            Prova p;
            Copione k;
            k.Rispondi("MsgBox", win::Pulsante::OK);
            const QString file = p.cartella + caso + ".xlsx";
            ScriviXlsxOpenpyxl(file, righe, caso != QByteArray("relativo"));
            if (caso == QByteArray("iso"))
                CambiaVoceZip(file, "xl/worksheets/sheet1.xml", [](QByteArray x) {
                    return x.replace("s=\"1\" t=\"n\"><v>45352</v>",
                                     "t=\"d\"><v>2024-03-01T00:00:00</v>");
                });
            const QStringList log = p.Importa(file);
            QVERIFY2(p.scartate == 0, qPrintable(caso + (": " + log.join('\n'))));
            QCOMPARE(p.Movimenti(), atteso);
        }
    }

    // An .ods as LibreOffice writes it: an amount in a currency format is its
    // value; a formula whose result is an error is no amount, and its row
    // is refused, never stored as 0.
    void odsValutaEdErrore() {
        Prova p;
        const QString file = p.cartella + "valuta.ods";
        ScriviOds(file, Righe{kIntestazione, {D(1), "Casa", "Cassa", V, 1234.56},
                              {D(2), "Casa", "Cassa", V, 7.0}});
        CambiaVoceZip(file, "content.xml", [](QByteArray x) {
            return x
                .replace("xmlns:of=",
                         "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:"
                         "xmlns:calcext:1.0\" xmlns:of=")
                .replace("office:value-type=\"float\" office:value=\"1234.56\"><text:p>1234.56",
                         "office:value-type=\"currency\" office:currency=\"EUR\" "
                         "office:value=\"1234.56\" calcext:value-type=\"currency\"><text:p>"
                         "€ 1.234,56")
                .replace("office:value-type=\"float\" office:value=\"7\"><text:p>7",
                         "table:formula=\"of:=1/0\" office:value-type=\"string\" "
                         "office:string-value=\"\" calcext:value-type=\"error\"><text:p>#DIV/0!");
        });
        QVERIFY(VoceZip(file, "content.xml").contains("calcext:value-type=\"error\""));
        p.Importa(file);
        QCOMPARE(p.Movimenti(), QStringList{"01/03/2024|Casa|-|Cassa|-|0|1234.56|*|-|-|-|-|-|0"});
        QVERIFY(p.log.contains("> ERRORE riga 3: Importo non valido! "));
        QCOMPARE(p.scartate, 1);
    }

    // An .ods as office programs write it: equal rows as one repeated row,
    // equal cells as one repeated cell, the empty rows to the sheet's end
    // as one more. Every copy keeps its date and amount.
    void odsRipetute() {
        Righe righe{{"Data", "Gruppo", "Descrizione", "Risorsa", "Uscita"}};
        for (int i = 0; i < 3; ++i) righe << QVector<QVariant>{D(1), "Casa", "Casa", "Cassa", 5.0};
        righe << QVector<QVariant>{D(2), "Casa", V, "Cassa", 7.0};
        Prova p;
        Copione k;
        k.Rispondi("MsgBox", win::Pulsante::OK);
        const QString file = p.cartella + "ripetute.ods";
        ScriviOdsRipetute(file, righe);
        const QByteArray xml = VoceZip(file, "content.xml");
        QVERIFY(xml.contains("table:number-rows-repeated=\"3\""));
        QVERIFY(xml.contains("table:number-columns-repeated=\"2\""));
        const QStringList log = p.Importa(file);
        QVERIFY2(p.scartate == 0, qPrintable(log.join('\n')));
        const QString riga = "01/03/2024|Casa|-|Cassa|-|0|5|*|Casa|-|-|-|-|0";
        QCOMPARE(p.Movimenti(),
                 QStringList({riga, riga, riga, "02/03/2024|Casa|-|Cassa|-|0|7|*|-|-|-|-|-|0"}));
    }

    // Blank lines keep no row: a .csv of 300,000 line feeds reads as an
    // empty sheet, those above a header hold no cell, a value past the last
    // row is too large however many blank lines come first. A .xls that
    // declares 390,000 rows of 5 columns keeps its two rows.
    void righeVuoteSenzaMemoria() {
        Prova p;
        const auto csv = [&](const QByteArray& testo) {
            const QString file = p.cartella + "vuote.csv";
            QFile f(file);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(testo);
            return file;
        };
        QVERIFY(grid::LeggiFoglio(csv(QByteArray(300000, '\n'))).righe.isEmpty());
        const grid::FoglioLetto f =
            grid::LeggiFoglio(csv(QByteArray(60000, '\n') + "Data;Gruppo\n\n01/03/2024;Casa\n"));
        QCOMPARE(f.righe.size(), 60003);
        for (int r = 0; r < 60000; ++r) QCOMPARE(f.righe[r].capacity(), 0);
        QCOMPARE(f.Cella(60001, 2).testo, QString("Gruppo"));
        QCOMPARE(f.Cella(60003, 1).testo, QString("01/03/2024"));
        try {
            grid::LeggiFoglio(csv(QByteArray(70000, '\n') + "x\n"));
            QFAIL("letto");
        } catch (const grid::ErroreLettura& e) {
            QCOMPARE(e.Motivo, grid::MotivoTroppoGrande());
        }

        const QString xls = p.cartella + "lungo.xls";
        ScriviXls(xls, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        QFile x(xls);
        QVERIFY(x.open(QIODevice::ReadWrite));
        QByteArray b = x.readAll();
        const int i = b.lastIndexOf(QByteArray::fromHex("00020e00"));  // the sheet read
        QVERIFY(i > 0);
        qToLittleEndian<quint32>(390000, b.data() + i + 8);
        x.seek(0);
        x.write(b);
        x.close();
        const grid::FoglioLetto l = grid::LeggiFoglio(xls);
        QCOMPARE(l.righe.size(), 2);
        QCOMPARE(l.Cella(2, 1).DataCella(), QDate(2024, 3, 1));
    }

    // A number that is not finite is no number, in every kind of file that
    // can hold one: it reads as the text programs write for it, and no
    // amount of the archive becomes one.
    void numeriNonFiniti() {
        const Righe righe{kIntestazione,
                          {D(1), "Casa", "Cassa", V, qInf()},
                          {D(2), "Casa", "Cassa", -qInf(), 2.0},
                          {D(3), "Casa", "Cassa", qQNaN(), 3.0}};
        struct Tipo {
            const char* nome;
            void (*scrivi)(const QString&, const Righe&);
        };
        for (const Tipo& t :
             {Tipo{"f.xlsx", ScriviXlsx}, Tipo{"f.ods", ScriviOds}, Tipo{"f.xls", ScriviXls},
              Tipo{"o.xlsx",
                   [](const QString&f, const Righe&r) { ScriviXlsxOpenpyxl(f, r, true); }}}) {
            Prova p;
            Copione k;
            k.Rispondi("MsgBox", win::Pulsante::OK);
            const QString file = p.cartella + t.nome;
            t.scrivi(file, righe);
            const grid::FoglioLetto f = grid::LeggiFoglio(file);
            for (const auto& [r, c] : {std::pair{2, 5}, {3, 4}, {4, 4}})
                QVERIFY(QStringList({"inf", "-inf", "nan"}).contains(f.Cella(r, c).testo));
            const QStringList log = p.Importa(file);
            QVERIFY2(p.importate + p.scartate == 3, qPrintable(t.nome + (": " + log.join('\n'))));
            QCOMPARE(p.a.Valore("SELECT count(*) FROM T_Mov WHERE Ent IS NULL OR Usc IS NULL OR "
                                "abs(Ent) > 1e15 OR abs(Usc) > 1e15")
                         .toInt(),
                     0);
            QCOMPARE(p.a.Valore("SELECT count(*) FROM T_Risorse WHERE Saldo IS NULL OR "
                                "abs(Saldo) > 1e15")
                         .toInt(),
                     0);
        }
    }

    // Files of each kind cut short at many points, or with one byte changed
    // (random, the same at every run): the reader never crashes or hangs, and a cut workbook is
    // always refused, never read in part.
    void fileGuasti() {
        Righe righe{{"Data", "Gruppo", "Sottogruppo", "Risorsa", "Uscita", "Descrizione"}};
        for (int i = 1; i <= 40; ++i)
            righe << QVector<QVariant>{D(i % 28 + 1), "Casa",  "Voce " + QString::number(i),
                                       "Cassa",       i / 4.0, "Caffè n. " + QString::number(i)};
        // Formula cells, whose .xls records the reader goes through apart.
        righe[5] << QVariant::fromValue(Formula{"=1+2", 3});
        righe[6] << QVariant::fromValue(Formula{"=\"a\"", 0, "a"});
        struct Tipo {
            const char* nome;
            std::function<void(const QString&)> scrivi;
        };
        QRandomGenerator caso(49);
        for (const Tipo& t :
             {Tipo{"f.xlsx", [&](const QString& f) { ScriviXlsx(f, righe); }},
              Tipo{"l.xlsx", [&](const QString& f) { ScriviXlsxInLinea(f, righe); }},
              Tipo{"o.xlsx", [&](const QString& f) { ScriviXlsxOpenpyxl(f, righe, true); }},
              Tipo{"f.ods", [&](const QString& f) { ScriviOdsRipetute(f, righe); }},
              Tipo{"f.xls", [&](const QString& f) { ScriviXls(f, righe); }}}) {
            Prova p;
            const QString file = p.cartella + t.nome;
            t.scrivi(file);
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray sano = f.readAll();
            f.close();
            QCOMPARE(grid::LeggiFoglio(file).righe.size(), righe.size());
            const auto scrivi = [&](const QByteArray& b) {
                QFile g(file);
                g.open(QIODevice::WriteOnly | QIODevice::Truncate);
                g.write(b);
            };
            for (int k = 1; k <= 30; ++k) {
                scrivi(sano.left(sano.size() * k / 31));
                QVERIFY_THROWS_EXCEPTION(grid::ErroreLettura, grid::LeggiFoglio(file));
            }
            for (int k = 0; k < 150; ++k) {
                QByteArray b = sano;
                b[caso.bounded(int(b.size()))] = char(caso.bounded(256));
                scrivi(b);
                try {
                    grid::LeggiFoglio(file);
                } catch (const grid::ErroreLettura&) {
                }
            }
        }
    }

    void fileRifiutati() {
        Prova p;
        p.Importa(Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        const QString prima = p.Stato();

        const QString casuale = p.cartella + "casuale.xlsx";
        {
            QFile f(casuale);
            f.open(QIODevice::WriteOnly);
            for (int i = 0; i < 1000; ++i)
                f.putChar(char(QRandomGenerator::global()->bounded(256)));
        }
        // A zip whose sheet says it holds 500 MB once unpacked.
        const QString enorme = p.cartella + "enorme.xlsx";
        ScriviXlsx(enorme, Righe{kIntestazione});
        {
            QFile f(enorme);
            f.open(QIODevice::ReadWrite);
            QByteArray b = f.readAll();
            for (int i = b.indexOf("PK\x01\x02"); i >= 0; i = b.indexOf("PK\x01\x02", i + 4))
                qToLittleEndian<quint32>(500u * 1024 * 1024, b.data() + i + 24);
            f.seek(0);
            f.write(b);
        }
        // A zip entry that climbs out of its folder.
        const QString fuori = p.cartella + "fuori.ods";
        {
            int errore = 0;
            zip_t* z =
                zip_open(QFile::encodeName(fuori).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
            static const char dati[] = "x";
            zip_file_add(z, "../content.xml", zip_source_buffer(z, dati, 1, 0), 0);
            zip_close(z);
        }
        // A .xls sheet declaring 65,536 rows of 31 columns.
        const QString grande = p.cartella + "grande.xls";
        ScriviXls(grande, Righe{kIntestazione});
        {
            QFile f(grande);
            f.open(QIODevice::ReadWrite);
            QByteArray b = f.readAll();
            const int i = b.lastIndexOf(QByteArray::fromHex("00020e00"));  // the sheet read
            QVERIFY(i > 0);
            qToLittleEndian<quint32>(65536, b.data() + i + 8);
            qToLittleEndian<quint16>(31, b.data() + i + 14);
            f.seek(0);
            f.write(b);
        }
        const QString lungo = p.cartella + "lungo.xlsx";
        {
            Righe r{kIntestazione, {D(1), "Casa", "Cassa", 1.0}};
            r.resize(70000);
            r[69999] = {"fine"};
            ScriviXlsx(lungo, r);
        }
        // A formula whose result the file does not store.
        const QString formule = p.cartella + "formule.ods";
        {
            Righe r{kIntestazione};
            for (int i = 2; i <= 13; ++i) r << QVector<QVariant>{D(i), "Casa", "Cassa", 1.0};
            r[11][1] = QVariant::fromValue(Formula{"=\"Ca\"&\"sa\"", 0});
            ScriviOds(formule, r);
            CambiaVoceZip(formule, "content.xml", [](QByteArray x) {
                return x.replace("office:value-type=\"float\" office:value=\"0\"", "");
            });
        }
        // Parts that are not well-formed: a sheet
        // cut short (named by an absolute path), a text with a broken
        // entity, shared strings cut short, an .ods table cut short. A sheet
        // the workbook names but the file lacks. A text holding a NUL.
        const QString tagliato = p.cartella + "tagliato.xlsx";
        ScriviXlsxOpenpyxl(tagliato, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}}, true);
        CambiaVoceZip(tagliato, "xl/worksheets/sheet1.xml",
                      [](const QByteArray& x) { return x.left(x.indexOf("</row><row r=\"2\"")); });
        const QString entita = p.cartella + "entita.xlsx";
        ScriviXlsxOpenpyxl(entita, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}}, false);
        CambiaVoceZip(entita, "xl/worksheets/sheet1.xml",
                      [](QByteArray x) { return x.replace("Casa", "Ca&sa"); });
        const QString stringhe = p.cartella + "stringhe.xlsx";
        ScriviXlsx(stringhe, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        CambiaVoceZip(stringhe, "xl/sharedStrings.xml",
                      [](const QByteArray& x) { return x.left(x.size() - 20); });
        const QString odsTagliato = p.cartella + "tagliato.ods";
        ScriviOds(odsTagliato, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        CambiaVoceZip(odsTagliato, "content.xml",
                      [](const QByteArray& x) { return x.left(x.indexOf("</table:table>")); });
        const QString senzaFoglio = p.cartella + "senzafoglio.xlsx";
        ScriviXlsxOpenpyxl(senzaFoglio, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}}, true);
        CambiaVoceZip(senzaFoglio, "xl/_rels/workbook.xml.rels",
                      [](QByteArray x) { return x.replace("sheet1.xml", "sheet9.xml"); });
        const QString nullo = p.cartella + "nullo.csv";
        {
            QFile f(nullo);
            f.open(QIODevice::WriteOnly);
            f.write(
                QByteArray("Data;Gruppo;Risorsa;Uscita\r\n01/03/2024;Spese\0casa;Cassa;1\r\n", 52));
        }
        // A quote left open: the file ends inside a field.
        const QString aperto = p.cartella + "aperto.csv";
        {
            QFile f(aperto);
            f.open(QIODevice::WriteOnly);
            f.write("Data;Gruppo;Risorsa;Uscita\r\n01/03/2024;\"Casa;Cassa;1");
        }
        // A data row of an .ods repeated past the last row, a value
        // repeated past the last column.
        const QString odsRighe = p.cartella + "righe.ods";
        ScriviOds(odsRighe, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        CambiaVoceZip(odsRighe, "content.xml", [](QByteArray x) {
            const int ultima = x.lastIndexOf("<table:table-row>");
            return x.replace(ultima, 17, "<table:table-row table:number-rows-repeated=\"65536\">");
        });
        const QString odsColonne = p.cartella + "colonne.ods";
        ScriviOds(odsColonne, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        CambiaVoceZip(odsColonne, "content.xml", [](QByteArray x) {
            return x.replace("<table:table-cell office:value-type=\"float\"",
                             "<table:table-cell table:number-columns-repeated=\"20000\" "
                             "office:value-type=\"float\"");
        });
        // Blanks written as <text:s text:c="1000"/>: a small file that would
        // expand to more text than any sheet holds.
        const QString odsSpazi = p.cartella + "spazi.ods";
        ScriviOds(odsSpazi, Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        CambiaVoceZip(odsSpazi, "content.xml", [](QByteArray x) {
            QByteArray spazi;
            for (int i = 0; i < 70000; ++i) spazi += "<text:s text:c=\"1000\"/>";
            return x.replace(">Casa<", ">Casa" + spazi + "<");
        });
        // A workbook that asks to be recalculated whole when opened: its
        // writer stored no results of its own.
        const QString formuleXlsx = p.cartella + "formule.xlsx";
        ScriviXlsx(
            formuleXlsx,
            Righe{kIntestazione, {D(1), "Casa", "Cassa", QVariant::fromValue(Formula{"=1+2", 3})}});

        struct Caso {
            QString file, motivo;
        };
        const QString troppo = "Il file è troppo grande per essere importato.";
        const QString danneggiato =
            "Il file è danneggiato oppure non è un foglio di calcolo leggibile.";
        for (const Caso& c :
             {Caso{casuale,
                   "Formato del file non riconosciuto: sono accettati file .xlsx, .xls, "
                   ".ods e .csv."},
              Caso{fuori, danneggiato}, Caso{tagliato, danneggiato}, Caso{entita, danneggiato},
              Caso{stringhe, danneggiato}, Caso{odsTagliato, danneggiato},
              Caso{senzaFoglio, danneggiato}, Caso{aperto, danneggiato},
              Caso{nullo,
                   "Il file contiene un carattere nullo (cella B2): non è un foglio di "
                   "calcolo leggibile."},
              Caso{enorme, troppo}, Caso{grande, troppo}, Caso{lungo, troppo},
              Caso{odsSpazi, troppo}, Caso{odsRighe, troppo}, Caso{odsColonne, troppo},
              Caso{formule,
                   "Il foglio contiene formule (cella B12): salvarlo con i soli valori e "
                   "ripetere l'importazione."},
              Caso{formuleXlsx,
                   "Il foglio contiene formule (cella D2): salvarlo con i soli valori "
                   "e ripetere l'importazione."}}) {
            Copione k;
            k.Rispondi("MsgBox", win::Pulsante::OK);
            p.Importa(c.file);
            QCOMPARE(k.Ultima("MsgBox").Argomenti["testo"].toString(),
                     "Impossibile aprire il file " + c.file + "\r\n" + c.motivo);
            QCOMPARE(p.log, QStringList({"> ERRORE: " + c.motivo}));
            QCOMPARE(p.importate, 0);
            QCOMPARE(p.scartate, 1);
            QCOMPARE(p.Stato(), prima);
        }
    }

    // A .ods text row that says it repeats as often as an int holds makes
    // the sheet too large, refused before anything is read for it.
    void righeRipetute() {
        Prova p;
        const QString ripetuto = p.cartella + "ripetuto.ods";
        ScriviOds(ripetuto, Righe{kIntestazione, {"x"}});
        CambiaVoceZip(ripetuto, "content.xml", [](QByteArray xml) {
            const int ultima = xml.lastIndexOf("<table:table-row>");
            return xml.replace(ultima, 17,
                               "<table:table-row table:number-rows-repeated=\"2147483647\">");
        });
        Copione k;
        k.Rispondi("MsgBox", win::Pulsante::OK);
        p.Importa(ripetuto);
        QCOMPARE(p.importate, 0);
        QCOMPARE(p.scartate, 1);
        QCOMPARE(p.log, QStringList({"> ERRORE: Il file è troppo grande per essere importato."}));
    }

    // The rows of one import write each totals row and balance once and
    // search each name once: over totals rows the archive had and rows it
    // had not, months and years, a transfer and an unsettled row, names in
    // other cases, the totals and balances come out as the reorganisation
    // rebuilds them, and a category used both ways becomes both.
    void totaliDiMolteRighe() {
        Registro r;
        const QString file = CartellaProva() + "molte-righe.xlsx";
        const auto importa = [&](const Righe& righe) {
            ScriviXlsx(file, righe);
            frmImportExcel f;
            f.ImportExcelFile(file);
            return f.RigheImportate() * 100 + f.RigheScartate();
        };
        const QVector<QVariant> testa{"Data",   "Gruppo", "Sottogruppo", "Risorsa", "Entrata",
                                      "Uscita", "S"};
        QCOMPARE(importa({testa,
                          {D(1), "Spesa", "Voce", "Cassa", V, 10.0, "*"},
                          {D(5, 12, 2023), "Casa", "Voce", "Banca", 100.0, V, "*"}}),
                 200);
        QCOMPARE(importa({testa,
                          {D(2), " SPESA", "voce", "cassa", 20.0, V, "*"},
                          {D(3, 4, 2024), "Spesa", V, "Banca", V, 1.1, "*"},
                          {D(31, 12, 2023), "<giroconto>", V, "Banca", V, 30.0, "*"},
                          {D(31, 12, 2023), V, V, "CASSA", 30.0, V, V},
                          {D(4), "Casa", "Voce", "Cassa", V, 0.3, V},
                          {D(5), "Casa", "Voce", "Cassa", V, 0.1, "*"},
                          {D(6), "casa", "VOCE", "Cassa", V, 0.2, "*"}}),
                 700);
        const auto valore = [&](const char* sql) { return r.archivio.Valore(sql); };
        QCOMPARE(valore("SELECT count(*) FROM T_Gruppi WHERE \"Desc\" IN ('Spesa','Casa') "
                        "AND tpo=2")
                     .toInt(),
                 2);
        QCOMPARE(valore("SELECT count(*) FROM T_Sottogruppi WHERE \"Desc\"='Voce'").toInt(), 2);
        QCOMPARE(valore("SELECT count(*) FROM T_Risorse").toInt(), 2);
        const int cassa = valore("SELECT RisorsaID FROM T_Risorse WHERE \"Desc\"='Cassa'").toInt();
        const int banca = valore("SELECT RisorsaID FROM T_Risorse WHERE \"Desc\"='Banca'").toInt();
        QCOMPARE(r.Campo("Saldo", cassa), 39.7);
        QCOMPARE(r.Campo("Saldo", banca), 68.9);
        // Summed in the order of the rows, as one save after another sums them.
        QCOMPARE(r.Totale(cassa, QDate(2024, 3, 1), false), qMakePair(20.0, 10.0 + 0.1 + 0.2));
        QCOMPARE(r.Totale(banca, QDate(2023, 12, 1), true), qMakePair(0.0, 30.0));
        r.ComeRiorganizzato({cassa, banca});
    }

    void scritturaFallita() {
        Prova p;
        p.Importa(Righe{kIntestazione, {D(1), "Casa", "Cassa", 1.0}});
        const QString prima = p.Stato();
        DatiArchivio().bMovModificati = false;
        // The fifth row's totals cannot be written.
        const int mov = p.a.Valore("SELECT COUNT(*) FROM T_Mov").toInt();
        p.a.db().Execute(QString("CREATE TRIGGER guasto BEFORE UPDATE ON T_Risorse WHEN (SELECT "
                                 "COUNT(*) FROM T_Mov) >= %1 BEGIN SELECT RAISE(ABORT, 'guasto'); "
                                 "END")
                             .arg(mov + 5));
        Righe r{{"Data", "Gruppo", "Sottogruppo", "Risorsa", "Uscita", "Soggetto"}};
        for (int i = 1; i <= 6; ++i)
            r << QVector<QVariant>{D(i),    "Nuovo" + QString::number(i),
                                   "Sotto", "Conto" + QString::number(i),
                                   2.0,     "Tizio"};
        Copione k;
        k.Rispondi("MsgBox", win::Pulsante::OK);
        p.Importa(r);
        QCOMPARE(k.Conta("MsgBox"), 1);
        QVERIFY(k.Ultima("MsgBox").Argomenti["testo"].toString().contains("TotaliADD!TotaliADD"));
        QCOMPARE(p.log.last(),
                 QString("> Importazione annullata: nessuna riga è stata registrata."));
        QCOMPARE(p.importate, 0);
        p.a.db().Execute("DROP TRIGGER guasto");
        QCOMPARE(p.Stato(), prima);
        QVERIFY(!DatiArchivio().bMovModificati);

        // Without the transfer counter a transfer cannot be numbered.
        p.a.db().Execute("DELETE FROM T_Cont");
        const QString senza = p.Stato();
        k.Rispondi("MsgBox", win::Pulsante::OK);
        p.Importa(Righe{kIntestazione,
                        {D(1), "Casa", "A", 1.0},
                        {D(2), "<giroconto>", "A", V, 5.0},
                        {D(2), V, "B", 5.0}});
        QCOMPARE(p.log.last(),
                 QString("> Importazione annullata: nessuna riga è stata registrata."));
        QCOMPARE(p.Stato(), senza);
    }
};

ZOQ_TEST(tst_ImportExcel)
#include "tst_ImportExcel.moc"
