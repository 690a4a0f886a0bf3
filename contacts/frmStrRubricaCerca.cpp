/*
 * Searches the address book's list for the next entry that matches a text, taking its settings
 * straight from the dialog's controls. Cerca walks the list by position, moves the shared
 * recordset to each entry and passes the ticked columns to CampoCorrisponde; a match becomes the
 * list's current row, from which the next search goes on. A started search only hides the dialog,
 * so its controls keep the settings, while cancelling unloads it.
 */
#include "contacts/frmStrRubricaCerca.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "contacts/frmStrRubrica.h"
#include "platform/win/Clessidra.h"
#include "startup/DatiArchivio.h"
#include "startup/Guida.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmStrRubricaCerca>;

struct Dove {
    const char* testo;
    const char* campo;
};
// The position in this table is also the index in chkDov: the constructor takes the caption from
// it and Cerca the column.
const Dove kDove[6] = {{"Denominazione", "Desc"}, {"Indirizzo", "Ind"}, {"Citta'", "Cit"},
                       {"Riferimento", "Rif"},    {"Libero", "Lib"},    {"Note", "nte"}};
// Captions by index in optCor; CampoCorrisponde tests the same indices, so the order must not
// change alone.
const char* const kCorrispondenza[3] = {"Parte del campo", "Campo intero", "Inizio del campo"};

}  // namespace

frmStrRubricaCerca& frmStrRubricaCerca::Istanza() {
    // The address book is asked for only if it is loaded, so that opening this dialog does not
    // create it.
    return Unica::Istanza(frmStrRubrica::Caricata() ? &frmStrRubrica::Istanza() : nullptr);
}

bool frmStrRubricaCerca::Caricata() { return Unica::Caricata(); }

// The deletion is deferred because the call also comes from the dialog's own handlers, which still
// have to return into the object.
void frmStrRubricaCerca::Scarica() { Unica::Scarica(win::Eliminazione::Differita); }

// Caricata comes first: Istanza alone would create a dialog just to answer no.
bool frmStrRubricaCerca::Attiva() { return Caricata() && Istanza().RicercaAttiva; }

frmStrRubricaCerca::frmStrRubricaCerca(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStrRubricaCerca"));
    setWindowTitle(QStringLiteral("Ricerca nella rubrica"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 79);

    auto* etichetta = new QLabel(QStringLiteral("&Cosa cercare"), this);
    etichetta->setObjectName(QStringLiteral("lblCerca"));
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    txtCerca->setMinimumWidth(280);
    etichetta->setBuddy(txtCerca);

    auto* dove = new QGroupBox(QStringLiteral(" &Dove "), this);
    dove->setObjectName(QStringLiteral("fraDove"));
    auto* gDove = new QGridLayout(dove);
    for (int i = 0; i < 6; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(kDove[i].testo), dove);
        c->setObjectName(QStringLiteral("chkDov(%1)").arg(i));
        // Fills two columns of three from top to bottom: box 4 ("Libero") goes to row 1, column 1.
        gDove->addWidget(c, i % 3, i / 3);
        chkDov[size_t(i)] = c;
    }
    chkDov[0]->setChecked(true);

    auto* corr = new QGroupBox(QStringLiteral(" C&orrispondenza "), this);
    corr->setObjectName(QStringLiteral("fraCorrispondenza"));
    auto* lCorr = new QVBoxLayout(corr);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(kCorrispondenza[i]), corr);
        o->setObjectName(QStringLiteral("optCor(%1)").arg(i));
        lCorr->addWidget(o);
        optCor[size_t(i)] = o;
    }
    optCor[0]->setChecked(true);

    chkDis = new QCheckBox(QStringLiteral("D&istingui maiusc/minusc"), this);
    chkDis->setObjectName(QStringLiteral("chkDis"));
    cmdCerca = PulsantePredefinito(this, "cmdCerca", QStringLiteral("C&erca"));
    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("&Annulla"));

    auto* testo = new QHBoxLayout;
    testo->addWidget(etichetta);
    testo->addWidget(txtCerca, 1);
    auto* scelte = new QHBoxLayout;
    scelte->addWidget(dove);
    scelte->addWidget(corr);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(testo);
    tutto->addLayout(scelte);
    tutto->addWidget(chkDis);
    tutto->addLayout(RigaPulsanti({}, {cmdCerca, cmdAnnulla}));
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdCerca, &QPushButton::clicked, this, [this] { cmdCerca_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    AttivaAiutoF1(this);
}

