/*
 * Settles a credit card's debt from the bank account linked to it, with an optional fee. Carica is
 * the entry: it has Riempi fill the lists and proposals, runs the dialog modally and then unloads
 * it. On Conferma, Controlla validates the input and leaves the card, bank, date and amounts in
 * members; Salva writes from those members, and RicordaScelte keeps the choices for the next
 * opening. That order matters, as the last two rely on what Controlla stored. The flag
 * bCambioLista silences the list handlers while code fills the lists.
 */
#include "tools/frmOperAddebitoCartaCr.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "masterdata/ListaGruppi.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "register/MovimentoSaldato.h"
#include "register/ScritturaMovimenti.h"
#include "register/StatoRegistro.h"
#include "register/TassoRisorsa.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Importi.h"
#include "startup/Liste.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/frmCalc.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmOperAddebitoCartaCr>;

// The fixed part of the group box's title; MostraCarta adds the name of the linked account.
const QString kCaptionBanca = QStringLiteral(" Addebitare sul c/c bancario: ");

QLabel* Etichetta(const QString& testo, QWidget* genitore) { return new QLabel(testo, genitore); }

CasellaMascherata* CasellaImporto(const char* nome, QWidget* genitore) {
    auto* c = new CasellaMascherata(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setAlignment(Qt::AlignRight);
    c->FiltroTasti = FiltroNumeri;
    c->setFixedWidth(120);
    return c;
}

QPushButton* PulsanteCalcolatrice(const char* nome, QWidget* genitore) {
    QPushButton* p = PulsanteEditor(genitore, nome, QString(), QStringLiteral("Calcolatrice"));
    p->setIcon(IconaStandard(QStyle::SP_ComputerIcon));
    return p;
}

QComboBox* Elenco(const char* nome, QWidget* genitore) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumWidth(240);
    return c;
}

// A figure as its decimal value: sums of stored amounts carry binary noise
// (0,1 + 0,2 - 0,3 is not 0) that must not make a balance positive.
double Decimale(double v) { return ArrotondaImporto(v, 9); }

}  // namespace

