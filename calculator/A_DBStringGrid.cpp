/*
 * Implements a table widget whose painting, editing and cell selection can be taken over by
 * optional callbacks. A delegate paints each cell and creates its editor, then hands committed
 * text back to the grid, which gives it to a callback or stores it in the cell. Keyboard movement,
 * Enter and mouse presses pass through one selection test, so fixed rows and refused cells are
 * skipped or ignored, while opening an editor has its own gate in the edit override. One column
 * and a strip on the right follow the viewport's width. The check pictures are shared by the live
 * grids, loaded with the first and freed with the last.
 */
#include "calculator/A_DBStringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>

#include "calculator/Disposizione.h"
#include "calculator/Global.h"

// The check pictures, shared by every live grid.
namespace {

// The order must match the names in Carica_Immagini, because the same number indexes both arrays.
// Numero_Immagini stays last so that it equals the number of pictures.
enum { Check_Norm, Check_Sel, Uncheck_Norm, Uncheck_Sel, Numero_Immagini };
// A plain counter with no locking, so grids have to be created and destroyed on the GUI thread, as
// Qt requires of widgets anyway.
int conta_griglie = 0;
QPixmap* immagini = nullptr;

// Runs when the first grid is built. A picture that can't be loaded leaves a null pixmap in its
// slot, so the array keeps its full size and its indexes stay valid.
void Carica_Immagini() {
    Inizializza_Risorse();
    static const char* nomi[] = {"CHECK_NORM", "CHECK_SEL", "UNCHECK_NORM", "UNCHECK_SEL"};
    immagini = new QPixmap[Numero_Immagini];
    for (int i = 0; i < Numero_Immagini; ++i) {
        const QImage img(QStringLiteral(":/zoqcalc/") + nomi[i]);
        if (img.isNull()) continue;
        // The colour of the top-left pixel is transparent.
        immagini[i] = QPixmap::fromImage(img);
        // The mask covers every pixel of that colour, also inside the picture, so the corner
        // colour must not appear in the part meant to be seen.
        immagini[i].setMask(immagini[i].createMaskFromColor(img.pixelColor(0, 0)));
    }
}

}  // namespace

TA_InplaceEdit::TA_InplaceEdit(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
}

// Paints through the grid's hook and edits through its gate.
class Delegato_Griglia : public QStyledItemDelegate {
public:
    explicit Delegato_Griglia(TA_DBStringGrid* griglia)
        : QStyledItemDelegate(griglia), g(griglia) {}

    // When OnDrawCell is set it replaces the default drawing entirely, background included; it can
    // still call Disegna_Cella or Disegna_Check itself. The painter is saved and restored around
    // the call so that a font or pen set for one cell doesn't carry over to the next.
    void paint(QPainter* p, const QStyleOptionViewItem& opzioni,
               const QModelIndex& i) const override {
        // The flags add up: a cell can be selected, focused and fixed at once, and the drawing
        // methods decide which one wins.
        int stato = 0;
        if (opzioni.state & QStyle::State_Selected) stato |= Stato_Cella::Selezionata;
        if (opzioni.state & QStyle::State_HasFocus) stato |= Stato_Cella::Fuoco;
        if (i.row() < g->Righe_Fisse()) stato |= Stato_Cella::Fissa;
        p->save();
        p->setFont(g->font());
        if (g->OnDrawCell)
            g->OnDrawCell(p, i.column(), i.row(), opzioni.rect, stato);
        else
            g->Disegna_Cella(p, i.column(), i.row(), opzioni.rect, stato, -1, 0, QColor(), QColor(),
                             -1);
        p->restore();
    }

    // At any resolution other than 96 dpi the editor's font is one point smaller than the grid's,
    // but never below 1. With the constructor's font at 120 dpi the grid has 7 points and the
    // editor 6.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* editor = new TA_InplaceEdit(padre);
        QFont carattere = g->font();
        if (g->logicalDpiY() != 96) carattere.setPointSize(qMax(1, carattere.pointSize() - 1));
        editor->setFont(carattere);
        // Zero or a negative value leaves QLineEdit's own limit in force.
        if (g->Editor_MaxLength > 0) editor->setMaxLength(g->Editor_MaxLength);
        return editor;
    }

    // The callback runs after the cell's text has been read and before it is shown, so it can put
    // another text in the editor. Selecting everything lets the first typed character replace the
    // old value.
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        QString testo = g->Cella(i.column(), i.row());
        if (g->OnGetEditText) g->OnGetEditText(i.column(), i.row(), testo);
        auto* e = static_cast<TA_InplaceEdit*>(editor);
        e->setText(testo);
        e->selectAll();
    }

    // The model argument is left unused on purpose of the route: the text goes through the grid,
    // where OnSetEditText can take it instead of the cell.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& i) const override {
        g->Testo_Confermato(i, static_cast<TA_InplaceEdit*>(editor)->text());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opzioni,
                              const QModelIndex&) const override {
        editor->setGeometry(opzioni.rect);
    }