void frmStrRubricaCerca::cmdCerca_Click() {
    RicercaAttiva = true;
    // Cerca catches its own errors, so the dialog is hidden even after a failure. RicercaAttiva
    // stays true also when nothing was found.
    Cerca(true);
    hide();
}

void frmStrRubricaCerca::cmdAnnulla_Click() { Scarica(); }

// QDialog's own reject would merely hide the dialog and leave the settings and RicercaAttiva in
// force.
void frmStrRubricaCerca::reject() { cmdAnnulla_Click(); }

void frmStrRubricaCerca::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    txtCerca->setFocus();
}

void frmStrRubricaCerca::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // The event comes on losing activation as well, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) txtCerca->setFocus();
}

// The close box unloads the dialog.
void frmStrRubricaCerca::closeEvent(QCloseEvent* e) {
    e->accept();
    // Caricata is tested before Istanza, which would otherwise create a new dialog during the
    // closing; the comparison makes sure that the loaded dialog is this one.
    if (Unica::Caricata() && &Istanza() == this) Scarica();
}

void frmStrRubricaCerca::Cerca(bool dallInizio) {
    try {
        win::Clessidra clessidra;
        // Lets the window repaint before the loop, which handles no events until it ends.
        QCoreApplication::processEvents();
        const bool maiuscole = chkDis->isChecked();
        QString testo = txtCerca->text().trimmed();
        if (!maiuscole) testo = testo.toUpper();
        QListWidget* lista = frmStrRubrica::Istanza().lstLst;
        const jet::RecordsetPtr& rs = DatiArchivio().rsRubrica;
        // With row 4 selected, find next starts at 5. With no selection currentRow is -1, so it
        // starts at 0. The search does not wrap round.
        for (int posizione = dallInizio ? 0 : lista->currentRow() + 1;; ++posizione) {
            if (posizione >= lista->count()) {
                Avviso(QStringLiteral("Ricerca terminata!"));
                return;
            }
            // Moves the shared recordset to the entry of this row; a row whose record is not found
            // is skipped.
            if (!TrovaID(rs, Lista(lista).ItemData(posizione))) continue;
            for (int i = 0; i < 6; ++i) {
                // With no box ticked no field is compared, and the search runs to its closing
                // message.
                if (!chkDov[size_t(i)]->isChecked()) continue;
                QString campo = NzStr(rs->Fields(QString::fromLatin1(kDove[i].campo)).Value());
                if (!maiuscole) campo = campo.toUpper();
                if (CampoCorrisponde(campo, testo)) {
                    lista->setCurrentRow(posizione);
                    return;
                }
            }
        }
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!Cerca"));
    }
}

// Compared by character code: case is ignored only through the upper-casing
// of both texts. An empty search text begins every field, an empty one too.
bool frmStrRubricaCerca::CampoCorrisponde(const QString& campo, const QString& testo) const {
    // contains is true for an empty text, so the isEmpty test keeps empty fields from matching an
    // empty search here. For "ROSSI MARIO", the text "MARIO" matches only as part of the field: it
    // is not the whole, and left(5) is "ROSSI".
    if (optCor[0]->isChecked() && !campo.isEmpty() && campo.contains(testo)) return true;
    if (optCor[1]->isChecked() && campo == testo) return true;
    if (optCor[2]->isChecked() && campo.left(testo.size()) == testo) return true;
    return false;
}