// Builds and connects the controls without data. As the signals are live from here on, whoever
// fills a list later has to raise bCambioLista.
frmOperAddebitoCartaCr::frmOperAddebitoCartaCr(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOperAddebitoCartaCr"));
    setWindowTitle(QStringLiteral("Addebito saldo spese con carta di credito"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setProperty("HelpContextID", 49);
    AttivaAiutoF1(this);

    cmdConferma = PulsantePredefinito(this, "cmdConferma", QStringLiteral("Conferma"));
    cmdAnnulla = PulsanteEditor(this, "cmdAnnulla", QStringLiteral("Annulla"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));

    // The card and its balance.
    cboRisorsa = Elenco("cboRisorsa", this);
    panSaldo = new QLabel(this);
    panSaldo->setObjectName(QStringLiteral("panSaldo"));
    panSaldo->setFrameShape(QFrame::Panel);
    panSaldo->setFrameShadow(QFrame::Sunken);
    panSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panSaldo->setMinimumWidth(140);

    // What is charged to the current account.
    frmBanca = new QGroupBox(kCaptionBanca, this);
    frmBanca->setObjectName(QStringLiteral("frmBanca"));
    txtSaldo = CasellaImporto("txtSaldo", frmBanca);
    cmdSaldo = PulsanteCalcolatrice("cmdSaldo", frmBanca);
    txtSpese = CasellaImporto("txtSpese", frmBanca);
    cmdSpese = PulsanteCalcolatrice("cmdSpese", frmBanca);
    for (int i = 0; i < 2; ++i) {
        lblValuta[i] = new QLabel(frmBanca);
        lblValuta[i]->setObjectName(QStringLiteral("lblValuta_") + QString::number(i));
        lblValuta[i]->setMinimumWidth(36);
    }
    cboGruppo = Elenco("cboGruppo", frmBanca);
    cboSottogruppo = Elenco("cboSottogruppo", frmBanca);

    // The date box is given cmdConferma, and the calendar button below is given the date box, so
    // the three must be created in this order.
    txtDta = new CasellaData(cmdConferma, this);
    txtDta->setObjectName(QStringLiteral("txtDta"));
    txtDta->setMaxLength(10);
    // The sample has 11 characters, one more than the box accepts, so a full date of 10 fits with
    // some room.
    txtDta->setFixedWidth(txtDta->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    Command3D1 = PulsanteCalendario(txtDta, this);

    auto* carta = new QGridLayout;
    carta->addWidget(Etichetta(QStringLiteral("Carta di credito"), this), 0, 0);
    carta->addWidget(cboRisorsa, 0, 1);
    carta->addWidget(Etichetta(QStringLiteral("Saldo attuale"), this), 1, 0);
    carta->addWidget(panSaldo, 1, 1, Qt::AlignLeft);
    carta->setColumnStretch(1, 1);

    auto* banca = new QGridLayout(frmBanca);
    banca->addWidget(Etichetta(QStringLiteral("Saldo spese carta di credito"), frmBanca), 0, 0);
    banca->addWidget(txtSaldo, 0, 1);
    banca->addWidget(cmdSaldo, 0, 2);
    banca->addWidget(lblValuta[0], 0, 3);
    banca->addWidget(Etichetta(QStringLiteral("Spese varie (estratto conto, bolli, ...)"), frmBanca),
                     1, 0);
    banca->addWidget(txtSpese, 1, 1);
    banca->addWidget(cmdSpese, 1, 2);
    banca->addWidget(lblValuta[1], 1, 3);
    banca->addWidget(Etichetta(QStringLiteral("Gruppo"), frmBanca), 2, 0);
    banca->addWidget(cboGruppo, 2, 1, 1, 4);
    banca->addWidget(Etichetta(QStringLiteral("Sottogruppo"), frmBanca), 3, 0);
    banca->addWidget(cboSottogruppo, 3, 1, 1, 4);
    banca->setColumnStretch(4, 1);

    auto* data = new QHBoxLayout;
    data->addWidget(Etichetta(QStringLiteral("Data operazione"), this));
    data->addWidget(txtDta);
    data->addWidget(Command3D1);
    data->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(carta);
    layout->addWidget(frmBanca);
    layout->addLayout(data);
    layout->addLayout(RigaPulsanti({}, {cmdConferma, cmdAnnulla, cmdAiuto}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order is spelled out because it runs through the dialog, into the group box and out
    // again. Each control is linked to the one before it: 12 controls make 11 links.
    QWidget* ordine[] = {cboRisorsa, txtSaldo,   cmdSaldo,    txtSpese,   cmdSpese, cboGruppo,
                         cboSottogruppo, txtDta, Command3D1, cmdConferma, cmdAnnulla, cmdAiuto};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    connect(cboRisorsa, &QComboBox::currentIndexChanged, this, [this] { cboRisorsa_Click(); });
    connect(cboGruppo, &QComboBox::currentIndexChanged, this, [this] { cboGruppo_Click(); });
    connect(cmdSaldo, &QPushButton::clicked, this, [this] { cmdSaldo_Click(); });
    connect(cmdSpese, &QPushButton::clicked, this, [this] { cmdSpese_Click(); });
    connect(cmdConferma, &QPushButton::clicked, this, [this] { cmdConferma_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { cmdAiuto_Click(); });
}

// Opens the dialog and returns when it is closed. If Riempi finds no card the window is never
// shown, but it is unloaded all the same, so the next call starts from a fresh one.
void frmOperAddebitoCartaCr::Carica() {
    frmOperAddebitoCartaCr& f = Unica::Istanza(QApplication::activeWindow());
    if (f.Riempi()) {
        f.cboRisorsa->setFocus();
        f.exec();
    }
    Unica::Scarica(win::Eliminazione::Subito);
}

// --- Opening --------------------------------------------------------------------

bool frmOperAddebitoCartaCr::Riempi() {
    // The number format is set before any amount is put in the boxes; MostraCarta writes the first
    // one below.
    const QString formato = DatiArchivio().FormatoNumeri;
    txtSaldo->ImpostaFormato(formato);
    txtSpese->ImpostaFormato(formato);

    // Filling the list changes its current index, which would run cboRisorsa_Click for each
    // passing selection.
    bCambioLista = true;
    // Jet stores Yes as -1, so this lists the entries in use.
    CaricaCTR(QStringLiteral("T_RISORSE"), cboRisorsa, QString(),
              QStringLiteral("InUso=-1 and [Tipo]=") + QString::number(60));
    bCambioLista = false;
    if (cboRisorsa->count() == 0) {
        Avviso(
            QStringLiteral("Non esiste alcuna risorsa di tipo 'Carta di credito' nella "
                           "tabella delle risorse!"));
        return false;
    }
    // The card used last time is proposed; without a remembered one, the first in the list.
    qint32 carta = 0;
    if (ConfReadNum(QStringLiteral("CRED_RISORSAID"), carta))
        SelezionaID(cboRisorsa, carta);  // a card no longer in use: none selected
    else
        SelezionaPrimo(cboRisorsa);
    // Called by hand because selecting the entry that is already current emits no signal. When the
    // handler did run, this second call just shows the same figures again.
    MostraCarta();

    bCambioLista = true;
    CaricaListaGruppi(cboGruppo, QStringLiteral("InUso=-1 and [tpo] <> ") + QString::number(0));
    // Nothing is selected yet, so the category comes from the choice made below and not from the
    // filling of the list.
    cboGruppo->setCurrentIndex(-1);
    bCambioLista = false;
    if (cboGruppo->count() > 0) {
        qint32 gruppo = 0;
        // A remembered category no longer listed leaves none selected: a fee
        // is then booked only where the user chooses.
        if (ConfReadNum(QStringLiteral("CRED_GRUPPOID"), gruppo))
            SelezionaID(cboGruppo, gruppo);
        else
            SelezionaPrimo(cboGruppo);
        // The subcategories depend on the category, so their list must be loaded before the
        // remembered one can be looked up in it.
        CaricaSottogruppi();
        qint32 sottogruppo = 0;
        if (ConfReadNum(QStringLiteral("CRED_SOTTOGRUPPOID"), sottogruppo))
            SelezionaID(cboSottogruppo, sottogruppo);
    }

    double spese = 0;
    // A remembered fee that is no amount (an infinity kept before) is not proposed.
    if (ConfReadNum(QStringLiteral("CRED_SPESE"), spese) && win::ImportoNeiLimiti(spese))
        txtSpese->ImpostaValore(spese);

    // The last day of the previous month.
    const QDate oggi = win::Interfaccia::Corrente().Oggi();
    // The first of this month less one day: on 15 March 2024 it gives 29 February 2024, and in
    // January it gives 31 December of the year before.
    txtDta->ImpostaData(QDate(oggi.year(), oggi.month(), 1).addDays(-1));
    return true;
}

// Shows the selected card's currency, balance and linked account, and proposes the amount to
// settle. With no card selected it returns and leaves the display as it was.
void frmOperAddebitoCartaCr::MostraCarta() {
    const qint32 carta = LeggiID(cboRisorsa);
    if (carta == 0) return;
    const QString simbolo = DescValutaRisorsa(carta);
    for (QLabel* l : lblValuta) l->setText(simbolo);
    TDatiArchivio& d = DatiArchivio();
    // TrovaID moves the shared recordset to the card, and the fields below are read from that
    // position.
    if (!TrovaID(d.rsRisorse, carta)) return;
    // Balance and link are both read before LeggiDescID is handed the same recordset to look up
    // the bank, which may move it off the card.
    const double saldo = NzNum(d.rsRisorse->Fields("Saldo").Value()).toDouble();
    const QVariant banca = d.rsRisorse->Fields("RisorsaLinkID").Value();
    MostraImportoCtl(panSaldo, saldo);
    panSaldo->setText(simbolo + ' ' + panSaldo->text());
    // A debt is a negative balance: -250 proposes 250. A balance of zero or more proposes 0, which
    // Controlla will not accept until the user types an amount.
    txtSaldo->ImpostaValore(saldo < 0 ? -saldo : 0.0);
    frmBanca->setTitle(kCaptionBanca + LeggiDescID(d.rsRisorse, banca) + ' ');
}

// Reloads the subcategories for the chosen category and leaves none selected, so one belonging to
// another category cannot stay behind. With no category the list is left alone.
void frmOperAddebitoCartaCr::CaricaSottogruppi() {
    const qint32 gruppo = LeggiID(cboGruppo);
    if (gruppo == 0) return;
    bCambioLista = true;
    CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), cboSottogruppo, QStringLiteral(" "),
              QStringLiteral("InUso=-1 and GruppoID = ") + QString::number(gruppo));
    cboSottogruppo->setCurrentIndex(-1);
    bCambioLista = false;
}

// --- Handlers -------------------------------------------------------------------

void frmOperAddebitoCartaCr::cboRisorsa_Click() {
    if (bCambioLista) return;
    MostraCarta();
}

// Runs for the user's own choice of a category; while Riempi fills the list the flag stops it.
void frmOperAddebitoCartaCr::cboGruppo_Click() {
    if (bCambioLista) return;
    CaricaSottogruppi();
}

void frmOperAddebitoCartaCr::cmdSaldo_Click() { ApriCalcolatrice(txtSaldo); }

void frmOperAddebitoCartaCr::cmdSpese_Click() { ApriCalcolatrice(txtSpese); }

void frmOperAddebitoCartaCr::cmdAiuto_Click() { AiutoContestuale(this); }

void frmOperAddebitoCartaCr::cmdAnnulla_Click() { reject(); }

// The steps run in order and each depends on the one before. A failed check or write returns
// early, and the dialog stays open with what was typed.
void frmOperAddebitoCartaCr::cmdConferma_Click() {
    if (!Controlla() || !Salva()) return;
    // Only after the commit: a failing ConfWrite reports with no write open.
    RicordaScelte();
    accept();
}

// --- Conferma -------------------------------------------------------------------

bool frmOperAddebitoCartaCr::Controlla() {
    // Any answer other than Yes counts as a refusal and makes Controlla return false.
    const auto chiedi = [](const QString& testo) {
        return Messaggio(testo, TipoMessaggio::Domanda) == RispostaMessaggio::Si;
    };
    TDatiArchivio& d = DatiArchivio();

    // The members set from here on are what Salva and RicordaScelte work with, so both are valid
    // only after this method has returned true.
    carta_ = LeggiID(cboRisorsa);
    if (carta_ == 0)
        return RifiutaValore(QStringLiteral("Bisogna selezionare una risorsa 'carta di credito'!"),
                             cboRisorsa);
    banca_ = 0;
    double saldo = 0;
    // The balance is read again from the recordset and not from the panel, whose text is formatted
    // and carries the currency. A card that is not found keeps bank 0 and is refused below.
    if (TrovaID(d.rsRisorse, carta_)) {
        // Both fields must be read now: the search for the bank a few lines down moves this same
        // recordset off the card.
        saldo = NzNum(d.rsRisorse->Fields("Saldo").Value()).toDouble();
        banca_ = NzNum(d.rsRisorse->Fields("RisorsaLinkID").Value()).toInt();
    }
    // A link to an account that is gone is no link: its rows could not be stored.
    if (banca_ != 0 && !TrovaID(d.rsRisorse, banca_)) banca_ = 0;
    if (banca_ == 0)
        return RifiutaValore(
            QStringLiteral("La carta di credito selezionata non possiede una banca "
                           "collegata per gli addebiti!"),
            cboRisorsa);
    // Rounded to 9 decimals first, so a remainder such as 0.00000000000005 counts as a zero
    // balance and is refused.
    if (Decimale(saldo) == 0)
        return RifiutaValore(
            QStringLiteral("La carta di credito ha un saldo=0, non ha senso saldare "
                           "spese non fatte!"),
            cboRisorsa);
    // A positive balance is unusual but possible, so the user is asked instead of being refused.
    if (Decimale(saldo) > 0 &&
        !chiedi(QStringLiteral("La carta di credito ha un saldo positivo: il saldo di una carta "
                               "di credito dovrebbe essere sempre minore o uguale a 0. Vuoi "
                               "continuare comunque?")))
        return false;

    const QString rifiutoData = txtDta->RifiutoDataMovimento();
    if (!rifiutoData.isEmpty()) return RifiutaValore(rifiutoData, txtDta);
    // Kept as a plain date; Salva compares its month and year with those on display.
    data_ = txtDta->Data().toDate();

    // A blank box is read as 0. For the fee this means no fee; for the settlement it leads to the
    // refusal of amounts not above 0.
    for (CasellaMascherata* c : {txtSaldo, txtSpese})
        if (c->text().trimmed().isEmpty()) c->setText(QStringLiteral("0"));
    if (!ImportoDigitato(txtSaldo, &importo_))
        return RifiutaValore(QStringLiteral("Importo non valido!"), txtSaldo);
    // A negative fee would credit the current account.
    if (!ImportoDigitato(txtSpese, &spese_) || spese_ < 0)
        return RifiutaValore(QStringLiteral("Importo non valido!"), txtSpese);
    if (importo_ <= 0)
        return RifiutaValore(QStringLiteral("Non ha senso saldare un importo minore o uguale a 0!"),
                             txtSaldo);
    // The category belongs to the fee row alone, so it is required just when there is a fee.
    if (spese_ != 0 && LeggiID(cboGruppo) == 0)
        return RifiutaValore(QStringLiteral("Specificare un gruppo per le spese!"), cboGruppo);
    // With a balance of -250, settling 250 ends at 0 and passes without a question, while 300 ends
    // at 50 and asks. The fee is left out of the sum because it is charged to the bank account and
    // not to the card.
    if (Decimale(saldo + importo_) > 0 &&
        !chiedi(QStringLiteral("Dopo l'operazione di addebito, la carta di credito avrà un saldo "
                               "positivo (una carta di credito dovrebbe avere un saldo sempre "
                               "negativo o uguale a zero). Vuoi continuare comunque?")))
        return false;
    return true;
}

// Writes the settlement as a transfer from the bank to the card, plus a separate row for the fee.
// Returns false after reporting an error, and the dialog then stays open.
bool frmOperAddebitoCartaCr::Salva() {
    TDatiArchivio& d = DatiArchivio();
    // Amounts are typed in the card's currency, and the two rates convert them for the bank: with
    // a card rate of 2 and a bank rate of 4, 100 on the card becomes 100 * 2 / 4 = 50 on the
    // account.
    const double tassoCarta = TassoRisorsa(carta_);
    double tassoBanca = TassoRisorsa(banca_);
    // The bank's rate is a divisor, so a 0 is replaced by 1.
    if (tassoBanca == 0) tassoBanca = 1;
    const qint32 gruppo = LeggiID(cboGruppo);
    const qint32 sottogruppo = LeggiID(cboSottogruppo);
    const QString saldoCarta = QStringLiteral("Saldo carta di credito");
    try {
        // Both legs and the fee row in one write: after an error nothing of
        // the settlement is in the archive or the totals.
        ScritturaMovimenti scrittura;
        // Gives the rows their common part: the date checked before and the settled mark. It
        // returns a function that fills a record later, when the row is written.
        const auto riga = [this](qint32 risorsa, const QString& desc, double ent, double usc) {
            return CampiMovimento(data_, desc, risorsa, ent, usc, MarcaSaldato(true));
        };
        // The bank leg goes out converted, the card leg comes in exactly as typed, so the card's
        // balance moves by the amount the user confirmed.
        scrittura.AggiungiGiroconto(
            {riga(banca_, saldoCarta, 0, importo_ * tassoCarta / tassoBanca),
             riga(carta_, saldoCarta, importo_, 0)});
        // The fee is an ordinary row on the bank account, outside the transfer, which keeps its
        // two legs. Its amount is converted in the same way.
        if (spese_ != 0) {
            const CompilaMov spesa =
                riga(banca_, QStringLiteral("Spese di gestione carta di credito"), 0,
                     spese_ * tassoCarta / tassoBanca);
            // The common fields are filled first and the category is added on top of them.
            scrittura.Aggiungi([&](jet::Recordset& mov) {
                spesa(mov);
                mov["GruppoID"] = gruppo;
                // Without a chosen subcategory the field is not set at all, so no row points to a
                // subcategory 0.
                if (sottogruppo != 0) mov["SottogruppoID"] = sottogruppo;
            });
        }
        scrittura.Commit();
    } catch (...) {
        SegnalaErroreMovimenti(QStringLiteral("frmOperAddebitoCartaCr!cmdConferma_Click"));
        return false;
    }
    // The flag is raised when the operation falls in the month on display. With April shown and
    // the proposed date of 31 March, it stays as it was.
    if (data_.month() == Mostrato().Mese() && data_.year() == Mostrato().Anno())
        d.bMovModificati = true;
    return true;
}

// Stores the choices under the keys Riempi reads at the next opening. Card and fee come from the
// checked members, the two categories from their lists. A fee of 0 is written too, so an earlier
// one is not proposed again.
void frmOperAddebitoCartaCr::RicordaScelte() {
    const QString vuoto = QStringLiteral("");  // an empty sVal, not Null
    ConfWrite(QStringLiteral("CRED_SPESE"), vuoto, spese_);
    ConfWrite(QStringLiteral("CRED_RISORSAID"), vuoto, carta_);
    ConfWrite(QStringLiteral("CRED_GRUPPOID"), vuoto, LeggiID(cboGruppo));
    ConfWrite(QStringLiteral("CRED_SOTTOGRUPPOID"), vuoto, LeggiID(cboSottogruppo));
}
