#pragma once
// Master rows found or created by name, for the importers: categories,
// sub-categories (under a category), accounts, payment modes (under an
// account), payees and destinations. Each lookup takes the name in the
// caller's variable, which then holds it trimmed and cut to 30 characters,
// and returns the row's ID, creating the row when the archive has none;
// an empty name gives Null (an empty QVariant) and adds nothing. The
// lookups hold no statement or row of their own (the connection keeps the
// prepared statements), so an import starts from nothing without a reset.
//
// Names compare without regard to case, accented letters too ("caffè"
// finds "CAFFÈ"). Outside a Ricordo the lookups keep nothing between
// calls; within one (the rows of one write) each name, as cut, is searched
// once. Database errors reach the caller.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// The text trimmed, cut to lunghezza characters and trimmed again: how the
// importers store names and texts of a fixed length.
QString TestoTagliato(const QString& testo, int lunghezza);

class AnagrafichePerNome {
public:
    // A new category is an income one (tpo 0) for an amount above 0, else an
    // expense one (1); a found one used the other way becomes both (2).
    QVariant IDGruppo(QString& nome, double importo);
    QVariant IDSottogruppo(QString& nome, qint32 gruppoID);
    // A new account is in the main currency.
    QVariant IDRisorsa(QString& nome);
    QVariant IDModalita(QString& nome, qint32 risorsaID);
    QVariant IDSoggetto(QString& nome);
    QVariant IDDestinazione(QString& nome);

    // While one lives, the lookups remember the ID each name gave (and a
    // category's tpo): a sheet that names the same account on every row
    // searches the archive once for it. It must live inside the importer's
    // write: what it remembers goes with it, before a rollback can take the
    // rows it names away.
    class Ricordo {
    public:
        explicit Ricordo(AnagrafichePerNome& a) : a_(a) { a_.ricordo_ = true; }
        ~Ricordo() {
            a_.ricordo_ = false;
            a_.ricordati_.clear();
        }
        Ricordo(const Ricordo&) = delete;
        Ricordo& operator=(const Ricordo&) = delete;

    private:
        AnagrafichePerNome& a_;
    };

private:
    struct Tabella {
        const char* nome;
        const char* id;
        const char* padre;  // the field of the extra key, or nullptr
    };
    // The row of that name (and parent), created when missing; with tpo,
    // its tpo is read into *tpo (-1 for a new row).
    QVariant Trova(const Tabella& t, QString& nome, const QVariant& padre, int* tpo,
                   const QVariantList& nuovi, const QStringList& campiNuovi);

    struct Ricordato {
        QVariant id;
        int tpo = -1;
    };
    // What a Ricordo remembers a name under.
    static QString ChiaveRicordo(const char* tabella, const QVariant& padre, const QString& nome);
    bool ricordo_ = false;
    QHash<QString, Ricordato> ricordati_;  // by table, parent and name
};
