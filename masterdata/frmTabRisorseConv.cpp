/*
 * Builds the currency conversion question and turns the user's choice into two public fields the
 * caller reads after the dialog has gone from the screen. The constructor lays out three numbered
 * choices and ties each button to its handler, which stores an answer and ends the modal loop. All
 * three handlers end with accept(), so the dialog's result code does not tell the choices apart:
 * RispostaConversione does.
 */
#include "masterdata/frmTabRisorseConv.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmTabRisorseConv::frmTabRisorseConv(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTabRisorseConv"));
    setWindowTitle(QStringLiteral("Conversione valute"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto etichetta = [this](const char* nome, const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(QString::fromLatin1(nome));
        l->setWordWrap(true);
        return l;
    };
    auto pulsante = [this](const char* nome, const QString& testo) {
        auto* p = new QPushButton(testo, this);
        p->setObjectName(QString::fromLatin1(nome));
        return p;
    };
    lblInfo = etichetta("lblInfo", QStringLiteral("Si è modificata la valuta della risorsa: quale "
                                                  "azione desideri effettuare?"));
    Label1 = etichetta("Label1", QStringLiteral("1."));
    Label2 = etichetta("Label2",
                       QStringLiteral("Convertire gli importi dei movimenti di questa risorsa "
                                      "usando il tasso di cambio impostato nelle valute - SCELTA "
                                      "CONSIGLIATA -"));
    Command2 = pulsante("Command2", QStringLiteral("Avvia conversione importi"));
    Label7 = etichetta("Label7", QStringLiteral("Arrotondamento:"));
    cboDecimals = new QComboBox(this);
    cboDecimals->setObjectName(QStringLiteral("cboDecimals"));
    // An item's position is the number of decimals it stands for, and Command2_Click relies on
    // that by reading the index directly. Index 0 shows "1.455.000" without a comma, index 2 shows
    // "1.455.000,00". Items added, removed or sorted differently would change the rounding asked
    // for.
    for (int i = 0; i <= 8; ++i)
        cboDecimals->addItem(QString::number(i) + QStringLiteral(" - (Es: 1.455.000") +
                             (i > 0 ? QLatin1Char(',') + QString(i, QLatin1Char('0')) : QString()) +
                             QLatin1Char(')'));
    cboDecimals->setCurrentIndex(2);
    Label3 = etichetta("Label3", QStringLiteral("2."));
    Label4 = etichetta("Label4",
                       QStringLiteral("Lasciare inalterati gli importi dei movimenti di questa "
                                      "risorsa senza effettuare alcun cambio."));
    Command3 = pulsante("Command3", QStringLiteral("Nessuna conversione"));
    Label5 = etichetta("Label5", QStringLiteral("3."));
    Label6 = etichetta("Label6",
                       QStringLiteral("Non eseguire nulla e tornare al passaggio precedente."));
    Command1 = pulsante("Command1", QStringLiteral("Annulla"));

    auto* g = new QGridLayout(this);
    g->addWidget(lblInfo, 0, 0, 1, 3);
    g->addWidget(Label1, 1, 0, Qt::AlignTop);
    g->addWidget(Label2, 1, 1);
    g->addWidget(Command2, 1, 2);
    g->addWidget(Label7, 2, 1, Qt::AlignRight);
    g->addWidget(cboDecimals, 2, 2);
    g->addWidget(Label3, 3, 0, Qt::AlignTop);
    g->addWidget(Label4, 3, 1);
    g->addWidget(Command3, 3, 2);
    g->addWidget(Label5, 4, 0, Qt::AlignTop);
    g->addWidget(Label6, 4, 1);
    g->addWidget(Command1, 4, 2);
    g->setColumnMinimumWidth(1, 320);
    // The window follows the layout's size hint and cannot be resized by the user, so the minimum
    // width of column 1 is what gives the wrapping texts their room.
    g->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
}

// The decimals are stored together with "SI"; the other two answers leave DecimaliConversione as
// it was.
void frmTabRisorseConv::Command2_Click() {
    DecimaliConversione = short(cboDecimals->currentIndex());
    RispostaConversione = QStringLiteral("SI");
    accept();
}

void frmTabRisorseConv::Command3_Click() {
    RispostaConversione = QStringLiteral("NO");
    accept();
}

// This button goes through accept() like the others, so a caller testing only for
// QDialog::Accepted would take a cancelled save for a confirmed one.
void frmTabRisorseConv::Command1_Click() {
    RispostaConversione = QStringLiteral("ANNULLA");
    accept();
}

// A close other than by a button: no choice.
void frmTabRisorseConv::closeEvent(QCloseEvent* e) {
    // A spontaneous close comes from the window system, such as the title bar's button. One
    // started by the program skips this assignment, so it does not by itself replace an answer
    // already stored here.
    if (e->spontaneous()) RispostaConversione = QStringLiteral("ANNULLA");
    QDialog::closeEvent(e);
}

// Esc arrives here without passing through any button, hence the answer is set again before the
// base ends the dialog.
void frmTabRisorseConv::reject() {
    RispostaConversione = QStringLiteral("ANNULLA");
    QDialog::reject();
}
