/*
 * Shows the engine's tape in a two-column grid and lets the user clear, copy or print it.
 * Carica_Nastro copies the engine's operations into the grid's Dati and adds one last row for the
 * number in entry; the cells are then filled from Dati. Copying and printing both take their lines
 * from Dati through Righe_Testo, so they give what was last loaded, not the engine's state at that
 * moment. FormShow reloads the tape each time it runs, and clearing empties the engine's tape
 * before reloading.
 */
#include "calculator/FCalcolatriceNastro.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "calculator/A_DBStringGrid.h"
#include "calculator/Disposizione.h"
#include "calculator/FCalcolatrice.h"
#include "calculator/Servizi.h"

namespace {
// Design measures; each use goes through Px before it reaches a widget.
constexpr int LARGHEZZA_NASTRO = 251, ALTEZZA_NASTRO = 251;
// Below the grid: the buttons' row.
constexpr int SOTTO_GRIGLIA = 27;
}  // namespace

TfrmCalcolatriceNastro::TfrmCalcolatriceNastro(TfrmCalcolatrice* finestra)
    : TDialogo_Calcolatrice(finestra, "frmCalcolatriceNastro") {
    resize(Px(this, LARGHEZZA_NASTRO), Px(this, ALTEZZA_NASTRO));
    setMinimumSize(Px(this, LARGHEZZA_NASTRO), Px(this, 120));

    dbsgOper = new TA_DBStringGrid(this);
    dbsgOper->setObjectName(QStringLiteral("dbsgOper"));
    dbsgOper->setColumnCount(2);
    dbsgOper->setColumnWidth(0, Px(this, 178));
    dbsgOper->setColumnWidth(1, Px(this, 50));
    dbsgOper->verticalHeader()->setMinimumSectionSize(1);
    dbsgOper->verticalHeader()->setDefaultSectionSize(Px(this, 14));
    dbsgOper->setShowGrid(false);
    dbsgOper->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbsgOper->setSelectionMode(QAbstractItemView::SingleSelection);
    dbsgOper->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbsgOper->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dbsgOper->setTabKeyNavigation(false);  // Tab goes on to the buttons
    dbsgOper->Colonna_espansa = 0;
    dbsgOper->Imposta_Bordo_Destro_on(true);
    // Draws each cell itself: the last row, which holds the number in entry, is bold, so with
    // three operations row 3 is the bold one. The selection and focus bits are masked off before
    // Disegna_Cella, so the row FormShow makes current is not passed on as highlighted.
    dbsgOper->OnDrawCell = [this](QPainter* p, int c, int r, const QRect& rect, int stato) {
        QFont carattere = p->font();
        carattere.setBold(r == dbsgOper->rowCount() - 1);
        p->setFont(carattere);
        dbsgOper->Disegna_Cella(p, c, r, rect,
                                stato & ~(Stato_Cella::Selezionata | Stato_Cella::Fuoco),
                                Cella_Destra, 5, QColor(), QColor(), -1);
    };

    btnPulisci = Pulsante("btnPulisci");
    btnCopia = Pulsante("btnCopia");
    btnStampa = Pulsante("btnStampa");
    btnChiudi = Pulsante("btnChiudi");
    connect(btnPulisci, &QPushButton::clicked, this, &TfrmCalcolatriceNastro::btnPulisciClick);
    connect(btnCopia, &QPushButton::clicked, this, &TfrmCalcolatriceNastro::btnCopiaClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmCalcolatriceNastro::btnStampaClick);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

// The buttons keep fixed places from the left edge and touch each other: 2 + 62 = 64, 64 + 59 =
// 123, 123 + 68 = 191, and the last one ends at 249, inside the minimum width of 251. Changing one
// width means moving all the buttons after it.
void TfrmCalcolatriceNastro::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The grid follows every edge; the buttons stay along the bottom.
    dbsgOper->setGeometry(Px(this, 2), Px(this, 2), width() - Px(this, 3),
                          height() - Px(this, SOTTO_GRIGLIA));
    // In design units the grid ends 25 above the bottom edge (2 + height - 27) and the buttons
    // start at 23, which leaves a gap of 2 between them.
    const int alto = height() - Px(this, 23);
    btnPulisci->setGeometry(Px(this, 2), alto, Px(this, 62), Px(this, 22));
    btnCopia->setGeometry(Px(this, 64), alto, Px(this, 59), Px(this, 22));
    btnStampa->setGeometry(Px(this, 123), alto, Px(this, 68), Px(this, 22));
    btnChiudi->setGeometry(Px(this, 191), alto, Px(this, 58), Px(this, 22));
}

