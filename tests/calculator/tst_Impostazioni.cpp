// The user's settings in the current user's store: defaults without a file,
// bad stored values, the round trip at the store's key paths, the file's
// permissions and its folder's.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "calculator/Configurazione.h"
#include "tests/calculator/Messaggi.h"
#include "tests/calculator/Prova.h"

namespace {

// Checks how settings are loaded, validated and saved against the real store file that
// Radice_Registro::Percorso_File() names. The cases share that one file, and QtTest runs them in
// declaration order, so each puts the store into a known state first: removed, filled by
// Memorizza, written raw, or with its folder removed. Leggi_Impostazioni or Salva_Impostazioni
// then runs with a TConfigurazione, and the result is compared in memory or by opening the file
// separately. RADICE joins the short paths used here to the full key, with slashes as QSettings
// wants them.
const QString RADICE = "Software/Vobra/VobraCalc/ZoqCalc/";

// Returns a fresh copy by value, so a case can change its flags, as sceltaDelTesto does, without
// affecting the others.
TConfigurazione Configurazione() {
    TConfigurazione c;
    Leggi_Configurazione(c);
    return c;
}

// The store with the given values (paths below RADICE), and nothing else.
void Memorizza(const QMap<QString, QString>& valori) {
    // Without the removal, keys from an earlier case would survive beside the given ones.
    QFile::remove(Radice_Registro::Percorso_File());
    // The QSettings object is local so that its destructor writes the values out; the file is
    // complete when the caller goes on to read it.
    QSettings s(Radice_Registro::Percorso_File(), QSettings::IniFormat);
    for (auto i = valori.begin(); i != valori.end(); ++i) s.setValue(RADICE + i.key(), i.value());
}

// Read and written by its owner, nobody else.
bool Solo_Utente(const QString& file) {
    // Mode 0600 passes and 0640 fails on ReadGroup. The owner's execute bit is not looked at.
    const QFileDevice::Permissions p = QFile::permissions(file);
    const auto altri = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & altri);
}

}  // namespace

class tst_Impostazioni : public QObject {
    Q_OBJECT
private slots:
    void senzaFile() {
        QFile::remove(Radice_Registro::Percorso_File());
        TImpostazioni imp;
        // Both fields start from values other than the expected ones, so the checks show that
        // reading resets them and does not just leave them alone.
        imp.Cifre_decimali = 4;
        imp.Posizione_Valida = true;
        Leggi_Impostazioni(imp, Configurazione());
        QCOMPARE(imp.Percentuale_IVA, 20 * UNO);
        QCOMPARE(imp.Cifre_decimali, 2);
        QCOMPARE(imp.Conversione_si_no, 1);
        QCOMPARE(imp.Numero_conversione, 0);
        QCOMPARE(imp.Tipo_conversione, 1);
        QCOMPARE(imp.Conversioni.size(), 5);
        QCOMPARE(imp.Conversioni[0].Valuta_Primaria, "Eur");
        QCOMPARE(imp.Conversioni[0].Valuta_Secondaria, "Lit");
        QCOMPARE(imp.Conversioni[0].Moltiplicatore, 1936.27);
        QCOMPARE(imp.Conversioni[4].Valuta_Secondaria, "Jpy");
        QCOMPARE(imp.Conversioni[4].Moltiplicatore, 117.425);
        QCOMPARE(imp.Stay_on_top, 1);
        QCOMPARE(imp.Chiedi_conferma_esc, 1);
        QCOMPARE(imp.vis_tastiera, 1);
        QCOMPARE(imp.vis_banner, 0);
        QCOMPARE(imp.Tipo_colorazione, "ZOQ");
        QCOMPARE(imp.Lingua_attuale, LINGUA_ITALIANO);
        QVERIFY(!imp.Posizione_Valida);
        QVERIFY(!QFile::exists(Radice_Registro::Percorso_File()));  // reading writes nothing
    }

