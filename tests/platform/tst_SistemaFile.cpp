// The file system of a folder, for the largest file it takes: a FAT disk
// is told by the kernel's magic number or, mounted in user space, by the
// mount table's type; any other sets no limit.
#include <QTest>

#include "platform/SistemaFile.h"
#include "tests/support/ambiente.h"
#include "tests/support/discofat.h"
#include "tests/support/registro.h"

using namespace zoqtest;

class tst_SistemaFile : public QObject {
    Q_OBJECT
private slots:
    void tipiDelMontaggio_data() {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("fat");
        QTest::newRow("vfat") << "vfat" << true;
        QTest::newRow("msdos") << "msdos" << true;
        QTest::newRow("fusefat") << "fuse.fusefat" << true;
        QTest::newRow("fuseblk vfat") << "fuseblk.vfat" << true;
        QTest::newRow("exfat: no 4 GB limit") << "exfat" << false;
        QTest::newRow("exfat in user space") << "fuseblk.exfat" << false;
        QTest::newRow("ntfs-3g") << "fuseblk.ntfs-3g" << false;
        QTest::newRow("ext4") << "ext4" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void tipiDelMontaggio() {
        QFETCH(QString, tipo);
        QFETCH(bool, fat);
        QCOMPARE(TipoFat(tipo), fat);
    }

    void cartelle() {
        const SistemaFile qui = SistemaDellaCartella(CartellaProva());
        QCOMPARE(qui.FileMassimo, qint64(-1));
        QCOMPARE(qui.Nome, QString());
        QVERIFY(qui.Modi);
        DiscoFat disco;
        ZOQ_RICHIEDI_FAT(disco);
        // The disk's root, a file on it not made yet, a folder not made yet.
        for (const QString& p : {disco.Cartella(), disco.Cartella() + "copia.zip",
                                 disco.Cartella() + "nuova/copia.zip"}) {
            const SistemaFile fs = SistemaDellaCartella(p);
            QCOMPARE(fs.FileMassimo, kFileMassimoFat);
            QCOMPARE(fs.Nome, QString("FAT"));
            QVERIFY(!fs.Modi);
        }
    }
};

ZOQ_TEST(tst_SistemaFile)
#include "tst_SistemaFile.moc"