protected:
    // Keys that leave the editor: the grid moves, the text goes first.
    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        // Returning true consumes the key, so neither the line edit nor the base delegate sees it.
        // Each break falls through to the base filter at the end, which leaves ordinary keys to
        // the editor.
        auto* e = qobject_cast<TA_InplaceEdit*>(oggetto);
        if (!e || evento->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(oggetto, evento);
        const auto* k = static_cast<QKeyEvent*>(evento);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        const bool alt = k->modifiers() & Qt::AltModifier;
        const bool senza_selezione = !e->hasSelectedText();
        using A = QAbstractItemView::CursorAction;
        switch (k->key()) {
            case Qt::Key_Tab:
                if (alt) break;
                g->Lascia_Editor(e, A::MoveNext);
                return true;
            case Qt::Key_Backtab:
                if (alt) break;
                g->Lascia_Editor(e, A::MovePrevious);
                return true;
            case Qt::Key_Up:
                g->Lascia_Editor(e, A::MoveUp);
                return true;
            case Qt::Key_Down:
                g->Lascia_Editor(e, A::MoveDown);
                return true;
            case Qt::Key_PageUp:
                g->Lascia_Editor(e, A::MovePageUp);
                return true;
            case Qt::Key_PageDown:
                g->Lascia_Editor(e, A::MovePageDown);
                return true;
            case Qt::Key_Left:
                // Left leaves the cell only with the cursor before the first character and nothing
                // selected; Right mirrors this at the end. With "12" and the cursor after the 2,
                // Right moves to the next cell while Left just steps back inside the text. A fresh
                // editor has all its text selected, so the first arrow press stays inside it.
                if (e->cursorPosition() > 0 || !senza_selezione) break;
                g->Lascia_Editor(e, A::MoveLeft);
                return true;
            case Qt::Key_Right:
                if (e->cursorPosition() < e->text().size() || !senza_selezione) break;
                g->Lascia_Editor(e, A::MoveRight);
                return true;
            case Qt::Key_Home:
                // Home and End alone move within the text; only with Ctrl do they leave the cell.
                if (!ctrl) break;
                g->Lascia_Editor(e, A::MoveHome);
                return true;
            case Qt::Key_End:
                if (!ctrl) break;
                g->Lascia_Editor(e, A::MoveEnd);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (g->Avanza_con_invio_on) {
                    // The target row is worked out before the commit, from the cell being edited,
                    // because the commit can run a callback. If no lower row accepts the
                    // selection, the index is invalid and the editor is asked to reopen on the
                    // current cell.
                    const QModelIndex sotto = g->Prossima_Riga_Accettata();
                    g->commitData(e);
                    g->closeEditor(e, QAbstractItemDelegate::NoHint);
                    if (sotto.isValid()) g->setCurrentIndex(sotto);
                    g->Apri_Editor();
                } else {
                    g->commitData(e);  // Enter only commits
                }
                return true;
        }
        return QStyledItemDelegate::eventFilter(oggetto, evento);
    }

private:
    TA_DBStringGrid* g;
};

