/*
 * Builds an archive with known accounts and categories, drives the import wizard through its own
 * controls, and turns the resulting tables into text a test can compare. A test normally writes a
 * source file with Scrivi, reaches the candidates with FinoAiCandidati, finishes with Registra and
 * then checks Movimenti or Stato. The steps that click share the scripted seam c, which supplies
 * the answers to message boxes and records their texts.
 */
#include "tests/exchange/Quarzeo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "startup/CasellaData.h"

#include "startup/DatiArchivio.h"
#include "tests/support/ambiente.h"

namespace zoqtest {

ProvaQuarzeo::ProvaQuarzeo() {
    c.Ora = QDateTime(QDate(2024, 1, 15), QTime(9, 0));
    jet::Database& db = a.db();
    const QVariant valuta = a.Valore("SELECT ValutaID FROM T_Valute WHERE Principale<>0");
    for (const char* r : {"Banca", "Cassa"})
        db.Execute("INSERT INTO T_Risorse (Desc, Tipo, ValutaID, SaldoIni, Saldo) VALUES (?,10,?,0,0)",
                   {QString(r), valuta});
    banca = a.Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Banca'").toInt();
    cassa = a.Valore("SELECT RisorsaID FROM T_Risorse WHERE Desc='Cassa'").toInt();
    // As the variable names below follow, tpo 0 is income, 1 expense and 2 both directions.
    db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Vendite', 0), ('Acquisti', 1), ('Varie', 2)");
    vendite = a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Vendite'").toInt();
    acquisti = a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Acquisti'").toInt();
    varie = a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
    db.Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Fatture', ?)", {vendite});
    fatture = a.Valore("SELECT SottogruppoID FROM T_Sottogruppi WHERE Desc='Fatture'").toInt();
    // The flag belongs to the process, not to this archive, so it is cleared here and again in the
    // destructor to keep tests independent.
    DatiArchivio().bMovModificati = false;
}

ProvaQuarzeo::~ProvaQuarzeo() { DatiArchivio().bMovModificati = false; }

QString ProvaQuarzeo::Scrivi(const ConfigQuarzeo& config, const QVector<TabellaJet>& tabelle,
                             const QString& codice) {
    const QString percorso = NuovoPercorso(".qzt");
    ScriviArchivioQuarzeo(percorso, config, tabelle, codice);
    return percorso;
}

QStringList ProvaQuarzeo::Avanti(ImportazioneQuarzeo& f, int attese) {
    // The seam keeps the boxes of the whole test; remembering the count lets the loop below return
    // only the new ones. With 2 recorded before the click, reading starts at index 2.
    const int prima = c.Conta("MsgBox");
    for (int i = 0; i < attese; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
    f.cmdSucc->click();
    QStringList testi;
    const auto box = c.Chiamate("MsgBox");
    for (int i = prima; i < box.size(); ++i) testi << box[i].Argomenti["testo"].toString();
    return testi;
}

QStringList ProvaQuarzeo::FinoAiCandidati(ImportazioneQuarzeo& f, const QString& file,
                                          const QString& dal, const QString& al, bool soloNuovi) {
    f.txtFileName->setText(file);
    QStringList box = Avanti(f, 1);
    // Still not on panel 1 means the file was refused, and the box texts say why. Once past this
    // point, only the second step's boxes are returned.
    if (f.Passo != 1) return box;
    f.txtDtaDa->setText(dal);
    f.txtDtaA->setText(al);
    f.chkOnlyNotImported->setChecked(soloNuovi);
    return Avanti(f, 1);
}

QString ProvaQuarzeo::Registra(ImportazioneQuarzeo& f, int attese) {
    Avanti(f);  // 2 -> 3
    Avanti(f);  // 3 -> 4
    for (int i = 0; i < attese; ++i) c.Rispondi("MsgBox", win::Pulsante::OK);
    f.cmdRegistra->click();
    // isVisible is true only when the form itself is shown too, so a test must show the wizard
    // first or it gets an empty text.
    return f.lblRisultati->isVisible() ? f.lblRisultati->text() : QString();
}

QStringList ProvaQuarzeo::Movimenti() {
    QStringList r;
    auto rs = a.db().OpenRecordset(
        "SELECT dtA, Desc, Ent, Usc, sal, GruppoID, SottogruppoID, RisorsaID, ImportQZ, \"check\", "
        "Giroconto FROM T_Mov ORDER BY MovID",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList c;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Fields(i).Value();
            // The date column is handled first and loses its time; a Null date therefore comes out
            // as an empty text rather than "-".
            c << (i == 0 ? v.toDateTime().toString("dd/MM/yyyy") : !v.isValid() ? QString("-") : v.toString());
        }
        r << c.join('|');
    }
    return r;
}

// Meant for comparing before and after an import. Null and empty text look the same here, so use
// Movimenti where that difference matters.
QString ProvaQuarzeo::Stato() {
    QString s;
    for (const char* t : {"T_Mov", "T_Totali", "T_Risorse", "T_Gruppi", "T_Sottogruppi",
                          "T_Modalita", "T_Soggetti", "T_Cont"}) {
        auto rs = a.db().OpenRecordset(QString("SELECT * FROM %1").arg(t), jet::dbOpenSnapshot);
        s += t + QString(":");
        for (; !rs->Eof(); rs->MoveNext())
            for (int i = 0; i < rs->FieldCount(); ++i) s += rs->Fields(i).Value().toString() + ",";
        s += "\n";
    }
    return s;
}

}  // namespace zoqtest
