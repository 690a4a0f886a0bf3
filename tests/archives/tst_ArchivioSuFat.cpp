// An archive on a FAT disk, as USB sticks come formatted, keeps the rules
// it has elsewhere: held exclusively, it refuses a second opening and
// another program; a file renamed over its path takes no write in the
// user's name; and a backup onto the disk that could pass the largest file
// FAT takes (4 GiB - 1) is refused before a byte is written, the limit
// named, while a backup that fits is made.
#include <stdio.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "archives/CopieSicurezza.h"
#include "archives/FileArchivi.h"
#include "archives/ManArcConfig.h"
#include "platform/SistemaFile.h"
#include "platform/jet/jet.h"
#include "register/Comandi.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/bApriDB.h"
#include "startup/modGenerale.h"
#include "tests/archives/Prove.h"
#include "tests/support/ambiente.h"
#include "tests/support/copione.h"
#include "tests/support/discofat.h"
#include "tests/support/errore.h"
#include "tests/support/gestione.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

// A copy of the master archive on the disk.
QString ArchivioSulDisco(const DiscoFat& disco, const QString& nome = QStringLiteral("Casa.zoq")) {
    const QString p = disco.Cartella() + nome;
    QFile::copy(CartellaProgramma() + "master.db", p);
    return p;
}

QStringList Testi(const Copione& c) {
    QStringList r;
    for (const auto& m : c.Chiamate("MsgBox")) r << m.Argomenti["testo"].toString();
    return r;
}

}  // namespace

class tst_ArchivioSuFat : public QObject {
    Q_OBJECT
private slots:
    void init() { ManArcDiProva(CartellaProva()); }
    void cleanup() {
        TDatiArchivio& d = DatiArchivio();
        if (d.DbArchivio && d.DbArchivio->IsOpen()) d.DbArchivio->Close();
        frmMain::Distruggi();
    }

    void bloccoEsclusivo() {
        DiscoFat disco;
        ZOQ_RICHIEDI_FAT(disco);
        const QString p = ArchivioSulDisco(disco);
        QCOMPARE(SistemaDellaCartella(disco.Cartella()).FileMassimo, kFileMassimoFat);
        jet::DatabasePtr primo = jet::OpenDatabase(p, true);
        QCOMPARE(NumeroErrore([&] { jet::OpenDatabase(p, true); }), jet::err::FileBloccato);
        QCOMPARE(NumeroErrore([&] { jet::OpenDatabase(p, false); }), jet::err::FileBloccato);
        QProcess tool;
        tool.start("sqlcipher", {p, "SELECT count(*) FROM CFG;"});
        QVERIFY(tool.waitForFinished());
        QVERIFY2(tool.readAllStandardError().contains("locked"), "the exclusive lock was lost");
        primo->Close();
        QCOMPARE(NumeroErrore([&] { jet::OpenDatabase(p, true)->Close(); }), 0L);
    }

    // Another program renames its own archive over the open one's path (a
    // sync client's way): the next save is refused with the moved
    // archive's message and the other file stays byte for byte.
    void rinominatoSopra() {
        DiscoFat disco;
        ZOQ_RICHIEDI_FAT(disco);
        ManArcConfig().db_Exclusive = true;
        const QString p = ArchivioSulDisco(disco);
        QVERIFY(bApriDB(ModoApertura::Percorso, p));
        const QString altro = ArchivioSulDisco(disco, ".sincronizzato.zoq");
        EseguiSu(altro, "INSERT INTO CFG (dsc, sVal, nVal) VALUES ('Altrui', 'sync', 7)");
        const QByteArray altrui = Contenuto(altro);
        QCOMPARE(::rename(QFile::encodeName(altro), QFile::encodeName(p)), 0);
        TDatiArchivio& d = DatiArchivio();
        d.rsRisorse->AddNew();
        d.rsRisorse->Fields("Desc") = QString("Banca");
        d.rsRisorse->Fields("Tipo") = 10;
        d.rsRisorse->Fields("ValutaID") = d.IDValutaPrincipale;
        QCOMPARE(NumeroErrore([&] { d.rsRisorse->Update(); }), jet::err::ArchivioSpostato);
        d.rsRisorse->CancelUpdate();
        QVERIFY(Contenuto(p) == altrui);
    }

    // The zip of an archive can be as large as the archive (a coded one's
    // pages do not compress): a source of 4 GiB, sparse, is refused at once
    // for a disk that takes no file that large; a real archive's backup is
    // made there.
    void copiaOltreIlLimite() {
        DiscoFat disco;
        ZOQ_RICHIEDI_FAT(disco);
        const QString grande = NuovaCartella() + "Grande.zoq";
        {
            QFile f(grande);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(kFileMassimoFat + 1));
        }
        const QString zip = disco.Cartella() + "Grande.zip";
        Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaArchivio(grande, zip, true, QString());
        QCOMPARE(Testi(c),
                 QStringList{"Impossibile eseguire la copia di sicurezza di " + grande +
                             " nel file " + zip +
                             ": la copia può arrivare a 4,0 GB, oltre il limite di 4 GB "
                             "(4.294.967.295 byte) di un file sul disco FAT della cartella " +
                             QFileInfo(zip).absolutePath() +
                             ". Nulla è stato scritto: scegliere una cartella su un altro disco."});
        QCOMPARE(FileDi(disco.Cartella()), QStringList());

        const QString casa = ArchivioCon("Casa.zoq");
        const QString copia = disco.Cartella() + "Casa.zip";
        const QByteArray prima = Contenuto(casa);  // the copy dates it after
        c.Rispondi("MsgBox", win::Pulsante::OK);
        CopiaArchivio(casa, copia, true, QString());
        QCOMPARE(Testi(c).last(), QString("Copia di sicurezza eseguita!"));
        const auto voci = VociZip(copia);
        QCOMPARE(voci.size(), 1);
        QVERIFY(voci.first().second == prima);
    }

    // A copy onto the disk (the manager's duplicate): a file system that
    // counts no free blocks and keeps no modes is no full disk nor a
    // refusal.
    void duplicatoSulDisco() {
        DiscoFat disco;
        ZOQ_RICHIEDI_FAT(disco);
        const QString casa = ArchivioCon("Casa.zoq");
        const QString copia = disco.Cartella() + "Copia.zoq";
        QCOMPARE(NumeroErrore([&] { CopiaFileNuovo(casa, copia, 0600); }), 0L);
        QVERIFY(Contenuto(copia) == Contenuto(casa));
    }

    // The limit is that of the destination's disk: the same estimate
    // passes anywhere else, and one just under it passes on FAT.
    void stima() {
        QVERIFY(
            TestoOltreIlLimite("a.zoq", CartellaProva() + "a.zip", kFileMassimoFat + 1).isEmpty());
        DiscoFat disco;
        ZOQ_RICHIEDI_FAT(disco);
        const qint64 entra = kFileMassimoFat / 2;
        QVERIFY(DimensioneMassimaCopia(entra) <= kFileMassimoFat);
        QVERIFY(TestoOltreIlLimite("a.zoq", disco.Cartella() + "a.zip", entra).isEmpty());
        QVERIFY(
            !TestoOltreIlLimite("a.zoq", disco.Cartella() + "a.zip", kFileMassimoFat).isEmpty());
    }
};

ZOQ_TEST(tst_ArchivioSuFat)
#include "tst_ArchivioSuFat.moc"
