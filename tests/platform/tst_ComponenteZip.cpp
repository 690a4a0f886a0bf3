// The zip component: one entry with the given name, deflated, replacing an
// older zip only when complete; extraction of the one entry of a backup copy
// into a private file, entries that would leave the folder skipped, more
// entries refused, the first bytes and the sizes checked.
#include <sys/stat.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <tuple>

#include "platform/zip/ComponenteZip.h"
#include "tests/support/ambiente.h"
#include "tests/support/guastiio.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QString NuovaCartella() {
    static int n = 0;
    const QString c = CartellaProva() + QString("zip%1/").arg(++n);
    QDir().mkpath(c);
    return c;
}

QByteArray Dati(int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char('a' + (i * 7 + i / 13) % 26));
    return b;
}

void Scrivi(const QString& p, const QByteArray& b) {
    QFile f(p);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

QByteArray Leggi(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A zip made directly with libzip: name and content per entry; a name that
// ends with "/" is a folder entry.
void FaiZip(const QString& p, const QList<std::pair<QByteArray, QByteArray>>& voci) {
    int e = 0;
    zip_t* za = zip_open(QFile::encodeName(p).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    QVERIFY(za);
    for (const auto& [nome, dati] : voci) {
        if (nome.endsWith('/')) {
            zip_dir_add(za, nome.constData(), 0);
            continue;
        }
        void* copia = malloc(size_t(dati.size()));
        memcpy(copia, dati.constData(), size_t(dati.size()));
        zip_source_t* s = zip_source_buffer(za, copia, zip_uint64_t(dati.size()), 1);
        QVERIFY(zip_file_add(za, nome.constData(), s, ZIP_FL_ENC_UTF_8) >= 0);
    }
    QVERIFY(zip_close(za) == 0);
}

// Gives entries of a zip the type their external attributes tell: the
// system that made them and the attributes (a Unix mode in the high half).
void ImpostaTipi(const QString& p,
                 const QList<std::tuple<QByteArray, zip_uint8_t, zip_uint32_t>>& tipi) {
    int e = 0;
    zip_t* za = zip_open(QFile::encodeName(p).constData(), 0, &e);
    QVERIFY(za);
    for (const auto& [nome, sistema, attributi] : tipi) {
        const zip_int64_t i = zip_name_locate(za, nome.constData(), 0);
        QVERIFY(i >= 0);
        QVERIFY(zip_file_set_external_attributes(za, zip_uint64_t(i), 0, sistema, attributi) == 0);
    }
    QVERIFY(zip_close(za) == 0);
}

zip_uint32_t Modo(mode_t m) { return zip_uint32_t(m) << 16; }

// The component set to compress the folder's Casa.zoq into its Casa.zoz,
// the entry named Casa.
void DaCasaACasaZoz(ComponenteZip& z, const QString& cartella) {
    z.FiltroFileZip = "Casa.zoq";
    z.CartellaBaseZip = cartella;
    z.NomeVoceZip = "Casa";
    z.FileZip = cartella + "Casa.zoz";
}

struct Estrazione {
    int risultato = -1;
    QStringList nomi;
    QList<QByteArray> contenuti;
    QList<int> modi;
};

Estrazione Estrai(const QString& zipFile, const QString& cartella,
                  std::function<bool(const QByteArray&, quint64)> controllo = {}) {
    Estrazione r;
    ComponenteZip z;
    z.ControlloVoce = std::move(controllo);
    z.FiltroFileZip = "*";
    z.CartellaEstrazioneZip = cartella;
    z.FileZip = zipFile;
    QObject::connect(&z, &ComponenteZip::FileInfo, [&](const QString& nome, const QString& f) {
        r.nomi << nome;
        r.contenuti << Leggi(f);
        struct stat st {};
        ::stat(QFile::encodeName(f).constData(), &st);
        r.modi << int(st.st_mode & 0777);
    });
    r.risultato = z.EstraiZip();
    return r;
}

QStringList Voci(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                    QDir::Name);
}

}  // namespace

class tst_ComponenteZip : public QObject {
    Q_OBJECT
private slots:
    void unaVoceCompressa() {
        const QString cartella = NuovaCartella();
        const QByteArray dati = Dati(300000);
        Scrivi(cartella + "Casa.zoq", dati);
        ComponenteZip z;
        QList<double> avanzamento;
        connect(&z, &ComponenteZip::FileStatus, [&](double p) { avanzamento << p; });
        DaCasaACasaZoz(z, cartella);
        QCOMPARE(z.ComprimiZip(), 0);
        QVERIFY(!avanzamento.isEmpty());
        QCOMPARE(avanzamento.last(), 100.0);
        QVERIFY(std::is_sorted(avanzamento.begin(), avanzamento.end()));
        QCOMPARE(Voci(cartella), (QStringList{"Casa.zoq", "Casa.zoz"}));
        struct stat st {};
        ::stat(QFile::encodeName(cartella + "Casa.zoz").constData(), &st);
        QCOMPARE(int(st.st_mode & 0777), 0600);

        int e = 0;
        zip_t* za = zip_open(QFile::encodeName(cartella + "Casa.zoz").constData(), ZIP_RDONLY, &e);
        QVERIFY(za);
        QCOMPARE(zip_get_num_entries(za, 0), zip_int64_t(1));
        zip_stat_t voce;
        zip_stat_index(za, 0, 0, &voce);
        QCOMPARE(QByteArray(voce.name), QByteArray("Casa"));
        QCOMPARE(int(voce.comp_method), ZIP_CM_DEFLATE);
        QVERIFY(voce.comp_size < voce.size);
        zip_discard(za);
        const Estrazione r = Estrai(cartella + "Casa.zoz", NuovaCartella());
        QCOMPARE(r.risultato, 0);
        QCOMPARE(r.contenuti, (QList<QByteArray>{dati}));
    }

    void unaCopiaVecchiaRestaFinoAllaNuova() {
        const QString cartella = NuovaCartella();
        Scrivi(cartella + "Casa.zoq", Dati(1000));
        Scrivi(cartella + "Casa.zoz", "vecchia");
        ComponenteZip z;
        DaCasaACasaZoz(z, cartella);
        if (QProcess::execute("chattr", {"+i", cartella}) != 0) QSKIP("chattr not available");
        const int risultato = z.ComprimiZip();
        QProcess::execute("chattr", {"-i", cartella});
        QCOMPARE(risultato, ZIP_ER_TMPOPEN);
        QVERIFY(z.ErroreSistema() == EPERM || z.ErroreSistema() == EACCES);
        QCOMPARE(Leggi(cartella + "Casa.zoz"), QByteArray("vecchia"));

        QCOMPARE(z.ComprimiZip(), 0);  // now replaced, nothing left beside it
        QCOMPARE(Voci(cartella), (QStringList{"Casa.zoq", "Casa.zoz"}));
        QVERIFY(Leggi(cartella + "Casa.zoz").startsWith("PK"));
    }

    // Every file the compression makes is its owner's from its first byte:
    // looked at while the zip is being written, whatever the umask.
    void privataDalPrimoByte() {
        const QString cartella = NuovaCartella();
        Scrivi(cartella + "Casa.zoq", Dati(3000000));
        Scrivi(cartella + "Casa.zoz", "vecchia");
        ::chmod(QFile::encodeName(cartella + "Casa.zoz").constData(), 0640);
        ComponenteZip z;
        DaCasaACasaZoz(z, cartella);
        QStringList visti;
        connect(&z, &ComponenteZip::FileStatus, [&](double) {
            for (const QString& v : Voci(cartella)) {
                if (v == "Casa.zoq" || v == "Casa.zoz") continue;
                struct stat st {};
                ::stat(QFile::encodeName(cartella + v).constData(), &st);
                visti << QString("%1 %2").arg(v.startsWith('.')).arg(st.st_mode & 0777, 0, 8);
            }
        });
        QCOMPARE(z.ComprimiZip(), 0);
        QVERIFY(!visti.isEmpty());
        visti.removeDuplicates();
        QCOMPARE(visti, QStringList{"1 600"});
        // A backup is its owner's alone, whatever the copy it replaced.
        struct stat st {};
        ::stat(QFile::encodeName(cartella + "Casa.zoz").constData(), &st);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        QCOMPARE(Voci(cartella), (QStringList{"Casa.zoq", "Casa.zoz"}));
    }

    // A write, a sync or a close of the new zip that the disk refuses is a
    // failed write: the older copy stays, nothing is left beside it.
    void discoGuasto_data() {
        QTest::addColumn<QString>("operazione");
        QTest::newRow("write") << "write";
        QTest::newRow("fsync") << "fsync";
        QTest::newRow("close") << "close";
    }
    void discoGuasto() {
        QFETCH(QString, operazione);
        if (!NelGuasto())
            return VerificaNelGuasto("tst_ComponenteZip",
                                     QByteArray("discoGuasto:" + operazione.toLatin1()).constData(),
                                     ".Casa.zoz.", operazione);
        const QString cartella = NuovaCartella();
        Scrivi(cartella + "Casa.zoq", Dati(100000));
        Scrivi(cartella + "Casa.zoz", "vecchia");
        ComponenteZip z;
        DaCasaACasaZoz(z, cartella);
        QCOMPARE(z.ComprimiZip(), int(ZIP_ER_WRITE));
        QCOMPARE(z.ErroreSistema(), EIO);
        QCOMPARE(Leggi(cartella + "Casa.zoz"), QByteArray("vecchia"));
        QCOMPARE(Voci(cartella), (QStringList{"Casa.zoq", "Casa.zoz"}));
    }

    // Annulled while it compresses: it stops, replaces nothing, removes
    // what it wrote.
    void annullata() {
        const QString cartella = NuovaCartella();
        Scrivi(cartella + "Casa.zoq", Dati(3000000));
        Scrivi(cartella + "Casa.zoz", "vecchia");
        StatoZip stato;
        int volte = 0;
        stato.SuAvanzamento = [&](double) {
            if (++volte == 2) QVERIFY(stato.Annulla());
        };
        const int r = ComponenteZip::Comprimi(
            LavoroZip{cartella + "Casa.zoq", "Casa", cartella + "Casa.zoz"}, stato);
        QCOMPARE(r, int(ZIP_ER_CANCELLED));
        QCOMPARE(Leggi(cartella + "Casa.zoz"), QByteArray("vecchia"));
        QCOMPARE(Voci(cartella), (QStringList{"Casa.zoq", "Casa.zoz"}));
        // Once its zip takes the destination's place it can no longer be.
        StatoZip finito;
        QCOMPARE(ComponenteZip::Comprimi(
                     LavoroZip{cartella + "Casa.zoq", "Casa", cartella + "Casa.zoz"}, finito),
                 0);
        QVERIFY(!finito.Annulla());
    }

    // A backup copy holds one entry: one whose name would leave the folder
    // is never written, the zip then holds nothing to restore.
    void vociCheUscirebberoDallaCartella_data() {
        QTest::addColumn<QByteArray>("nome");
        for (const char* nome :
             {"../evil", "/assoluto", "sotto/file", "a\\b", "C:dati", "..", "cartella/"})
            QTest::newRow(nome) << QByteArray(nome);
    }
    void vociCheUscirebberoDallaCartella() {
        QFETCH(QByteArray, nome);
        const QString base = NuovaCartella();
        const QString cartella = base + "dentro/";
        QDir().mkpath(cartella);
        const QString zipFile = NuovaCartella() + "x.zoz";
        FaiZip(zipFile, {{nome, "x"}});
        const Estrazione r = Estrai(zipFile, cartella);
        QCOMPARE(r.risultato, int(ZIP_ER_INCONS));
        QVERIFY(r.nomi.isEmpty());
        QCOMPARE(Voci(cartella), QStringList());
        QCOMPARE(Voci(base), (QStringList{"dentro"}));
    }

    void unaVoceInUnFilePrivato() {
        const QString cartella = NuovaCartella();
        const QString zipFile = NuovaCartella() + "x.zoz";
        FaiZip(zipFile, {{"Casa", "contenuto"}});
        const Estrazione r = Estrai(zipFile, cartella);
        QCOMPARE(r.risultato, 0);
        QCOMPARE(r.nomi, (QStringList{"Casa"}));
        QCOMPARE(r.contenuti, (QList<QByteArray>{"contenuto"}));
        QCOMPARE(r.modi, (QList<int>{0600}));
        // The private file is gone once handed over.
        QCOMPARE(Voci(cartella), QStringList());
    }

    // The extracted entry is synced before it is handed over: a sync the
    // disk refuses is a failed write, nothing is left and no descriptor
    // stays open; a file system that cannot sync at all has nothing to wait
    // for, and the entry is restored.
    void estrazioneSenzaSincronia_data() {
        QTest::addColumn<QString>("operazione");
        QTest::addColumn<int>("risultato");
        QTest::newRow("fsync") << "fsync" << int(ZIP_ER_WRITE);
        QTest::newRow("nosync") << "nosync" << 0;
    }
    void estrazioneSenzaSincronia() {
        QFETCH(QString, operazione);
        QFETCH(int, risultato);
        if (!NelGuasto())
            return VerificaNelGuasto(
                "tst_ComponenteZip",
                QByteArray("estrazioneSenzaSincronia:" + operazione.toLatin1()).constData(),
                ".zoq-estratto-", operazione);
        const QString cartella = NuovaCartella();
        const QString zipFile = NuovaCartella() + "x.zoz";
        FaiZip(zipFile, {{"Casa", "contenuto"}});
        const auto descrittori = [] {
            return QDir("/proc/self/fd")
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                .size();
        };
        const qsizetype prima = descrittori();
        const Estrazione r = Estrai(zipFile, cartella);
        QCOMPARE(r.risultato, risultato);
        QCOMPARE(r.nomi, risultato ? QStringList() : QStringList{"Casa"});
        QCOMPARE(Voci(cartella), QStringList());
        QCOMPARE(descrittori(), prima);
        if (risultato) {
            ComponenteZip z;
            z.FiltroFileZip = "*";
            z.CartellaEstrazioneZip = cartella;
            z.FileZip = zipFile;
            QCOMPARE(z.EstraiZip(), int(ZIP_ER_WRITE));
            QCOMPARE(z.ErroreSistema(), EIO);
        }
    }

    // Only regular files are written out, whatever the entry holds: a link
    // would otherwise become a file holding the path it points to.
    void soloFileNormali_data() {
        QTest::addColumn<int>("sistema");
        QTest::addColumn<uint>("attributi");
        QTest::addColumn<bool>("estratta");
        QTest::newRow("collegamento") << int(ZIP_OPSYS_UNIX) << uint(Modo(S_IFLNK | 0777)) << false;
        QTest::newRow("dispositivo") << int(ZIP_OPSYS_UNIX) << uint(Modo(S_IFCHR | 0600)) << false;
        QTest::newRow("cartella") << int(ZIP_OPSYS_OS_X) << uint(Modo(S_IFDIR | 0755)) << false;
        QTest::newRow("cartella DOS") << int(ZIP_OPSYS_DOS) << 0x10u << false;
        QTest::newRow("file Unix") << int(ZIP_OPSYS_UNIX) << uint(Modo(S_IFREG | 0644)) << true;
        QTest::newRow("file DOS") << int(ZIP_OPSYS_WINDOWS_NTFS) << 0x20u << true;
        QTest::newRow("senza tipo") << int(ZIP_OPSYS_UNIX) << 0u << true;
    }
    void soloFileNormali() {
        QFETCH(int, sistema);
        QFETCH(uint, attributi);
        QFETCH(bool, estratta);
        const QString zipFile = NuovaCartella() + "tipi.zoz";
        FaiZip(zipFile, {{"Casa", "/etc/passwd"}});
        ImpostaTipi(zipFile, {{"Casa", zip_uint8_t(sistema), zip_uint32_t(attributi)}});
        const QString cartella = NuovaCartella();
        const Estrazione r = Estrai(zipFile, cartella);
        QCOMPARE(r.risultato, estratta ? 0 : int(ZIP_ER_INCONS));
        QCOMPARE(r.contenuti, estratta ? QList<QByteArray>{"/etc/passwd"} : QList<QByteArray>());
        QCOMPARE(Voci(cartella), QStringList());
    }

    // More entries than a backup copy holds: refused before any is read or
    // written, whatever they hold.
    void piuVociDiUnaCopia() {
        const QString zipFile = NuovaCartella() + "x.zoz";
        FaiZip(zipFile, {{"Casa", "uno"}, {"Banca", "due"}});
        const QString cartella = NuovaCartella();
        bool controllata = false;
        const Estrazione r = Estrai(zipFile, cartella, [&](const QByteArray&, quint64) {
            controllata = true;
            return true;
        });
        QCOMPARE(r.risultato, int(ZIP_ER_INCONS));
        QVERIFY(r.nomi.isEmpty());
        QVERIFY(!controllata);
        QCOMPARE(Voci(cartella), QStringList());
    }

    // The entry's first bytes and its declared size are weighed before
    // anything of it is written; refused, nothing is.
    void primiByteControllati_data() {
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<bool>("accettata");
        QTest::newRow("lunga, accettata") << 300000 << true;
        QTest::newRow("lunga, rifiutata") << 300000 << false;
        QTest::newRow("corta") << 100 << true;
    }
    void primiByteControllati() {
        QFETCH(int, lunghezza);
        QFETCH(bool, accettata);
        const QByteArray dati = Dati(lunghezza);
        const QString zipFile = NuovaCartella() + "x.zoz";
        FaiZip(zipFile, {{"Casa", dati}});
        const QString cartella = NuovaCartella();
        QByteArray inizio;
        quint64 dimensione = 0;
        QStringList prima;
        const Estrazione r = Estrai(zipFile, cartella, [&](const QByteArray& b, quint64 d) {
            inizio = b;
            dimensione = d;
            prima = Voci(cartella);
            return accettata;
        });
        QCOMPARE(inizio, dati.left(ComponenteZip::kInizioVoce));
        QCOMPARE(dimensione, quint64(lunghezza));
        QCOMPARE(prima, QStringList());
        QCOMPARE(r.risultato, accettata ? 0 : int(ZIP_ER_INCONS));
        QCOMPARE(r.contenuti, accettata ? QList<QByteArray>{dati} : QList<QByteArray>());
        QCOMPARE(Voci(cartella), QStringList());
    }

    void nonCopieDiSicurezza_data() {
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<int>("atteso");
        QTest::newRow("testo") << QByteArray("non sono uno zip") << int(ZIP_ER_NOZIP);
        QTest::newRow("nessuna voce utile") << QByteArray() << int(ZIP_ER_INCONS);
    }
    void nonCopieDiSicurezza() {
        QFETCH(QByteArray, contenuto);
        QFETCH(int, atteso);
        const QString zipFile = NuovaCartella() + "x.zoz";
        if (contenuto.isEmpty())
            FaiZip(zipFile, {{"../evil", "x"}, {"vuota/", ""}});
        else
            Scrivi(zipFile, contenuto);
        const QString cartella = NuovaCartella();
        const Estrazione r = Estrai(zipFile, cartella);
        QCOMPARE(r.risultato, atteso);
        QVERIFY(r.nomi.isEmpty());
        QCOMPARE(Voci(cartella), QStringList());
    }

    void piuDatiDelDichiarato() {
        const QString zipFile = NuovaCartella() + "x.zoz";
        FaiZip(zipFile, {{"Casa", QByteArray(5000, 'a')}});
        // The declared size, in the entry's header and in the directory: 10.
        QByteArray b = Leggi(zipFile);
        const auto dieci = [](QByteArray& z, qsizetype pos) {
            z[pos] = 10;
            z[pos + 1] = z[pos + 2] = z[pos + 3] = 0;
        };
        dieci(b, b.indexOf("PK\x03\x04") + 22);
        dieci(b, b.indexOf("PK\x01\x02") + 24);
        Scrivi(zipFile, b);
        const QString cartella = NuovaCartella();
        const Estrazione r = Estrai(zipFile, cartella);
        QCOMPARE(r.risultato, int(ZIP_ER_INCONS));
        QVERIFY(r.nomi.isEmpty());
        QCOMPARE(Voci(cartella), QStringList());
    }
};

ZOQ_TEST(tst_ComponenteZip)
#include "tst_ComponenteZip.moc"