// The strip is a child of the grid and not of the viewport, so it doesn't scroll with the cells.
// Qt deletes it, and the delegate too, together with the grid.
TA_DBStringGrid::TA_DBStringGrid(QWidget* parent)
    : QTableWidget(parent), bordo_destro(new QWidget(this)) {
    if (conta_griglie++ == 0) Carica_Immagini();
    setItemDelegate(new Delegato_Griglia(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // With no triggers enabled, clicks and keys open no editor until the grid's user enables some.
    // Apri_Editor works regardless, since it passes AllEditTriggers.
    setEditTriggers(NoEditTriggers);
    Colore_Testo_Sel = palette().color(QPalette::HighlightedText);
    Colore_Back_Sel = palette().color(QPalette::Highlight);
    const int dpi = logicalDpiY();
    QFont carattere = Carattere_Sistema();
    if (dpi != 96) carattere.setFamily(QStringLiteral("Arial"));
    // Away from 96 dpi the point size shrinks as the resolution grows, which keeps the height in
    // pixels roughly steady: 864 / 120 gives 7 and 864 / 144 gives 6. The lower limit of 1 matters
    // above 864 dpi, where the integer division gives 0.
    carattere.setPointSize(dpi == 96 ? 8 : qMax(1, 864 / dpi));
    carattere.setBold(false);  // whatever the font of the window around it
    setFont(carattere);

    bordo_destro->setObjectName(QStringLiteral("pnlBordoDestro"));
    bordo_destro->setAutoFillBackground(true);
    QPalette colori = bordo_destro->palette();
    colori.setColor(QPalette::Window, palette().color(QPalette::Button));
    bordo_destro->setPalette(colori);
    bordo_destro->hide();
}

TA_DBStringGrid::~TA_DBStringGrid() {
    // Resetting the pointer lets a later first grid load the pictures afresh, and Disegna_Check
    // tests it before drawing.
    if (--conta_griglie == 0) {
        delete[] immagini;
        immagini = nullptr;
    }
}

int TA_DBStringGrid::dbsg_Count() { return conta_griglie; }

// Switching the strip off also needs the resize step, because the expanding column then gains the
// width the strip had reserved.
void TA_DBStringGrid::Imposta_Bordo_Destro_on(bool on) {
    bordo_destro_on = on;
    bordo_destro->setVisible(on);
    Segui_Dimensioni();
}

// The first rows up to this count can't be selected or edited and are painted as fixed. A negative
// count becomes 0. The repaint is needed because the colours depend on it.
void TA_DBStringGrid::Imposta_Righe_Fisse(int righe) {
    righe_fisse = qMax(0, righe);
    viewport()->update();
}

// Takes column before row, the reverse of QTableWidget's item(). A cell that has no item yet reads
// as an empty text.
QString TA_DBStringGrid::Cella(int colonna, int riga) const {
    const QTableWidgetItem* i = item(riga, colonna);
    return i ? i->text() : QString();
}

// Creates the item on the first write to a cell; the table then owns it.
void TA_DBStringGrid::Imposta_Cella(int colonna, int riga, const QString& testo) {
    QTableWidgetItem* i = item(riga, colonna);
    if (i)
        i->setText(testo);
    else
        setItem(riga, colonna, new QTableWidgetItem(testo));
}

// Dati is indexed by column first, then row. Resizing keeps the texts that still fit, drops those
// beyond the new size and doesn't touch the cells of the table.
void TA_DBStringGrid::Dimensiona_Dati(int colonne, int righe) {
    Dati.resize(qMax(0, colonne));
    for (QStringList& colonna : Dati) colonna.resize(qMax(0, righe));
}

// Empties the texts but keeps the items and Dati. The grid's signals are blocked so that listeners
// don't get a change signal for every cell cleared.
void TA_DBStringGrid::Pulisci_Celle() {
    const QSignalBlocker blocco(this);
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* i = item(r, c)) i->setText(QString());
    viewport()->update();
}

void TA_DBStringGrid::Apri_Editor() {
    if (currentIndex().isValid()) edit(currentIndex(), AllEditTriggers, nullptr);
}

// Commits before closing, because closing discards the editor and its text. The editor is looked
// up through the current index, so this has to run before the current cell moves.
void TA_DBStringGrid::Chiudi_Editor() {
    if (state() != EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// With OnSetEditText set, the cell isn't written here: storing the text is up to the callback.
void TA_DBStringGrid::Testo_Confermato(const QModelIndex& indice, const QString& testo) {
    if (OnSetEditText)
        OnSetEditText(indice.column(), indice.row(), testo);
    else
        Imposta_Cella(indice.column(), indice.row(), testo);
}

// The order matters: commit, close, move, reopen. If moveCursor finds no acceptable cell it
// returns the current one, and the editor is asked to reopen there. The reopening passes through
// edit(), so the new cell can still refuse it.
void TA_DBStringGrid::Lascia_Editor(QWidget* editor, CursorAction azione) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    const QModelIndex dove = moveCursor(azione, Qt::NoModifier);
    if (dove.isValid() && dove != currentIndex()) setCurrentIndex(dove);
    Apri_Editor();
}

bool TA_DBStringGrid::edit(const QModelIndex& indice, EditTrigger trigger, QEvent* evento) {
    if (trigger == NoEditTriggers || !indice.isValid())
        return QTableWidget::edit(indice, trigger, evento);
    // A trigger that isn't enabled stops here, before OnEditor_on is asked and before a refusal
    // could close an open editor.
    if (trigger != AllEditTriggers && !(editTriggers() & trigger)) return false;
    // The callback is consulted only when the grid has net rows and the row isn't fixed, so it can
    // refuse an editor but can't force one onto a fixed row.
    bool permesso = qt_righe_Nette > 0 && indice.row() >= righe_fisse;
    if (permesso && OnEditor_on) OnEditor_on(this, permesso);
    if (!permesso) {
        Chiudi_Editor();
        return false;
    }
    return QTableWidget::edit(indice, trigger, evento);
}

// The bounds are tested first, so OnSelectCell sees only existing cells below the fixed rows.
// Without a callback every such cell is accepted.
bool TA_DBStringGrid::Selezionabile(int colonna, int riga) const {
    if (riga < righe_fisse || riga >= rowCount() || colonna < 0 || colonna >= columnCount())
        return false;
    bool accettata = true;
    if (OnSelectCell) OnSelectCell(colonna, riga, accettata);
    return accettata;
}

// Searches downwards in the current column, skipping refused cells, and doesn't wrap. It returns
// an invalid index at the end, or when there is no current cell, since column -1 is refused.
QModelIndex TA_DBStringGrid::Prossima_Riga_Accettata() const {
    const int c = currentColumn();
    for (int r = currentRow() + 1; r < rowCount(); ++r)
        if (Selezionabile(c, r)) return model()->index(r, c);
    return QModelIndex();
}

// Returning the current index means staying put. Up, Down, Left and Right skip refused cells and
// stop at the edge; Next and Previous wrap around.
QModelIndex TA_DBStringGrid::moveCursor(CursorAction azione, Qt::KeyboardModifiers modificatori) {
    const QModelIndex qui = currentIndex();
    const int righe = rowCount(), colonne = columnCount();
    if (righe <= righe_fisse || colonne == 0) return qui;
    const int r0 = qui.isValid() ? qui.row() : righe_fisse, c0 = qui.isValid() ? qui.column() : 0;
    auto cella = [&](int r, int c) { return model()->index(r, c); };
    switch (azione) {
        case MoveUp:
            for (int r = r0 - 1; r >= righe_fisse; --r)
                if (Selezionabile(c0, r)) return cella(r, c0);
            return qui;
        case MoveDown:
            for (int r = r0 + 1; r < righe; ++r)
                if (Selezionabile(c0, r)) return cella(r, c0);
            return qui;
        case MoveLeft:
            for (int c = c0 - 1; c >= 0; --c)
                if (Selezionabile(c, r0)) return cella(r0, c);
            return qui;
        case MoveRight:
            for (int c = c0 + 1; c < colonne; ++c)
                if (Selezionabile(c, r0)) return cella(r0, c);
            return qui;
        case MoveNext:
        case MovePrevious: {
            // Cell by cell and row by row, wrapping past the last or first row.
            const int passo = azione == MoveNext ? 1 : -1;
            const int celle = (righe - righe_fisse) * colonne;
            // Numbers the cells below the fixed rows from 0, row by row. With 4 rows, 1 of them
            // fixed, and 3 columns there are 9 cells: row 3, column 2 is 8, and the next step
            // gives 9 % 9 = 0, which is row 1, column 0.
            int n = (r0 - righe_fisse) * colonne + c0;
            for (int i = 1; i < celle; ++i) {
                // Adding celle before the second remainder is needed going backwards, because C++
                // keeps the sign: from 0, -1 % 9 is -1, and -1 + 9 gives 8, the last cell. The
                // loop makes celle - 1 steps, so it ends even if every cell refuses.
                n = ((n + passo) % celle + celle) % celle;
                const int r = righe_fisse + n / colonne, c = n % colonne;
                if (Selezionabile(c, r)) return cella(r, c);
            }
            return qui;
        }
        default: {
            // Page, Home and End moves test only the cell Qt proposes; if it is refused the cursor
            // stays, with no search for a neighbour.
            const QModelIndex dove = QTableWidget::moveCursor(azione, modificatori);
            return dove.isValid() && Selezionabile(dove.column(), dove.row()) ? dove : qui;
        }
    }
}

void TA_DBStringGrid::mousePressEvent(QMouseEvent* e) {
    Chiudi_Editor();  // the editor's text goes first
    const QModelIndex dove = indexAt(e->position().toPoint());
    // A press on a refused cell still gives the grid the focus, but the base class never sees it,
    // so the current cell and the selection don't change. A press outside the cells goes to the
    // base class.
    if (dove.isValid() && !Selezionabile(dove.column(), dove.row())) {
        setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QTableWidget::mousePressEvent(e);
}

void TA_DBStringGrid::keyPressEvent(QKeyEvent* e) {
    // Handles Enter when no editor has the keyboard; the delegate's filter handles it otherwise.
    // The key is consumed even when there is no row to move to.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Avanza_con_invio_on) {
        const QModelIndex sotto = Prossima_Riga_Accettata();
        if (sotto.isValid()) setCurrentIndex(sotto);
        e->accept();
        return;
    }
    QTableWidget::keyPressEvent(e);
}

// A text that reads as the amount zero, "." or "," as the separator.
static bool Zero(const QString& testo) {
    bool ok = false;
    // "0,00" becomes "0.00" and counts as zero. An empty text fails to convert, so it doesn't
    // count.
    const double v = QString(testo.trimmed()).replace(',', '.').toDouble(&ok);
    return ok && v == 0;
}

void TA_DBStringGrid::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) {
    QTableWidget::currentChanged(corrente, precedente);
    if (Lascia_zero_in_edit_on || !corrente.isValid()) return;
    QTableWidgetItem* i = item(corrente.row(), corrente.column());
    if (i && Zero(i->text())) {
        // The zero is removed from the item itself, not just from the editor, and with signals
        // blocked so that listeners don't take it for a user's change.
        const QSignalBlocker blocco(this);
        i->setText(QString());  // editing starts blank
    }
}

int TA_DBStringGrid::Larghezza_Bordo_Destro() const {
    const int larghezza = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return frameShape() == QFrame::NoFrame ? larghezza - 4 : larghezza;
}

void TA_DBStringGrid::Posiziona_Bordo_Destro() {
    if (!bordo_destro_on) return;
    const QRect area = viewport()->geometry();
    const int larghezza = Larghezza_Bordo_Destro();
    // QRect::right() is the last pixel inside, hence the + 1: with a viewport from 0 to 199 and a
    // strip of 16, the strip starts at 184 and covers up to 199. It lies over the viewport, so it
    // has to be raised above it.
    bordo_destro->setGeometry(area.right() + 1 - larghezza, contentsRect().top(), larghezza,
                              contentsRect().height());
    bordo_destro->raise();
}

// Gives one column the width the others leave free. An index outside the columns turns this off,
// and a negative remainder leaves the column as it was.
void TA_DBStringGrid::Adatta_Colonna_Espansa() {
    const int colonne = columnCount();
    if (Colonna_espansa < 0 || Colonna_espansa >= colonne) return;
    // One pixel per column goes to the grid lines when they are shown, then the strip's width or
    // one spare pixel. With a viewport of 300, three columns, lines shown, no strip and other
    // columns of 80 and 60, the result is 300 - 3 - 1 - 140 = 156.
    int larghezza = viewport()->width() - colonne * (showGrid() ? 1 : 0) -
                    (bordo_destro_on ? Larghezza_Bordo_Destro() : 1);
    for (int c = 0; c < colonne; ++c)
        if (c != Colonna_espansa) larghezza -= columnWidth(c);
    if (larghezza >= 0) setColumnWidth(Colonna_espansa, larghezza);
}

void TA_DBStringGrid::Segui_Dimensioni() {
    Posiziona_Bordo_Destro();
    Adatta_Colonna_Espansa();
}

void TA_DBStringGrid::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    Segui_Dimensioni();
}

