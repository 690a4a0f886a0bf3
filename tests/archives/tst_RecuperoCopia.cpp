// Restoring a backup copy into the archive manager's folder: a free name,
// never over an existing file; the texts of the failures; entries that would
// leave the folder, names no archive may have, sizes the zip lies about,
// more entries than a backup holds, entries that are no archive by their
// first bytes, methods no backup of the program has.
#include <sys/stat.h>
#include <zip.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "archives/CopieSicurezza.h"
#include "archives/ManArcConfig.h"
#include "archives/frmManarc.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/ChiusuraArchivio.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/bApriDB.h"
#include "startup/modMain.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/gestione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

const QString kFormato =
    "Formato file non valido: il file potrebbe essere danneggiato oppure potrebbe non essere una "
    "copia di sicurezza!";

void ScriviCopia(const QString& p, const QByteArray& b) {
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(b);
}

// A zip of the given entries, made directly with libzip; the entries named
// in `collegamenti` are symbolic links (Unix type in their attributes).
QString Zip(const QList<std::pair<QByteArray, QByteArray>>& voci,
            const QList<QByteArray>& collegamenti = {}) {
    const QString p = NuovaCartella() + "copia.zoz";
    int e = 0;
    zip_t* za = zip_open(QFile::encodeName(p).constData(), ZIP_CREATE | ZIP_TRUNCATE, &e);
    for (const auto& [nome, dati] : voci) {
        void* copia = malloc(size_t(dati.size()));
        memcpy(copia, dati.constData(), size_t(dati.size()));
        const zip_int64_t i = zip_file_add(
            za, nome.constData(), zip_source_buffer(za, copia, zip_uint64_t(dati.size()), 1), 0);
        if (collegamenti.contains(nome))
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    zip_close(za);
    return p;
}

// A zip whose one entry, Casa, declares `dichiarata` bytes (in its zip64
// fields) for the two bytes of an empty deflate stream.
QString ZipBugiardo(quint64 dichiarata) {
    const auto le = [](QByteArray& b, quint64 v, int n) {
        for (int i = 0; i < n; ++i) b.append(char((v >> (8 * i)) & 0xff));
    };
    const QByteArray nome = "Casa", dati("\x03\x00", 2);
    QByteArray extra;  // zip64: sizes uncompressed and compressed
    le(extra, 1, 2);
    le(extra, 16, 2);
    le(extra, dichiarata, 8);
    le(extra, quint64(dati.size()), 8);
    // Method 8, 1 January 1980, CRC 0, both sizes in the zip64 fields.
    const auto comune = [&](QByteArray& b) {
        le(b, 45, 2);
        le(b, 0, 2);
        le(b, 8, 2);
        le(b, 0, 2);
        le(b, 0x21, 2);
        le(b, 0, 4);
        le(b, 0xffffffff, 4);
        le(b, 0xffffffff, 4);
        le(b, quint64(nome.size()), 2);
        le(b, quint64(extra.size()), 2);
    };
    QByteArray zip;
    le(zip, 0x04034b50, 4);
    comune(zip);
    zip += nome + extra + dati;
    const qsizetype directory = zip.size();
    le(zip, 0x02014b50, 4);
    le(zip, (3 << 8) | 45, 2);  // made on Unix
    comune(zip);
    le(zip, 0, 6);                         // comment, disk, internal attributes
    le(zip, quint64(S_IFREG | 0644) << 16, 4);  // a regular file
    le(zip, 0, 4);                         // its local header's place
    zip += nome + extra;
    const qsizetype fine = zip.size();
    le(zip, 0x06054b50, 4);
    le(zip, 0, 4);
    le(zip, 1, 2);
    le(zip, 1, 2);
    le(zip, quint64(fine - directory), 4);
    le(zip, quint64(directory), 4);
    le(zip, 0, 2);
    const QString p = NuovaCartella() + "copia.zoz";
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    f.write(zip);
    return p;
}

// An archive of the program: the master archive's bytes.
QByteArray Archivio() {
    static const QByteArray b = Contenuto(CartellaProgramma() + "master.db");
    return b;
}

// A zip of one entry Casa holding an archive whose method, in its header and
// in the directory, says `metodo` (12 bzip2, 14 lzma): what the program's
// backups never are.
QString ZipConMetodo(quint16 metodo) {
    const QString p = Zip({{"Casa", Archivio()}});
    QByteArray b = Contenuto(p);
    const auto scrivi = [&b, metodo](qsizetype pos) {
        b[pos] = char(metodo & 0xff);
        b[pos + 1] = char(metodo >> 8);
    };
    scrivi(b.indexOf("PK\x03\x04") + 8);
    scrivi(b.indexOf("PK\x01\x02") + 10);
    ScriviCopia(p, b);
    return p;
}

frmManarc& ManagerRecupero(const QString& cartella) {
    ManArcConfig().DirCorrente = cartella;
    frmManarc& f = frmManarc::Istanza();
    f.show();
    return f;
}

QString SelezioneRecupero(const frmManarc& f) {
    return f.lstFile->currentItem() ? f.lstFile->currentItem()->text() : QString();
}

}  // namespace

