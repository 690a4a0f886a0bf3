#pragma once
// Small helpers of the archive tests: archives in folders of their own,
// reading CFG rows, file identity and contents, really read-only files.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

#include "tests/support/solalettura.h"

namespace zoqtest {

// A copy of the master archive named `nome` in a new folder of the test
// folder; returns its path.
QString ArchivioCon(const QString& nome = QStringLiteral("Casa.zoq"), const QString& codice = {});
// A new empty folder of the test folder, with a final "/".
QString NuovaCartella();
// One value of a closed archive (opened, read, closed again).
QVariant ValoreDi(const QString& percorso, const QString& sql, const QString& codice = {});
QVariant CfgDi(const QString& percorso, const QString& dsc, const char* campo = "nVal",
               const QString& codice = {});
// Runs SQL on a closed archive.
void EseguiSu(const QString& percorso, const QString& sql, const QString& codice = {});
qint64 Inode(const QString& percorso);
QByteArray Contenuto(const QString& percorso);
bool InChiaro(const QString& percorso);
// The entries of a zip file, in order: name and content.
QList<std::pair<QString, QByteArray>> VociZip(const QString& percorso);
// The files of a folder, hidden ones too, sorted by name.
QStringList FileDi(const QString& cartella);

// An archive of 2000 transactions of one account, coded when codice is
// given.
QString ArchivioPieno(const QString& codice = {});
// An archive of 2000 settled transactions of one account (1 each, paid
// out), with the account's balance and T_Totali as the reorganisation makes
// them.
QString ArchivioConTotali();
// Another program's change of every transaction of that archive, of its
// totals and of its balance, which keeps them agreeing: every amount doubled
// (their sum goes from 2000 to 4000), and a payment method set (an indexed
// field).
inline constexpr const char* kRaddoppiaImporti =
    "INSERT INTO T_Modalita (Desc) VALUES ('Bonifico'); "
    "UPDATE T_Mov SET Usc=Usc*2, ModalitaID=(SELECT max(ModalitaID) FROM T_Modalita); "
    "UPDATE T_Totali SET Usc=Usc*2; "
    "UPDATE T_Risorse SET Saldo=2*Saldo-ifnull(SaldoIni,0) WHERE RisorsaID=1";
// What is wrong with a closed plain archive as one state of it: what
// integrity_check finds, and the lines of its T_Totali and balances that
// differ from what the reorganisation makes of its transactions (the archive
// left as it was). Empty when it is whole.
QStringList Incoerenze(const QString& percorso);

// Damage done to a closed archive's file as a failing disk does it: page n
// (from 1) overwritten with zeros; the free-page list made to start past
// the end of the file (a plain archive: a coded one's header is written
// by the engine alone).
void AzzeraPagina(const QString& percorso, qint64 pagina, const QString& codice = {});
void ListaLiberaFuoriDalFile(const QString& percorso);
// The first page of a table or index, from the archive's catalogue.
qint64 PaginaRadice(const QString& percorso, const QString& nome, const QString& codice = {});
// Damage of a plain archive that the engine reads without error: the page
// (a leaf of a table's tree, or an interior page) whose header counts one
// cell fewer than it holds, so that its last row, or its last child with
// all its rows, is no longer found; the leaf of a table that holds a rowid.
void UnaCellaInMeno(const QString& percorso, qint64 pagina);
qint64 FogliaCon(const QString& percorso, const QString& tabella, qint64 rowid);
// The file cut short by some of its last pages; the page size in a plain
// file's header set to a value (1 for 65536); the list of tables and
// indexes damaged (a plain file's first page cleared after the header, a
// coded one's definition of T_Note made unreadable).
void TagliaPagine(const QString& percorso, int pagine, const QString& codice = {});
void DimensionePagina(const QString& percorso, quint16 valore);
void DannoAlCatalogo(const QString& percorso, const QString& codice = {});
// Rows of T_Valute that repeat the Desc its unique index wants unique.
void DescrizioneRipetuta(const QString& percorso, const QString& codice = {});
// An archive without code given one: its tables and indexes copied as they
// are (rows missing from a table but listed by its indexes stay so).
void DaiCodice(const QString& percorso, const QString& codice);
// SQL run by the sqlcipher tool on a closed archive (fails the test when it
// fails).
void Strumento(const QString& percorso, const QString& sql, const QString& codice = {});
// The MovIDs a table scan of T_Mov gives, in order.
QList<qint64> MovIDLetti(const QString& percorso, const QString& codice = {});

// ManArcConfig as a test starts it: extension ".zoq", the manager shown,
// the folder of the archive current, no compaction by count.
void ManArcDiProva(const QString& cartella);


}  // namespace zoqtest
