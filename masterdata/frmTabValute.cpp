/*
 * Edits the currencies on top of EditorTabella, adding a short code and an exchange rate against
 * the main currency. Whether the shown row is the main currency is remembered only by
 * lblValutaPrincipale being shown or hidden: MostraCampi and NuovaVoce set it through
 * MostraCambio, and the checks, the writing and the deletion read it back. The main currency's
 * code is cached in siglaPrincipale_ for the rate's label, and has to be reloaded whenever another
 * currency may have become the main one.
 */
#include "masterdata/frmTabValute.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "masterdata/AggiornamentoRegistro.h"
#include "masterdata/frmTabValutaSelPrincipale.h"
#include "platform/win/CasellaMascherata.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Liste.h"
#include "startup/PosizionamentoFinestre.h"
#include "startup/SupportoEditor.h"
#include "startup/TABCancella.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmTabValute>;

}  // namespace

frmTabValute& frmTabValute::Istanza() { return Unica::Istanza(); }

bool frmTabValute::Caricata() { return Unica::Caricata(); }

frmTabValute::frmTabValute()
    : EditorTabella(
          {QStringLiteral("frmTabValute"), QStringLiteral("Tabella valute"), 30,
           QStringLiteral("T_VALUTE"), &TDatiArchivio::rsValute, 30, QStringLiteral("Descrizione"),
           QStringLiteral("Specificare una descrizione della valuta!")},
          frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    Label8_1 = new QLabel(QStringLiteral("Sigla"));
    Label8_1->setObjectName(QStringLiteral("Label8(1)"));
    txtValuta = new QLineEdit;
    txtValuta->setObjectName(QStringLiteral("txtValuta"));
    txtValuta->setMaxLength(4);
    AggiungiCampo(Label8_1, txtValuta);

    lblDescCambio = new QLabel(QStringLiteral("Cambio con valuta principale:"));
    lblDescCambio->setObjectName(QStringLiteral("lblDescCambio"));
    AggiungiCampo(nullptr, lblDescCambio);
    txtCambio = new CasellaMascherata;
    txtCambio->setObjectName(QStringLiteral("txtCambio"));
    txtCambio->ImpostaFormato(QStringLiteral("#,##0.##########"));
    txtCambio->FiltroTasti = FiltroNumeri;
    lblCambio = new QLabel;
    lblCambio->setObjectName(QStringLiteral("lblCambio"));
    AggiungiCampo(lblCambio, txtCambio);
    lblValutaPrincipale = new QLabel(QStringLiteral("Valuta principale"));
    lblValutaPrincipale->setObjectName(QStringLiteral("lblValutaPrincipale"));
    QFont grassetto = lblValutaPrincipale->font();
    grassetto.setBold(true);
    lblValutaPrincipale->setFont(grassetto);
    lblValutaPrincipale->hide();
    AggiungiCampo(nullptr, lblValutaPrincipale);
    // The main currency's label and the exchange row take turns: both keep
    // their room, so the window keeps its size between browsing and editing.
    TieniPostoDaNascosti({lblValutaPrincipale, lblDescCambio, lblCambio, txtCambio});

    // Under the list: it works in browse mode only.
    cmdSelezValPrincipale = new QPushButton(QStringLiteral("&Selez. val. principale"), this);
    cmdSelezValPrincipale->setObjectName(QStringLiteral("cmdSelezValPrincipale"));
    if (auto* tutto = qobject_cast<QBoxLayout*>(layout())) {
        // Taking the list out of the base's layout does not delete it; it goes back in at the
        // first position, inside a column that also holds the button.
        tutto->removeWidget(lstLst);
        auto* sinistra = new QVBoxLayout;
        sinistra->addWidget(lstLst, 1);
        sinistra->addWidget(cmdSelezValPrincipale);
        tutto->insertLayout(0, sinistra);
    }

    // Fires for text set by the program as well as for typing, so the rate's label follows the
    // code in both cases.
    connect(txtValuta, &QLineEdit::textChanged, this, [this] { AggiornaLabCambio(); });
    connect(cmdSelezValPrincipale, &QPushButton::clicked, this,
            [this] { cmdSelezValPrincipale_Click(); });
    lstLst->installEventFilter(this);

    // Form_Load
    try {
        CaricaValutaPrincipale();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabValute!Form_Load"));
    }
}

void frmTabValute::Carica(qint32 ID) {
    Prepara(ID);
    exec();
}

// The main currency's code is refreshed before the base prepares the window, so that a record
// shown from then on gets the right label. If the reading fails, siglaPrincipale_ keeps its
// previous value.
void frmTabValute::Prepara(qint32 ID) {
    try {
        CaricaValutaPrincipale();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabValute!Carica"));
    }
    EditorTabella::Prepara(ID);
}

void frmTabValute::CaricaValutaPrincipale() {
    TDatiArchivio& d = DatiArchivio();
    siglaPrincipale_ =
        NzStr(LeggiCampoID(d.rsValute, d.IDValutaPrincipale, QStringLiteral("Valuta")));
}

