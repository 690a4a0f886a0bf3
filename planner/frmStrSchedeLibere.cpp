// The free sheets' window: its controls and layout, opening, showing a sheet
// with its totals, the mode switch, and storing a sheet with its lines. The
// grid's events, the row tools, print and export are in
// frmStrSchedeLibereGriglia.cpp.
#include "planner/frmStrSchedeLibere.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "platform/grid/F1Book.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"
#include "platform/win/Numeri.h"
#include "platform/win/TastoRipetuto.h"
#include "register/frmMain.h"
#include "startup/CasellaData.h"
#include "startup/FileCartelle.h"
#include "startup/FrecceSuGiu.h"
#include "startup/Griglie.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/Pulsanti.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"
#include "startup/modUtilKTV.h"

namespace {

using Unica = win::IstanzaUnica<frmStrSchedeLibere>;

// A line's stored value for its cell: none stays an empty cell.
QVariant ValoreRiga(const QVariant& valore) {
    return valore.isNull() ? QVariant() : QVariant(NzNum(valore).toDouble());
}

QLabel* Etichetta(const char* nome, const QString& testo) {
    auto* l = new QLabel(testo);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

// A row of the panel holding several controls: its controls follow the edit
// mode, the row itself stays enabled.
QWidget* Riga(const char* nome, std::initializer_list<QWidget*> controlli, bool stira = true) {
    // The row and its controls start without a lasting parent: the controls become children of the
    // row here, and the row is taken over by the panel it is added to.
    auto* riga = new QWidget;
    riga->setObjectName(QString::fromLatin1(nome));
    riga->setProperty("Tag", QStringLiteral("NODISABLE"));
    auto* l = new QHBoxLayout(riga);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* c : controlli) {
        // A null in the list stands for a gap of 12 pixels between two groups of controls.
        if (!c) {
            l->addSpacing(12);
            continue;
        }
        c->setParent(riga);
        l->addWidget(c);
    }
    if (stira) l->addStretch();
    return riga;
}

// A total: a sunken panel that stays readable in browse mode.
QLabel* Pannello(const char* nome) {
    auto* p = new QLabel;
    p->setObjectName(QString::fromLatin1(nome));
    p->setProperty("Tag", QStringLiteral("NODISABLE"));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Sunken);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    p->setMinimumWidth(130);
    return p;
}

// The value column's format for d decimals: negatives red with a minus.
QString FormatoValori(int decimali) {
    // The part after the semicolon formats negative numbers. For 2 decimals the result is
    // "#,##0.00;[RED]-#,##0.00", for 0 it is "#,##0;[RED]-#,##0".
    QString f = QStringLiteral("#,##0");
    if (decimali > 0) f += '.' + QString(decimali, '0');
    return f + QStringLiteral(";[RED]-") + f;
}

// The multiplier as text, without grouping.
QString TestoMoltiplicatore(double v) {
    // The text goes into a box whose content is read back as a number, so it keeps the locale's
    // decimal sign but has no thousands separators. Fifteen significant digits show 0.1 as typed,
    // without the tail of its binary form.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

}  // namespace

frmStrSchedeLibere& frmStrSchedeLibere::Istanza() { return Unica::IstanzaCaricata(); }

bool frmStrSchedeLibere::Caricata() { return Unica::Caricata(); }

frmStrSchedeLibere::frmStrSchedeLibere()
    : EditorTabella({QStringLiteral("frmStrSchedeLibere"), QStringLiteral("Schede libere"), 81,
                     QStringLiteral("T_SCHEDELIBERE"), &TDatiArchivio::rsSchedeLibere, 100,
                     QStringLiteral("Nome scheda"), QStringLiteral("Dare un nome alla scheda!")},
                    frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    // Closing the window deletes it, so closeEvent must also make the single-instance holder
    // forget it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(false);
    lstLst->setMinimumSize(200, 300);
    // The order of these calls is the order of the rows in the panel. The handlers connected on
    // the way use grd, panTot and panImp, which exist only after CreaTotali, so no control may
    // change its value before then.
    CreaCampi();
    CreaGriglia();
    CreaStrumenti();
    CreaTotali();
    cmdStampa =
        PulsanteEditor(this, "cmdStampa", QStringLiteral("&Stampa"), QStringLiteral("Stampa"));
    cmdStampa->setIcon(IconaStandard(QStyle::SP_FileDialogContentsView));
    cmdToExcel = PulsanteEditor(this, "cmdToExcel", QStringLiteral("Excel"),
                                QStringLiteral("Analizza su Microsoft Excel"));
    cmdToExcel->setIcon(IconaFoglio());
    AggiungiPulsante(cmdStampa);
    ComandoVoce(cmdStampa);
    AggiungiPulsante(cmdToExcel);
    ComandoVoce(cmdToExcel);
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdToExcel, &QPushButton::clicked, this, [this] { cmdToExcel_Click(); });
}

