// Placeholder bodies of the database layer; every call fails until it lands.
#include "platform/jet/jet.h"

namespace jet {

// Throws an Errore built from the number and the text, and is the one place in these bodies that
// does so. It must not return: the value-returning functions below have no return statement, and
// [[noreturn]] tells the compiler that control cannot run off their ends, which would be undefined
// behaviour.
[[noreturn]] void Solleva(long numero, const QString& dettaglio) { throw Errore(numero, dettaglio); }

// Expands to a call without its semicolon, which each use supplies. Number and text are the same
// everywhere, so the exception alone does not tell a caller which function raised it.
#define NON_ANCORA Solleva(3420, "non ancora disponibile")
double SerialeDaData(const QDateTime&) { NON_ANCORA; }
double SerialeDaData(const QDate&) { NON_ANCORA; }
QDateTime DataDaSeriale(double) { NON_ANCORA; }
QVariant ComeData(const QVariant&) { NON_ANCORA; }
QVariant Field::Value() const { NON_ANCORA; }
Field& Field::operator=(const QVariant&) { NON_ANCORA; }
QString Field::Name() const { NON_ANCORA; }
int Field::Type() const { NON_ANCORA; }
int Field::Size() const { NON_ANCORA; }
// Defined ahead of the destructor below, since a smart pointer with the default deleter can
// destroy only a complete type.
class RecordsetImpl {};
// Defaulted instead of throwing: a destructor is noexcept by default, so an exception leaving it
// would end the program through std::terminate.
Recordset::~Recordset() = default;
int Recordset::Type() const { NON_ANCORA; }
QString Recordset::Name() const { NON_ANCORA; }
bool Recordset::Updatable() const { NON_ANCORA; }
void Recordset::MoveFirst() { NON_ANCORA; }
void Recordset::MoveLast() { NON_ANCORA; }
void Recordset::MoveNext() { NON_ANCORA; }
void Recordset::MovePrevious() { NON_ANCORA; }
// A loop on !Eof() leaves by the exception at its first test, so it neither spins nor passes for
// an empty set.
bool Recordset::Eof() const { NON_ANCORA; }
bool Recordset::Bof() const { NON_ANCORA; }
long Recordset::RecordCount() { NON_ANCORA; }
QString Recordset::Index() const { NON_ANCORA; }
void Recordset::setIndex(const QString&) { NON_ANCORA; }
void Recordset::SeekV(const QString&, const QVariantList&) { NON_ANCORA; }
bool Recordset::NoMatch() const { NON_ANCORA; }
void Recordset::FindFirst(const QString&, const QVariantList&) { NON_ANCORA; }
void Recordset::FindNext(const QString&, const QVariantList&) { NON_ANCORA; }
void Recordset::FindLast(const QString&, const QVariantList&) { NON_ANCORA; }
void Recordset::FindPrevious(const QString&, const QVariantList&) { NON_ANCORA; }
void Recordset::Requery() { NON_ANCORA; }
void Recordset::Close() { NON_ANCORA; }
bool Recordset::IsOpen() const { NON_ANCORA; }
int Recordset::FieldCount() const { NON_ANCORA; }
Field Recordset::Fields(int) { NON_ANCORA; }
Field Recordset::Fields(const QString&) { NON_ANCORA; }
// The throw comes before a reference is bound, so no vector has to exist for it to refer to.
const QVector<FieldInfo>& Recordset::FieldInfos() const { NON_ANCORA; }
int Recordset::IndiceCampo(const QString&) const { NON_ANCORA; }
void Recordset::AddNew() { NON_ANCORA; }
void Recordset::Edit() { NON_ANCORA; }
void Recordset::Update() { NON_ANCORA; }
void Recordset::CancelUpdate() { NON_ANCORA; }
void Recordset::Delete() { NON_ANCORA; }
int Recordset::EditMode() const { NON_ANCORA; }
qint64 Recordset::Bookmark() const { NON_ANCORA; }
void Recordset::setBookmark(qint64) { NON_ANCORA; }
qint64 Recordset::LastModified() const { NON_ANCORA; }
// Must not throw, for the same reason as the destructor of Recordset.
Database::~Database() = default;
QString Database::Name() const { NON_ANCORA; }
bool Database::IsOpen() const { NON_ANCORA; }
bool Database::Esclusivo() const { NON_ANCORA; }
bool Database::SolaLettura() const { NON_ANCORA; }
RecordsetPtr Database::OpenRecordset(const QString&, int, const QVariantList&) { NON_ANCORA; }
void Database::Execute(const QString&, const QVariantList&) { NON_ANCORA; }
long Database::RecordsAffected() const { NON_ANCORA; }
void Database::BeginTrans() { NON_ANCORA; }
void Database::CommitTrans() { NON_ANCORA; }
// Called from a catch block, this replaces the exception being handled with its own unless the
// caller catches it there.
void Database::Rollback() { NON_ANCORA; }
int Database::LivelloTransazione() const { NON_ANCORA; }
// Throws and does not answer false, so a caller cannot mistake the failure for a missing table and
// go on to create it.
bool Database::EsisteTabella(const QString&) const { NON_ANCORA; }
QStringList Database::TableNames() const { NON_ANCORA; }
TableDef Database::TableDefs(const QString&) const { NON_ANCORA; }
void Database::Append(const TableDef&) { NON_ANCORA; }
bool Database::EsisteQuery(const QString&) const { NON_ANCORA; }
QStringList Database::QueryNames() const { NON_ANCORA; }
QueryDef Database::QueryDefs(const QString&) const { NON_ANCORA; }
void Database::CreateQueryDef(const QString&, const QString&) { NON_ANCORA; }
void Database::DeleteQueryDef(const QString&) { NON_ANCORA; }
void Database::NewPassword(const QString&, const QString&) { NON_ANCORA; }
void Database::Close() { NON_ANCORA; }
// Failure arrives as an exception, not as a null DatabasePtr.
DatabasePtr OpenDatabase(const QString&, bool, bool, const QString&) { NON_ANCORA; }
DatabasePtr CreateDatabase(const QString&, const QString&) { NON_ANCORA; }
void CompactDatabase(const QString&, const QString&, const QString&) { NON_ANCORA; }
void RepairDatabase(const QString&, const QString&) { NON_ANCORA; }
QString CodiceDaConnect(const QString&) { NON_ANCORA; }

}  // namespace jet
