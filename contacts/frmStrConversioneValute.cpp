/*
 * Lists the archive's currencies in a grid and converts an amount typed in one row into all the
 * others. Each showing runs Form_Load, which sets the decimals and has CaricaValute copy the rates
 * into the grid; grd_EndEdit then converts from those copies without going back to the archive.
 * The grid's signals steer the input: some keep the cursor and the editing in the amount column,
 * others filter the keys and check the typed text. Changing the decimals alters only the format,
 * so the amounts keep their full precision.
 */
#include "contacts/frmStrConversioneValute.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Numeri.h"
#include "register/Aperture.h"
#include "register/RicalcolaTotali.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"

namespace {

using Unica = win::IstanzaUnica<frmStrConversioneValute>;

constexpr int kImporto = 3;
// Besides being displayed, this column is where grd_EndEdit takes its rates from, so its cells
// must stay numeric.
constexpr int kCambio = 4;

}  // namespace

frmStrConversioneValute& frmStrConversioneValute::Istanza() {
    return Unica::Istanza();
}

frmStrConversioneValute::frmStrConversioneValute()
    : QDialog(frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    setObjectName(QStringLiteral("frmStrConversioneValute"));
    setWindowTitle(QStringLiteral("Conversione valute"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 1202);

    lblIstruzioni =
        new QLabel(QStringLiteral("Indicare l'importo della valuta che si desidera convertire"));
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));
    grd = new F1Book;
    grd->setObjectName(QStringLiteral("grd"));
    grd->setFixedSize(520, 230);
    InizializzaGriglia(grd);
    grd->UltimaColonna(4);
    grd->MostraIntestazioniRighe(false);
    grd->ModificaInCella(true);
    grd->TitoloColonna(1, QStringLiteral("Valuta"));
    grd->TitoloColonna(2, QStringLiteral(" "));
    grd->TitoloColonna(3, QStringLiteral("Importo"));
    grd->TitoloColonna(4, QStringLiteral(" "));
    grd->LarghezzaColonnaTwip(2, 900);
    grd->LarghezzaColonnaTwip(3, 2400);
    grd->LarghezzaColonnaTwip(4, 1500);

    auto* lblDec = new QLabel(QStringLiteral("Decimali"));
    cboDec = new QComboBox;
    cboDec->setObjectName(QStringLiteral("cboDec"));
    for (int i = 0; i <= 8; ++i) cboDec->addItem(QString::number(i));
    lblDec->setBuddy(cboDec);
    cmdValute = PulsanteEditor(nullptr, "cmdValute", QStringLiteral("Valute ..."),
                               QStringLiteral("Tabella valute"));
    cmdAiuto = PulsanteEditor(nullptr, "cmdAiuto", QStringLiteral("Guida in linea"));
    cmdAiuto->setIcon(IconaStandard(QStyle::SP_DialogHelpButton));
    cmdEsci = PulsanteEditor(nullptr, "cmdEsci", QStringLiteral("Esci"));
    cmdEsci->setIcon(IconaStandard(QStyle::SP_DialogCloseButton));

    auto* decimali = new QHBoxLayout;
    decimali->addWidget(lblDec);
    decimali->addWidget(cboDec);
    decimali->addSpacing(12);
    decimali->addWidget(cmdValute);
    decimali->addStretch();
    decimali->addWidget(cmdAiuto);
    decimali->addWidget(cmdEsci);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(lblIstruzioni);
    tutto->addWidget(grd);
    tutto->addLayout(decimali);
    tutto->setSizeConstraint(QLayout::SetFixedSize);

    // Connected after the items were added: the first item added to an empty combo box changes its
    // current index, which would otherwise call FormattaImporto during construction.
    connect(cboDec, &QComboBox::currentIndexChanged, this, [this] { FormattaImporto(); });
    connect(cmdValute, &QPushButton::clicked, this, [this] { cmdValute_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::close);
    connect(grd, &F1Book::StartEdit, this, [this](QString&, bool& annulla) { grd_StartEdit(annulla); });
    connect(grd, &F1Book::EndEdit, this,
            [this](QString& testo, bool& annulla) { grd_EndEdit(testo, annulla); });
    // "." and "," typed are the decimal separator, as in every amount box.
    connect(grd, &F1Book::KeyPress, this, [](int& tasto) {
        // Codes below 32 are control keys such as Backspace (8) and Enter (13); they bypass the
        // filter so that editing keeps working.
        if (tasto >= 32) tasto = FiltroNumeri(tasto);
    });
    connect(grd, &F1Book::SelChange, this, [this] { grd_SelChange(); });
    connect(grd, &F1Book::DblClick, this, [this](int, int) { grd->IniziaModifica(); });
    AttivaAiutoF1(this);
}

// The window is a single instance used again at each showing, so it reloads here; otherwise the
// amounts of the previous use would still be in the grid.
void frmStrConversioneValute::showEvent(QShowEvent* e) {
    Form_Load();
    QDialog::showEvent(e);
    grd->setFocus();
}

void frmStrConversioneValute::Form_Load() {
    // Decimals outside the combo's items take the nearest one.
    const int dec = std::clamp<qint32>(DatiArchivio().NumDecimali, 0, 8);
    // A combo box signals only a real change of index. If it already stands on the right number,
    // the format has to be applied directly; otherwise setCurrentIndex triggers it. An archive
    // with 12 decimals ends up on 8.
    if (cboDec->currentIndex() == dec)
        FormattaImporto();
    else
        cboDec->setCurrentIndex(dec);
    cmdValute->setEnabled(aperture::frmTabValute.Disponibile());
    CaricaValute();
}