    void valoriErrati() {
        // Each entry tests one fallback. For the conversion rows the rate decides: row 0 has text
        // that is not a number, so the row counts and keeps its name "A"; row 1 has an empty rate,
        // so its "B" is dropped with it; row 2 has a rate but no names.
        Memorizza({{"Impostazioni/Cifre_decimali", "7"},
                   {"Impostazioni/Percentuale_IVA", "abc"},
                   {"Impostazioni/Lingua_attuale", "Deutsch"},
                   {"Impostazioni/Tipo_colorazione", ""},
                   {"Impostazioni/vis_banner", "x"},
                   {"Impostazioni/Ultima_pos_Left", "10"},
                   {"Impostazioni/Ultima_pos_Width", "300"},
                   {"Impostazioni/Ultima_pos_Height", "120"},
                   {"ImpostazioniConversione_000/Moltiplicatore", "abc"},
                   {"ImpostazioniConversione_000/Valuta_Primaria", "A"},
                   {"ImpostazioniConversione_001/Moltiplicatore", ""},
                   {"ImpostazioniConversione_001/Valuta_Primaria", "B"},
                   {"ImpostazioniConversione_002/Moltiplicatore", "2,5"}});
        TImpostazioni imp;
        Leggi_Impostazioni(imp, Configurazione());
        QCOMPARE(imp.Cifre_decimali, 2);
        QCOMPARE(imp.Percentuale_IVA, 20 * UNO);
        QCOMPARE(imp.Lingua_attuale, LINGUA_ITALIANO);
        QCOMPARE(imp.Tipo_colorazione, "ZOQ");
        QCOMPARE(imp.vis_banner, 0);
        QVERIFY(!imp.Posizione_Valida);                    // Ultima_pos_Top is missing
        QCOMPARE(imp.Conversioni[0].Moltiplicatore, 1.0);  // not a number
        QCOMPARE(imp.Conversioni[0].Valuta_Primaria, "A");
        QCOMPARE(imp.Conversioni[1].Valuta_Primaria, "Eur");  // no rate: the default row
        QCOMPARE(imp.Conversioni[1].Moltiplicatore, 0.9872);
        QCOMPARE(imp.Conversioni[2].Moltiplicatore, 2.5);
        QCOMPARE(imp.Conversioni[2].Valuta_Primaria, QString());  // missing names stay empty

        // Below the accepted range, as 7 was above it; both end as 2 and are not clamped to the
        // nearest limit.
        Memorizza({{"Impostazioni/Cifre_decimali", "-1"}});
        Leggi_Impostazioni(imp, Configurazione());
        QCOMPARE(imp.Cifre_decimali, 2);

        // A rate keeps its value whichever separator it was written with.
        Memorizza({{"ImpostazioniConversione_000/Moltiplicatore", "1936,27"},
                   {"ImpostazioniConversione_001/Moltiplicatore", "1.5"}});
        // In this locale the comma groups thousands, so a rate parsed by the default locale would
        // not give 1936.27 for "1936,27". Italian is set again before the comparisons, because a
        // failing QCOMPARE returns at once and would leave English for the later cases.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        Leggi_Impostazioni(imp, Configurazione());
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(imp.Conversioni[0].Moltiplicatore, 1936.27);
        QCOMPARE(imp.Conversioni[1].Moltiplicatore, 1.5);
        // Text that a plain conversion to double accepts can still be refused: infinity gives the
        // neutral rate 1.0.
        QCOMPARE(Leggi_Moltiplicatore("inf"), 1.0);
        // A thousands separator together with a decimal comma is not understood either, and gives
        // 1.0, not 1936.27.
        QCOMPARE(Leggi_Moltiplicatore("1.936,27"), 1.0);
        QCOMPARE(Testo_Moltiplicatore(1936.27), "1936,27");
        // The text must carry enough digits to read back as the same double: 0.1 + 0.2 is not
        // exactly 0.3, and rounding it to "0,3" would change the stored rate.
        QCOMPARE(Testo_Moltiplicatore(0.1 + 0.2), "0,30000000000000004");
    }

