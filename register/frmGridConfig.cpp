/*
 * Lets the user divide the configurable register columns between a shown and a hidden list and
 * reorder the shown ones. Both lists are views of the shared array ColonneGriglia: each entry
 * carries its descriptor's index as item data, and Descrittore leads from an entry back to the
 * descriptor. Mostra fills the lists, runs the dialog and returns once it is closed. Reordering
 * changes the Column values at once, while moving an entry between lists touches only the lists
 * until Form_Unload writes the visible flags.
 */
#include "register/frmGridConfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "register/ColonneGriglia.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Liste.h"

namespace {

QPointer<frmGridConfig>& istanza() {
    static QPointer<frmGridConfig> f;
    return f;
}

// Returns a reference into the shared array, so assigning through it changes the register's own
// descriptor. The row must exist in the list.
ColonnaGriglia& Descrittore(QListWidget* lista, int voce) {
    return ColonneGriglia[Lista(lista).ItemData(voce)];
}

}  // namespace

// The dialog lives on this stack frame and exec blocks until it closes, so the pointer Istanza
// gives out is valid only during the call.
void frmGridConfig::Mostra(QWidget* proprietario) {
    frmGridConfig f(proprietario);
    istanza() = &f;
    f.Form_Load();
    f.exec();
    istanza() = nullptr;
}

frmGridConfig* frmGridConfig::Istanza() { return istanza(); }

