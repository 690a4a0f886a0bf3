// The archive's file held still for a copy: while it is held no commit of
// any user goes through (a write of theirs waits, and is refused only after
// the wait), and the commit goes through once it is let go; an exclusive
// user's archive is refused at once.
#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>

#include "platform/jet/jet.h"
#include "tests/support/ambiente.h"
#include "tests/support/errore.h"
#include "tests/support/registro.h"

using namespace zoqtest;

class tst_LetturaCoerente : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { jet::ImpostaAttesaBlocchi(0); }

    void nessunCommitMentreLaTiene() {
        const QString p = CopiaMaster();
        jet::DatabasePtr altro = jet::OpenDatabase(p);
        jet::ImpostaAttesaBlocchi(200);
        auto tenuta = std::make_unique<jet::LetturaCoerente>(p);
        QCOMPARE(tenuta->ErroreFile(), 0);
        QCOMPARE(tenuta->Dimensione(), QFileInfo(p).size());
        // A write begins and is made, but cannot be committed.
        altro->BeginTrans();
        altro->Execute("UPDATE CFG SET nVal=7 WHERE dsc='DB_VERSION'");
        QCOMPARE(NumeroErrore([&] { altro->CommitTrans(); }), jet::err::BloccatoInScrittura);
        QCOMPARE(
            NumeroErrore([&] { altro->Execute("UPDATE CFG SET nVal=8 WHERE dsc='DB_VERSION'"); }),
            0);
        tenuta.reset();
        altro->CommitTrans();
        auto rs = altro->OpenRecordset("SELECT nVal FROM CFG WHERE dsc='DB_VERSION'",
                                       jet::dbOpenSnapshot);
        QCOMPARE(rs->Fields(0).Value().toInt(), 8);
    }

    void archivioEsclusivoDiUnAltro() {
        const QString p = CopiaMaster();
        jet::DatabasePtr esclusivo = jet::OpenDatabase(p, true);
        QCOMPARE(NumeroErrore([&] { jet::LetturaCoerente l(p); }), jet::err::FileBloccato);
        esclusivo->Close();
        QCOMPARE(NumeroErrore([&] { jet::LetturaCoerente l(p); }), 0);
        jet::LetturaCoerente mancante(p + ".nessuno");
        QCOMPARE(mancante.ErroreFile(), ENOENT);
    }
};

ZOQ_TEST(tst_LetturaCoerente)
#include "tst_LetturaCoerente.moc"