void frmStrConversioneValute::CaricaValute() {
    // Drawing is suspended while the rows are replaced, and both ways out, the error and the
    // normal end, have to turn it on again.
    grd->Ridisegno(false);
    grd->UltimaRiga(0);
    try {
        jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
            QStringLiteral("SELECT * FROM T_Valute ORDER BY Principale, Valuta"),
            jet::dbOpenDynaset);
        int riga = 0;
        for (; !rs->Eof(); rs->MoveNext()) {
            ++riga;
            grd->TestoCella(riga, 1, NzStr(rs->Fields("Desc").Value()));
            grd->TestoCella(riga, 2, NzStr(rs->Fields("Valuta").Value()));
            grd->NumeroCella(riga, kImporto, 0);
            // A Null rate is stored as 0, which grd_EndEdit takes as a currency without a rate.
            grd->NumeroCella(riga, kCambio, NzNum(rs->Fields("cambio").Value()).toDouble());
        }
        rs->Close();
        // Sets the row count to the records read, 0 for an empty table; the conversion loop runs
        // up to this count.
        grd->UltimaRiga(riga);
    } catch (...) {
        // A failure halfway leaves no rows at all, so a partial list of currencies is never
        // offered for conversion.
        grd->UltimaRiga(0);
        grd->Ridisegno(true);
        GestioneErrore(objectName() + QStringLiteral("!CaricaValute"));
        return;
    }
    // Borders and number formats act on the selection, so the amount column is selected first and
    // the cursor goes back to row 1 at the end.
    grd->SelezionaArea(-1, kImporto, -1, kImporto);
    grd->ImpostaBordi({.contorno = {0, 0},
                       .sinistro = {0, 0},
                       .destro = {0, 0},
                       .sopra = {0, 0},
                       .sotto = {1, 0}});
    FormattaImporto();
    // The columns fill what the frame and the vertical scroll bar leave.
    const int pixel = grd->frameWidth() * 2 + grd->verticalScrollBar()->sizeHint().width();
    AllargaColonna(grd, 1, qint32(grd->TwipsDaPixel(pixel)), false);
    grd->SelezionaArea(1, kImporto, 1, kImporto);
    grd->RigaAttiva(1);
    grd->ColonnaAttiva(kImporto);
    grd->Ridisegno(true);
}

void frmStrConversioneValute::FormattaImporto() {
    // The index doubles as the number of decimals; max covers -1, a combo box with nothing
    // selected. With 2 the complete format is "#,##0.00;[RED]-#,##0.00", the second part being for
    // negative amounts.
    const int dec = std::max(0, cboDec->currentIndex());
    const QString schema =
        dec == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(dec, QLatin1Char('0'));
    grd->SelezionaArea(-1, kImporto, -1, kImporto);
    grd->FormatoNumeroSelezione(schema + QStringLiteral(";[RED]-") + schema);
    // Formatting needed the column selected, so this returns to a single cell, on row 1 if the
    // grid reports no active row.
    const int r = std::max(1, grd->RigaAttiva());
    grd->SelezionaArea(r, kImporto, r, kImporto);
}

void frmStrConversioneValute::grd_StartEdit(bool& annulla) {
    if (grd->ColonnaAttiva() != kImporto) annulla = true;
}

// The test also ends any repetition: should moving the column raise SelChange again, the second
// call finds it already right and does nothing.
void frmStrConversioneValute::grd_SelChange() {
    if (grd->ColonnaAttiva() != kImporto) grd->ColonnaAttiva(kImporto);
}

// The typed amount in every other currency: (rate of the typed row / rate
// of the row) x amount, unrounded; 0 into a currency without a rate. An
// amount is read as amount boxes read it (NumeroMascherato), with as many
// decimals as typed; a cell left empty keeps its value, a text that is no
// number is refused and stays in the cell, selected, to be corrected.
void frmStrConversioneValute::grd_EndEdit(QString& testo, bool& annulla) {
    testo = testo.trimmed();
    if (testo.isEmpty()) {
        grd->AnnullaModifica();
        return;
    }
    double importo = 0;
    if (!NumeroMascherato(testo, &importo) || !std::isfinite(importo)) {
        Avviso(QStringLiteral("Importo non valido!"));
        annulla = true;
        return;
    }
    // The typed row stores the value as read here, never read again.
    grd->NumeroModifica(importo);
    const int r = grd->RigaAttiva();
    const double cambio = grd->NumeroCella(r, kCambio);
    for (int i = 1; i <= grd->UltimaRiga(); ++i) {
        if (i == r) continue;
        const double cambioRiga = grd->NumeroCella(i, kCambio);
        // With a rate of 2 in the typed row and 4 in this one, 10 becomes 2 / 4 x 10 = 5. The test
        // for 0 avoids a division by zero; if it is the typed row that has rate 0, the others come
        // out as 0 too.
        const double valore = cambioRiga == 0 ? 0 : (cambio / cambioRiga) * importo;
        // A finite amount can still overflow when multiplied, for example 1e307 by a ratio of
        // 1000; the cell then shows a word instead of an infinite number.
        if (std::isfinite(valore))
            grd->NumeroCella(i, kImporto, valore);
        else
            grd->TestoCella(i, kImporto, QStringLiteral("Errore"));
    }
}

void frmStrConversioneValute::cmdValute_Click() {
    try {
        // Checked again although Form_Load sets the button's state, since that was decided when
        // the window was shown.
        if (!aperture::frmTabValute.Disponibile()) return;
        aperture::frmTabValute(0);
        // The table may have changed currencies or rates, so the current currency is read again
        // before the totals are recomputed. The grid is reloaded last, which puts every amount
        // back to 0.
        CaricaValutaCorrente();
        if (frmMain::Caricata()) RicalcolaTotali();
        CaricaValute();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdValute_Click"));
    }
}