// The modifiers must be exactly Ctrl, so Ctrl+Shift+C goes on to the base class like all the other
// keys.
bool TfrmCalcolatriceNastro::Tasto(QKeyEvent* e) {
    if (e->key() == Qt::Key_C && e->modifiers() == Qt::ControlModifier) {
        btnCopiaClick();
        return true;
    }
    return TDialogo_Calcolatrice::Tasto(e);
}

// The tape is loaded first because the last row's index depends on it. There is at least the entry
// row, so the index is never negative.
void TfrmCalcolatriceNastro::FormShow() {
    Carica_Nastro(false);
    const int ultima = dbsgOper->rowCount() - 1;
    dbsgOper->setCurrentCell(ultima, 0);
    dbsgOper->scrollToBottom();
    dbsgOper->setFocus();
}

// Dati is indexed by column, then row: 0 the value, 1 the label, 2 the operation's index, which
// gets no visible column. With n operations there are n + 1 rows, and row n belongs to the number
// in entry. svuotato true leaves that row blank.
void TfrmCalcolatriceNastro::Carica_Nastro(bool svuotato) {
    const Motore_Calcolatrice& m = principale->Motore;
    const int n = int(m.Nastro.size());
    dbsgOper->Dimensiona_Dati(3, n + 1);
    // Wipes the text of an earlier load; row n relies on this when the condition below leaves it
    // unset.
    for (QStringList& colonna : dbsgOper->Dati) colonna.fill(QString());
    dbsgOper->qt_righe_Nette = n + 1;
    dbsgOper->setRowCount(n + 1);
    for (int i = 0; i < n; ++i) {
        const Testo_Riga t = Testo_Operazione(m.Nastro[i]);
        dbsgOper->Dati[0][i] = t.Valore;
        dbsgOper->Dati[1][i] = t.Etichetta;
        dbsgOper->Dati[2][i] = QString::number(i);
    }
    if (m.Stato_Calcolo != 1 && !svuotato) {
        const Risultato<QString> f = Formatta_Valuta(m.Decimali_Visualizzati, m.Valore_Attuale);
        // A code of zero or less means the amount could not be formatted, and the row then shows
        // this Italian text in either language.
        dbsgOper->Dati[0][n] = f.codice > 0 ? f.valore : QStringLiteral("Non convertibile");
    }
    for (int r = 0; r <= n; ++r) {
        dbsgOper->Imposta_Cella(0, r, dbsgOper->Dati[0][r]);
        dbsgOper->Imposta_Cella(1, r, dbsgOper->Dati[1][r]);
    }
    dbsgOper->viewport()->update();
}

// Gives an empty list while Dati has no columns. The entry row has no label, so its line ends with
// the blank that separates the two columns.
QStringList TfrmCalcolatriceNastro::Righe_Testo(int larghezza) const {
    QStringList righe;
    const int n = dbsgOper->Dati.isEmpty() ? 0 : int(dbsgOper->Dati[0].size());
    for (int r = 0; r < n; ++r)
        righe << Allinea_Destra(larghezza, dbsgOper->Dati[0][r]) + ' ' + dbsgOper->Dati[1][r];
    return righe;
}

