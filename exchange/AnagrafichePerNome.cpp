/*
 * Turns names from imported data into row IDs, adding the rows that are missing. The public
 * lookups only describe their table, parent and extra columns; Trova does the work, going from the
 * remembered names to a search of the archive and then to an insert. IDGruppo adds a step of its
 * own, widening a category's type when the amount's sign contradicts it.
 */
#include "exchange/AnagrafichePerNome.h"

#include <QStringList>

#include "platform/jet/jet.h"
#include "startup/DatiArchivio.h"
#include "startup/NomiUguali.h"
#include "startup/modUtil.h"

namespace {

constexpr int kLunghezzaNome = 30;

}  // namespace

// The second trim removes a space left at the cut: "casa mia" cut to 5 is "casa ", stored as
// "casa".
QString TestoTagliato(const QString& testo, int lunghezza) {
    return testo.trimmed().left(lunghezza).trimmed();
}

// The null characters keep the parts apart: without them parent 1 with name "2x" and parent 12
// with name "x" would give the same key.
QString AnagrafichePerNome::ChiaveRicordo(const char* tabella, const QVariant& padre,
                                          const QString& nome) {
    return QLatin1String(tabella) + QChar(0) + padre.toString() + QChar(0) + nome;
}

QVariant AnagrafichePerNome::Trova(const Tabella& t, QString& nome, const QVariant& padre, int* tpo,
                                   const QVariantList& nuovi, const QStringList& campiNuovi) {
    // Cut before anything else, so that the key, the search and the insert use the same text and a
    // longer name finds the row stored under its first 30 characters.
    nome = TestoTagliato(nome, kLunghezzaNome);
    if (nome.isEmpty()) return QVariant();
    jet::Database& db = *DatiArchivio().DbArchivio;
    QString chiave;
    if (ricordo_) {
        chiave = ChiaveRicordo(t.nome, padre, nome);
        const auto r = ricordati_.constFind(chiave);
        if (r != ricordati_.cend()) {
            if (tpo) *tpo = r->tpo;
            return r->id;
        }
    }

    const CampoNome dove{QLatin1String(t.nome), QStringLiteral("Desc"),
                         t.padre ? QString::fromLatin1(t.padre) : QString(), padre};
    // An ID of 0 means that no row has this name.
    if (const qint32 id = IDStessoNome(dove, nome); id != 0) {
        if (tpo) {
            jet::RecordsetPtr rs =
                db.OpenRecordset(QStringLiteral("SELECT tpo FROM %1 WHERE %2=?")
                                     .arg(QLatin1String(t.nome), QLatin1String(t.id)),
                                 jet::dbOpenSnapshot, {id});
            *tpo = rs->Eof() ? -1 : rs->Fields(0).Value().toInt();
        }
        if (ricordo_) ricordati_.insert(chiave, {id, tpo ? *tpo : -1});
        return id;
    }

    // Tells IDGruppo that the row is new: its type is chosen from this very amount and needs no
    // correction.
    if (tpo) *tpo = -1;
    // Quoted because DESC is an SQL keyword. Columns and values are appended in step, since the
    // placeholders are matched by position; a payment mode gives ("Desc",RisorsaID) with (?,?).
    QStringList colonne{QStringLiteral("\"Desc\"")};
    QVariantList inseriti{nome};
    if (t.padre) {
        colonne << QLatin1String(t.padre);
        inseriti << padre;
    }
    colonne << campiNuovi;
    inseriti << nuovi;
    QStringList segni;
    for (int i = 0; i < colonne.size(); ++i) segni << QStringLiteral("?");
    db.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(QLatin1String(t.nome), colonne.join(','), segni.join(',')),
               inseriti);
    // Must directly follow the insert on the same connection, as another insert would change the
    // answer.
    jet::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("SELECT last_insert_rowid()"), jet::dbOpenSnapshot);
    const QVariant id = rs->Fields(0).Value().toInt();
    if (ricordo_) {
        // The real type is remembered, not the -1 handed back: a category created by an amount of
        // 50 is kept as 0, so a later -20 in the same write is seen to contradict it.
        const qsizetype i = campiNuovi.indexOf(QStringLiteral("tpo"));
        ricordati_.insert(chiave, {id, i < 0 ? -1 : nuovi[i].toInt()});
    }
    return id;
}

QVariant AnagrafichePerNome::IDGruppo(QString& nome, double importo) {
    int tpo = -1;
    const QVariant id = Trova({"T_Gruppi", "GruppoID", nullptr}, nome, QVariant(), &tpo,
                              {importo > 0 ? 0 : 1}, {QStringLiteral("tpo")});
    // An amount of 0 never changes a found category, and types 2 and -1 match neither test.
    if (id.isValid() && ((tpo == 0 && importo < 0) || (tpo == 1 && importo > 0))) {
        DatiArchivio().DbArchivio->Execute(
            QStringLiteral("UPDATE T_Gruppi SET tpo=2 WHERE GruppoID=?"), {id});
        // Overwrites the remembered type so later rows do not repeat the update. The key matches
        // because Trova has already cut nome.
        if (ricordo_)
            ricordati_.insert(ChiaveRicordo("T_Gruppi", QVariant(), nome), {id, 2});
    }
    return id;
}

// The parent is part of the search, so the same name under two categories gives two rows.
QVariant AnagrafichePerNome::IDSottogruppo(QString& nome, qint32 gruppoID) {
    return Trova({"T_Sottogruppi", "SottogruppoID", "GruppoID"}, nome, gruppoID, nullptr, {}, {});
}

// The currency is used only for an insert; an account that is found keeps its own.
QVariant AnagrafichePerNome::IDRisorsa(QString& nome) {
    return Trova({"T_Risorse", "RisorsaID", nullptr}, nome, QVariant(), nullptr,
                 {NullSeVuoto(DatiArchivio().IDValutaPrincipale)}, {QStringLiteral("ValutaID")});
}

QVariant AnagrafichePerNome::IDModalita(QString& nome, qint32 risorsaID) {
    return Trova({"T_Modalita", "ModalitaID", "RisorsaID"}, nome, risorsaID, nullptr, {}, {});
}

QVariant AnagrafichePerNome::IDSoggetto(QString& nome) {
    return Trova({"T_Soggetti", "SoggettoID", nullptr}, nome, QVariant(), nullptr, {}, {});
}

QVariant AnagrafichePerNome::IDDestinazione(QString& nome) {
    return Trova({"T_Destinazioni", "DestinazioneID", nullptr}, nome, QVariant(), nullptr, {}, {});
}
