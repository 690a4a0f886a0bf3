#pragma once
// The five-step wizard that imports an invoicing archive (.qzt, a Jet file
// read through platform/mdb, never written) into the open archive as new
// T_Mov rows: 0 the file and its password, 1 the period, 2 the candidates,
// 3 category, sub-category and account for income (column 0) and expense
// (column 1), 4 the check character and the registration.
//
// How a variant plugs in:
// - it passes its VarianteQuarzeo (captions, registry keys, generation
//   rule, texts, key separator, CFG prefix, help topic) to the constructor;
// - its own constructor puts its candidate list(s) into AreaCandidati, the
//   top of panel 2 (cmdSeleziona(0)/(1) sit below and call Seleziona);
// - ElencaCandidati reads the foreign archive for the period (dbOrigine,
//   IDImportazione set) and fills its lists, using Chiave and GiaImportata
//   for chkOnlyNotImported; it shows its own message and returns false when
//   nothing is listed;
// - ControllaPasso3 may refuse to leave panel 3 (default: passes);
// - RigheDaRegistrare derives the rows of the ticked candidates; it may add
//   lines to the result label through NoteRisultato;
// - CompletaRiga may set further fields of each row before it is stored
//   (account, payee, transfer number...; default: none).
// The frame writes the CFG rows, checks the columns the rows need, writes
// every row in one ScritturaMovimenti (all or nothing) and shows the result:
// "Importazione terminata:", the count, a line for rows without a valid
// date, then NoteRisultato. A variant whose rows need more (their own
// account, payee, mode, a transfer number from NuovoNumeroGiroconto, which
// raises on a missing counter) sets it in CompletaRiga, as frmImportQZ09
// does.
// Foreign read errors are reported as "<window>!cmdSucc_Click" (or
// "!cmdRegistra_Click") and the wizard stays where it is.

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/mdb/mdb.h"

class CasellaData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QStackedLayout;
class QVBoxLayout;

namespace jet {
class Recordset;
}

// What differs between the variants.
struct VarianteQuarzeo {
    QString Nome;    // the window's object name, also in error reports
    QString Titolo;  // caption
    QString EtichettaFile;
    QString Informazioni;       // lblInfo on panel 0
    QString TestoPeriodo;       // the text of panel 1
    QString TestoSoloNuovi;     // caption of chkOnlyNotImported
    QString TestoParametri;     // the text of panel 3
    // Start folder of "Sfoglia...": a registry value; with CartellaArchivi
    // the value, a separator and "Archivi" (nothing when the value is empty).
    quint32 RadiceCartella = 0;
    QString ChiaveCartella;
    QString ValoreCartella;
    bool CartellaArchivi = false;
    // The file name proposed at load: a value of HKCU, or, when ChiaveNome
    // is empty, the CFG row PrefissoCFG + "NomeFile" (which the
    // registration then writes).
    QString ChiaveNome;
    QString ValoreNome;
    // TConfig: ManArc_ApplVersion equal to Generazione (at least, with
    // GenerazioneMinima) and ManArc_ApplRevision at least RevisioneMinima.
    int Generazione = 0;
    bool GenerazioneMinima = false;
    int RevisioneMinima = 0;
    QString TestoGenerazione;  // after "L'archivio non può essere importato"
    QString Motivo3343;
    QString SeparatoreChiave;  // between IDImportazione and the row's identifier
    QString PrefissoCFG;       // "ImpQZ06_"
    int Aiuto = 0;
};

// One transaction derived from the foreign archive.
struct RigaQuarzeo {
    QVariant Data;       // a QDate; Null or outside the register's years: not written
    QString Desc;        // cut to 80 characters when written
    double Importo = 0;  // above 0: income of column 0; else expense of column 1
    bool Saldato = false;
    QString Chiave;      // the import key
};

class ImportazioneQuarzeo : public QDialog {
public:
    ImportazioneQuarzeo(const VarianteQuarzeo& variante, QWidget* genitore = nullptr);
    ~ImportazioneQuarzeo() override;

    const VarianteQuarzeo& Variante() const { return v_; }

    // Panels frmPan(0) to frmPan(4), one shown at a time.
    QWidget* frmPan[5];
    QLineEdit* txtFileName;
    QPushButton* cmdSfoglia;
    QLineEdit* txtPwd;
    QLabel* lblInfo;
    CasellaData* txtDtaDa;
    CasellaData* txtDtaA;
    QPushButton* cmdDtaDa;
    QPushButton* cmdDtaA;
    QCheckBox* chkOnlyNotImported;
    QPushButton* cmdSeleziona[2];
    QComboBox* cboGrp[2];
    QComboBox* cboSubGrp[2];
    QComboBox* cboRis[2];
    QLineEdit* txtCheck;
    QLabel* lblRisultati;
    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QPushButton* cmdRegistra;
    QPushButton* cmdEsci;
    QPushButton* cmdAiuto;

    short Passo = 0;
    void MostraPasso(short delta);  // -1, 0 or +1

    void cmdSucc_Click();
    void cmdPrec_Click();
    void cmdRegistra_Click();
    void cmdSfoglia_Click();
    void cboGrp_Click(int i);

    // The foreign archive opened at step 0, its identity and its row of
    // T_ImportQZ (set at step 1).
    mdb::DatabasePtr dbOrigine;
    QString DbGuidOrigine;
    qint32 IDImportazione = 0;

protected:
    // The variant's part; see the head of this file.
    virtual bool ElencaCandidati(const QDate& dal, const QDate& al) = 0;
    virtual bool ControllaPasso3() { return true; }
    virtual QVector<RigaQuarzeo> RigheDaRegistrare() = 0;
    // The variant's own fields of the row at position riga of what
    // RigheDaRegistrare gave, set inside the write just before it is stored.
    virtual void CompletaRiga(int riga, jet::Recordset& mov) {
        Q_UNUSED(riga);
        Q_UNUSED(mov);
    }
    virtual void Seleziona(bool spunta) = 0;

    // IDImportazione, the variant's separator and the identifier.
    QString Chiave(const QVariant& id) const;
    // True when some T_Mov row carries the key.
    bool GiaImportata(const QString& chiave) const;
    // The columns asked for must have an account and then a category, in
    // column order; the first missing one gives its message and false.
    bool ControllaColonne(bool entrate, bool uscite);

    QVBoxLayout* AreaCandidati;
    // Lines added below the count by the current registration.
    QStringList NoteRisultato;

    void showEvent(QShowEvent* e) override;

private:
    // The five panels, one function each; the buttons and the layout.
    void PannelloArchivio();
    void PannelloPeriodo();
    void PannelloCandidati();
    void PannelloParametri();
    void PannelloAvvio();
    void Disponi();
    void OrdineTab();
    void Form_Load();
    bool ApriOrigine();
    bool ControllaConfigurazione();
    bool PeriodoEArchivio(QDate& dal, QDate& al);
    void ScriviCFG();
    QString CFG(const char* chiave) const { return v_.PrefissoCFG + QLatin1String(chiave); }
    void Avanza();

    VarianteQuarzeo v_;
    QStackedLayout* pannelli_;
    bool caricata_ = false;
};
