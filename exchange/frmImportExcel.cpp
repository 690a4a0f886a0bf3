/*
 * Runs one spreadsheet import in a modal window and reports how it went. Carica asks for a file,
 * remembers its folder and enters exec(); the first showEvent queues Esegui, which writes the
 * log's head, calls ImportExcelFile and then words the summary from importate_, scartate_ and
 * errore_. The enabled state of cmdEsci doubles as the "import is over" flag: it starts disabled,
 * closeEvent and reject test it, and Esegui enables it at the very end.
 */
#include "exchange/frmImportExcel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/win/Interfaccia.h"
#include "startup/FileCartelle.h"
#include "startup/Guida.h"
#include "startup/Pulsanti.h"
#include "startup/modGenerale.h"
#include "startup/modUtilKTV.h"

namespace {

const QString kCartella = QStringLiteral("DIR_IMPORTEXCEL");

QString Ora() {
    return win::Interfaccia::Corrente().Adesso().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

}  // namespace

frmImportExcel::frmImportExcel(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmImportExcel"));
    setWindowTitle(QStringLiteral("Importazione Excel"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 33);

    auto* lblTitoloFile = new QLabel(QStringLiteral("File:"), this);
    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblFile->setWordWrap(true);

    auto* lblStato = new QLabel(QStringLiteral("Stato importazione"), this);
    txtStato = new QPlainTextEdit(this);
    txtStato->setObjectName(QStringLiteral("txtStato"));
    txtStato->setReadOnly(true);
    txtStato->setTabChangesFocus(true);
    txtStato->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtStato->setMinimumSize(520, 220);
    lblStato->setBuddy(txtStato);

    prgLettura = new QProgressBar(this);
    prgLettura->setObjectName(QStringLiteral("prgLettura"));
    // The scale is thousandths, the unit MostraLettura passes on, so a figure of 420 shows as 42%.
    prgLettura->setRange(0, 1000);
    prgLettura->reset();  // empty until the reading's first figure
    prgLettura->setFormat(QStringLiteral("Lettura del file: %p%"));

    auto* lblRighe = new QLabel(QStringLiteral("Importazione in corso riga:"), this);
    lblRigheImportate = new QLabel(QStringLiteral("0"), this);
    lblRigheImportate->setObjectName(QStringLiteral("lblRigheImportate"));

    cmdEsci = PulsantePredefinito(this, "cmdEsci", QStringLiteral("Esci"));
    // Disabled means "still running" to closeEvent and reject, so it has to be set before the
    // window can be shown.
    cmdEsci->setEnabled(false);
    cmdAiuto =
        PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));
    cmdAiuto->setFixedWidth(cmdAiuto->sizeHint().height() + 6);

    auto* file = new QHBoxLayout;
    file->addWidget(lblTitoloFile, 0, Qt::AlignTop);
    file->addWidget(lblFile, 1);
    auto* righe = new QHBoxLayout;
    righe->addWidget(lblRighe);
    righe->addWidget(lblRigheImportate);
    righe->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addSpacing(4);
    layout->addWidget(lblStato);
    layout->addWidget(txtStato, 1);
    layout->addWidget(prgLettura);
    layout->addLayout(righe);
    layout->addSpacing(4);
    layout->addLayout(RigaPulsanti({cmdAiuto}, {cmdEsci}));

    setTabOrder(txtStato, cmdEsci);
    setTabOrder(cmdEsci, cmdAiuto);

    // accept() does not pass through the overridden reject(); on this path the disabled button is
    // the guard.
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    AttivaAiutoF1(this);
}