void frmStrSchedeLibere::CreaCampi() {
    txtDel = new CasellaData(cmdConferma);
    txtDel->setObjectName(QStringLiteral("txtDel"));
    txtDel->setFixedWidth(QFontMetrics(txtDel->font()).horizontalAdvance("00-00-00000") + 12);
    cmdDta = PulsanteCalendario(txtDel);
    cmdDta->setObjectName(QStringLiteral("cmdDta"));
    cboDec = new QComboBox;
    cboDec->setObjectName(QStringLiteral("cboDec"));
    cboDec->addItems({"0", "1", "2", "3"});
    chkMol = new QCheckBox(QStringLiteral("&Usa moltiplicatore"));
    chkMol->setObjectName(QStringLiteral("chkMol"));
    txtMol = new CasellaMascherata;
    txtMol->setObjectName(QStringLiteral("txtMol"));
    txtMol->setFixedWidth(110);
    txtMol->FiltroTasti = [](int tasto) { return FiltroNumeri(tasto); };
    AggiungiCampo(Etichetta("lblDel", QStringLiteral("del")),
                  Riga("panModificheData",
                       {txtDel, cmdDta, nullptr, Etichetta("lblDec", QStringLiteral("Decimali")),
                        cboDec, nullptr, chkMol, txtMol}));
    // Connected after the items are added: the first item moves the current index from -1 to 0 and
    // would call cboDec_Click while there is no grid yet.
    connect(cboDec, &QComboBox::currentIndexChanged, this, [this] { cboDec_Click(); });
    // AttivaImporto shows or hides the amount and enables the multiplier's box; MostraTotali then
    // computes the amount or clears it.
    connect(chkMol, &QCheckBox::toggled, this, [this] {
        AttivaImporto();
        MostraTotali();
    });
    // Runs at every change of the text, so a multiplier only half typed, and not yet a number,
    // leaves the amount empty.
    connect(txtMol, &QLineEdit::textChanged, this, [this] { MostraTotali(); });
}

void frmStrSchedeLibere::CreaGriglia() {
    grd = new F1Book;
    grd->setObjectName(QStringLiteral("grd"));
    // The grid stays enabled in browse mode too; Modifiche turns typing in its cells on and off
    // instead.
    grd->setProperty("Tag", QStringLiteral("NODISABLE"));
    grd->setMinimumSize(560, 300);
    win::SpostaConInvio(grd);  // while a sheet is edited, Enter goes to the next row
    grd->installEventFilter(this);
    InizializzaGriglia(grd);
    grd->UltimaColonna(3);
    grd->BarraVerticale(F1Book::BarraSempre);
    const char* titoli[] = {"Data", "Descrizione", "Valore"};
    const int caratteri[] = {12, 36, 13};
    for (int c = 1; c <= 3; ++c) {
        grd->TitoloColonna(c, QString::fromLatin1(titoli[c - 1]));
        // Widths are in 256ths of a character: 12 characters for the date make 3072.
        grd->LarghezzaColonna(c, caratteri[c - 1] * 256);
    }
    // Row -1 selects the whole column. The number format applies to the selection, which then goes
    // back to the first cell.
    grd->SelezionaArea(-1, 1, -1, 1);
    grd->FormatoNumeroSelezione(QStringLiteral("dd/mm/yyyy"));
    grd->SelezionaArea(1, 1, 1, 1);
    AggiungiCampo(nullptr, grd);
    CampoEstensibile(grd);
    connect(grd, &F1Book::KeyDown, this, [this](int& k, int s) { grd_KeyDown(k, s); });
    connect(grd, &F1Book::KeyPress, this, [this](int& a) { grd_KeyPress(a); });
    connect(grd, &F1Book::StartEdit, this, [this](QString& t, bool& c) { grd_StartEdit(t, c); });
    connect(grd, &F1Book::EndEdit, this, [this](QString& t, bool& c) { grd_EndEdit(t, c); });
    // An abandoned edit must clear the flag as well, or the cell would still count as being
    // edited.
    connect(grd, &F1Book::CancelEdit, this, [this] { bModificaCella = false; });
    connect(grd, &F1Book::SelChange, this, [this] { grd_SelChange(); });
    // A double click opens the cell only while the sheet is being edited and no cell is open
    // already.
    connect(grd, &F1Book::DblClick, this, [this](int, int) {
        if (StatoModifica != 0 && !grd->InModifica()) grd->IniziaModifica();
    });
    // The total is a formula in the grid, so each recalculation brings the panels below up to
    // date.
    connect(grd, &F1Book::Ricalcolo, this, [this] { MostraTotali(); });
}

