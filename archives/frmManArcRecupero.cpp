/*
 * Drives the dialog offered when an archive cannot be read: it shows advice, can attempt a repair,
 * and closes. The opener leaves the archive's path in lblio and the access string in Connect
 * before the window is used; cmdRecupero_Click passes both to jet::RepairDatabase, reports the
 * outcome in a message, and closes whether or not the repair worked. The window is a single
 * instance reached through Istanza, and Scarica must be called to wipe Connect and let the object
 * go, since closing alone does neither.
 */
#include "archives/frmManArcRecupero.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "archives/DanniArchivio.h"
#include "platform/jet/jet.h"
#include "startup/Guida.h"
#include "startup/SchemaArchivio.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmManArcRecupero>;

}  // namespace

frmManArcRecupero& frmManArcRecupero::Istanza() { return Unica::Istanza(); }

bool frmManArcRecupero::Caricata() { return Unica::Caricata(); }

// Does nothing when no window is loaded. The access string is overwritten with null characters
// before it is cleared, because clear alone would release the buffer with the characters still in
// it.
void frmManArcRecupero::Scarica() {
    frmManArcRecupero* f = Unica::Stacca();
    if (!f) return;
    f->Connect.fill(QChar(0));
    f->Connect.clear();
    f->hide();
    // Deletion waits for the event loop, so a call made from one of the window's own handlers can
    // still return through a live object.
    f->deleteLater();
}

frmManArcRecupero::frmManArcRecupero(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmManArcRecupero"));
    setWindowTitle(QStringLiteral("Recupero archivio"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setProperty("HelpContextID", 1000);

    lblDsc = new QLabel(QStringLiteral("Descrizione del problema"), this);
    lblDsc->setObjectName(QStringLiteral("lblDsc"));
    lblDsc->setWordWrap(true);
    lblio = new QLabel(this);
    lblio->setObjectName(QStringLiteral("lblio"));
    // Never shown: the label only carries the path that cmdRecupero_Click reads back.
    lblio->setVisible(false);
    lblCons = new QLabel(QStringLiteral("Consiglio:"), this);
    lblCons->setObjectName(QStringLiteral("lblCons"));
    lblCons->setWordWrap(true);
    cmdRecupero =
        new QPushButton(QStringLiteral("&Tentativo di recupero automatico dell'archivio"), this);
    cmdRecupero->setObjectName(QStringLiteral("cmdRecupero"));
    cmdUscita = new QPushButton(QStringLiteral("&Uscita dal programma"), this);
    cmdUscita->setObjectName(QStringLiteral("cmdUscita"));
    // Enter leaves the program's window instead of starting a repair.
    cmdUscita->setDefault(true);

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(cmdRecupero);
    pulsanti->addStretch();
    pulsanti->addWidget(cmdUscita);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDsc);
    layout->addWidget(lblio);
    layout->addWidget(lblCons);
    layout->addLayout(pulsanti);
    setMinimumWidth(520);

    // The advice is there before the window is first laid out, so that the
    // window takes the height its lines need.
    scriviConsiglio();

    connect(cmdRecupero, &QPushButton::clicked, this, &frmManArcRecupero::cmdRecupero_Click);
    connect(cmdUscita, &QPushButton::clicked, this, &frmManArcRecupero::cmdUscita_Click);
    AttivaAiutoF1(this);
}

void frmManArcRecupero::scriviConsiglio() {
    lblCons->setText(
        QStringLiteral("A causa di un problema esterno non è possibile leggere un file di archivio."
                       " Per recuperare il file, seguire le seguenti procedure:\n"
                       " 1 - Premere il pulsante 'USCITA DA PROGRAMMA' e riavviare il computer\n"
                       " Se il problema persiste...\n"
                       " 2 - Premere il pulsante 'TENTATIVO DI RECUPERO...'\n"
                       " Se il problema persiste...\n"
                       " 3 - Ripristinare una copia di sicurezza dell'archivio\n"
                       " Se il problema persiste...\n"
                       " 4 - Installare nuovamente il programma"));
}

bool frmManArcRecupero::event(QEvent* e) {
    // The advice is written again each time the window becomes active, then the event takes its
    // usual course.
    if (e->type() == QEvent::WindowActivate) scriviConsiglio();
    return QDialog::event(e);
}

void frmManArcRecupero::cmdRecupero_Click() {
    try {
        {
            // The hourglass ends with the repair, whichever way it ends.
            win::Clessidra clessidra;
            // The inner try covers the first attempt only. An exception from the second repair,
            // thrown inside the catch block, goes to the outer handlers, so there are never more
            // than two attempts.
            try {
                jet::RepairDatabase(lblio->text(), Connect, {}, ConfermaRighePerdute,
                                    &SchemaDelProgramma());
            } catch (const jet::GiornaleAccantonato& e) {
                // The archive as it was, without that journal: repaired as it is.
                Avviso(TestoGiornaleAccantonato(e));
                jet::RepairDatabase(lblio->text(), Connect, {}, ConfermaRighePerdute,
                                    &SchemaDelProgramma());
            }
        }
        // Reached only when one of the two repairs returned without throwing; the inner block has
        // already ended the hourglass.
        Avviso(QStringLiteral("Recupero dati terminato: ora bisogna riavviare il programma."));
    } catch (const jet::ArchivioIrreparabile& e) {
        // The user who answered No to the lost rows knows the archive was
        // left as it was.
        if (e.Perche != jet::ArchivioIrreparabile::Causa::RighePerdute)
            Avviso(TestoArchivioIrreparabile(e));
    } catch (const Errore& e) {
        if (e.Number == jet::err::ArchivioEstraneo)
            Avviso(TestoArchivioEstraneo(e));
        else
            GestioneErrore(QStringLiteral("frmManArcRecupero!cmdRecupero"));
    } catch (...) {
        GestioneErrore(QStringLiteral("frmManArcRecupero!cmdRecupero"));
    }
    // Success, refusal and error all end here, after their message.
    close();
}

void frmManArcRecupero::cmdUscita_Click() { close(); }