void frmImportExcel::Carica() {
    QString cartella;
    if (!ConfReadStr(kCartella, cartella)) cartella = CartellaSpeciale(5);
    win::DialogoFile d;
    // The dialog opens on every kind the import reads.
    d.Filtri = QStringLiteral(
        "Tutti i file importabili|*.xlsx;*.xls;*.ods;*.csv|File Excel|*.xlsx;*.xls|"
        "File OpenDocument|*.ods|File CSV|*.csv|Tutti i file (*.*)|*.*");
    d.IndiceFiltro = 1;
    d.Cartella = cartella;
    const QString scelto = win::Interfaccia::Corrente().ApriFile(d).trimmed();
    // Returning here leaves Percorso and the remembered folder as they were, and the window is not
    // shown.
    if (scelto.isEmpty()) return;
    Percorso = scelto;
    // Stored before the import starts, so the folder is remembered even when the import fails.
    ConfWrite(kCartella, DividiPercorso(Percorso, 2), 0);
    exec();
}

void frmImportExcel::AddStato(const QString& testo) {
    txtStato->appendPlainText(QStringLiteral("> ") + testo);
}

void frmImportExcel::MostraConteggio() {
    lblRigheImportate->setText(QString::number(importate_));
    // setText only schedules a paint, which would wait for an event loop that the import keeps
    // busy; repaint() draws the label at once without letting other events in.
    lblRigheImportate->repaint();
}

// The reading of a large sheet takes seconds: its bar moves and the window
// repaints (every 50 ms at most) from its start.
void frmImportExcel::MostraLettura(int millesimi) {
    prgLettura->setValue(millesimi);
    // With calls at 0, 20 and 60 ms the first repaints because the timer is not yet valid, the
    // second is skipped and the third repaints. A figure of 1000 passes regardless, so the full
    // bar is shown.
    if (ridisegno_.isValid() && ridisegno_.elapsed() < 50 && millesimi < 1000) return;
    ridisegno_.start();
    // This also delivers clicks and keys in the middle of the reading, which is why closeEvent and
    // reject must refuse while cmdEsci is disabled.
    QCoreApplication::processEvents();
}

void frmImportExcel::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored, and must not start an import.
    if (!eseguito_ && !e->spontaneous()) {
        // Set here and not in Esegui, so that a second show before the timer fires cannot queue
        // the import twice.
        eseguito_ = true;
        // Once the window is on screen.
        QTimer::singleShot(0, this, [this] { Esegui(); });
    }
}

void frmImportExcel::Esegui() {
    AddStato(QStringLiteral("File Excel: ") + Percorso);
    AddStato(QStringLiteral("Inizio importazione ") + Ora());
    lblFile->setText(Percorso);
    ImportExcelFile(Percorso);
    // A reading that stopped part way leaves no figure that looks still in
    // progress.
    if (prgLettura->value() != prgLettura->maximum()) prgLettura->reset();
    AddStato(QStringLiteral("Fine importazione ") + Ora());
    AddStato(QString::number(importate_) + QStringLiteral(" righe importate"));
    // One closing line is chosen, in this order: the count of rejected rows, the error that
    // stopped the import, the all-clear.
    if (scartate_ != 0)
        AddStato(
            QString::number(scartate_) +
            QStringLiteral(" righe non importate causa errori (per maggiori informazioni, "
                           "premere il pulsante sottostante e consultare la guida in linea)."));
    else if (!errore_.isEmpty())
        AddStato(QStringLiteral("ERRORE: ") + errore_);
    else
        AddStato(QStringLiteral("Nessun errore rilevato!"));
    // Must precede setFocus, since a disabled button cannot take the focus; from here on the
    // window can be closed.
    cmdEsci->setEnabled(true);
    cmdEsci->setFocus();
}

void frmImportExcel::closeEvent(QCloseEvent* e) {
    // While the import runs the close box does nothing; the program may
    // still close the window.
    if (!cmdEsci->isEnabled()) {
        if (e->spontaneous()) {
            e->ignore();
        } else {
            e->accept();
            // done() is called directly because reject() returns at once while cmdEsci is
            // disabled.
            done(QDialog::Rejected);
        }
        return;
    }
    QDialog::closeEvent(e);
}

void frmImportExcel::reject() {
    // QDialog turns Escape into reject() without a close event, so closeEvent alone would not hold
    // the window open.
    if (!cmdEsci->isEnabled()) return;
    QDialog::reject();
}