void frmStrSchedeLibere::CreaStrumenti() {
    cmdInsRig = PulsanteEditor(nullptr, "cmdInsRig", QStringLiteral("Inser."),
                               QStringLiteral("Inserimento nuova riga"));
    cmdCancRig = PulsanteEditor(nullptr, "cmdCancRig", QStringLiteral("Canc."),
                                QStringLiteral("Cancellazione riga corrente"));
    cmdDupRig = PulsanteEditor(nullptr, "cmdDupRig", QStringLiteral("Duplica"),
                               QStringLiteral("Duplicazione riga corrente"));
    // The argument of SpostaRiga is the direction: -1 moves the current row up, 1 moves it down.
    updn = FrecceSuGiu(
        nullptr, QStringLiteral("updn"), QStringLiteral("Sposta la riga in alto"),
        QStringLiteral("Sposta la riga in basso"), [this] { SpostaRiga(-1); },
        [this] { SpostaRiga(1); });
    updn->setFixedSize(22, 30);
    cmdOrdina = PulsanteEditor(nullptr, "cmdOrdina", QStringLiteral("Ordina"),
                               QStringLiteral("Riordinamento per data"));
    panModificheFunzioni =
        Riga("panModificheFunzioni", {cmdInsRig, cmdCancRig, cmdDupRig, updn, cmdOrdina});
    AggiungiCampo(nullptr, panModificheFunzioni);
    connect(cmdInsRig, &QPushButton::clicked, this, [this] { cmdInsRig_Click(); });
    connect(cmdCancRig, &QPushButton::clicked, this, [this] { cmdCancRig_Click(); });
    connect(cmdDupRig, &QPushButton::clicked, this, [this] { cmdDupRig_Click(); });
    connect(cmdOrdina, &QPushButton::clicked, this, [this] { cmdOrdina_Click(); });
}

void frmStrSchedeLibere::CreaTotali() {
    lblTot = Etichetta("lblTot", QStringLiteral("TOTALE"));
    lblDscImp = Etichetta("lblDscImp", QStringLiteral("Importo"));
    for (QLabel* l : {lblTot, lblDscImp}) l->setProperty("Tag", QStringLiteral("NODISABLE"));
    panTot = Pannello("panTot");
    panImp = Pannello("panImp");
    panModificheTot = Riga("panModificheTot", {lblTot, panTot, nullptr, lblDscImp, panImp});
    AggiungiCampo(nullptr, panModificheTot);
}

void frmStrSchedeLibere::Form_Load() {
    CaricaPosizioneForm(this, PercorsoCompleto(QStringLiteral("zoq.ini")),
                        !DatiArchivio().bWinRepos);
}

// Opening.
void frmStrSchedeLibere::Carica(qint32 ID) {
    // The sheet is loaded before the window shows. As the window is not modal it may be open
    // already, behind others, and the calls that follow bring it to the front.
    Prepara(ID);
    show();
    raise();
    activateWindow();
}

void frmStrSchedeLibere::Prepara(qint32 ID) {
    // A change in progress is dropped, a cell being edited first.
    if (grd->InModifica()) grd->AnnullaModifica();
    EditorTabella::Prepara(ID);
}

