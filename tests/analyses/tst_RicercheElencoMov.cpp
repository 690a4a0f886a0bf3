// Saved searches of the filtered list: storing under a new name, names
// unique in any letter case, overwriting, recalling, deleting, the hidden
// columns' fields, and writes that fail.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

#include "analyses/frmAnaElencoMov.h"
#include "startup/Liste.h"
#include "tests/analyses/Elenco.h"
#include "tests/support/registro.h"

using namespace zoqtest;

namespace {

QString Testo(Copione& c) { return c.Ultima("MsgBox").Argomenti["testo"].toString(); }

// Saves the filters as a new search under the name typed.
void SalvaNuova(Copione& c, frmAnaElencoMov& f, const char* nome) {
    c.Rispondi("ChiediTesto", nome);
    f.mnuSalvaNuova_Click();
}

QStringList Voci(QComboBox* l) {
    QStringList v;
    for (int i = 0; i < l->count(); ++i) v << l->itemText(i);
    return v;
}

}  // namespace

class tst_RicercheElencoMov : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        if (frmAnaElencoMov::Caricata()) delete &frmAnaElencoMov::Istanza();
    }

    // A new search stores every filter, is listed in its place, selected and
    // recalled.
    void nuova() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        SalvaNuova(c, f, "Mensile");
        f.optEsteso->setChecked(true);
        f.optSal2->setChecked(true);
        f.optUsc->setChecked(true);
        Filtro(f, "chkGruppo", a.spesa);
        Filtro(f, "chkSottogruppo", a.casa);
        Filtro(f, "chkRisorsa", a.cassa);
        Filtro(f, "chkModalita", a.bancomat);
        Filtro(f, "chkSoggetto", a.enel);
        f.txtDescrizione->setText(" luce ");
        f.txtRif->setText("F");
        f.txtCheck->setText("x");
        f.txt_A->setText("15-03-2025");
        SalvaNuova(c, f, "  Luce  ");
        QCOMPARE(Voci(f.cboRicerche), (QStringList{"Luce", "Mensile"}));
        QCOMPARE(f.cboRicerche->currentText(), QString("Luce"));
        const QVariant id = a.Valore("SELECT RicercaID FROM T_Ricerche WHERE Desc = 'Luce'");
        QCOMPARE(LeggiID(f.cboRicerche), id.toInt());
        const auto campo = [&](const char* nome) {
            return a.Valore(QString("SELECT \"%1\" FROM T_Ricerche WHERE RicercaID = ?").arg(nome),
                            {id});
        };
        // Dates as day numbers.
        QCOMPARE(a.Valore("SELECT Dal + 0 FROM T_Ricerche WHERE RicercaID = ?", {id}).toDouble(),
                 double(jet::SerialeDaData(QDate(2025, 3, 1))));
        QCOMPARE(campo("al").toDateTime().date(), QDate(2025, 3, 15));
        QCOMPARE(campo("TipoElenco").toString(), QString("E"));
        QCOMPARE(campo("Saldo").toInt(), 2);
        QCOMPARE(campo("tpo").toInt(), 1);
        QCOMPARE(campo("RaggruppamentoID").toInt(), 0);
        QCOMPARE(campo("GruppoID").toInt(), a.spesa);
        QCOMPARE(campo("SottogruppoID").toInt(), a.casa);
        QCOMPARE(campo("RisorsaID").toInt(), a.cassa);
        QCOMPARE(campo("ModalitaID").toInt(), a.bancomat);
        QCOMPARE(campo("DestinazioneID").toInt(), 0);
        QCOMPARE(campo("SoggettoID").toInt(), a.enel);
        QCOMPARE(campo("Descrizione").toString(), QString(" luce "));  // as typed
        QCOMPARE(campo("Rif").toString(), QString("F"));
        QCOMPARE(campo("check").toString(), QString("x"));
        // The first search stored the defaults.
        QCOMPARE(a.Valore("SELECT TipoElenco || Saldo || tpo FROM T_Ricerche WHERE Desc = "
                          "'Mensile'")
                     .toString(),
                 QString("S02"));

        // Recalling the first and then the second again.
        SelezionaID(f.cboRicerche, LeggiID(f.cboRicerche) - 1);
        QVERIFY(f.optSintetico->isChecked());
        QVERIFY(!f.chkGruppo->isChecked());
        QCOMPARE(f.cboGruppo->currentIndex(), -1);
        QCOMPARE(f.txt_A->text(), QString("31-03-2025"));
        QCOMPARE(f.txtDescrizione->text(), QString());
        SelezionaID(f.cboRicerche, id.toInt());
        QCOMPARE(f.txt_Da->text(), QString("01-03-2025"));
        QCOMPARE(f.txt_A->text(), QString("15-03-2025"));
        QVERIFY(f.optEsteso->isChecked() && f.optSal2->isChecked() && f.optUsc->isChecked());
        QVERIFY(f.chkGruppo->isChecked() && f.chkSottogruppo->isChecked());
        QVERIFY(f.chkRisorsa->isChecked() && f.chkModalita->isChecked());
        QCOMPARE(LeggiID(f.cboSottogruppo), a.casa);
        QCOMPARE(LeggiID(f.cboModalita), a.bancomat);
        QCOMPARE(LeggiID(f.cboSoggetto), a.enel);
        QVERIFY(!f.chkDestinazione->isChecked());
        QVERIFY(f.cboSottogruppo->isEnabled() && f.cboModalita->isEnabled());
        QVERIFY(!f.chkRaggruppamento->isEnabled());
        QCOMPARE(f.txtDescrizione->text(), QString(" luce "));
        QCOMPARE(f.txtCheck->text(), QString("x"));
        QCOMPARE(c.Conta("MsgBox"), 0);
        // Listing trims the texts in their boxes (nothing unsettled is found).
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdElabora_Click();
        QCOMPARE(f.txtDescrizione->text(), QString("luce"));
    }

    void nomi() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        f.cmdSalva_Click();  // the two ways of saving, in a menu
        QVERIFY(f.mnuSalva->isVisible());
        QCOMPARE(f.mnuSalva->actions(), (QList<QAction*>{f.mnuSalvaNuova, f.mnuSalvaCorrente}));
        QCOMPARE(f.mnuSalvaNuova->text(), QString("Salva su nuova ricerca"));
        f.mnuSalva->close();
        SalvaNuova(c, f, "Mensile");
        // A name taken: the box, then the prompt again on the name typed;
        // cancelled there, nothing is stored.
        c.Rispondi("MsgBox", win::Pulsante::OK);
        c.Rispondi("ChiediTesto", "MENSILE");
        c.Rispondi("ChiediTesto", "");
        f.mnuSalvaNuova_Click();
        QCOMPARE(Testo(c), QString("Ricerca già esistente!"));
        QCOMPARE(c.Ultima("ChiediTesto").Argomenti["proposta"].toString(), QString("MENSILE"));
        SalvaNuova(c, f, "   ");
        SalvaNuova(c, f, "");  // the prompt cancelled
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Ricerche").toInt(), 1);
        QCOMPARE(f.cboRicerche->count(), 1);
        // Unusable filters stop the save before the name is asked.
        f.txt_Da->setText("32-01-2025");
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.mnuSalvaNuova_Click();
        QCOMPARE(Testo(c), QString("Data non valida!"));
        QCOMPARE(c.Conta("ChiediTesto"), 5);
    }

    void sovrascritturaECancellazione() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        SalvaNuova(c, f, "Beta");
        SalvaNuova(c, f, "Alfa");
        SalvaNuova(c, f, "Gamma");
        SelezionaID(f.cboRicerche, -1);
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.mnuSalvaCorrente_Click();
        QCOMPARE(Testo(c), QString("Nessuna ricerca corrente!"));
        c.Rispondi("MsgBox", win::Pulsante::OK);
        f.cmdElimina_Click();
        QCOMPARE(Testo(c), QString("Nessuna ricerca corrente!"));
        QCOMPARE(f.cboRicerche->count(), 3);

        // Overwriting keeps the name and the ID.
        f.cboRicerche->setCurrentIndex(1);  // Beta
        f.optEsteso->setChecked(true);
        f.txt_Da->setText("05-03-2025");
        f.mnuSalvaCorrente_Click();
        QCOMPARE(a.Valore("SELECT TipoElenco FROM T_Ricerche WHERE Desc = 'Beta'").toString(),
                 QString("E"));
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Ricerche").toInt(), 3);

        // Deleting asks nothing and recalls the search taking its place.
        f.cboRicerche->setCurrentIndex(0);  // Alfa
        QVERIFY(f.optSintetico->isChecked());
        f.cmdElimina_Click();
        QCOMPARE(Voci(f.cboRicerche), (QStringList{"Beta", "Gamma"}));
        QCOMPARE(f.cboRicerche->currentText(), QString("Beta"));
        QVERIFY(f.optEsteso->isChecked());
        QCOMPARE(f.txt_Da->text(), QString("05-03-2025"));
        f.cboRicerche->setCurrentIndex(1);
        f.cmdElimina_Click();  // the last entry: the one before takes its place
        QCOMPARE(f.cboRicerche->currentText(), QString("Beta"));
        // Deleting the last remaining leaves the filters as they were.
        f.txt_A->setText("20-03-2025");
        f.cmdElimina_Click();
        QCOMPARE(f.cboRicerche->count(), 0);
        QCOMPARE(a.Valore("SELECT count(*) FROM T_Ricerche").toInt(), 0);
        QVERIFY(f.optEsteso->isChecked());
        QCOMPARE(f.txt_A->text(), QString("20-03-2025"));
        QCOMPARE(c.Conta("MsgBox"), 2);
    }

    // Stored rows the window did not write: an empty layout, a category no
    // longer in use, a payee under a hidden column.
    void richiamo() {
        Copione c;
        ArchivioElenco a;
        a.db().Execute(
            "INSERT INTO T_Ricerche (Desc, Dal, al, TipoElenco, Saldo, tpo, GruppoID, "
            "SottogruppoID, SoggettoID, Descrizione) VALUES ('Vecchia', ?, ?, '', 7, 1, ?, ?, ?, "
            "NULL)",
            {QDate(2024, 1, 1), QDate(2024, 12, 31), a.spesa, a.casa, a.enel});
        a.db().Execute("UPDATE T_Gruppi SET InUso = 0 WHERE GruppoID = ?", {a.spesa});
        ColonneRegistro({"SOGGETTO"});
        frmAnaElencoMov& f = Finestra(3, 2025);
        f.txtDescrizione->setText("resta?");
        f.cboRicerche->setCurrentIndex(0);
        QCOMPARE(f.txt_Da->text(), QString("01-01-2024"));
        QCOMPARE(f.txt_A->text(), QString("31-12-2024"));
        QVERIFY(f.optEsteso->isChecked());
        QVERIFY(f.optSal3->isChecked());  // 7 changes nothing
        QVERIFY(f.optUsc->isChecked());
        QVERIFY(!f.chkGruppo->isChecked());
        QCOMPARE(f.cboSottogruppo->currentIndex(), -1);
        QVERIFY(!f.chkSottogruppo->isChecked());
        QVERIFY(!f.chkSoggetto->isChecked());
        QCOMPARE(f.txtDescrizione->text(), QString());  // Null reads as ""
        // Overwritten with the payee column hidden: SoggettoID stays.
        f.mnuSalvaCorrente_Click();
        QCOMPARE(a.Valore("SELECT SoggettoID FROM T_Ricerche").toInt(), a.enel);
        QCOMPARE(a.Valore("SELECT GruppoID FROM T_Ricerche").toInt(), 0);
        QCOMPARE(a.Valore("SELECT TipoElenco FROM T_Ricerche").toString(), QString("E"));
        QCOMPARE(c.Conta("MsgBox"), 0);
    }

    // A write the archive refuses: reported, the pending edit dropped, the
    // row and the list as they were.
    void scrittureFallite() {
        Copione c;
        ArchivioElenco a;
        frmAnaElencoMov& f = Finestra(3, 2025);
        SalvaNuova(c, f, "Mensile");
        a.db().Execute(
            "CREATE TRIGGER no_ricerche_i BEFORE INSERT ON T_Ricerche BEGIN SELECT RAISE(ABORT, "
            "'bloccato'); END");
        a.db().Execute(
            "CREATE TRIGGER no_ricerche_u BEFORE UPDATE ON T_Ricerche BEGIN SELECT RAISE(ABORT, "
            "'bloccato'); END");
        a.db().Execute(
            "CREATE TRIGGER no_ricerche_d BEFORE DELETE ON T_Ricerche BEGIN SELECT RAISE(ABORT, "
            "'bloccato'); END");
        struct Caso {
            std::function<void()> azione;
            const char* procedura;
        } casi[] = {
            {[&] { SalvaNuova(c, f, "Nuova"); }, "mnuSalvaNuova_Click"},
            {[&] {
                 f.optEsteso->setChecked(true);
                 f.mnuSalvaCorrente_Click();
             },
             "mnuSalvaCorrente_Click"},
            {[&] { f.cmdElimina_Click(); }, "cmdElimina_Click"},
        };
        for (const Caso& caso : casi) {
            c.Rispondi("MsgBox", win::Pulsante::OK);
            caso.azione();
            QVERIFY(Testo(c).contains(QString("Procedura: frmAnaElencoMov!") + caso.procedura));
            QCOMPARE(Voci(f.cboRicerche), QStringList{"Mensile"});
            QCOMPARE(f.cboRicerche->currentIndex(), 0);
            QCOMPARE(a.Valore("SELECT count(*) || TipoElenco FROM T_Ricerche").toString(),
                     QString("1S"));
        }
        // The table recordset is usable again.
        a.db().Execute("DROP TRIGGER no_ricerche_u");
        f.mnuSalvaCorrente_Click();
        QCOMPARE(a.Valore("SELECT TipoElenco FROM T_Ricerche").toString(), QString("E"));
    }
};

ZOQ_TEST(tst_RicercheElencoMov)
#include "tst_RicercheElencoMov.moc"
