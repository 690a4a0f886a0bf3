// What the three recordset kinds share: fields by name and position, the
// write buffer of AddNew/Edit, and the public operations.

#include "platform/jet/interno.h"

#include <cstring>

namespace jet {

// --- RecordsetImpl -------------------------------------------------------------

RecordsetImpl::RecordsetImpl(std::shared_ptr<Connessione> c, int t, const QString& n)
    : conn(std::move(c)), tipo(t), nome(n) {
    // The connection's list holds a plain pointer, so chiudi and the destructor each take it out;
    // an entry left behind would point at a dead object.
    conn->recordset.push_back(this);
}

// After chiudi the pointer is already out of the list, and removeOne then finds nothing to do.
RecordsetImpl::~RecordsetImpl() {
    if (conn) conn->recordset.removeOne(this);
}

// May be called more than once: a second call returns at once. conn is kept, so that IsOpen and
// verificaAperto can still be asked afterwards.
void RecordsetImpl::chiudi() {
    if (chiuso) return;
    liberaIstruzioni();
    chiuso = true;
    modo = dbEditNone;
    if (conn) conn->recordset.removeOne(this);
}

// The check that nearly every public operation makes first. Type, Name, IsOpen and AnnullaModifica
// do without it, and so can be called on a closed recordset.
void RecordsetImpl::verificaAperto() const {
    if (chiuso || !conn || !conn->aperta()) Solleva(err::OggettoChiuso);
    // Rows kept from before a pause may be stale: the file decides.
    conn->riprendi();
}

// campi repeats the info of colonne position by position, so one index serves colonne, campi,
// buffer and scritto. Names are found in lower case and the first of two equal ones wins: with
// columns "Id" and "ID", the key "id" gives 0, and the second is reached by its position alone.
void RecordsetImpl::impostaColonne(QVector<Colonna> c) {
    colonne = std::move(c);
    campi.clear();
    perNome.clear();
    for (int i = 0; i < colonne.size(); ++i) {
        campi.push_back(colonne[i].info);
        const QString k = colonne[i].info.Name.toLower();
        if (!perNome.contains(k)) perNome.insert(k, i);
    }
    // The remembered positions belong to the columns just replaced; kept, they would send a known
    // literal to the wrong field.
    for (auto& r : ricordi) r = Ricordo();
}

int RecordsetImpl::indiceCampo(const QString& n) const { return perNome.value(n.toLower(), -1); }

int RecordsetImpl::indiceObbligatorio(const QString& n) const {
    const int i = indiceCampo(n);
    if (i < 0) Solleva(err::ElementoNonTrovato, n);
    return i;
}

// Spares the lower-casing and lookup of a name that comes again from the same address. The text is
// compared as well, because the same address may later hold another name; testo is a copy, so it
// does not follow such a change. The same name at two addresses takes two entries.
int RecordsetImpl::indiceDaLetterale(const char* n) {
    for (const Ricordo& r : ricordi)
        if (r.p == n && std::strcmp(r.testo.constData(), n) == 0) return r.indice;
    // Raises for an unknown name before an entry is taken, so failures are not remembered.
    const int i = indiceObbligatorio(QString::fromUtf8(n));
    Ricordo& r = ricordi[prossimoRicordo];
    // The entries are used in a ring: after number 31 comes 0 again, and the oldest is
    // overwritten.
    prossimoRicordo = (prossimoRicordo + 1) % 32;
    r.p = n;
    r.testo = QByteArray(n);
    r.indice = i;
    return i;
}

QVariant RecordsetImpl::leggi(int i) {
    verificaAperto();
    if (i < 0 || i >= campi.size()) Solleva(err::ElementoNonTrovato);
    // During AddNew or Edit the caller sees the values not yet saved, not those of the row
    // underneath.
    if (modo != dbEditNone) return buffer[i];
    return valore(i);
}

// Writes reach the buffer alone; the table changes at Update. scritto records which fields the
// caller set, apart from those that AddNew or Edit filled in.
void RecordsetImpl::scrivi(int i, const QVariant& v) {
    verificaAperto();
    if (i < 0 || i >= campi.size()) Solleva(err::ElementoNonTrovato);
    if (modo == dbEditNone) Solleva(err::UpdateSenzaAddNew);
    if (!campoScrivibile(i)) Solleva(err::SolaLettura, campi[i].Name);
    // Under AddNew this check lets a Counter through, so a value given by the caller can replace
    // the number AddNew put in the buffer.
    if (colonne[i].info.Attributes & dbAutoIncrField && modo == dbEditInProgress)
        Solleva(err::CampoNonAggiornabile, campi[i].Name);  // a Counter cannot change
    // Converted before the field is marked: a conversion that raises leaves both the old value and
    // the old mark.
    buffer[i] = ConvertiPerCampo(v, campi[i]);
    scritto[i] = true;
}

// From here to elimina, the answers of the base: searches and indexes are refused as wrong for the
// type, writes as read-only.
void RecordsetImpl::trova(const QString&, const QVariantList&, bool, bool) {
    Solleva(err::TipoNonValido);
}
void RecordsetImpl::cercaIndice(const QString&, const QVariantList&) { Solleva(err::TipoNonValido); }
void RecordsetImpl::impostaIndice(const QString&) { Solleva(err::TipoNonValido); }
void RecordsetImpl::inserisci() { Solleva(err::SolaLettura); }
void RecordsetImpl::modifica() { Solleva(err::SolaLettura); }
void RecordsetImpl::elimina() { Solleva(err::SolaLettura); }

// The two lists run side by side and must be equally long: the placeholders are counted from
// colonneTabella, the values from campiBuffer. With campiBuffer {2, 0} and columns {a, b},
// buffer[2] goes into a and buffer[0] into b.
qint64 RecordsetImpl::inserisciInTabella(const QString& tabella, const QVector<int>& campiBuffer,
                                         const QVector<QString>& colonneTabella) {
    if (conn->solaLettura) Solleva(err::SolaLettura);
    QString sql = QStringLiteral("INSERT INTO ") + Citato(tabella);
    // SQL has no INSERT with an empty column list; this form makes a row out of the columns'
    // defaults.
    if (campiBuffer.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList nomi, segni;
        for (const QString& c : colonneTabella) {
            nomi << Citato(c);
            segni << QStringLiteral("?");
        }
        sql += QStringLiteral(" (") + nomi.join(',') + QStringLiteral(") VALUES (") + segni.join(',') +
               QStringLiteral(")");
    }
    // Sizes are checked before the statement is even prepared, so a refused value leaves the table
    // untouched.
    for (int i : campiBuffer) VerificaDimensione(buffer[i], campi[i]);
    Istruzione s = conn->prepara(sql);
    // SQLite numbers its parameters from 1, the list from 0.
    for (int k = 0; k < campiBuffer.size(); ++k) s.lega(k + 1, buffer[campiBuffer[k]]);
    s.passo(Operazione::Inserimento);
    conn->scritto();
    // The engine keeps this number per connection, so nothing run between the step and this line
    // may insert a row.
    return sqlite3_last_insert_rowid(conn->db);
}

// chiave names the column that identifies the row, valore is its number there. The lists are
// paired as in inserisciInTabella.
void RecordsetImpl::aggiornaInTabella(const QString& tabella, const QString& chiave, qint64 valore,
                                      const QVector<int>& campiBuffer,
                                      const QVector<QString>& colonneTabella) {
    if (conn->solaLettura) Solleva(err::SolaLettura);
    // No field to set would leave SET empty, which is not valid SQL; the connection is not told of
    // a write either.
    if (campiBuffer.isEmpty()) return;
    QStringList assegna;
    for (const QString& c : colonneTabella) assegna << Citato(c) + QStringLiteral("=?");
    const QString sql = QStringLiteral("UPDATE ") + Citato(tabella) + QStringLiteral(" SET ") +
                        assegna.join(',') + QStringLiteral(" WHERE ") + Citato(chiave) +
                        QStringLiteral("=?");
    for (int i : campiBuffer) VerificaDimensione(buffer[i], campi[i]);
    Istruzione s = conn->prepara(sql);
    // k outlives the loop because the key takes the placeholder after the last field: with two
    // fields they are 1 and 2, and the key is 3.
    int k = 0;
    for (; k < campiBuffer.size(); ++k) s.lega(k + 1, buffer[campiBuffer[k]]);
    s.lega(k + 1, valore);
    s.passo(Operazione::Modifica);
    conn->scritto();
}

void RecordsetImpl::eliminaDaTabella(const QString& tabella, const QString& chiave, qint64 valore) {
    if (conn->solaLettura) Solleva(err::SolaLettura);
    Istruzione s = conn->prepara(QStringLiteral("DELETE FROM ") + Citato(tabella) +
                                 QStringLiteral(" WHERE ") + Citato(chiave) + QStringLiteral("=?"));
    s.lega(1, valore);
    s.passo(Operazione::Eliminazione);
    conn->scritto();
}

// --- Recordset -------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<RecordsetImpl> impl) : d_(std::move(impl)) {}
// Defaulted here, where RecordsetImpl is a complete type, as the deletion by unique_ptr requires.
Recordset::~Recordset() = default;

int Recordset::Type() const { return d_->tipo; }
QString Recordset::Name() const { return d_->nome; }
bool Recordset::Updatable() const {
    d_->verificaAperto();
    return d_->aggiornabile();
}

// Like the other moves, gives up a pending AddNew or Edit without saving it: with modo reset,
// leggi goes back to the row instead of the buffer.
void Recordset::MoveFirst() {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    d_->primo();
}
void Recordset::MoveLast() {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    d_->ultimo();
}
void Recordset::MoveNext() {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    // Only a call made when already at Eof raises, and by then the pending edit is gone.
    if (d_->eof()) Solleva(err::NessunRecordCorrente);
    d_->successivo();
}
void Recordset::MovePrevious() {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    if (d_->bof()) Solleva(err::NessunRecordCorrente);
    d_->precedente();
}
bool Recordset::Eof() const {
    d_->verificaAperto();
    return d_->eof();
}
bool Recordset::Bof() const {
    d_->verificaAperto();
    return d_->bof();
}
long Recordset::RecordCount() {
    d_->verificaAperto();
    return d_->conteggio();
}

QString Recordset::Index() const {
    d_->verificaAperto();
    return d_->indice();
}
void Recordset::setIndex(const QString& nome) {
    d_->verificaAperto();
    d_->impostaIndice(nome);
}
void Recordset::SeekV(const QString& confronto, const QVariantList& chiavi) {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    d_->cercaIndice(confronto.trimmed(), chiavi);
}
bool Recordset::NoMatch() const {
    d_->verificaAperto();
    return d_->noMatch;
}

// The two flags given to trova make the four searches: the first is true for forward, the second
// true to start from an end rather than from the current row.
void Recordset::FindFirst(const QString& c, const QVariantList& v) {
    d_->verificaAperto();
    d_->trova(c, v, true, true);
}
void Recordset::FindNext(const QString& c, const QVariantList& v) {
    d_->verificaAperto();
    d_->trova(c, v, true, false);
}
void Recordset::FindLast(const QString& c, const QVariantList& v) {
    d_->verificaAperto();
    d_->trova(c, v, false, true);
}
void Recordset::FindPrevious(const QString& c, const QVariantList& v) {
    d_->verificaAperto();
    d_->trova(c, v, false, false);
}

void Recordset::Requery() {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    d_->riesegui();
}
// Unlike chiudi, raises on a recordset already closed.
void Recordset::Close() {
    d_->verificaAperto();
    d_->chiudi();
}
bool Recordset::IsOpen() const { return !d_->chiuso && d_->conn && d_->conn->aperta(); }

int Recordset::FieldCount() const {
    d_->verificaAperto();
    return int(d_->campi.size());
}
// The Field keeps this recordset's address and the position, not a value: it reads whatever row is
// current when asked, and must not outlive the recordset.
Field Recordset::Fields(int i) {
    d_->verificaAperto();
    if (i < 0 || i >= d_->campi.size()) Solleva(err::ElementoNonTrovato, QString::number(i));
    return Field(this, i);
}
Field Recordset::Fields(const QString& nome) {
    d_->verificaAperto();
    return Field(this, d_->indiceObbligatorio(nome));
}
Field Recordset::Fields(const char* nome) {
    d_->verificaAperto();
    return Field(this, d_->indiceDaLetterale(nome));
}
// A reference to the recordset's own list, which impostaColonne empties and fills again.
const QVector<FieldInfo>& Recordset::FieldInfos() const {
    d_->verificaAperto();
    return d_->campi;
}
int Recordset::IndiceCampo(const QString& nome) const {
    d_->verificaAperto();
    return d_->indiceCampo(nome);
}

void Recordset::AddNew() {
    d_->verificaAperto();
    if (!d_->aggiornabile()) Solleva(err::SolaLettura);
    d_->buffer = QVector<QVariant>(d_->campi.size());
    d_->scritto = QVector<bool>(d_->campi.size(), false);
    d_->modo = dbEditAdd;
    // The new number can be read before Update, but scritto stays false for it, which tells it
    // from one the caller set.
    for (int i = 0; i < d_->campi.size(); ++i)
        if (d_->colonne[i].info.Attributes & dbAutoIncrField)
            d_->buffer[i] = d_->valoreNuovoContatore();
}

void Recordset::Edit() {
    d_->verificaAperto();
    if (!d_->aggiornabile()) Solleva(err::SolaLettura);
    if (!d_->rigaCorrente()) Solleva(err::NessunRecordCorrente);
    // The row is read into a local list first: if a value cannot be read, the former buffer and
    // modo stay as they were.
    QVector<QVariant> b(d_->campi.size());
    for (int i = 0; i < b.size(); ++i) b[i] = d_->valore(i);
    d_->buffer = b;
    d_->scritto = QVector<bool>(b.size(), false);
    d_->modo = dbEditInProgress;
}

void Recordset::Update() {
    d_->verificaAperto();
    if (d_->modo == dbEditAdd)
        d_->inserisci();  // on failure the buffer stays for another try
    else if (d_->modo == dbEditInProgress)
        d_->modifica();
    else
        Solleva(err::UpdateSenzaAddNew);
    // Reached only when the write did not raise; a failed modifica therefore also leaves its edit
    // pending.
    d_->modo = dbEditNone;
    d_->buffer.clear();
    d_->scritto.clear();
}

void Recordset::CancelUpdate() {
    d_->verificaAperto();
    if (d_->modo == dbEditNone) Solleva(err::UpdateSenzaAddNew);
    d_->modo = dbEditNone;
    d_->buffer.clear();
    d_->scritto.clear();
}

// Does not call verificaAperto, which may raise, and accepts an empty d_; with nothing pending it
// does nothing, where CancelUpdate raises.
void Recordset::AnnullaModifica() noexcept {
    if (!d_ || d_->modo == dbEditNone) return;
    d_->modo = dbEditNone;
    // Emptied by moving, which allocates nothing (a shared clear() may).
    d_->buffer = QVector<QVariant>();
    d_->scritto = QVector<bool>();
}

void Recordset::Delete() {
    d_->verificaAperto();
    if (!d_->aggiornabile()) Solleva(err::SolaLettura);
    if (!d_->rigaCorrente()) Solleva(err::NessunRecordCorrente);
    // Dropped before elimina runs, so a pending edit is lost even if the deletion fails.
    d_->modo = dbEditNone;
    d_->elimina();
}

int Recordset::EditMode() const {
    d_->verificaAperto();
    return d_->modo;
}

qint64 Recordset::Bookmark() const {
    d_->verificaAperto();
    if (!d_->rigaCorrente()) Solleva(err::NessunRecordCorrente);
    return d_->segnalibro();
}
void Recordset::setBookmark(qint64 s) {
    d_->verificaAperto();
    d_->modo = dbEditNone;
    d_->vaiA(s);
}
qint64 Recordset::LastModified() const {
    d_->verificaAperto();
    // 0 stands for no modified row to point to.
    if (d_->ultimoModificato == 0) Solleva(err::NessunRecordCorrente);
    return d_->ultimoModificato;
}

// --- Field -------------------------------------------------------------------------

void RecordsetImpl::grezzi(const int*, int n, ValoreGrezzo* valori) {
    // The base offers no raw values: each entry is marked Altro and nothing else in it is set.
    for (int k = 0; k < n; ++k) valori[k].tipo = ValoreGrezzo::Altro;
}

void Recordset::Grezzi(const int* campi, int n, ValoreGrezzo* valori) {
    d_->verificaAperto();
    // All positions are checked before valori is touched, so a wrong one leaves the caller's array
    // unchanged. valori must have room for n entries.
    for (int k = 0; k < n; ++k)
        if (campi[k] < 0 || campi[k] >= d_->campi.size())
            Solleva(err::ElementoNonTrovato, QString::number(campi[k]));
    if (d_->modo != dbEditNone) {
        // The row being written is in the buffer.
        for (int k = 0; k < n; ++k) valori[k].tipo = ValoreGrezzo::Altro;
        return;
    }
    d_->grezzi(campi, n, valori);
}

QVariant Field::Value() const { return rs_->d_->leggi(i_); }
// Assigning a value writes the field of the recordset, so it needs a pending AddNew or Edit.
Field& Field::operator=(const QVariant& v) {
    rs_->d_->scrivi(i_, v);
    return *this;
}
QString Field::Name() const { return rs_->FieldInfos()[i_].Name; }
int Field::Type() const { return rs_->FieldInfos()[i_].Type; }
int Field::Size() const { return rs_->FieldInfos()[i_].Size; }

}  // namespace jet