frmGridConfig::frmGridConfig(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmGridConfig"));
    setWindowTitle(QStringLiteral("Configurazione colonne"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 51);

    auto* etichettaVis = new QLabel(QStringLiteral("Colonne visibili"), this);
    auto* etichettaNonVis = new QLabel(QStringLiteral("Colonne non visibili"), this);
    lstVis = new QListWidget(this);
    lstVis->setObjectName(QStringLiteral("lstVis"));
    lstNonVis = new QListWidget(this);
    lstNonVis->setObjectName(QStringLiteral("lstNonVis"));
    const auto pulsante = [this](const char* nome, QStyle::StandardPixmap icona) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(IconaStandard(icona));
        return b;
    };
    cmdToNonVis = pulsante("cmdToNonVis", QStyle::SP_ArrowRight);
    cmdToVis = pulsante("cmdToVis", QStyle::SP_ArrowLeft);
    cmdUp = pulsante("cmdUp", QStyle::SP_ArrowUp);
    cmdDown = pulsante("cmdDown", QStyle::SP_ArrowDown);
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdAiuto = new QPushButton(QStringLiteral("?"), this);
    cmdAiuto->setObjectName(QStringLiteral("cmdAiuto"));
    cmdAiuto->setToolTip(QStringLiteral("Guida in linea"));

    auto* spostamenti = new QVBoxLayout;
    spostamenti->addStretch();
    spostamenti->addWidget(cmdToNonVis);
    spostamenti->addWidget(cmdToVis);
    spostamenti->addStretch();
    auto* ordine = new QVBoxLayout;
    ordine->addStretch();
    ordine->addWidget(cmdUp);
    ordine->addWidget(cmdDown);
    ordine->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdAiuto);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdEsci);
    auto* griglia = new QGridLayout(this);
    griglia->addWidget(etichettaVis, 0, 1);
    griglia->addWidget(etichettaNonVis, 0, 3);
    griglia->addLayout(ordine, 1, 0);
    griglia->addWidget(lstVis, 1, 1);
    griglia->addLayout(spostamenti, 1, 2);
    griglia->addWidget(lstNonVis, 1, 3);
    griglia->addLayout(pulsanti, 2, 0, 1, 4);

    connect(cmdToNonVis, &QToolButton::clicked, this, [this] { cmdToNonVis_Click(); });
    connect(cmdToVis, &QToolButton::clicked, this, [this] { cmdToVis_Click(); });
    // The slot ignores the item passed and works on the current row, which the double click has
    // already set.
    connect(lstVis, &QListWidget::itemDoubleClicked, this, [this] { cmdToNonVis_Click(); });
    connect(lstNonVis, &QListWidget::itemDoubleClicked, this, [this] { cmdToVis_Click(); });
    connect(cmdUp, &QToolButton::clicked, this, [this] { cmdUp_Click(); });
    connect(cmdDown, &QToolButton::clicked, this, [this] { cmdDown_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    AttivaAiutoF1(this);
}

void frmGridConfig::Form_Load() {
    // Descriptor 0 is the default sort column: never offered.
    for (short i = 1; i <= NrColonne; ++i) {
        const ColonnaGriglia& c = ColonneGriglia[i];
        if (!c.userconfig) continue;
        // The index i, not the list row, identifies the column from here on, since rows change
        // with every sort.
        AggiungiVoce(Lista(c.visible ? lstVis : lstNonVis), c.Caption, i);
    }
    Riordina(lstVis);
    Riordina(lstNonVis);
}

void frmGridConfig::Riordina(QListWidget* lista) {
    // Into ascending grid columns, entries with their item data.
    const int n = lista->count();
    // Each pass carries the highest remaining column to the end: columns 5, 3, 4 become 3, 4, 5
    // after the first. An empty list gives n - 1 = -1 and no pass.
    for (int i = 0; i < n - 1; ++i)
        for (int j = 0; j < n - 1 - i; ++j)
            if (Descrittore(lista, j).Column > Descrittore(lista, j + 1).Column)
                ScambiaVoci(Lista(lista), short(j), short(j + 1));
}

void frmGridConfig::Scorri(short passo) {
    const int k = lstVis->currentRow();
    const int altra = k + passo;
    // k needs its own test: with nothing selected it is -1, and a step of 1 would give altra = 0,
    // a valid row.
    if (k < 0 || altra < 0 || altra >= lstVis->count()) return;
    const qint32 id = Lista(lstVis).ItemData(k);
    // The two entries trade grid columns, and the sort then moves them in the list. Hidden columns
    // between them keep their place: with shown columns 3 and 6 and a hidden one at 4, the trade
    // still uses 3 and 6.
    Scambia(Descrittore(lstVis, k).Column, Descrittore(lstVis, altra).Column);
    Riordina(lstVis);
    // The selection moves with its entry.
    for (int i = 0; i < lstVis->count(); ++i)
        if (Lista(lstVis).ItemData(i) == id) lstVis->setCurrentRow(i);
}

void frmGridConfig::cmdUp_Click() { Scorri(-1); }

void frmGridConfig::cmdDown_Click() { Scorri(1); }

void frmGridConfig::Sposta(QListWidget* da, QListWidget* a) {
    const int k = da->currentRow();
    if (k < 0) return;
    // The entry is copied before it is removed, because its text and item data are read from row
    // k. Its Column stays as it was, so the sort puts it by its old grid position in the other
    // list.
    AggiungiVoce(Lista(a), da->item(k)->text(), Lista(da).ItemData(k));
    RimuoviSelezionato(Lista(da));
    Riordina(a);
}

void frmGridConfig::cmdToNonVis_Click() { Sposta(lstVis, lstNonVis); }

void frmGridConfig::cmdToVis_Click() { Sposta(lstNonVis, lstVis); }

void frmGridConfig::cmdEsci_Click() { close(); }

// Turns list membership into the visible flags, once per window: scaricata_ makes a further call
// do nothing. Columns that are not user-configurable are in neither list and keep their flag.
void frmGridConfig::Form_Unload() {
    if (scaricata_) return;
    scaricata_ = true;
    for (int i = 0; i < lstVis->count(); ++i) Descrittore(lstVis, i).visible = true;
    for (int i = 0; i < lstNonVis->count(); ++i) Descrittore(lstNonVis, i).visible = false;
}

void frmGridConfig::done(int risultato) {
    // Closing is never refused, and keeps every change.
    Form_Unload();
    // Comes after Form_Unload so that the flags are already stored when exec returns to Mostra.
    QDialog::done(risultato);
}
