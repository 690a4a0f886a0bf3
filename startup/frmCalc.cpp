/*
 * Runs a modal calculator as a small state machine fed by button clicks. The entry lives as text
 * in Readout, and ShowOut derives both the display and valoreCorrente_ from it, so a change of the
 * text has to be followed by ShowOut. UltimoTasto, ContaOperandi and OperatoreInSospeso decide
 * whether the next key extends a number, starts one or applies the pending operation. Typed keys
 * are turned into clicks on the same buttons, so mouse and keyboard share one path. Mostra sets
 * the state up and returns the value once the window is hidden; ApriCalcolatrice ties it to an
 * input box.
 */
#include "startup/frmCalc.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "platform/grid/FormatoNumero.h"
#include "platform/grid/TastiVB.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "startup/Icone.h"
#include "startup/PosizioneForm.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

constexpr double kLire = 1936.27;
// The order is shared with Operator[]: the captions, Operator_Click and the key search in
// Form_KeyPress go by this index, and FuocoUguale expects "=" at 4.
const char* const kOperatori[] = {"/", "+", "X", "-", "="};

using Unica = win::IstanzaUnica<frmCalc>;

QString Separatore() { return QString(SeparatoreDecimale); }

// The shortest text of at most 15 significant digits, locale separator.
QString NumeroSemplice(double v) { return grid::NumeroGenerale(v); }

// An operand that is not a number counts as 0.
double Numero(const QString& testo) {
    double v = 0;
    return win::TestoNumerico(testo, &v) ? v : 0.0;
}

void MessaggioErrore(const char* testo) {
    MostraMessaggio(QString::fromUtf8(testo),
                    {.icona = win::Icona::Esclamazione, .titolo = QStringLiteral("Calcolatrice")});
}

}  // namespace

frmCalc& frmCalc::Istanza() { return Unica::Istanza(); }