// With main currency EUR and the code USD in the box, the label reads "EUR / USD".
void frmTabValute::AggiornaLabCambio() {
    lblCambio->setText(siglaPrincipale_ + QStringLiteral(" / ") + txtValuta->text());
}

// Exactly one of the two groups is left unhidden. Other methods test it with isHidden() and not
// isVisible(), because isVisible() is also false while the window itself is not on screen.
void frmTabValute::MostraCambio(bool principale) {
    lblValutaPrincipale->setVisible(principale);
    lblDescCambio->setVisible(!principale);
    lblCambio->setVisible(!principale);
    txtCambio->setVisible(!principale);
}

void frmTabValute::MostraCampi(jet::Recordset& rs) {
    EditorTabella::MostraCampi(rs);
    txtValuta->setText(NzStr(rs.Fields("Valuta").Value()));
    txtCambio->setText(jet::TestoNumero(NzNum(rs.Fields("cambio").Value()).toDouble()));
    const QVariant principale = rs.Fields("Principale").Value();
    MostraCambio(!principale.isNull() && principale.toBool());
    // Called explicitly because textChanged is not emitted when the new code equals the old one,
    // and the main currency's code may have changed meanwhile.
    AggiornaLabCambio();
}

void frmTabValute::CancellaCampi() {
    EditorTabella::CancellaCampi();
    txtValuta->clear();
    txtCambio->clear();
}

// A new entry starts as an ordinary currency, so the rate row is brought back even if the main
// currency was on display before.
void frmTabValute::NuovaVoce() {
    CancellaCampi();
    MostraCambio(false);
    AggiornaLabCambio();
}

bool frmTabValute::ControllaDati() {
    if (!EditorTabella::ControllaDati()) return false;
    if (txtValuta->text().trimmed().isEmpty()) {
        return RifiutaValore(QStringLiteral("Inserire una sigla per la valuta!"), txtValuta);
    }
    // The main currency's rate is not shown and not written.
    if (!lblValutaPrincipale->isHidden()) return true;
    double cambio = 0;
    if (!txtCambio->Numerico(&cambio)) {
        return RifiutaValore(QStringLiteral("Inserire un valore di cambio valido!"), txtCambio);
    }
    // Zero is refused along with negative values: ImpostaValutaPrincipale divides by this rate
    // when the currency is made the main one.
    if (cambio <= 0) {
        return RifiutaValore(QStringLiteral("Il cambio deve essere maggiore di zero!"), txtCambio);
    }
    return true;
}

void frmTabValute::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    rs.Fields("Valuta") = txtValuta->text().trimmed();
    double cambio = 0;
    // For the main currency the rate field is left as stored, even though the hidden box still
    // holds a text.
    if (lblValutaPrincipale->isHidden() && txtCambio->Numerico(&cambio))
        rs.Fields("cambio") = cambio;
}

// The code is tested in the trimmed form that ScriviCampi stores, so " EUR" is compared as "EUR".
void frmTabValute::ControllaNomiLiberi(qint32 id) {
    EditorTabella::ControllaNomiLiberi(id);
    ControllaCampoLibero(QStringLiteral("Valuta"), txtValuta->text().trimmed(), id);
}

QString frmTabValute::TestoDuplicato() const {
    return QStringLiteral("Descrizione o sigla valuta già presenti in un'altra voce!");
}

void frmTabValute::AggiornaRegistro() { AggiornaRegistroValute(); }

// The decision rests on the record currently displayed, through the label set by MostraCampi, and
// not on a new reading of the table.
bool frmTabValute::PuoEliminare() {
    if (!lblValutaPrincipale->isHidden()) {
        Avviso(QStringLiteral("Impossibile eliminare la valuta principale!"));
        return false;
    }
    return true;
}

void frmTabValute::EliminaVoce() {
    TABCancella(rsTabella, lstLst,
                QStringLiteral("Impossibile eliminare una valuta utilizzata da risorse o voci dei "
                               "rendimenti su investimenti finanziari!"));
}

void frmTabValute::cmdSelezValPrincipale_Click() {
    if (StatoModifica != 0) return;
    try {
        frmTabValutaSelPrincipale::Istanza(this).exec();
        // The dialog may have changed the main currency and every rate. The code is reloaded first
        // because redrawing the selected record builds its label from it.
        CaricaValutaPrincipale();
        VisualizzaRecord(LeggiID(lstLst));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmTabValute!cmdSelezValPrincipale_Click"));
    }
}

// Type-ahead on the first character.
bool frmTabValute::eventFilter(QObject* o, QEvent* e) {
    if (o == lstLst && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only a single printable character that is not a space starts the search, and returning
        // true keeps the list's own keyboard search from handling it too. Arrows, Enter and the
        // like continue to the base's filter.
        if (t.size() == 1 && t[0].isPrint() && !t[0].isSpace()) {
            int codice = t[0].unicode();
            CercaInLista(lstLst, 1, codice);
            return true;
        }
    }
    return EditorTabella::eventFilter(o, e);
}