// The viewport also changes size when a scroll bar comes or goes.
bool TA_DBStringGrid::viewportEvent(QEvent* e) {
    const bool fatto = QTableWidget::viewportEvent(e);
    if (e->type() == QEvent::Resize) Segui_Dimensioni();
    return fatto;
}

// Painting.

QColor TA_DBStringGrid::Colore_Sfondo(int stato, const QColor& colore_sfondo) const {
    // Later tests override earlier ones: the given colour replaces the base, selection replaces
    // the given colour, a grid without net rows goes back to the base, and a fixed cell always
    // ends with the button colour.
    QColor sfondo = palette().color(QPalette::Base);
    if (colore_sfondo.isValid()) sfondo = colore_sfondo;
    if (stato & (Stato_Cella::Selezionata | Stato_Cella::Fuoco)) sfondo = Colore_Back_Sel;
    if (qt_righe_Nette <= 0) sfondo = palette().color(QPalette::Base);
    if (stato & Stato_Cella::Fissa) sfondo = palette().color(QPalette::Button);
    return sfondo;
}

// Measures with the painter's current font, so the caller must set it beforehand. An alignment
// matching none of the three cases puts the text 2 pixels from the left edge and ignores the
// margin.
void TA_DBStringGrid::Disegna_Cella(QPainter* p, int colonna, int riga, const QRect& r, int stato,
                                    int allineamento, int margine, const QColor& colore_testo,
                                    const QColor& colore_sfondo, int larghezza) {
    const QString testo = Cella(colonna, riga);
    const QFontMetrics metrica(p->font());
    const int w = metrica.horizontalAdvance(testo), h = metrica.height();
    // Negative when the text is wider than the cell; right-aligned text then starts left of the
    // cell and the clip cuts off its beginning. With a cell of 100, a text of 40 and a margin of
    // 3, right alignment starts at 60 - 3 = 57 and centring at 30 + 3 = 33.
    const int libero = r.width() - w;
    int x = r.left() + 2;
    if (allineamento == Cella_Sinistra)
        x = r.left() + margine;
    else if (allineamento == Cella_Destra)
        x = r.left() + libero - margine;
    else if (allineamento == Cella_Centro)
        x = r.left() + qRound(libero / 2.0) + margine;
    const int y = r.top() + qRound((r.height() - h) / 2.0);

    QColor colore = palette().color(QPalette::Text);
    if ((stato & (Stato_Cella::Selezionata | Stato_Cella::Fuoco)) && qt_righe_Nette > 0)
        colore = Colore_Testo_Sel;
    // An explicit text colour wins even over the selection colour, unlike an explicit background,
    // which gives way to it.
    if (colore_testo.isValid()) colore = colore_testo;

    p->fillRect(r, Colore_Sfondo(stato, colore_sfondo));
    // The width narrows only the text; the background above fills the whole cell. A negative width
    // means the full cell.
    const QRect ritaglio = larghezza < 0 ? r : QRect(r.left(), r.top(), larghezza, r.height());
    p->save();
    p->setClipRect(ritaglio);
    p->setPen(colore);
    // drawText takes the baseline, so the ascent is added to the top of the text.
    p->drawText(x, y + metrica.ascent(), testo);
    p->restore();

    if ((stato & Stato_Cella::Fissa) && showGrid()) {
        p->setPen(palette().color(QPalette::Light));
        p->drawLine(r.topLeft(), r.topRight());
        p->drawLine(r.topLeft(), r.bottomLeft());
    }
}