    void sceltaDelTesto() {
        // Each value differs from what senzaFile finds without a store, so a match can only come
        // from the file.
        Memorizza({{"Impostazioni/Lingua_attuale", "English (UK)"},
                   {"Impostazioni/Tipo_colorazione", "Neve"},
                   {"Impostazioni/vis_banner", "1"},
                   {"Impostazioni/vis_tastiera", "0"}});
        TConfigurazione c = Configurazione();
        TImpostazioni imp;
        Leggi_Impostazioni(imp, c);
        QCOMPARE(imp.Lingua_attuale, LINGUA_INGLESE);
        QCOMPARE(imp.Tipo_colorazione, "Neve");
        QCOMPARE(imp.vis_banner, 1);
        QCOMPARE(imp.vis_tastiera, 0);
        // The settings text may tell the program to ignore what is stored.
        c.UTILIZZA_ULTIMA_LINGUA_SALVATA_ON = c.UTILIZZA_ULTIMO_COLORE_SALVATO_ON = false;
        c.UTILIZZA_TASTIERA_BANNER_SALVATI_ON = false;
        // With the saved values switched off, these initial ones apply: vis_tastiera goes from the
        // stored 0 to 1, though the store itself is unchanged.
        c.vis_banner_iniziale = c.vis_tastiera_iniziale = 1;
        Leggi_Impostazioni(imp, c);
        QCOMPARE(imp.Lingua_attuale, LINGUA_ITALIANO);
        QCOMPARE(imp.Tipo_colorazione, "ZOQ");
        QCOMPARE(imp.vis_banner, 1);
        QCOMPARE(imp.vis_tastiera, 1);
    }

    void salvaERilegge() {
        // The key count below is exact only if the store starts empty.
        QFile::remove(Radice_Registro::Percorso_File());
        TImpostazioni imp;
        // Fixed point with 10000 units to one percent: 225000 / 10000 = 22.5, stored as "22,5".
        imp.Percentuale_IVA = 225000;
        imp.Cifre_decimali = 3;
        imp.Conversione_si_no = 0;
        imp.Numero_conversione = 4;
        imp.Tipo_conversione = 2;
        imp.Tipo_colorazione = "Roma";
        imp.Lingua_attuale = LINGUA_INGLESE;
        imp.vis_banner = 1;
        imp.vis_tastiera = 1;
        // Only row 3 is replaced. The other rows keep the defaults that a new TImpostazioni
        // already holds, which is why row 0 is expected as Eur at 1936,27.
        imp.Conversioni[3] = {"Usd", "Cad", 1.3725};
        imp.Stay_on_top = 0;
        imp.Chiedi_conferma_esc = 0;
        // A negative coordinate is a legitimate position and must survive the round trip.
        imp.Ultima_pos_Left = -20;
        imp.Ultima_pos_Top = 40;
        imp.Ultima_pos_Width = 480;
        imp.Ultima_pos_Height = 160;
        const TConfigurazione c = Configurazione();
        Salva_Impostazioni(imp, c);

        const QString file = Radice_Registro::Percorso_File();
        QVERIFY(file.endsWith("/Vobra/VobraCalc.ini"));
        QVERIFY(Solo_Utente(file));
        QSettings s(file, QSettings::IniFormat);
        const QMap<QString, QString> attesi = {
            {"Impostazioni/Percentuale_IVA", "22,5"},
            {"Impostazioni/Cifre_decimali", "3"},
            {"Impostazioni/Conversione_si_no", "0"},
            {"Impostazioni/Numero_conversione", "4"},
            {"Impostazioni/Tipo_conversione", "2"},
            {"Impostazioni/Tipo_colorazione", "Roma"},
            {"Impostazioni/Lingua_attuale", "English (UK)"},
            {"Impostazioni/vis_banner", "1"},
            {"Impostazioni/vis_tastiera", "1"},
            {"Impostazioni/Stay_on_top", "0"},
            {"Impostazioni/Chiedi_conferma_esc", "0"},
            {"Impostazioni/Ultima_pos_Left", "-20"},
            {"Impostazioni/Ultima_pos_Top", "40"},
            {"Impostazioni/Ultima_pos_Width", "480"},
            {"Impostazioni/Ultima_pos_Height", "160"},
            {"ImpostazioniConversione_000/Moltiplicatore", "1936,27"},
            {"ImpostazioniConversione_000/Valuta_Primaria", "Eur"},
            {"ImpostazioniConversione_003/Valuta_Primaria", "Usd"},
            {"ImpostazioniConversione_003/Valuta_Secondaria", "Cad"},
            {"ImpostazioniConversione_003/Moltiplicatore", "1,3725"},
            {"ImpostazioniConversione_004/Moltiplicatore", "117,425"}};
        // An unquoted comma makes QSettings return a list, whose toString() is empty for two
        // items. Comparing "22,5" as a string therefore also shows that the comma was stored
        // quoted.
        for (auto i = attesi.begin(); i != attesi.end(); ++i)
            QCOMPARE(s.value(RADICE + i.key()).toString(), i.value());
        // 15 general settings, all listed above, plus 5 conversion rows of 3 values make 30 keys;
        // a larger count would mean that something unexpected is stored.
        QCOMPARE(s.allKeys().size(), 15 + 5 * 3);

        TImpostazioni letto;
        Leggi_Impostazioni(letto, c);
        QCOMPARE(letto.Percentuale_IVA, imp.Percentuale_IVA);
        QCOMPARE(letto.Cifre_decimali, 3);
        QCOMPARE(letto.Numero_conversione, 4);
        QCOMPARE(letto.Conversioni[3].Moltiplicatore, 1.3725);
        QCOMPARE(letto.Lingua_attuale, LINGUA_INGLESE);
        // Posizione_Valida is not among the stored keys; reading derives it from the position
        // values found.
        QVERIFY(letto.Posizione_Valida);
        QCOMPARE(letto.Ultima_pos_Left, -20);

        // A second save rewrites the same file, still the user's alone.
        Salva_Impostazioni(letto, c);
        QVERIFY(Solo_Utente(file));
    }