frmCalc::frmCalc() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(QStringLiteral("Calcolatrice"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblShowout = new QLabel(this);
    lblShowout->setObjectName(QStringLiteral("lblShowout"));
    lblShowout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblShowout->setFrameShape(QFrame::Panel);
    lblShowout->setFrameShadow(QFrame::Sunken);
    lblShowout->setMinimumHeight(26);
    QFont f = lblShowout->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    lblShowout->setFont(f);
    // The entry text and the cancel button lie outside the visible area.
    Readout = new QLabel(this);
    Readout->setObjectName(QStringLiteral("Readout"));
    Readout->setGeometry(-400, -400, 100, 20);

    const auto pulsante = [this](const QString& nome, const QString& testo) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(nome);
        b->setMinimumSize(34, 26);
        // Key presses go to the button that has the focus, so each button needs the filter for
        // typed digits to reach Form_KeyPress.
        b->installEventFilter(this);
        return b;
    };
    for (short i = 0; i < 10; ++i) {
        Number[i] = pulsante(QStringLiteral("Number_") + QString::number(i), QString::number(i));
        connect(Number[i], &QPushButton::clicked, this, [this, i] { Number_Click(i); });
    }
    for (short i = 0; i < 5; ++i) {
        Operator[i] = pulsante(QStringLiteral("Operator_") + QString::number(i),
                               QString::fromLatin1(kOperatori[i]));
        connect(Operator[i], &QPushButton::clicked, this, [this, i] { Operator_Click(i); });
    }
    Decimal = pulsante(QStringLiteral("Decimal"), QStringLiteral(","));
    Percent = pulsante(QStringLiteral("Percent"), QStringLiteral("%"));
    Cancel = pulsante(QStringLiteral("Cancel"), QStringLiteral("C"));
    Cancel->setToolTip(QStringLiteral("Cancella l'operazione in corso"));
    CancelEntry = pulsante(QStringLiteral("CancelEntry"), QStringLiteral("C&e"));
    CancelEntry->setToolTip(QStringLiteral("Cancella l'ultimo inserimento"));
    cmdEur2Lit = pulsante(QStringLiteral("cmdEur2Lit"), QStringLiteral("€ → L"));
    cmdEur2Lit->setToolTip(QStringLiteral("Conversione Euro/Lire"));
    cmdLit2Eur = pulsante(QStringLiteral("cmdLit2Eur"), QStringLiteral("L → €"));
    cmdLit2Eur->setToolTip(QStringLiteral("Conversione Lire/Euro"));
    cmdExit = pulsante(QStringLiteral("cmdExit"), QStringLiteral("Esci"));
    // Left out of the grid below, but still a working button: eventFilter clicks it on Escape.
    cmdExit->setGeometry(-400, -300, 40, 20);
    connect(Decimal, &QPushButton::clicked, this, [this] { Decimal_Click(); });
    connect(Percent, &QPushButton::clicked, this, [this] { Percent_Click(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { Cancel_Click(); });
    connect(CancelEntry, &QPushButton::clicked, this, [this] { CancelEntry_Click(); });
    connect(cmdEur2Lit, &QPushButton::clicked, this, [this] { cmdEur2Lit_Click(); });
    connect(cmdLit2Eur, &QPushButton::clicked, this, [this] { cmdLit2Eur_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });

    auto* tasti = new QGridLayout;
    tasti->setSpacing(3);
    const auto metti = [tasti](QPushButton* b, int riga, int colonna, int colonne = 1) {
        tasti->addWidget(b, riga, colonna, 1, colonne);
    };
    metti(Number[7], 0, 0);
    metti(Number[8], 0, 1);
    metti(Number[9], 0, 2);
    metti(Operator[0], 0, 3);
    metti(Cancel, 0, 4);
    metti(Number[4], 1, 0);
    metti(Number[5], 1, 1);
    metti(Number[6], 1, 2);
    metti(Operator[2], 1, 3);
    metti(CancelEntry, 1, 4);
    metti(Number[1], 2, 0);
    metti(Number[2], 2, 1);
    metti(Number[3], 2, 2);
    metti(Operator[3], 2, 3);
    metti(Percent, 2, 4);
    metti(Number[0], 3, 0);
    metti(Decimal, 3, 1);
    metti(Operator[1], 3, 2);
    metti(Operator[4], 3, 3, 2);
    metti(cmdEur2Lit, 4, 0, 2);
    metti(cmdLit2Eur, 4, 2, 3);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(6, 6, 6, 6);
    colonna->addWidget(lblShowout);
    colonna->addLayout(tasti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

QString frmCalc::Lettura() const { return Readout->text(); }

void frmCalc::ImpostaLettura(const QString& testo) { Readout->setText(testo); }

void frmCalc::FuocoUguale() { Operator[4]->setFocus(); }

// The value is taken from the entry text, not from the rounded display, so decimals past the sixth
// are kept in valoreCorrente_. A text that is no finite number, such as a lone "-", is shown as it
// stands and counts as 0.
void frmCalc::ShowOut() {
    const QString t = Lettura();
    double v = 0;
    const bool numero = win::TestoNumerico(t, &v) && std::isfinite(v);
    lblShowout->setText(numero ? grid::FormattaNumeroCella(v, QStringLiteral("#,##0.######")) : t);
    valoreCorrente_ = numero ? v : 0.0;
}

// The branch depends on valoreCorrente_, which the caller sets first. With a start value of 10,
// the keys + 5 = give 15: the 10 already counts as one operand, so + only becomes the pending
// operator. With 0 nothing is counted yet, and the first typed number becomes the first operand.
void frmCalc::Inizializza() {
    if (valoreCorrente_ == 0) {
        ConDecimali = false;
        ContaOperandi = 0;
        UltimoTasto = QStringLiteral("NONE");
        OperatoreInSospeso = QStringLiteral(" ");
    } else {
        // A start value stands as a finished result.
        PrimoOperando = valoreCorrente_;
        UltimoTasto = QStringLiteral("OPS");
        OperatoreInSospeso = QStringLiteral("=");
        ContaOperandi = 1;
    }
    dopoConversione_ = false;
    ImpostaLettura(NumeroSemplice(valoreCorrente_));
    ShowOut();
}

double frmCalc::Mostra(double inizio) {
    valoreCorrente_ = inizio;
    Inizializza();
    // Cleared for each showing, because the same window is used again and may have been left with
    // Escape the last time.
    UscitaConEsci = false;
    // Hiding a modal dialog ends exec(), which is why the ways out only call hide(). The window
    // and its fields survive, so valoreCorrente_ can still be read here.
    exec();
    return UscitaConEsci ? inizio : valoreCorrente_;
}

void frmCalc::Number_Click(short cifra) {
    const QString sep = Separatore();
    // A digit starts a new entry unless the last key belonged to a number still being typed. With
    // a comma as separator, 1 2 , 5 gives "1,", "12,", "12," and "12,5": before the separator key
    // digits go in front of the comma, after it they go to the end.
    if (UltimoTasto != QLatin1String("NUMS") || dopoConversione_) {
        ImpostaLettura(sep);
        ShowOut();
        ConDecimali = false;
        dopoConversione_ = false;
    }
    const QString d = QString::number(cifra);
    if (ConDecimali) {
        ImpostaLettura(Lettura() + d);
    } else {
        // While the whole part is typed the entry ends with the separator.
        const QString t = Lettura();
        const qsizetype p = t.indexOf(sep);
        ImpostaLettura((p < 0 ? t : t.left(p)) + d + sep);
    }
    ShowOut();
    // Starting the new entry above wiped the minus sign, so it is put back in front of the first
    // digit. UltimoTasto then becomes "NUMS", which keeps later digits from adding a second one.
    if (UltimoTasto == QLatin1String("NEG")) {
        ImpostaLettura(QLatin1Char('-') + Lettura());
        ShowOut();
    }
    UltimoTasto = QStringLiteral("NUMS");
    FuocoUguale();
}

// Within a number being typed the text already holds the separator, so only ConDecimali changes
// and a second press has no effect. Without a number a zero is supplied: after a minus, the
// separator and 5 give "-0,5".
void frmCalc::Decimal_Click() {
    const QString sep = Separatore();
    if (UltimoTasto == QLatin1String("NEG")) {
        ImpostaLettura(QStringLiteral("-0") + sep);
        ShowOut();
    } else if (UltimoTasto != QLatin1String("NUMS") || dopoConversione_) {
        ImpostaLettura(QStringLiteral("0") + sep);
        ShowOut();
    }
    dopoConversione_ = false;
    ConDecimali = true;
    UltimoTasto = QStringLiteral("NUMS");
    FuocoUguale();
}

// Applies the pending operator, then stores the new one, strictly from left to right without
// precedence: 2 + 3 X 4 = gives 5 at the X and 20 at the end.
void frmCalc::Operator_Click(short indice) {
    const QString o = QString::fromLatin1(kOperatori[indice]);
    LetturaIniziale = Lettura();
    dopoConversione_ = false;
    // Only a number just typed counts as a new operand. In 5 + X 3 = the X finds no new number,
    // stays in case 1 and merely replaces the +, so the result is 15.
    if (UltimoTasto == QLatin1String("NUMS")) ++ContaOperandi;
    switch (ContaOperandi) {
        case 0:
            if (o == QLatin1String("-") && UltimoTasto != QLatin1String("NEG")) {
                ImpostaLettura(QLatin1Char('-') + Lettura());
                ShowOut();
                UltimoTasto = QStringLiteral("NEG");
            }
            break;
        case 1:
            PrimoOperando = Numero(Lettura());
            // A minus is a sign only when no number was just typed and an operation is waiting for
            // its second operand: 6 X - 2 = gives -12. After "=" it subtracts from the result
            // instead.
            if (o == QLatin1String("-") && UltimoTasto != QLatin1String("NUMS") &&
                OperatoreInSospeso != QLatin1String("=")) {
                // A negative second number begins.
                ImpostaLettura(QStringLiteral("-"));
                ShowOut();
                UltimoTasto = QStringLiteral("NEG");
            }
            // With a single operand there is nothing to compute, so "=" closes the window and
            // hands over the value on display. After a calculation this is the second press of
            // "=", since the first leaves its result as the single operand.
            if (o == QLatin1String("=")) {
                hide();
                return;
            }
            break;
        case 2: {
            SecondoOperando = Numero(LetturaIniziale);
            // When "=" is pending, the number typed after a finished result replaces that result:
            // after 15, typing 4 and + goes on from 4.
            const double primo = PrimoOperando, secondo = SecondoOperando;
            double risultato = primo;
            bool calcolato = true;
            if (OperatoreInSospeso == QLatin1String("+"))
                risultato = primo + secondo;
            else if (OperatoreInSospeso == QLatin1String("-"))
                risultato = primo - secondo;
            else if (OperatoreInSospeso == QLatin1String("X"))
                risultato = primo * secondo;
            else if (OperatoreInSospeso == QLatin1String("/")) {
                if (secondo == 0) {
                    MessaggioErrore("Errore: divisione per 0");
                    calcolato = false;
                } else {
                    risultato = primo / secondo;
                }
            } else if (OperatoreInSospeso == QLatin1String("="))
                risultato = secondo;
            else if (OperatoreInSospeso == QLatin1String("%"))
                risultato = primo * secondo;
            // Catches results too large for a double. As with a division by 0, the first operand
            // is kept and shown again, so 8 / 0 = leaves 8 to go on with.
            if (calcolato && !std::isfinite(risultato)) {
                MessaggioErrore("Errore: risultato non valido");
                calcolato = false;
            }
            if (calcolato) PrimoOperando = risultato;
            ImpostaLettura(NumeroSemplice(PrimoOperando));
            ShowOut();
            // The result is now the first operand of whatever follows, and the next typed number
            // brings the count back to 2.
            ContaOperandi = 1;
            break;
        }
        default:
            break;
    }
    // After a minus taken as a sign, the pending operator has to stay: in 6 X - 2 it is still the
    // X that joins the two numbers.
    if (UltimoTasto != QLatin1String("NEG")) {
        UltimoTasto = QStringLiteral("OPS");
        OperatoreInSospeso = o;
    }
    FuocoUguale();
}

// Divides the entry by 100 and makes "%" the pending operation, which Operator_Click carries out
// as a multiplication. In 200 X 10 % the entry becomes 0.1 and the count 2, so the next operator
// gives 200 * 0.1 = 20.
void frmCalc::Percent_Click() {
    ImpostaLettura(NumeroSemplice(Numero(Lettura()) / 100));
    ShowOut();
    UltimoTasto = QStringLiteral("OPS");
    OperatoreInSospeso = QStringLiteral("%");
    // Two operands at most: a further percent stays an operation to apply.
    ContaOperandi = short(std::min(ContaOperandi + 1, 2));
    ConDecimali = true;
    dopoConversione_ = false;
    FuocoUguale();
}

void frmCalc::Cancel_Click() {
    // Has to be 0 before Inizializza, which would otherwise take the old value as a finished
    // result.
    valoreCorrente_ = 0;
    PrimoOperando = 0;
    SecondoOperando = 0;
    Inizializza();
    FuocoUguale();
}

// Drops only the entry; the first operand and the pending operator stay, so 8 + 5 Ce 3 = gives 11.
// "CE" differs from "NUMS", so the next digit starts a new number and the 0 shown here is not
// counted as an operand.
void frmCalc::CancelEntry_Click() {
    ImpostaLettura(QStringLiteral("0") + Separatore());
    ShowOut();
    ConDecimali = false;
    UltimoTasto = QStringLiteral("CE");
    dopoConversione_ = false;
    FuocoUguale();
}

void frmCalc::cmdEur2Lit_Click() {
    // To the nearest lira, halves up.
    ImpostaLettura(NumeroSemplice(std::floor(Numero(Lettura()) * kLire + 0.5)));
    ShowOut();
    // UltimoTasto is left alone: after typed digits it is still "NUMS", so the next operator
    // counts the converted amount as an operand. This flag alone makes the next digit start over
    // instead of extending the result.
    dopoConversione_ = true;
    FuocoUguale();
}

void frmCalc::cmdLit2Eur_Click() {
    // Cut to three decimals, downwards.
    ImpostaLettura(NumeroSemplice(std::floor(Numero(Lettura()) / kLire * 1000) / 1000));
    ShowOut();
    dopoConversione_ = true;
    FuocoUguale();
}

void frmCalc::cmdExit_Click() {
    UscitaConEsci = true;
    hide();
}

void frmCalc::reject() { cmdExit_Click(); }

// Letters are raised to upper case first, so c, e and x work like C, E and X. The replacements
// further down give the operators a second key each, and Enter (13) acts as "=".
bool frmCalc::Form_KeyPress(int KeyAscii) {
    if (KeyAscii <= 0) return false;
    QChar c = QChar(char16_t(KeyAscii)).toUpper();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        Number[c.unicode() - '0']->click();
        return true;
    }
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
        Decimal->click();
        return true;
    }
    if (c == QLatin1Char('%')) {
        Percent->click();
        return true;
    }
    if (c == QLatin1Char('C')) {
        Cancel->click();
        return true;
    }
    if (c == QLatin1Char('E')) {
        CancelEntry->click();
        return true;
    }
    if (c == QLatin1Char('\\')) c = QLatin1Char('/');
    if (c == QLatin1Char('*')) c = QLatin1Char('X');
    if (c == QLatin1Char('_')) c = QLatin1Char('-');
    if (KeyAscii == 13) c = QLatin1Char('=');
    for (short i = 0; i < 5; ++i)
        if (c == QLatin1Char(kOperatori[i][0])) {
            Operator[i]->click();
            return true;
        }
    return false;
}

bool frmCalc::eventFilter(QObject* o, QEvent* e) {
    // Keys reach the window before its buttons.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            cmdExit->click();
            return true;
        }
        // A key used here goes no further, so Enter does not press a button a second time through
        // the dialog. Keys that match nothing, such as Tab, keep their usual effect.
        if (Form_KeyPress(grid::CarattereTasto(k))) return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmCalc::closeEvent(QCloseEvent* e) {
    // The close box hides the window with the value on display.
    e->ignore();
    hide();
}

void frmCalc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FuocoUguale();
}

void frmCalc::changeEvent(QEvent* e) {
    // When the window becomes active again, for instance after an error message, the focus returns
    // to "=".
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FuocoUguale();
    QDialog::changeEvent(e);
}

void ApriCalcolatrice(QWidget* controllo) {
    double inizio = 0;
    auto* testo = qobject_cast<QLineEdit*>(controllo);
    auto* intero = qobject_cast<QSpinBox*>(controllo);
    auto* decimale = qobject_cast<QDoubleSpinBox*>(controllo);
    // An amount box starts from its whole value, not from the one it shows.
    auto* importo = dynamic_cast<CasellaMascherata*>(controllo);
    // Tested before the general types, because an amount box may match one of those as well.
    // Content that is no finite number leaves the start value at 0.
    if (importo) {
        double v = 0;
        if (importo->Numerico(&v) && std::isfinite(v)) inizio = v;
    } else if (testo) {
        double v = 0;
        if (win::TestoNumerico(testo->text(), &v) && std::isfinite(v)) inizio = v;
    } else if (intero) {
        inizio = intero->value();
    } else if (decimale) {
        inizio = decimale->value();
    }
    frmCalc& f = frmCalc::Istanza();
    CentraFormSuControllo(&f, controllo);
    // The box can be destroyed while the modal loop runs; the QPointer then turns null and the raw
    // pointers taken from it are not touched.
    QPointer<QWidget> c(controllo);
    const double risultato = f.Mostra(inizio);
    if (!c) return;
    // A value the program wrote into an amount box, given back unchanged,
    // stays as it was (an amount with more decimals than the box shows).
    if (importo && !importo->Digitato() && risultato == inizio) return;
    // A QSpinBox gets the result rounded, halves away from zero (2.5 becomes 3), and both kinds of
    // spin box hold it to their own range. For a control of another type nothing is written.
    if (testo)
        testo->setText(NumeroSemplice(risultato));
    else if (intero)
        intero->setValue(int(std::lround(risultato)));
    else if (decimale)
        decimale->setValue(risultato);
}

QPushButton* PulsanteCalcolatrice(QWidget* casella, const char* nome, QWidget* genitore) {
    auto* p = new QPushButton(genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setToolTip(QStringLiteral("Calcolatrice"));
    p->setIcon(IconaStandard(QStyle::SP_ComputerIcon));
    // The box is the connection's context, so the connection ends when the box is destroyed and
    // the captured pointer is not used afterwards.
    QObject::connect(p, &QPushButton::clicked, casella, [casella] { ApriCalcolatrice(casella); });
    return p;
}
