/*
 * Builds a two-column grid of figures about the open archive and shows it in a modal dialog. All
 * the reading happens in the constructor, through Form_Load, so the grid is already filled when
 * the dialog appears. Form_Load gets each figure from TabCount or TabMovData, or from the file
 * itself, and hands it to AddRow, which appends at the row counter righe_. The archive reached
 * through DatiArchivio must therefore be open before the dialog is made.
 */
#include "archives/frmFileStat.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/grid/F1Book.h"
#include "platform/jet/jet.h"
#include "platform/win/Clessidra.h"
#include "startup/DatiArchivio.h"
#include "startup/FileCartelle.h"
#include "startup/Griglie.h"
#include "startup/modUtil.h"

namespace {

// Counting as SQL does, with no row held: a table name is counted whole.
QString ComeConteggio(const QString& sorgente) {
    // "T_Note" becomes SELECT COUNT(*) FROM [T_Note], while a text beginning with SELECT, in
    // either case, becomes a subquery in parentheses. A query that began with another word would
    // be bracketed as a table name.
    const QString s = sorgente.trimmed();
    if (s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        return QStringLiteral("SELECT COUNT(*) FROM (") + s + QLatin1Char(')');
    return QStringLiteral("SELECT COUNT(*) FROM [") + s + QLatin1Char(']');
}

}  // namespace

frmFileStat::frmFileStat(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmFileStat"));
    setWindowTitle(QStringLiteral("Statistiche archivio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    grd = new F1Book(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setMinimumSize(380, 430);
    cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    cmdEsci->setDefault(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(cmdEsci);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grd);
    layout->addLayout(pulsanti);
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::close);
    // Last, because it fills the grid made above. An error thrown while reading leaves the
    // constructor, so no half-filled dialog comes to exist.
    Form_Load();
}

void frmFileStat::AddRow(const QString& etichetta, const QVariant& valore) {
    // Rows count from 1, and the grid is extended to the new row before its cells are written. An
    // empty QString is still a text, so AddRow(QString(), QString()) gives a blank separator row
    // rather than a 0.
    ++righe_;
    grd->UltimaRiga(righe_);
    grd->TestoCella(righe_, 1, etichetta);
    if (valore.typeId() == QMetaType::QString)
        grd->TestoCella(righe_, 2, valore.toString());
    else
        grd->NumeroCella(righe_, 2, valore.toDouble());
}

void frmFileStat::TabCount(const QString& sorgente, long& conta) {
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(ComeConteggio(sorgente), jet::dbOpenSnapshot);
    // The count is the single field of the single row; conta is overwritten at each call, which
    // lets Form_Load reuse one variable.
    conta = rs->Eof() ? 0 : long(rs->Fields(0).Value().toLongLong());
    rs->Close();
}

void frmFileStat::TabMovData(bool primo, QString& testo) {
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        primo ? QStringLiteral("SELECT MIN(dtA) FROM T_Mov")
              : QStringLiteral("SELECT MAX(dtA) FROM T_Mov"),
        jet::dbOpenSnapshot);
    // MIN and MAX over an empty table still return one row, holding Null, so Eof alone does not
    // reveal an empty T_Mov; the Null test below turns that into "-".
    const QVariant v = rs->Eof() ? QVariant() : rs->Fields(0).Value();
    rs->Close();
    const QVariant data = jet::ComeData(v);
    testo = jet::IsNull(data) ? QStringLiteral("-")
                              : data.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

void frmFileStat::Form_Load() {
    // A figure that cannot be read goes to the caller's error handler.
    win::Clessidra clessidra;
    const TDatiArchivio& d = DatiArchivio();
    righe_ = 0;
    InizializzaGriglia(grd);
    grd->ModificaInCella(false);
    // Redrawing stays off while the rows are added and is turned on again at the end of the load.
    grd->Ridisegno(false);
    grd->MostraIntestazioniRighe(false);
    grd->MostraIntestazioniColonne(false);
    grd->UltimaColonna(2);

    long conta = 0;
    QString testo;
    AddRow(QStringLiteral("Nome archivio"), DividiPercorso(d.NomeArchivio, 1));
    AddRow(QStringLiteral("Dimensione (bytes)"), double(QFileInfo(d.NomeArchivio).size()));
    AddRow(QString(), QString());
    // An ordinary row whose transfer number is Null is no transfer leg.
    TabCount(QStringLiteral("SELECT MovID FROM T_Mov WHERE IFNULL(Giroconto,0)=0"), conta);
    AddRow(QStringLiteral("Movimenti"), double(conta));
    // Rows sharing a transfer number form one group and count once: numbers 7, 7 and 9 give 2
    // transfers. A Null number fails the <>0 test, so it is left out here and counted among the
    // ordinary rows above.
    TabCount(QStringLiteral("SELECT Giroconto FROM T_Mov WHERE Giroconto<>0 GROUP BY Giroconto"),
             conta);
    AddRow(QStringLiteral("Giroconti"), double(conta));
    TabMovData(true, testo);
    AddRow(QStringLiteral("Primo movimento"), testo);
    TabMovData(false, testo);
    AddRow(QStringLiteral("Ultimo movimento"), testo);
    AddRow(QString(), QString());

    // Label and table name, in the order shown; the pair with an empty table name makes a blank
    // row instead of a count.
    const QList<std::pair<QString, QString>> tabelle = {
        {QStringLiteral("Gruppi"), QStringLiteral("T_Gruppi")},
        {QStringLiteral("Sottogruppi"), QStringLiteral("T_Sottogruppi")},
        {QStringLiteral("Risorse"), QStringLiteral("T_Risorse")},
        {QStringLiteral("Valute"), QStringLiteral("T_Valute")},
        {QStringLiteral("Modalità pagamento"), QStringLiteral("T_Modalita")},
        {QStringLiteral("Descrizioni"), QStringLiteral("T_Descrizioni")},
        {QStringLiteral("Destinazioni"), QStringLiteral("T_Destinazioni")},
        {QStringLiteral("Soggetti"), QStringLiteral("T_Soggetti")},
        {QStringLiteral("Raggruppamenti"), QStringLiteral("T_Raggruppamenti")},
        {QString(), QString()},
        {QStringLiteral("Voci scadenzario"), QStringLiteral("T_Scadenze")},
        {QStringLiteral("Investimenti finanziari"), QStringLiteral("T_Investimenti")},
        {QStringLiteral("Nominativi rubrica"), QStringLiteral("T_Rubrica")},
        {QStringLiteral("Note agenda"), QStringLiteral("T_Agenda")},
        {QStringLiteral("Annotazioni mensili"), QStringLiteral("T_Note")},
        {QStringLiteral("Ricerche elenco mov. filtrati"), QStringLiteral("T_Ricerche")},
    };
    for (const auto& [etichetta, tabella] : tabelle) {
        if (tabella.isEmpty()) {
            AddRow(QString(), QString());
            continue;
        }
        TabCount(tabella, conta);
        AddRow(etichetta, double(conta));
    }
    AutoLarghezzaColonne(grd);
    grd->Ridisegno(true);
}

void frmFileStat::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The columns fill the grid once it has its real width.
    if (adattata_) return;
    // Set at the first showing, so hiding and showing the same dialog again does not widen the
    // column twice.
    adattata_ = true;
    AllargaColonna(grd, 2, 255, true);
}
