/*
 * Edits one free note per month, stored in T_Note under the first day of the month. A change in
 * the lists or a call of Carica leads to CaricaNte, which saves the old month's text, then takes
 * the new month from the lists and reads its note. dataNota_ names the month whose text is in the
 * box; while it is null there is nothing to save. The recordset is the window's own, opened in
 * Form_Load and released in Scarica.
 */
#include "planner/frmStrNote.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/CasellaNote.h"
#include "planner/SceltaMese.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmStrNote>;

}  // namespace

frmStrNote& frmStrNote::Istanza() { return Unica::IstanzaCaricata(); }

bool frmStrNote::Caricata() { return Unica::Caricata(); }

frmStrNote::frmStrNote()
    : FinestraNote(QStringLiteral("frmStrNote"), QStringLiteral("Annotazioni mensili"), 84) {

    mese = std::make_unique<SceltaMese>(this, [this] {
        CaricaNte();
        txtNote->setFocus();
    });
    cboMese = mese->cboMese;
    cboAnno = mese->cboAnno;
    UpDown1 = mese->UpDown1;
    txtNote = NuovaCasellaNote(nullptr);
    txtNote->setParent(this);
    txtNote->setMinimumSize(420, 260);
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));

    mese->riga->addStretch();
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(mese->riga);
    colonna->addWidget(txtNote, 1);
    colonna->addLayout(RigaPulsanti({}, {cmdAiuto, cmdEsci}));
    resize(480, 360);

    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    QList<QWidget*> ordine = mese->OrdineTab();
    ordine << txtNote << cmdAiuto << cmdEsci;
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

frmStrNote::~frmStrNote() { Unica::Dimentica(this); }

void frmStrNote::Form_Load() {
    rsNote = DatiArchivio().DbArchivio->OpenRecordset(QStringLiteral("T_Note"), jet::dbOpenTable);
    rsNote->setIndex(QStringLiteral("00i"));
}

// Imposta is silent, so CaricaNte is called here. If the old text cannot be saved, the window
// still comes to the front, with the old month and its text.
void frmStrNote::Carica(const QDate& d) {
    mese->Imposta(short(d.month()), short(d.year()));
    CaricaNte();
    show();
    raise();
    activateWindow();
    txtNote->setFocus();
}

void frmStrNote::CaricaNte() {
    if (!SalvaNte()) {
        // The month stays: the lists go back to it.
        if (dataNota_.isValid())
            mese->Imposta(short(dataNota_.month()), short(dataNota_.year()));
        return;
    }
    setWindowTitle(QStringLiteral("Note di ") + mese->Testo());
    // The save above still needed the old dataNota_, so it changes only here. "Marzo 2024" becomes
    // 1 March 2024, the key of the seek.
    dataNota_ = QDate(mese->Anno(), mese->Mese(), 1);
    try {
        rsNote->Seek("=", dataNota_);
        MostraNote(txtNote, rsNote->NoMatch() ? QString() : NzStr(rsNote->Fields("nte").Value()));
    } catch (...) {
        MostraNote(txtNote, QString());
        GestioneErrore(QStringLiteral("frmStrNote!CaricaNte"));
    }
    // Read back from the box, so that SalvaNte later compares two texts that came the same way.
    notaCaricata_ = TestoNote(txtNote);
    txtNote->setFocus();  // kept until the window shows
}

// An unchanged note writes nothing, so looking at a month without a note adds no row. A note that
// was emptied keeps its row, with an empty text.
bool frmStrNote::SalvaNte() {
    if (!dataNota_.isValid()) return true;
    const QString testo = TestoNote(txtNote);
    if (testo == notaCaricata_) return true;
    try {
        rsNote->Seek("=", dataNota_);
        if (rsNote->NoMatch())
            rsNote->AddNew();
        else
            rsNote->Edit();
        rsNote->Fields("dtA") = dataNota_;
        rsNote->Fields("nte") = testo;
        rsNote->Update();
        notaCaricata_ = testo;
        return true;
    } catch (...) {
        if (rsNote) rsNote->AnnullaModifica();
        GestioneErrore(QStringLiteral("frmStrNote!SalvaNte"));
        return false;
    }
}

void frmStrNote::Scarica() {
    notaCaricata_.clear();
    // A null dataNota_ makes a later SalvaNte return before it reaches the released recordset.
    dataNota_ = QDate();
    // Let go, the window's own recordset is closed.
    rsNote.reset();
    Unica::Dimentica(this);
}
