/*
 * Asks for two dates and turns the agenda rows between them into a print sheet. cmdStampa_Click
 * reads the boxes, has Componi fill the hidden grid and giorni_, and passes both to the print
 * window when at least one row was written. Componi clears the grid and the list at each run, so a
 * second print from the open dialog starts afresh. An error while composing is reported and
 * nothing is printed.
 */
#include "planner/frmStrAgendaStampa.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "analyses/FinestraAnalisi.h"
#include "platform/grid/F1Book.h"
#include "startup/CasellaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"
#include "startup/LarghezzaStampa.h"
#include "startup/Pulsanti.h"
#include "startup/frmStampaGrid.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// A QPointer turns null by itself when its dialog is destroyed, so Aperto does not return a dead
// one.
QPointer<frmStrAgendaStampa>& Attuale() {
    static QPointer<frmStrAgendaStampa> f;
    return f;
}

// A thin black line along the top or the bottom edge of whole row r.
void Linea(F1Book* grd, int r, bool sopra) {
    // Column -1 at both ends takes the whole row. The borders go to the selection, so it must be
    // made first.
    grd->SelezionaArea(r, -1, r, -1);
    // Black on both edges, the line on the one asked.
    const F1Book::Lato linea{1, 0}, nero{.colore = 0};
    grd->ImpostaBordi(sopra ? F1Book::Bordi{.sopra = linea, .sotto = nero}
                            : F1Book::Bordi{.sopra = nero, .sotto = linea});
}

}  // namespace

// The dialog lives on the stack: exec returns only when it closes, and it is destroyed on return.
// Attuale is set just around exec, so Aperto gives nothing while the boxes are still being filled.
void frmStrAgendaStampa::Mostra(const QDate& da, const QDate& a, QWidget* proprietario) {
    frmStrAgendaStampa f(proprietario);
    f.txt_Da->ImpostaData(da);
    f.txt_A->ImpostaData(a);
    Attuale() = &f;
    f.exec();
    Attuale() = nullptr;
}

frmStrAgendaStampa* frmStrAgendaStampa::Aperto() { return Attuale(); }

frmStrAgendaStampa::frmStrAgendaStampa(QWidget* proprietario) : QDialog(proprietario) {
    setObjectName(QStringLiteral("frmStrAgendaStampa"));
    setWindowTitle(QStringLiteral("Stampa Agenda"));
    setModal(true);
    setProperty("HelpContextID", 80);

    cmdStampa = PulsanteEditor(this, "cmdStampa", QStringLiteral("&Stampa"), QStringLiteral("Stampa"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));
    // Enter in a date box prints, as in the rest of the window.
    txt_Da = new CasellaData(nullptr, this);
    txt_Da->setObjectName(QStringLiteral("txt_Da"));
    txt_A = new CasellaData(nullptr, this);
    txt_A->setObjectName(QStringLiteral("txt_A"));
    Command3D1 = PulsanteCalendario(txt_Da, this);
    Command3D2 = PulsanteCalendario(txt_A, this);
    Command3D2->setObjectName(QStringLiteral("Command3D2"));
    cmdStampa->setDefault(true);

    grd = new F1Book(this);
    grd->setObjectName(QStringLiteral("grd"));
    grd->setVisible(false);
    InizializzaGriglia(grd);

    auto* date = new QGridLayout;
    const auto riga = [&](int r, const QString& testo, CasellaData* c, QPushButton* b) {
        auto* l = new QLabel(testo, this);
        // The buddy makes the letter after "&" in the label move the focus to the date box.
        l->setBuddy(c);
        date->addWidget(l, r, 0);
        date->addWidget(c, r, 1);
        date->addWidget(b, r, 2);
    };
    riga(0, QStringLiteral("&Dalla data"), txt_Da, Command3D1);
    riga(1, QStringLiteral("A&lla data"), txt_A, Command3D2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(date);
    colonna->addLayout(RigaPulsanti({cmdStampa}, {cmdEsci}));
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdEsci, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(txt_Da, Command3D1);
    setTabOrder(Command3D1, txt_A);
    setTabOrder(txt_A, Command3D2);
    setTabOrder(Command3D2, cmdStampa);
    setTabOrder(cmdStampa, cmdEsci);
}

void frmStrAgendaStampa::cmdStampa_Click() {
    const QVariant da = DataDaTesto(txt_Da->text());
    const QVariant a = DataDaTesto(txt_A->text());
    // With both dates wrong, the first box is the one pointed out.
    if (da.isNull() || a.isNull()) {
        RifiutaValore(QStringLiteral("Data non corretta!"), da.isNull() ? txt_Da : txt_A);
        return;
    }
    int r = 0;
    try {
        r = Componi(da.toDate(), a.toDate());
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStrAgendaStampa!cmdStampa_Click"));
        return;
    }
    if (r > 0)
        frmStampaGrid::Istanza().Mostra(
            grd, QStringLiteral("Agenda"), true, {.conLaSeguente = giorni_},
            QStringLiteral("Agenda dal %1 al %2")
                .arg(da.toDate().toString(QStringLiteral("dd-MM-yyyy")),
                     a.toDate().toString(QStringLiteral("dd-MM-yyyy"))));
    else
        Avviso(QStringLiteral("Nessuna nota dell'agenda trovata nell'intervallo specificato!"));
}

int frmStrAgendaStampa::Componi(const QDate& da, const QDate& a) {
    Clessidra clessidra;
    grd->Svuota();
    grd->UltimaRiga(1);
    grd->UltimaColonna(1);
    // BETWEEN takes both end days, and swapped dates are put in order: 20 March and 5 March read 5
    // to 20 March. The sheet's blocks follow the order of the rows.
    jet::RecordsetPtr rs = DatiArchivio().DbArchivio->OpenRecordset(
        QStringLiteral("SELECT * FROM T_Agenda WHERE Data BETWEEN ? AND ? ORDER BY Data"),
        jet::dbOpenSnapshot, {std::min(da, a), std::max(da, a)});
    int r = 0;
    giorni_.clear();
    // r is the last row written so far. A first heading in row 1 with its note in rows 2 to 4
    // leaves r at 4: the line goes under row 4, the next heading into row 5, and giorni_ holds 1
    // and 5. The line of 50 spaces added to the note stands between its text and the border.
    for (; !rs->Eof(); rs->MoveNext()) {
        const QDate d = jet::ComeData(rs->Fields("Data").Value()).toDateTime().date();
        ScriviCella(grd,
                    NomeGiorno(d) + d.toString(QStringLiteral(" dd ")) +
                        NomeMese(short(d.month())) + d.toString(QStringLiteral(" yyyy")),
                    ++r, 1, 2, {.grassetto = true});
        giorni_.push_back(r);  // a day's heading prints on the page of its note
        r = ScriviTestoLungo(grd, NzStr(rs->Fields("Note").Value()) + "\r\n" + QString(50, ' '),
                             r + 1, 1);
        Linea(grd, r, false);
    }
    rs->Close();
    // Selects the whole sheet, so that the alignment covers all the blocks and not just the row
    // Linea selected last.
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->ImpostaAllineamento(2, true, 1, 0);
    // As wide as the page: the notes wrap in it, each row as tall as its
    // lines on paper.
    grd->LarghezzaColonnaTwip(1, LarghezzaPagina);
    // An empty range leaves r at 0: there is no heading to draw a line above, and the sheet keeps
    // its single row.
    if (r > 0) {
        Linea(grd, 1, true);
        grd->UltimaRiga(r);
    }
    return r;
}