// The engine's tape is cleared before the reload, which reads it again. Passing true keeps the
// entry row blank until a later load with false, as FormShow does.
void TfrmCalcolatriceNastro::btnPulisciClick() {
    principale->Motore.Pulisci_Nastro();
    Carica_Nastro(true);
}

void TfrmCalcolatriceNastro::btnCopiaClick() {
    // The line ends stand between the rows only; none follows the last one.
    QGuiApplication::clipboard()->setText(Righe_Testo(20).join(QLatin1String("\r\n")));
}

void TfrmCalcolatriceNastro::btnStampaClick() {
    QPrinter stampante;
    // Without a chosen printer nothing is painted; the same holds if the painter cannot start on
    // it.
    if (!Servizi().Scegli_Stampante(stampante, this)) return;
    QPainter pittore;
    if (!pittore.begin(&stampante)) return;
    // The rectangle is moved to (0, 0) because the painter's origin on a QPrinter is already the
    // corner of the printable area; keeping the offset would add the margins twice.
    const QRect pagina = stampante.pageLayout().paintRectPixels(stampante.resolution());
    Stampa_Righe(pittore, QRect(QPoint(0, 0), pagina.size()), Righe_Testo(30),
                 [&stampante] { stampante.newPage(); });
    pittore.end();
}

void Stampa_Righe(QPainter& pittore, const QRect& pagina, const QStringList& righe,
                  const std::function<void()>& nuova_pagina) {
    QFont normale(QStringLiteral("Courier New"));
    normale.setPointSize(12);
    // Asks for a typewriter face where "Courier New" is missing, since the columns line up by
    // counting characters.
    normale.setStyleHint(QFont::TypeWriter);
    QFont grassetto = normale;
    grassetto.setBold(true);
    int y = pagina.top();
    for (qsizetype i = 0; i < righe.size(); ++i) {
        pittore.setFont(i == righe.size() - 1 ? grassetto : normale);
        // Taken after setFont and from the painter, so the measures are those of the current face
        // on the device being painted.
        const QFontMetrics metrica = pittore.fontMetrics();
        // A page is turned only if something is already on it, so a line taller than the page is
        // still drawn instead of leaving an empty sheet. With top 0, bottom 99 and lines of 20,
        // four lines fit: the fifth would reach 100 and starts a new page.
        if (y + metrica.height() > pagina.bottom() && y > pagina.top()) {
            nuova_pagina();
            y = pagina.top();
        }
        // drawText takes the baseline, hence the ascent added to the line's top.
        pittore.drawText(pagina.left(), y + metrica.ascent(), righe[i]);
        y += metrica.lineSpacing();
    }
}

bool TfrmCalcolatriceNastro::Imposta_Lingua() {
    const int lingua = Indice_Lingua(principale->Impostazioni().Lingua_attuale);
    if (lingua < 0) return false;
    const bool it = lingua == 0;
    setWindowTitle(it ? QStringLiteral("Nastro") : QStringLiteral("Ribbon"));
    struct Testi {
        QPushButton* pulsante;
        const char *italiano, *suggerimento, *inglese, *hint;
    };
    const Testi testi[] = {
        {btnPulisci, "&Pulisci", "Cancella il nastro", "&Clear", "Clears the ribbon"},
        {btnCopia, "C&opia", "Copia il nastro negli appunti", "C&opy", "Copy to the clipboard"},
        {btnStampa, "&Stampa", "Stampa il nastro", "&Print", "Print the ribbon"},
        {btnChiudi, "&Chiudi", "Chiudi la finestra", "&Close", "Close this window"}};
    for (const Testi& t : testi) {
        // These strings are read as Latin-1, unlike the UTF-8 hints of the main window, so an
        // accented letter added to the table would come out garbled.
        t.pulsante->setText(QLatin1String(it ? t.italiano : t.inglese));
        t.pulsante->setToolTip(QLatin1String(it ? t.suggerimento : t.hint));
    }
    return true;
}