class tst_RecuperoCopia : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ManArcDiProva(CartellaProva());
        ManArcConfig().db_DirCopie = NuovaCartella();
    }
    void cleanup() { frmManarc::Scarica(); }

    void nomeLiberoAccantoAgliArchivi() {
        Copione c;
        // A real backup of an archive Casa.zoq.
        const QString originale = ArchivioCon();
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaSicurezza(originale, true, QString());
        const QString zoz = ManArcConfig().db_DirCopie + "Casa.zoz";
        const QByteArray archivio = VociZip(zoz).first().second;

        const QString cartella = NuovaCartella();
        ScriviCopia(cartella + "Casa.zoq", "primo");
        ScriviCopia(cartella + "Casa (1).zoq", "secondo");
        frmManarc& f = ManagerRecupero(cartella);
        c.Azzera();
        c.Rispondi("ApriFile", zoz);
        c.Rispondi("MsgBox", win::Pulsante::No);
        f.cmdRecupero->click();
        const Chiamata d = c.Ultima("ApriFile");
        QCOMPARE(d.Argomenti["cartella"].toString(), ManArcConfig().db_DirCopie);
        QCOMPARE(d.Argomenti["filtri"].toString(),
                 QString("Tutti i file (*.*)|*.*|Archivi Vobra Fintello (*.zoz)|*.zoz"));
        QCOMPARE(d.Argomenti["indice"].toInt(), 2);
        // The archive made is named, beside the one of the copy's name; No
        // leaves the manager open on it.
        const Chiamata m = c.Ultima("MsgBox");
        QCOMPARE(m.Argomenti["testo"].toString(),
                 "Copia recuperata nel nuovo archivio " + cartella +
                     "Casa (2).zoq. L'archivio Casa.zoq c'era già e resta com'era: i due "
                     "archivi sono distinti.\r\n\r\nAprire ora l'archivio Casa (2).zoq?");
        QCOMPARE(m.Argomenti["pulsanti"].toInt(), int(win::Pulsanti::SiNo));
        QVERIFY(f.isVisible());
        QCOMPARE(f.FileName(), QString());
        QCOMPARE(FileDi(cartella), (QStringList{"Casa (1).zoq", "Casa (2).zoq", "Casa.zoq"}));
        QVERIFY(Contenuto(cartella + "Casa (2).zoq") == archivio);
        QCOMPARE(Contenuto(cartella + "Casa.zoq"), QByteArray("primo"));
        QCOMPARE(Contenuto(cartella + "Casa (1).zoq"), QByteArray("secondo"));
        QCOMPARE(f.NomeRecuperato, QString("Casa (2).zoq"));
        QCOMPARE(SelezioneRecupero(f), QString("Casa (2).zoq"));
        QCOMPARE(CfgDi(cartella + "Casa (2).zoq", "DB_VERSION").toInt(), 51);
    }

    // "Recupera copia" from the manager that the main window's "Apertura /
    // gestione archivi" shows: the archive made beside the open one is
    // named, and Yes opens it in the main window; No leaves the manager on
    // it, and "Esci" goes back to the archive that was open.
    void recuperoDaUnArchivioAperto_data() {
        QTest::addColumn<bool>("apre");
        QTest::newRow("aperto") << true;
        QTest::newRow("non aperto") << false;
    }
    void recuperoDaUnArchivioAperto() {
        QFETCH(bool, apre);
        Copione c;
        const QString casa = ArchivioCon("Casa Bianchi.zoq");
        const QString cartella = QFileInfo(casa).absolutePath() + '/';
        const QString recuperato = cartella + "Casa Bianchi (1).zoq";
        const QString zoz = Zip({{"Casa Bianchi", Contenuto(casa)}});
        ManArcConfig().DirCorrente = cartella;
        QVERIFY(bApriDB(ModoApertura::Percorso, casa));
        frmMain::Istanza().show();

        GestioneArchivi g;
        QString selezionato;
        g.Quando([&](frmManarc& m) {
            c.Rispondi("ApriFile", zoz);
            c.Rispondi("MsgBox", apre ? win::Pulsante::Si : win::Pulsante::No);
            m.cmdRecupero->click();
            selezionato = SelezioneRecupero(m);
            if (m.isVisible()) m.cmdEsci->click();
        });
        comandi::Esegui("mnuFileApri");
        QCOMPARE(g.Viste, 1);
        QCOMPARE(c.Conta("MsgBox"), 1);
        QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                 "Copia recuperata nel nuovo archivio " + recuperato +
                     ". L'archivio Casa Bianchi.zoq c'era già e resta com'era: i due archivi "
                     "sono distinti.\r\n\r\nAprire ora l'archivio Casa Bianchi (1).zoq?");
        QCOMPARE(selezionato, QString("Casa Bianchi (1).zoq"));
        QCOMPARE(FileDi(cartella), (QStringList{"Casa Bianchi (1).zoq", "Casa Bianchi.zoq"}));
        const QString aperto = apre ? recuperato : casa;
        QCOMPARE(DatiArchivio().NomeArchivio, aperto);
        QVERIFY(DatiArchivio().DbArchivio->IsOpen());
        QVERIFY(frmMain::Istanza().windowTitle().endsWith("Archivio in uso: " +
                                                          NomeFile(aperto)));
        ChiusuraArchivio(false);
        frmMain::Distruggi();
    }

    void vociChiamateComeFileEsistenti() {
        Copione c;
        const QString cartella = NuovaCartella();
        ScriviCopia(cartella + "Casa.zoq", "esistente");
        // The entry gets the extension and the first free name, and is selected.
        const QString zoz = Zip({{"Casa", Archivio()}});
        frmManarc& f = ManagerRecupero(cartella);
        c.Rispondi("ApriFile", zoz);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRecupero->click();
        QCOMPARE(Contenuto(cartella + "Casa.zoq"), QByteArray("esistente"));
        QCOMPARE(Contenuto(cartella + "Casa (1).zoq"), Archivio());
        QCOMPARE(FileDi(cartella), (QStringList{"Casa (1).zoq", "Casa.zoq"}));
        QCOMPARE(SelezioneRecupero(f), QString("Casa (1).zoq"));
    }

    // Entry names that the list would hide or that no archive may have: the
    // name is asked, proposed without what the rules refuse, the hourglass
    // off; given up, the entry is left out and nothing is said.
    void nomiChiestiDiNuovo_data() {
        QTest::addColumn<QByteArray>("voce");
        QTest::addColumn<QString>("proposta");
        QTest::addColumn<QString>("risposta");
        QTest::addColumn<QString>("restaurato");
        QTest::newRow("punto iniziale") << QByteArray(".Casa") << "Casa" << "Casa" << "Casa.zoq";
        QTest::newRow("a capo") << QByteArray("Ca\nsa") << "Casa" << "Casa nuova"
                                << "Casa nuova.zoq";
        QTest::newRow("estensione nel nome")
            << QByteArray("Casa.zoq") << "Casa" << "Casa.zoq" << "Casa.zoq";
        QTest::newRow("rinuncia") << QByteArray(".Casa") << "Casa" << QString() << QString();
    }
    void nomiChiestiDiNuovo() {
        QFETCH(QByteArray, voce);
        QFETCH(QString, proposta);
        QFETCH(QString, risposta);
        QFETCH(QString, restaurato);
        Copione c;
        const QString cartella = NuovaCartella();
        frmManarc& f = ManagerRecupero(cartella);
        c.Rispondi("ApriFile", Zip({{voce, Archivio()}}));
        bool clessidra = true;
        c.RispondiCon("ChiediTesto", [&](const QVariantMap&) {
            clessidra = QApplication::overrideCursor() != nullptr;
            return QVariant(risposta);
        });
        if (!restaurato.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRecupero->click();
        QCOMPARE(c.Ultima("ChiediTesto").Argomenti["proposta"].toString(), proposta);
        QVERIFY(!clessidra);
        QCOMPARE(c.Conta("MsgBox"), restaurato.isEmpty() ? 0 : 1);
        QCOMPARE(FileDi(cartella), restaurato.isEmpty() ? QStringList() : QStringList{restaurato});
        QCOMPARE(f.NomeRecuperato, restaurato);
        if (!restaurato.isEmpty()) {
            QCOMPARE(Contenuto(cartella + restaurato), Archivio());
            QCOMPARE(SelezioneRecupero(f), restaurato);
        }
        QVERIFY(!QApplication::overrideCursor());
    }

    void tuttiINomiOccupati() {
        Copione c;
        const QString cartella = NuovaCartella();
        ScriviCopia(cartella + "Casa.zoq", "x");
        for (int n = 1; n < 10000; ++n)
            ScriviCopia(cartella + QString("Casa (%1).zoq").arg(n), "x");
        const QString zoz = Zip({{"Casa", Archivio()}});
        frmManarc& f = ManagerRecupero(cartella);
        // The bare name, when free; no archive name was taken: no message.
        c.Rispondi("ApriFile", zoz);
        f.cmdRecupero->click();
        QCOMPARE(Contenuto(cartella + "Casa"), Archivio());
        QCOMPARE(f.NomeRecuperato, QString());
        // Then it is dropped; nothing is left behind.
        c.Rispondi("ApriFile", zoz);
        f.cmdRecupero->click();
        QCOMPARE(FileDi(cartella).size(), 10001);
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // Entries that are no archive: a symbolic link is never written out, nor
    // a file that is no archive by its first bytes (no archive's header, a
    // header whose pages do not make the size, a coded archive's whole pages
    // that hold no cipher text) or its catalogue (pages that cannot be read);
    // a zip of more entries than a backup holds is refused whatever they
    // hold. Each is reported as a copy that cannot be read. A coded archive
    // shows only whole pages of cipher text and passes.
    void vociCheNonSonoArchivi_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("restano");
        QTest::addColumn<QStringList>("messaggi");
        const QString errore = "Errore 21\r\n" + kFormato;
        QTest::newRow("collegamento") << "link" << QStringList() << QStringList{errore};
        QTest::newRow("testo") << "testo" << QStringList() << QStringList{errore};
        QTest::newRow("testo e archivio") << "misto" << QStringList() << QStringList{errore};
        QTest::newRow("zeri") << "zeri" << QStringList() << QStringList{errore};
        QTest::newRow("pagine oltre l'intestazione")
            << "lungo" << QStringList() << QStringList{errore};
        QTest::newRow("catalogo illeggibile") << "catalogo" << QStringList() << QStringList{errore};
        QTest::newRow("archivio codificato")
            << "codificato" << QStringList{"Casa.zoq"}
            << QStringList{"Copia recuperata nel nuovo archivio <cartella>Casa.zoq.\r\n\r\n"
                           "Aprire ora l'archivio Casa.zoq?"};
    }
    void vociCheNonSonoArchivi() {
        QFETCH(QString, caso);
        QFETCH(QStringList, restano);
        QFETCH(QStringList, messaggi);
        Copione c;
        const QString cartella = NuovaCartella();
        QByteArray pagine(8192, 0);
        for (int i = 0; i < pagine.size(); ++i) pagine[i] = char((i * 131 + 7) % 251);
        QString zoz;
        if (caso == "link") zoz = Zip({{"Casa", "/etc/passwd"}}, {"Casa"});
        if (caso == "testo") zoz = Zip({{"Casa", "/etc/passwd"}});
        if (caso == "misto") zoz = Zip({{"Casa", "non sono un archivio"}, {"Banca", Archivio()}});
        // Whole pages of nothing, which deflate makes a few kilobytes.
        if (caso == "zeri") zoz = Zip({{"Casa", QByteArray(4 << 20, '\0')}});
        if (caso == "lungo") zoz = Zip({{"Casa", Archivio() + QByteArray(4096, '\0')}});
        if (caso == "catalogo") {
            QByteArray b = Archivio();
            b[100] = '\x0a';  // page 1 no page of a table
            zoz = Zip({{"Casa", b}});
        }
        if (caso == "codificato") zoz = Zip({{"Casa", pagine}});
        frmManarc& f = ManagerRecupero(cartella);
        c.Rispondi("ApriFile", zoz);
        for (int i = 0; i < messaggi.size(); ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRecupero->click();
        QStringList testi;
        for (const Chiamata& m : c.Chiamate("MsgBox")) testi << m.Argomenti["testo"].toString();
        messaggi.replaceInStrings("<cartella>", cartella);
        QCOMPARE(testi, messaggi);
        QCOMPARE(FileDi(cartella), restano);
        QCOMPARE(f.NomeRecuperato, restano.isEmpty() ? QString() : restano.first());
        if (caso == "codificato") QVERIFY(Contenuto(cartella + "Casa.zoq") == pagine);
    }

    void annullatoOFallito_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("annullato") << "annullato" << QString();
        QTest::newRow("nome vuoto") << "vuoto" << QString();
        QTest::newRow("non zip") << "testo"
                                 << "Errore 19\r\n" + kFormato;
        QTest::newRow("fuori cartella") << "evasione"
                                        << "Errore 21\r\n" + kFormato;
        // Far more than any disk holds, in two bytes: a lie, not a full disk.
        QTest::newRow("dimensione impossibile") << "bugiardo"
                                                << "Errore 21\r\n" + kFormato;
        // Methods of compression the program's backups never have.
        QTest::newRow("bzip2") << "bzip2"
                               << "Errore 21\r\n" + kFormato;
        QTest::newRow("lzma") << "lzma"
                              << "Errore 21\r\n" + kFormato;
        // Its opening would wait for a writer.
        QTest::newRow("fifo") << "fifo"
                              << "<scelto> non è un file regolare ma una pipe (FIFO): non può "
                                 "essere aperto.";
        QTest::newRow("mancante") << "mancante"
                                  << QString(
                                         "Errore 9\r\nErrore durante la lettura della copia "
                                         "di sicurezza!");
        // The folder refuses the archive, not the copy.
        QTest::newRow("cartella di sola lettura")
            << "sola lettura"
            << QString(
                   "Errore 12\r\nImpossibile scrivere nella cartella <cartella>: la cartella "
                   "è di sola lettura oppure protetta da scrittura.");
    }
    void annullatoOFallito() {
        QFETCH(QString, tipo);
        QFETCH(QString, messaggio);
        Copione c;
        const QString base = NuovaCartella();
        const QString cartella = base + "archivi/";
        QDir().mkpath(cartella);
        ScriviCopia(cartella + "Casa.zoq", "esistente");
        QString scelto;
        if (tipo == "vuoto") scelto = "   ";
        if (tipo == "testo") {
            scelto = NuovaCartella() + "x.zoz";
            ScriviCopia(scelto, "non sono una copia");
        }
        if (tipo == "evasione") scelto = Zip({{"../evil", "x"}, {"../../evil.zoq", "x"}});
        if (tipo == "mancante") scelto = NuovaCartella() + "sparita.zoz";
        if (tipo == "bugiardo") scelto = ZipBugiardo(quint64(1) << 50);
        if (tipo == "bzip2") scelto = ZipConMetodo(12);
        if (tipo == "lzma") scelto = ZipConMetodo(14);
        if (tipo == "fifo") {
            scelto = NuovaCartella() + "copia.zoz";
            QCOMPARE(::mkfifo(QFile::encodeName(scelto).constData(), 0600), 0);
            messaggio.replace("<scelto>", scelto);
        }
        std::unique_ptr<SolaLettura> protetta;
        if (tipo == "sola lettura") {
            scelto = Zip({{"Casa", Archivio()}});
            protetta = std::make_unique<SolaLettura>(cartella);
            if (!protetta->Riuscito()) QSKIP("cannot make a folder read-only here");
            messaggio.replace("<cartella>", cartella.chopped(1));
        }
        frmManarc& f = ManagerRecupero(cartella);
        c.Rispondi("ApriFile", scelto);
        if (!messaggio.isEmpty()) c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdRecupero->click();
        QCOMPARE(c.Conta("MsgBox"), messaggio.isEmpty() ? 0 : 1);
        if (!messaggio.isEmpty()) {
            const Chiamata m = c.Ultima("MsgBox");
            QCOMPARE(m.Argomenti["testo"].toString(), messaggio);
            QCOMPARE(m.Argomenti["titolo"].toString(), QString("Vobra Fintello 5"));
            QCOMPARE(m.Argomenti["icona"].toInt(), int(win::Icona::Nessuna));
        }
        protetta.reset();
        QCOMPARE(FileDi(cartella), QStringList{"Casa.zoq"});
        QCOMPARE(FileDi(base), QStringList{"archivi"});
        QVERIFY(!QFile::exists(CartellaProva() + "evil.zoq"));
        QVERIFY(!QFile::exists(CartellaProva() + "evil"));
        QCOMPARE(Contenuto(cartella + "Casa.zoq"), QByteArray("esistente"));
    }
};

ZOQ_TEST(tst_RecuperoCopia)
#include "tst_RecuperoCopia.moc"