    // The store's folder is the user's alone: made 0700, narrowed to 0700
    // when an earlier version made it 0755; a link there (settings kept
    // elsewhere) is written through, the folder it names left as it is.
    void cartellaDelloStore() {
        const QString file = Radice_Registro::Percorso_File();
        const QString cartella = QFileInfo(file).absolutePath();
        // lstat does not follow a link, so the mode is that of the path itself. The mask 07777
        // drops the file type bits, and a failed call gives 0, which matches none of the expected
        // modes.
        const auto modo = [](const QString& p) {
            struct stat st {};
            return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
        };
        const TConfigurazione c = Configurazione();
        TImpostazioni imp;
        QVERIFY(QDir(cartella).removeRecursively());
        Salva_Impostazioni(imp, c);
        QCOMPARE(modo(cartella), 0700u);
        QVERIFY(Solo_Utente(file));

        QVERIFY(::chmod(QFile::encodeName(cartella).constData(), 0755) == 0);
        Salva_Impostazioni(imp, c);
        QCOMPARE(modo(cartella), 0700u);

        QTemporaryDir altrove;
        // 0755 differs from the 0700 that a save gives its own folder, so a save that narrowed the
        // link's target would show in the last check.
        QVERIFY(::chmod(QFile::encodeName(altrove.path()).constData(), 0755) == 0);
        // The link takes the folder's own path, which must be free before it can be made.
        QVERIFY(QDir(cartella).removeRecursively());
        QVERIFY(QFile::link(altrove.path(), cartella));
        // Runs even when a check below returns early, and before altrove is destroyed.
        // QFile::remove takes away the link, not its target, and mkpath puts a real folder back:
        // fileOltreIlLimite opens the store file directly and needs it there.
        const auto via = qScopeGuard([&] {
            QFile::remove(cartella);
            QDir().mkpath(cartella);
        });
        Salva_Impostazioni(imp, c);
        QVERIFY(QFileInfo::exists(altrove.path() + "/VobraCalc.ini"));
        QCOMPARE(modo(altrove.path()), 0755u);
    }

