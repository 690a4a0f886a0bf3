// The database kind: a plain SQLite 3 file (no access code) holding one
// table "Movimenti", one field per exported column with the query field's
// type and size, the rows written in one transaction.
#include <sys/stat.h>

#include <QFile>
#include <QScopeGuard>
#include <QSet>

#include "exchange/ScrittoreEsportazione.h"

namespace {

// The field of a column: the query's type, a Counter as a plain Long, a
// type the query does not give (a computed column) as Memo.
jet::FieldInfo Campo(const QString& nome, const jet::FieldInfo& query) {
    jet::FieldInfo f;
    f.Name = nome;
    switch (query.Type) {
        case jet::dbBoolean:
        case jet::dbInteger:
        case jet::dbLong:
        case jet::dbDouble:
        case jet::dbDate:
        case jet::dbMemo:
            f.Type = query.Type;
            break;
        case jet::dbText:
            f.Type = jet::dbText;
            f.Size = query.Size;
            break;
        default:
            f.Type = jet::dbMemo;
            break;
    }
    return f;
}

class ScrittoreDatabase : public ScrittoreEsportazione {
public:
    ScrittoreDatabase(const QString& percorso, const QVector<ColonnaEsportata>& colonne)
        : percorso_(percorso), colonne_(colonne) {}

    void Intestazioni() override {
        // The engine makes its file itself, in the temporary file's place,
        // and as private as that was: owner-only from its first byte (a
        // coded archive's rows are in clear there), its journal too. The
        // umask is the process's: narrowed for this moment, it can only
        // make a file another thread creates meanwhile more private.
        QFile::remove(percorso_);
        {
            const mode_t maschera = ::umask(077);
            const auto ripristina = qScopeGuard([maschera] { ::umask(maschera); });
            db_ = jet::CreateDatabase(percorso_);
        }
        jet::TableDef t(QStringLiteral("Movimenti"));
        const QStringList nomi = NomiCampiDatabase(colonne_);
        for (int i = 0; i < colonne_.size(); ++i) t.AppendField(Campo(nomi[i], colonne_[i].Info));
        db_->Append(t);
        transazione_ = std::make_unique<jet::Transazione>(*db_);
        rs_ = db_->OpenRecordset(QStringLiteral("Movimenti"), jet::dbOpenTable);
    }
    void Riga(const QVector<QVariant>& valori) override {
        rs_->AddNew();
        for (int i = 0; i < valori.size(); ++i) rs_->Fields(i) = valori[i];
        rs_->Update();
    }
    void Termina() override {
        rs_->Close();
        rs_.reset();
        transazione_->Commit();
        transazione_.reset();
        db_->Close();
        db_.reset();
    }

private:
    QString percorso_;
    QVector<ColonnaEsportata> colonne_;
    jet::DatabasePtr db_;
    std::unique_ptr<jet::Transazione> transazione_;
    jet::RecordsetPtr rs_;
};

}  // namespace

QStringList NomiCampiDatabase(const QVector<ColonnaEsportata>& colonne) {
    QStringList nomi;
    QSet<QString> presi;
    for (int i = 0; i < colonne.size(); ++i) {
        QString base = colonne[i].Intestazione;
        base.replace(QLatin1Char(']'), QLatin1Char(')'));
        if (base.trimmed().isEmpty()) base = QStringLiteral("Campo") + QString::number(i + 1);
        QString nome = base;
        for (int n = 2; presi.contains(nome.toLower()); ++n)
            nome = base + QLatin1Char(' ') + QString::number(n);
        presi.insert(nome.toLower());
        nomi << nome;
    }
    return nomi;
}

std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreDatabase(
    const QString& percorso, const QVector<ColonnaEsportata>& colonne) {
    return std::make_unique<ScrittoreDatabase>(percorso, colonne);
}
