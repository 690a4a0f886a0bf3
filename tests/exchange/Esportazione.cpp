/*
 * Prepares an archive and the register's global state for export tests, runs an export with its
 * boxes answered in advance, and reads back what landed on disk. The constructor adds one account
 * and one category, whose IDs the transactions then refer to. Colonne overwrites the column table
 * the export works from; that table is shared by the whole process, so the destructor loads it
 * again for whatever runs next.
 */
#include "tests/exchange/Esportazione.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <atomic>

#include "exchange/EsportaMovimenti.h"
#include "register/ColonneGriglia.h"
#include "register/StatoRegistro.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

Esportazione::Esportazione() {
    // The counter gives each instance its own folder (esportazione1/, esportazione2/), so a
    // listing shows only what this test wrote.
    static std::atomic<int> n{0};
    cartella = CartellaProva() + QString("esportazione%1/").arg(++n);
    QDir().mkpath(cartella);
    Mostrato().ImpostaAnno(2024);
    Mostrato().ImpostaMese(3);
    RigaInModifica = 0;
    CaricaConfigGriglia();
    archivio.db().Execute(
        "INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES ('Cassa',0,1,0,0)");
    risorsa = archivio.Valore("SELECT max(RisorsaID) FROM T_Risorse").toInt();
    archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Alimentari', 1)");
    gruppo = archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
}

// This body runs before the member archivio is destroyed, so the archive is still open during the
// reload.
Esportazione::~Esportazione() { CaricaConfigGriglia(); }

void Esportazione::Colonne(std::initializer_list<ColonnaProva> colonne) {
    for (ColonnaGriglia& g : ColonneGriglia) g = ColonnaGriglia();
    int i = 0;
    for (const ColonnaProva& c : colonne) {
        ColonnaGriglia& g = ColonneGriglia[i++];
        g.name = c.nome;
        g.Caption = QString::fromUtf8(c.intestazione);
        g.Field = c.campo;
        g.visible = true;
        // i has already advanced here, so Column counts from 1 while the array counts from 0.
        g.Column = short(i);
    }
    // The last used index, not a count: five columns give 4, an empty list gives -1.
    NrColonne = short(i - 1);
}

void Esportazione::Mov(int id, const QDate& giorno, int gruppoID, const QVariant& desc, double ent,
                       double usc, int giroconto) {
    archivio.db().Execute(
        "INSERT INTO T_Mov (MovID, dtA, RisorsaID, GruppoID, Desc, Ent, Usc, sal, Giroconto) "
        "VALUES (?,?,?,?,?,?,?,'*',?)",
        {id, giorno, risorsa, gruppoID == 0 ? QVariant() : QVariant(gruppoID), desc, ent, usc,
         giroconto});
}

void Esportazione::Esempio() {
    Colonne({{"GIORNO", "Giorno", "Giorno"},
             {"GRUPPO", "Gruppo", "Gruppo"},
             {"DESCRIZIONE", "Descrizione", "Desc"},
             {"ENTRATA", "Entrate", "Ent"},
             {"USCITA", "Uscite", "Usc"}});
    Mov(1, QDate(2024, 3, 15), gruppo, "Pane", 0, 2.5);
    // Four rows share Giroconto 7: 100 out against 50 + 30 + 20 in.
    Mov(10, QDate(2024, 3, 16), 0, "Giroconto", 0, 100, 7);
    Mov(11, QDate(2024, 3, 16), 0, "Giroconto", 50, 0, 7);
    Mov(12, QDate(2024, 3, 16), 0, "Giroconto", 30, 0, 7);
    Mov(13, QDate(2024, 3, 16), 0, "Giroconto", 20, 0, 7);
    Mov(14, QDate(2024, 3, 17), gruppo, "<b>&", 1.25, 0);
    Mov(15, QDate(2024, 3, 18), 0, "=1+1", 0, 3);
    Mov(16, QDate(2024, 3, 18), gruppo, QVariant(), 0, 1);
    Mov(17, QDate(2024, 3, 19), gruppo, QString::fromUtf8("Caffè\tal\r\nbar"), 0, 1.2);
}

bool Esportazione::Esporta(Copione& c, short tipo, const QVariant& dal, const QVariant& al,
                           const QString& file, bool apri) {
    // Answers are queued before the call because the boxes appear while EsportaMovimenti runs.
    c.Rispondi("MsgBox", win::Pulsante::OK);
    if (apri) c.Rispondi("ApriDocumento", win::apertura::Riuscita);
    return EsportaMovimenti(tipo, dal, al, file, apri);
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FileDi(const QString& cartella) {
    // Hidden entries are listed so that a leftover temporary file with a leading dot makes a
    // comparison fail.
    return QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot,
                                    QDir::Name);
}

}  // namespace zoqtest