// Browse mode forbids typing in the cells and hides the selection; edit mode allows both. The base
// sets the state of the ordinary controls first, and what follows corrects it for the grid, the
// arrows and the multiplier.
void frmStrSchedeLibere::Modifiche(bool bModifica) {
    EditorTabella::Modifiche(bModifica);
    grd->ModificaInCella(bModifica);
    grd->ModoSelezione(bModifica ? F1Book::Selezione::Celle : F1Book::Selezione::Nascosta);
    // The arrows lie one box deeper than the panel's other controls.
    for (QWidget* w : updn->findChildren<QWidget*>()) w->setEnabled(bModifica);
    // Must follow the base call, which enables the controls without regard to the check box; the
    // multiplier's box is open only when that box is checked.
    if (bModifica) AttivaImporto();
}

// Called also when showing a sheet checks or unchecks the box. The test on isEnabled keeps the
// multiplier closed to typing while chkMol itself is disabled.
void frmStrSchedeLibere::AttivaImporto() {
    txtMol->setEnabled(chkMol->isEnabled() && chkMol->isChecked());
    lblDscImp->setVisible(chkMol->isChecked());
    panImp->setVisible(chkMol->isChecked());
}

// Showing a sheet.
void frmStrSchedeLibere::MostraCampi(jet::Recordset& rs) {
    MostraScheda(rs.Fields(0).Value().toInt());
}

void frmStrSchedeLibere::CancellaCampi() { MostraScheda(0); }

void frmStrSchedeLibere::NuovaVoce() {
    MostraScheda(0);
    // After MostraScheda, which empties the date for ID 0.
    txtDel->ImpostaOggi();
}

// Empties the grid and fills it and the fields from the sheet with that ID; 0 gives an empty
// sheet. Formats, formula and last row are set again at each call, since the grid has just been
// emptied. Redrawing is off meanwhile and is turned on again on both ways out.
void frmStrSchedeLibere::MostraScheda(qint32 ID) {
    grd->Ridisegno(false);
    try {
        grd->Svuota();
        grd->TestoNellaCella(2, true);
        // The total lives in a cell of its own and sums column 3 over the rows a sheet may use.
        // RigaTotale must lie outside rows 1 to UltimaRigaScheda, or the formula would include
        // itself.
        grd->FormulaCella(RigaTotale, 3, QStringLiteral("sum(C1:C%1)").arg(UltimaRigaScheda));
        grd->UltimaRiga(1);
        if (ID == 0) {
            txt_sCod->clear();
            txtDel->clear();
            txtMol->clear();
            panTot->clear();
            panImp->clear();
            chkMol->setChecked(false);
            cboDec->setCurrentIndex(0);
        } else if (TrovaID(rsTabella, ID)) {
            // TrovaID has left rsTabella on the sheet's row, and the fields below are read from
            // there.
            win::Clessidra clessidra;
            jet::Recordset& rs = *rsTabella;
            txt_sCod->setText(NzStr(rs.Fields("Desc").Value()));
            const QVariant data = rs.Fields("Data").Value();
            if (data.isNull())
                txtDel->clear();
            else
                txtDel->ImpostaData(jet::ComeData(data).toDateTime().date());
            // The list has four entries, so a stored number is brought within 0 to 3: 5 selects 3.
            cboDec->setCurrentIndex(std::clamp(NzNum(rs.Fields("decimali").Value()).toInt(), 0, 3));
            txtMol->setText(
                TestoMoltiplicatore(NzNum(rs.Fields("moltiplicatore").Value()).toDouble()));
            chkMol->setChecked(rs.Fields("UsaMoltiplicatore").Value().toBool());
            // The lines, in no particular order, each at its row.
            jet::RecordsetPtr righe = DatiArchivio().DbArchivio->OpenRecordset(
                QStringLiteral("SELECT [row], Data, [Desc], valore FROM T_SchedeLibereRighe "
                               "WHERE SchedaID = ?"),
                jet::dbOpenSnapshot, {ID});
            QVector<QVector<QVariant>> blocco;
            for (; !righe->Eof(); righe->MoveNext()) {
                const int r = righe->Fields(0).Value().toInt();
                // The row number becomes an index into blocco: 0 or less would fall before its
                // start, and rows past the limit would be left out of the total.
                if (r <= 0 || r > UltimaRigaScheda) continue;
                // Grows to the highest row met and fills the gaps with empty cells. Lines stored
                // at rows 1 and 4 give four rows, the second and third blank, so the blank rows of
                // a sheet come back where they were.
                if (blocco.size() < r) blocco.resize(r, QVector<QVariant>(3));
                const QVariant d = righe->Fields(1).Value();
                blocco[r - 1] = {
                    d.isNull() ? QVariant()
                               : QVariant(jet::SerialeDaData(jet::ComeData(d).toDateTime())),
                    NzStr(righe->Fields(2).Value()), ValoreRiga(righe->Fields(3).Value())};
            }
            righe->Close();
            if (!blocco.isEmpty()) {
                grd->ScriviBlocco(1, 1, blocco);
                // One row more than the lines, which leaves an empty one at the bottom.
                grd->UltimaRiga(int(blocco.size()) + 1);
            }
        }
        bModificaCella = false;
        // Called directly because setting the list to the index it already has sends no signal,
        // while the emptied grid needs its value format and totals each time.
        cboDec_Click();
        grd->SelezionaArea(-1, 1, -1, 1);
        grd->FormatoNumeroSelezione(QStringLiteral("dd/mm/yyyy"));
        grd->SelezionaArea(1, 1, 1, 1);
        AllargaDescrizione(255);
        grd->PrimaRigaVisibile(1);
    } catch (...) {
        // Without this an error in loading would leave the grid no longer redrawing; the error
        // then goes on to the caller.
        grd->Ridisegno(true);
        throw;
    }
    grd->Ridisegno(true);
}

