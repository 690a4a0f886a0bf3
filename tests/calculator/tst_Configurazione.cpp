// The compiled-in settings text and its reader: the edition's values, the
// messages of faulty lines, value extraction, key lookup and colours.

#include <QGuiApplication>
#include <QScopeGuard>
#include <QTest>

#include "calculator/Configurazione.h"
#include "calculator/Servizi.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"

using namespace calctest;

namespace {

// Takes the text from the resource and through Carica_Righe_Config, as data for the tests that
// alter one line. The resources are initialised before the ":/zoqcalc/" path is opened; if the
// file did not open, the list would be built from empty text.
QStringList Righe_Compilate() {
    Inizializza_Risorse();
    QFile file(":/zoqcalc/Configurazione.txt");
    file.open(QIODevice::ReadOnly);
    return Carica_Righe_Config(QString::fromUtf8(file.readAll()));
}

// The compiled-in lines with one line replaced (or removed when nuova is empty).
QStringList Con_Riga(const QString& chiave, const QString& nuova) {
    QStringList righe = Righe_Compilate();
    // The key is matched as a prefix and the first match alone is changed; leaving the loop there
    // also keeps a removal from shifting the index. A key that is not found returns the lines
    // unaltered.
    for (int i = 0; i < righe.size(); ++i)
        if (righe[i].startsWith(chiave)) {
            if (nuova.isEmpty())
                righe.removeAt(i);
            else
                righe[i] = nuova;
            break;
        }
    return righe;
}

}  // namespace

// Each test reads into a fresh TConfigurazione, either from the compiled-in lines or from a copy
// with a line changed. The reader's result is 1 when all went well, −1 for a faulty line, −2 for a
// size not foreseen and −3 for a picture that cannot be loaded; Messaggi collects the boxes raised
// on the way.
class tst_Configurazione : public QObject {
    Q_OBJECT
private slots:
    // Pins the values of the compiled-in text, so a change to that text has to be made here as
    // well.
    void testoCompilato() {
        TConfigurazione c;
        QCOMPARE(Leggi_Configurazione(c), 1);
        QCOMPARE(c.Righe_Config.size(), 25);
        // The first and last lines fix the order of the list, which Carica_Righe_Config takes from
        // the line numbers.
        QCOMPARE(c.Righe_Config.first(), "RIDIMENSIONAMENTO_ON = \"1\"");
        QCOMPARE(c.Righe_Config.last(), "UTILIZZA_TASTIERA_BANNER_SALVATI_ON = \"1\"");
        QCOMPARE(c.NOME_PROGRAMMA, "ZoqCalc");
        QCOMPARE(c.SCRITTE_LINK_GRANDE, "www.vobra.example");
        QCOMPARE(c.INDIRIZZO_LINK_PICCOLO, "www.vobra.example");
        QCOMPARE(c.LINK_BANNER, "https://www.vobra.example/");
        QCOMPARE(c.LINK_E_MAIL, "https://www.vobra.example/");
        QCOMPARE(c.OGGETTO_EMAIL, "Programma VobraCalc");
        QCOMPARE(c.LINGUA_DEFAULT, LINGUA_ITALIANO);
        QCOMPARE(c.COLORAZIONE_DEFAULT, "ZOQ");
        QVERIFY(c.RIDIMENSIONAMENTO_ON && c.CAMBIO_LINGUA_ON && c.MODIFICA_COLORI_ON);
        QVERIFY(!c.UTILIZZA_MAIL_ON && !c.BANNER_PRESENTE_ON);
        QCOMPARE(c.DIMENSIONE_INIZIALE, 2);
        QCOMPARE(c.vis_tastiera_iniziale, 1);
        QCOMPARE(c.vis_banner_iniziale, 0);
        QCOMPARE(c.Tick_Logo, 10);
        QCOMPARE(c.COLORE_CIFRE, 0u);
        // The bytes run blue, green, red from the high end: 0x00E0FFFF is red FF, green FF, blue
        // E0.
        QCOMPARE(c.COLORE_SFONDO_DISPLAY, 0x00E0FFFFu);
        QCOMPARE(c.COLORE_BARRA_ICONE, 0x00C0F0FFu);
        QCOMPARE(c.Logo.size(), QSize(116, 94));
        // The picture is in the resources, but it is not loaded while BANNER_PRESENTE_ON is off;
        // testoErrato turns it on and finds it at 468×60.
        QVERIFY(c.Banner.isNull());

        // Every picture of the program is there, at its size.
        const struct {
            const char* nome;
            QSize misura;
        } immagini[] = {{"BANNER", {468, 60}},
                        {"CHECK_NORM", {15, 15}},
                        {"CHECK_SEL", {15, 15}},
                        {"UNCHECK_NORM", {15, 15}},
                        {"UNCHECK_SEL", {15, 15}}};
        // A picture that is missing loads as a null image with size 0×0, so comparing sizes also
        // proves it is there.
        for (const auto& i : immagini)
            QCOMPARE(QImage(QStringLiteral(":/zoqcalc/") + i.nome).size(), i.misura);

    }