void TA_DBStringGrid::Disegna_Check(QPainter* p, const QRect& r, int stato, bool spuntato,
                                    int allineamento, int margine, const QColor& colore_sfondo,
                                    bool riempi) {
    // Without riempi the picture goes over whatever is already painted. A grid without net rows is
    // filled in any case and then gets no picture, which clears old check marks.
    if (qt_righe_Nette <= 0 || riempi) p->fillRect(r, Colore_Sfondo(stato, colore_sfondo));
    if (qt_righe_Nette <= 0 || !immagini) return;
    // The spare width beside a picture laid out as 15 pixels wide. In a cell of 15 or less the
    // alignment is ignored and x stays 2; in one of 40 the spare is 25, and centring gives 12.5,
    // rounded to 13, plus the margin.
    const int d = r.width() - 15;
    int x = 2;
    if (d > 0) {
        if (allineamento == Cella_Destra)
            x = d - margine;
        else if (allineamento == Cella_Centro)
            x = qRound(d / 2.0) + margine;
        else if (allineamento == Cella_Sinistra)
            x = margine;
    }
    const bool selezionata = stato & (Stato_Cella::Selezionata | Stato_Cella::Fuoco);
    const int quale = spuntato ? (selezionata ? Check_Sel : Check_Norm)
                               : (selezionata ? Uncheck_Sel : Uncheck_Norm);
    p->drawPixmap(r.left() + x, r.top() + qRound((r.height() - 15) / 2.0), immagini[quale]);
}