// Column 2 fitted to its text, then widened to fill the grid less the margin.
void frmStrSchedeLibere::AllargaDescrizione(qint32 margine) {
    AutoLarghezzaColonnaGrd(grd, 2);
    // The three columns fill the grid (the row headings take their part):
    // a long description narrows column 2 rather than push the values out of
    // sight, down to a readable width. The margin is at least what the
    // frame and the vertical scroll bar take.
    const int bordi = grd->width() - grd->viewport()->width();
    // Everything is in twips here. A frame and scroll bar of 20 pixels, at 15 twips each, take
    // 300, more than the 255 asked for, so 300 is used; visible row headings add 600 and make it
    // 900.
    margine = std::max(margine, qint32(grd->TwipsDaPixel(bordi)));
    AllargaColonna(grd, 2, margine + (grd->MostraIntestazioniRighe() ? 600 : 0), false);
    // Twenty characters is the least width, even if the values then move partly out of view.
    if (grd->LarghezzaColonna(2) < 20 * 256) grd->LarghezzaColonna(2, 20 * 256);
}

// Formats the whole of column 3, the total's cell included, and then returns to the cell that was
// active. The totals come last because panTot copies the text of the total as the grid formats it.
void frmStrSchedeLibere::cboDec_Click() {
    const int r = grd->RigaAttiva(), c = grd->ColonnaAttiva();
    grd->SelezionaArea(-1, 3, -1, 3);
    grd->FormatoNumeroSelezione(FormatoValori(std::max(0, cboDec->currentIndex())));
    grd->SelezionaArea(r, c, r, c);
    MostraTotali();
}

// The number gives the sign and the product, the text gives what is shown. A total of -12.5 with
// multiplier 2 puts -25 in panImp. The two blanks at the end keep the right-aligned figures off
// the frame.
void frmStrSchedeLibere::MostraTotali() {
    const double t = grd->NumeroCella(RigaTotale, 3);
    panTot->setText(grd->TestoCella(RigaTotale, 3) + QStringLiteral("  "));
    ColoraImporto(panTot, t < 0);
    double m = 0;
    // The text is read as a number only when the box is checked; unchecked or not numeric, the
    // amount is cleared rather than shown as 0.
    if (chkMol->isChecked() && win::TestoNumerico(txtMol->text(), &m)) {
        MostraImportoCtl(panImp, m * t);
        panImp->setText(panImp->text() + QStringLiteral("  "));
    } else {
        panImp->clear();
    }
}

// Storing: the sheet's row is the base's, its lines follow in the same
// transaction.
void frmStrSchedeLibere::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    rs.Fields("moltiplicatore") = ValoreNum(txtMol->text());
    rs.Fields("Data") = txtDel->Data();
    rs.Fields("UsaMoltiplicatore") = chkMol->isChecked();
    // With nothing selected the index is -1, which is stored as 0 decimals.
    rs.Fields("decimali") = std::max(0, cboDec->currentIndex());
}