    // This edition starts in Italian whatever the system's language; an
    // edition whose default is "System" takes Italian only from an Italian
    // system.
    void linguaPredefinita_data() {
        // An empty testo means the compiled-in lines as they are; otherwise it becomes the value
        // of LINGUA_DEFAULT.
        QTest::addColumn<QLocale>("sistema");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("lingua");
        const QLocale italiano(QLocale::Italian, QLocale::Italy), tedesco(QLocale::German),
            c = QLocale::c();
        QTest::newRow("italiano") << italiano << QString() << LINGUA_ITALIANO;
        QTest::newRow("tedesco") << tedesco << QString() << LINGUA_ITALIANO;
        QTest::newRow("C") << c << QString() << LINGUA_ITALIANO;
        QTest::newRow("System, italiano") << italiano << "System" << LINGUA_ITALIANO;
        QTest::newRow("System, tedesco") << tedesco << "System" << LINGUA_INGLESE;
        QTest::newRow("System, C") << c << "System" << LINGUA_INGLESE;
    }
    void linguaPredefinita() {
        QFETCH(QLocale, sistema);
        QFETCH(QString, testo);
        QLocale::setDefault(sistema);
        // The default locale belongs to the whole process. The guard sets Italian again on each
        // way out, including the early return of a failed comparison, so later tests do not run
        // under German or C.
        const auto ripristina = qScopeGuard(
            [] { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); });
        TConfigurazione c;
        const int codice =
            testo.isEmpty()
                ? Leggi_Configurazione(c)
                : Leggi_Configurazione(
                      c, Con_Riga("LINGUA_DEFAULT", "LINGUA_DEFAULT = \"" + testo + "\""));
        QCOMPARE(codice, 1);
        // QTEST compares with the "lingua" column directly, without a QFETCH for it.
        QTEST(c.LINGUA_DEFAULT, "lingua");
    }

    // Each row gives the lines to read, the boxes expected in order and the result. Most rows
    // alter one line of a good text, so the box can be traced to that line.
    void testoErrato_data() {
        QTest::addColumn<QStringList>("righe");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<int>("codice");
        using L = QStringList;
        // Estrai_Valore_Config answers −3 for a missing closing quote and −2 for no quotes; in the
        // box these appear 10 lower, as −13 and −12. That keeps them apart from −2, a value of the
        // wrong type.
        QTest::newRow("no closing quote") << Con_Riga("COLORE_CIFRE", "COLORE_CIFRE = \"clBlack")
                                          << L{"Errore: Errore -13 in \"COLORE_CIFRE\""} << -1;
        QTest::newRow("no quotes") << Con_Riga("COLORE_CIFRE", "COLORE_CIFRE = clBlack")
                                   << L{"Errore: Errore -12 in \"COLORE_CIFRE\""} << -1;
        QTest::newRow("missing key")
            << Con_Riga("NOME_PROGRAMMA", "") << L{"Errore: Errore -1 in \"NOME_PROGRAMMA\""} << -1;
        // The value is a valid integer, so the line reads well; it is refused for its range, with
        // a result and a text of its own.
        QTest::newRow("size not foreseen")
            << Con_Riga("DIMENSIONE_INIZIALE", "DIMENSIONE_INIZIALE = \"4\"")
            << L{"Errore: DIMENSIONE_INIZIALE non prevista (1=min 2=med 3=max)"} << -2;
        QTest::newRow("not a Boolean")
            << Con_Riga("MODIFICA_COLORI_ON", "MODIFICA_COLORI_ON = \"si\"")
            << L{"Errore: Errore -2 in \"MODIFICA_COLORI_ON\""} << -1;
        QTest::newRow("not an integer")
            << Con_Riga("SECONDI_ATTESA_LOGO", "SECONDI_ATTESA_LOGO = \"1,5\"")
            << L{"Errore: Errore -2 in \"SECONDI_ATTESA_LOGO\""} << -1;
        QTest::newRow("not a colour")
            << Con_Riga("COLORE_BARRA_ICONE", "COLORE_BARRA_ICONE = \"giallo\"")
            << L{"Errore: Errore -2 in \"COLORE_BARRA_ICONE\""} << -1;
        // Reading goes on past a fault: every faulty key is reported.
        L due = Con_Riga("LINK_BANNER", "");
        // Con_Riga changes one key, so the second line is taken out by hand.
        due.removeIf([](const QString& r) { return r.startsWith("OGGETTO_EMAIL"); });
        QTest::newRow("two faults")
            << due
            << L{"Errore: Errore -1 in \"LINK_BANNER\"", "Errore: Errore -1 in \"OGGETTO_EMAIL\""}
            << -1;
        // Without custom colours the colour lines are not read.
        L senza = Con_Riga("COLORI_PERSONALIZZATI_ON", "COLORI_PERSONALIZZATI_ON = \"0\"");
        // COLORE_CIFRE is removed as well: had it been looked up, the row would give a −1 box for
        // a missing key.
        senza.removeIf([](const QString& r) { return r.startsWith("COLORE_CIFRE"); });
        QTest::newRow("no custom colours") << senza << L{} << 1;
        QTest::newRow("banner") << Con_Riga("BANNER_PRESENTE_ON", "BANNER_PRESENTE_ON = \"1\"")
                                << L{} << 1;
    }

    void testoErrato() {
        QFETCH(QStringList, righe);
        QFETCH(QStringList, messaggi);
        QFETCH(int, codice);
        // Created before the reading, so that it is in place when the boxes are raised.
        Messaggi m;
        TConfigurazione c;
        QCOMPARE(Leggi_Configurazione(c, righe), codice);
        QCOMPARE(m.Testi(), messaggi);
        for (const Messaggi::Messaggio& v : m.Visti) {
            QCOMPARE(v.flags, Flag_Messaggio::Ok | Flag_Messaggio::Icona_Errore);
            QCOMPARE(v.titolo, Titolo_Applicazione());
        }
        // Holds for the row that turns custom colours off: the three colours must then be clNone
        // and not a leftover or zero, which would be black.
        if (!c.COLORI_PERSONALIZZATI_ON) {
            QCOMPARE(c.COLORE_CIFRE, clNone);
            QCOMPARE(c.COLORE_SFONDO_DISPLAY, clNone);
            QCOMPARE(c.COLORE_BARRA_ICONE, clNone);
        }
        if (c.BANNER_PRESENTE_ON) QCOMPARE(c.Banner.size(), QSize(468, 60));
    }

    void bitmapMancanti() {
        Messaggi m;
        TConfigurazione c;
        const QStringList righe = Righe_Compilate();
        // The third argument is where the pictures are looked for; this folder has none. The lines
        // themselves are good, so the failure comes from the logo alone.
        QCOMPARE(Leggi_Configurazione(c, righe, "/nessuna/"), -3);
        QCOMPARE(m.Testi(), QStringList{"Errore: Impossibile caricare la bitmap del Logo"});

        QStringList banner = Con_Riga("BANNER_PRESENTE_ON", "BANNER_PRESENTE_ON = \"1\"");
        // The logo is tried before the banner and would fail first, so it is switched off: its
        // lines go and one with "0" is added.
        banner.removeIf([](const QString& r) { return r.startsWith("LOGO_INIZIALE"); });
        banner << "LOGO_INIZIALE_DISPLAY_ON = \"0\"";
        // Cleared, so that the list holds the boxes of the second reading only.
        m.Visti.clear();
        QCOMPARE(Leggi_Configurazione(c, banner, "/nessuna/"), -3);
        QCOMPARE(m.Testi(), QStringList{"Errore: Impossibile caricare la bitmap del Banner"});
    }

    void righeEValori() {
        // The number in front orders the lines and is then dropped. 96 comes before 120, so the
        // order is by value; as text "120" would come first. The lines with 1001, −1, no number or
        // a number alone are left out, and both line endings are accepted.
        QCOMPARE(
            Carica_Righe_Config(
                "120 B = \"2\"\n96  A = \"1\"\r\n1001 C = \"3\"\nx D = \"4\"\n\n-1 E = \"5\"\n7\n"),
            QStringList({"A = \"1\"", "B = \"2\""}));

        // On failure the value is empty and the code tells why: −1 for an empty line, −2 without
        // quotes, −3 without the closing one. With two quoted parts the first counts, and spaces
        // inside the quotes are kept.
        struct Caso {
            const char* riga;
            int codice;
            const char* valore;
        } casi[] = {{"", -1, ""},        {"A = 1", -2, ""},
                    {"A = \"1", -3, ""}, {"A = \"x\" \"y\"", 1, "x"},
                    {"A=\"\"", 1, ""},   {"A = \" con spazi \"", 1, " con spazi "}};
        for (const Caso& c : casi) {
            const Risultato<QString> r = Estrai_Valore_Config(c.riga);
            QCOMPARE(r.codice, c.codice);
            QCOMPARE(r.valore, QString(c.valore));
        }

        // The first line that begins with the key counts.
        TConfigurazione c;
        c.Righe_Config = {"CHIAVE_LUNGA = \"a\"", "CHIAVE = \"b\"", "NUMERO = \"12\"",
                          "VERO = \"1\"", "COLORE = \"$02D7FCFF\""};
        // "CHIAVE" finds CHIAVE_LUNGA, which stands first, so it yields "a" and not "b". A key
        // that is the beginning of another must therefore come before it in the text.
        QCOMPARE(c.Leggi_Config_Testo("CHIAVE").valore, "a");
        QCOMPARE(c.Leggi_Config_Intero("NUMERO").valore, 12);
        QCOMPARE(c.Leggi_Config_Booleano("VERO").valore, true);
        QCOMPARE(c.Leggi_Config_Colore("COLORE").valore, 0x02D7FCFFu);
        // The line is found but its value has the wrong type: "a" is no integer and, below, "12"
        // is no Boolean. A key that is absent gives −1 instead.
        QCOMPARE(c.Leggi_Config_Intero("CHIAVE").codice, -2);
        QCOMPARE(c.Leggi_Config_Booleano("NUMERO").codice, -2);
        QCOMPARE(c.Cerca_Config("MANCA", Config_Testo).codice, -1);
    }

    void colori() {
        // Names are accepted in any case, as "clred" shows. A "$" needs hexadecimal digits after
        // it: none, nine of them, or a letter such as G are refused. The colour in the refused
        // rows is a filler that is not compared.
        struct Caso {
            const char* testo;
            bool ok;
            TColore colore;
        } casi[] = {{"clBlack", true, 0},
                    {"clWhite", true, 0xFFFFFF},
                    {"clred", true, 0x0000FF},
                    {"clNavy", true, 0x800000},
                    {"clNone", true, clNone},
                    {"$00E0FFFF", true, 0x00E0FFFF},
                    {"$02D7FCFF", true, 0x02D7FCFF},
                    {"255", true, 255},
                    {"$GG", false, 0},
                    {"$", false, 0},
                    {"$123456789", false, 0},
                    {"bianco", false, 0},
                    {"", false, 0}};
        for (const Caso& c : casi) {
            TColore colore = 0;
            QCOMPARE(StringToColor(c.testo, colore), c.ok);
            if (c.ok) QCOMPARE(colore, c.colore);
        }
        QCOMPARE(Colore_Qt(0x00E0FFFF), QColor(0xFF, 0xFF, 0xE0));
        // The top byte 02 plays no part in the colour: 02 D7 FC FF gives red FF, green FC, blue
        // D7.
        QCOMPARE(Colore_Qt(0x02D7FCFF), QColor(0xFF, 0xFC, 0xD7));
        // clNone and, below, a value with its top bit set are no plain colours, so both give an
        // invalid QColor.
        QVERIFY(!Colore_Qt(clNone).isValid());
        QVERIFY(!Colore_Qt(0x80000005).isValid());
    }
};

CALC_TEST(tst_Configurazione)
#include "tst_Configurazione.moc"