    // A store file far beyond any real one is neither read nor written:
    // the defaults, one message, and the file as it was after the save.
    void fileOltreIlLimite_data() {
        QTest::addColumn<QByteArray>("contenuto");
        // A well-formed beginning that stores 4 where the default is 2, so a file read in part
        // would not go unnoticed.
        const QByteArray inizio =
            "[Software]\nVobra\\VobraCalc\\ZoqCalc\\Impostazioni\\"
            "Cifre_decimali=4\n";
        QByteArray grande = inizio;
        // Stops just past 16 * 1024 * 1024 = 16777216 bytes. The current size in the name keeps
        // the keys distinct, and lines of under 100 bytes keep this row clear of the line limit.
        while (grande.size() <= 16 * 1024 * 1024)
            grande += "Vobra\\Altro\\Valore" + QByteArray::number(grande.size()) + "=" +
                      QByteArray(60, 'x') + "\n";
        QTest::newRow("oltre 16 MB") << grande;
        // The value alone is 65537 bytes, one more than 64 KB, while the whole file stays far
        // below 16 MB: only the line length can cause the refusal.
        QTest::newRow("riga oltre 64 KB")
            << inizio + "Vobra\\Lunga=" + QByteArray(64 * 1024 + 1, 'x') + "\n";
    }
    void fileOltreIlLimite() {
        QFETCH(QByteArray, contenuto);
        const QString file = Radice_Registro::Percorso_File();
        {
            // The inner block closes the file, so its contents are flushed before the settings are
            // read.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(contenuto);
        }
        calctest::Messaggi m;
        TImpostazioni imp;
        const TConfigurazione c = Configurazione();
        Leggi_Impostazioni(imp, c);
        QCOMPARE(imp.Cifre_decimali, 2);
        QCOMPARE(m.Visti.size(), 1);
        // Only the beginning, up to "non ", is compared, so the rest of the message may differ
        // between the two rows.
        QVERIFY(m.Visti[0].testo.startsWith("Il file delle impostazioni \"" + file + "\" non "));
        // A changed value gives the save something to write; the file must still match byte for
        // byte, and the message count must stay at 1.
        imp.Cifre_decimali = 3;
        Salva_Impostazioni(imp, c);
        QCOMPARE(m.Visti.size(), 1);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() == contenuto);
    }

    void registro() {
        // The program named like the VobraCalc key itself gets no level of its own; another name,
        // such as ZoqCalc, becomes a subkey.
        QCOMPARE(Chiave_Impostazioni("ZoqCalc"),
                 "Software\\Vobra\\VobraCalc\\ZoqCalc\\Impostazioni");
        QCOMPARE(Chiave_Impostazioni("VobraCalc"), "Software\\Vobra\\VobraCalc\\Impostazioni");
        // Also clears away the oversized file that the case before leaves behind.
        QFile::remove(Radice_Registro::Percorso_File());
        {
            QSettings s(Radice_Registro::Percorso_File(), QSettings::IniFormat);
            s.setValue("Software/Vobra/VobraCalc/Prova/Lista", QStringList{"a", "b"});
            s.setValue("Software/Vobra/VobraCalc/Prova/Testo", "x");
        }
        Radice_Registro r;
        // A value holding a list reads as an empty string, just like a missing key; its items are
        // not joined.
        QCOMPARE(Leggi_Registro(r, "Software\\Vobra\\VobraCalc\\Prova", "Lista"), QString());
        QCOMPARE(Leggi_Registro(r, "Software\\Vobra\\VobraCalc\\Prova", "Testo"), "x");
        QCOMPARE(Leggi_Registro(r, "Software\\Vobra\\VobraCalc\\Manca", "Testo"), QString());
        QVERIFY(Scrivi_Registro(r, "Software\\Vobra\\VobraCalc\\Nuova", "Valore", "1"));
        // The value has to reach the file before the separate QSettings below can find it. That
        // one asks with slashes for what was written with backslashes: both name the same key.
        QVERIFY(r.Sincronizza());
        QCOMPARE(QSettings(Radice_Registro::Percorso_File(), QSettings::IniFormat)
                     .value("Software/Vobra/VobraCalc/Nuova/Valore")
                     .toString(),
                 "1");

        TImpostazioni imp;
        // Valid rows are 0 to 4. Index 5 is one past the end and -1 one before the start; both
        // calls report -1.
        QCOMPARE(Leggi_Conversione(r, "k", imp, 5), -1);
        QCOMPARE(Salva_Conversione(r, "k", imp, -1), -1);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included here, after its
// definition.
CALC_TEST(tst_Impostazioni)
#include "tst_Impostazioni.moc"