QString frmStrSchedeLibere::TestoDuplicato() const {
    return QStringLiteral("Nome scheda già presente nell'elenco!");
}

// Replaces the sheet's lines as a whole: the old ones are deleted and the grid's rows written
// anew, so rows moved, sorted or removed need no tracking. The order of writing does not matter,
// as each line carries its row number and MostraScheda places it by that.
void frmStrSchedeLibere::DopoMemorizzazione(jet::Recordset&, qint32 id) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    db.Execute(QStringLiteral("DELETE FROM T_SchedeLibereRighe WHERE SchedaID = ?"), {id});
    jet::RecordsetPtr righe =
        db.OpenRecordset(QStringLiteral("T_SchedeLibereRighe"), jet::dbOpenTable);
    // Rows beyond UltimaRigaScheda are not stored, the same limit MostraScheda applies when
    // reading.
    for (int r = std::min(grd->UltimaRiga(), UltimaRigaScheda); r >= 1; --r) {
        const double data = grd->NumeroCella(r, 1);
        const QString desc = grd->TestoCella(r, 2);
        // A value never typed is kept as none, not as 0.
        const QVariant valore =
            grd->TestoCella(r, 3).isEmpty() ? QVariant() : QVariant(grd->NumeroCella(r, 3));
        // An entirely empty row is not stored, but the others keep their numbers: with rows 1 and
        // 3 filled, row 2 comes back blank. A date serial of 0 counts as no date, and a typed 0 in
        // the value column is enough to keep the row.
        if (data == 0 && desc.isEmpty() && valore.isNull()) continue;
        righe->AddNew();
        righe->Fields("SchedaID") = id;
        righe->Fields("row") = r;
        righe->Fields("Data") = data == 0 ? QVariant() : QVariant(jet::DataDaSeriale(data));
        // Only the first 100 characters of the description are stored.
        righe->Fields("Desc") = desc.left(100);
        righe->Fields("valore") = valore;
        righe->Update();
    }
    righe->Close();
}

// Storing reads the cells of the grid, so it goes ahead only if a sheet is being edited and
// CellaChiusa returns true.
void frmStrSchedeLibere::cmdConferma_Click() {
    if (StatoModifica == 0 || !CellaChiusa()) return;
    EditorTabella::cmdConferma_Click();
}

void frmStrSchedeLibere::cmdAnnulla_Click() {
    // An open cell is dropped first, before the base cancels the change to the sheet.
    if (grd->InModifica()) grd->AnnullaModifica();
    EditorTabella::cmdAnnulla_Click();
}

// While a cell is being edited, Escape and Enter belong to the cell: they end
// its edit, not the sheet's.
bool frmStrSchedeLibere::event(QEvent* e) {
    // Qt sends this event before it tries shortcuts. Accepting it makes the key arrive as an
    // ordinary key press, so it does not set off a button of the window.
    if (e->type() == QEvent::ShortcutOverride && grd->InModifica()) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Escape || k == Qt::Key_Return || k == Qt::Key_Enter) {
            e->accept();
            return true;
        }
    }
    return EditorTabella::event(e);
}

void frmStrSchedeLibere::closeEvent(QCloseEvent* e) {
    EditorTabella::closeEvent(e);
    // The base may refuse the close; the window then stays as it is, with its open cell and its
    // place as the single instance.
    if (!e->isAccepted()) return;
    // A close by the program drops a change in progress.
    if (grd->InModifica()) grd->AnnullaModifica();
    SalvaPosizioneForm(this, PercorsoCompleto(QStringLiteral("zoq.ini")));
    // The next call of Istanza must make a new window, as this one is about to be deleted.
    Unica::Dimentica(this);
}

// The description follows the grid's own size: the grid reaches its size
// only as it shows, after the window's resize, and again on every resize.
bool frmStrSchedeLibere::eventFilter(QObject* o, QEvent* e) {
    // Only the grid's own resizing counts. The event is then passed on to the base, so the grid
    // still handles it.
    if (o == grd && e->type() == QEvent::Resize) AllargaDescrizione(250);
    return EditorTabella::eventFilter(o, e);
}
