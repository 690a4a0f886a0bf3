#pragma once
// The spreadsheet grid of every window: a sheet of text and number cells with
// formats, shown and edited in place, printed page by page and saved as a
// spreadsheet file. Rows and columns count from 1; in a range, -1 for both
// rows means whole columns and -1 for both columns whole rows; formats act on
// the selection. Sizes are in twips; widths also in 1/256 of the standard
// font's digit width (LarghezzaColonna). Colours are red + green * 256 +
// blue * 65536.
//
// Events are signals delivered at once; reference arguments may be changed
// by the handler (KeyCode 0 ends a key, KeyAscii 0 drops a character, Cancel
// refuses an edit). Every key raises KeyDown and then, for a character,
// KeyPress, also while the in-cell editor is open. GotFocus and LostFocus
// follow the focus among the controls of the grid's window: a menu, another
// window or the window's deactivation taking it is no loss.

#include "platform/grid/Foglio.h"
#include "platform/grid/StampaFoglio.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPrinter;

class F1Book : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit F1Book(QWidget* parent = nullptr);
    ~F1Book() override;

    // Cells.
    QString TestoCella(int riga, int colonna) const;  // as shown, with its format
    void TestoCella(int riga, int colonna, const QString& testo);  // always a text
    double NumeroCella(int riga, int colonna) const;  // 0 for a text
    void NumeroCella(int riga, int colonna, double valore);
    // Block write: valori[i][j] goes to (riga + i, colonna + j); a number
    // becomes a number cell, anything else its text; Null empties the cell.
    void ScriviBlocco(int riga, int colonna, const QVector<QVector<QVariant>>& valori);
    // Whole rows moved in: righe[i] becomes row riga + i from column 1, as
    // wide as it is, its cells' formats with it; what those rows held goes.
    void SostituisciRighe(int riga, std::vector<std::vector<grid::Cella>> righe);

    // Formula cells: only "sum(C1:C9999)" (any letter case; one column, two
    // rows), else error 380; an empty text takes the formula away. The value
    // is the sum of the range's number cells, read by NumeroCella and shown by
    // TestoCella in the cell's format. Formulas lie apart from the rows: they
    // keep their address and range when rows are inserted, deleted or sorted,
    // outlive a smaller row count, and are drawn, printed and saved only
    // within it.
    QString FormulaCella(int riga, int colonna) const;
    void FormulaCella(int riga, int colonna, const QString& testo);
    // On (the default), every change of a cell in a formula's range
    // recomputes the formulas and raises Ricalcolo; switching it back on
    // recomputes them too. Off, the values stay as they were.
    bool RicalcoloAutomatico() const { return ricalcoloAutomatico_; }
    void RicalcoloAutomatico(bool b);

    // Extent of the sheet: cells beyond a smaller extent go.
    int UltimaRiga() const;
    void UltimaRiga(int n);
    int UltimaColonna() const;
    void UltimaColonna(int n);

    // Active cell: setting it raises SelChange after the cell moved.
    int RigaAttiva() const { return rigaAttiva_; }
    void RigaAttiva(int r);
    int ColonnaAttiva() const { return colonnaAttiva_; }
    void ColonnaAttiva(int c);
    void MostraCellaAttiva();
    int PrimaRigaVisibile() const { return primaRiga_; }
    void PrimaRigaVisibile(int r);
    int PrimaColonnaVisibile() const { return primaColonna_; }
    void PrimaColonnaVisibile(int c);

    // Selection from code: no SelChange.
    void SelezionaArea(int r1, int c1, int r2, int c2);
    void LeggiSelezione(int indice, int& r1, int& c1, int& r2, int& c2) const;
    // The selection with its active cell, to put back later as it was (no
    // SelChange): for code that selects other cells for a while.
    struct StatoSelezione {
        grid::Area area;
        int riga = 1, colonna = 1;
    };
    StatoSelezione LeggiStatoSelezione() const { return {selezione_, rigaAttiva_, colonnaAttiva_}; }
    void RipristinaSelezione(const StatoSelezione& stato);
    // No highlight, whole rows, cells.
    enum class Selezione : short { Nascosta = 0, Righe = 1, Celle = 2 };
    Selezione ModoSelezione() const { return modoSelezione_; }
    void ModoSelezione(Selezione modo);
    bool MostraSelezione() const { return mostraSelezione_; }
    void MostraSelezione(bool b);  // the selection highlight

    // Deleting: cells move left, cells move up, whole rows, whole columns.
    // CancellaArea: formats, contents, both.
    enum class Spostamento : short { Sinistra = 1, Su = 2, RigheIntere = 3, ColonneIntere = 4 };
    enum class Cancellazione : short { Formati = 1, Contenuti = 2, Tutto = 3 };
    void EliminaArea(Spostamento tipo);
    void EliminaIntervallo(int r1, int c1, int r2, int c2, Spostamento tipo);
    // Every row deleted, as a sheet filled afresh starts: the whole sheet is
    // left selected.
    void Svuota();
    void CancellaArea(Cancellazione tipo);
    // Inserting: RigheIntere inserts as many whole empty rows as the selection
    // spans before its first row; the rows below move down and the row count
    // grows with them. Other kinds raise 380.
    void InserisciArea(Spostamento tipo);
    // Copy and paste of the selection, contents and formats, through the
    // grid's own buffer (the system clipboard is never touched). The paste
    // goes to the active cell (whole rows: to the active row); an empty
    // buffer pastes nothing.
    void CopiaArea();
    void IncollaArea();
    // Sorts rows r1..r2 over columns c1..c2 ascending by the cells of
    // column `colonna`: numbers before texts, texts without letter case,
    // empty keys last, equal keys in their order.
    void OrdinaArea(int r1, int c1, int r2, int c2, int colonna);

    // Formats of the selection (read: the active cell's).
    QString FormatoNumeroSelezione() const;
    void FormatoNumeroSelezione(const QString& formato);
    long ColoreCarattere() const;
    void ColoreCarattere(long colore);
    bool Grassetto() const;
    void Grassetto(bool b);
    bool Corsivo() const;
    void Corsivo(bool b);
    double DimensioneCarattere() const;
    void DimensioneCarattere(double punti);
    QString NomeCarattere() const;
    void NomeCarattere(const QString& nome);
    // Horizontal 1 general, 2 left, 3 centre, 4 right; vertical 1 top,
    // 2 centre, 3 bottom.
    void ImpostaAllineamento(short orizzontale, bool aCapo, short verticale, short orientamento);
    void LeggiAllineamento(short& orizzontale, bool& aCapo, short& verticale,
                           short& orientamento) const;
    // The borders ImpostaBordi sets, each side's line style (1 thin,
    // 2 medium, 6 double, 0 none) and colour; -1, as every side starts,
    // leaves that setting unchanged. Left, right, top and bottom act on
    // every cell of the range, the outline on its edge. A call names the
    // sides it sets: {.sotto = {2, 0}}, {.destro = {.colore = kGrigio}}.
    struct Lato {
        short stile = -1;
        long colore = -1;
    };
    struct Bordi {
        Lato contorno{}, sinistro{}, destro{}, sopra{}, sotto{};
    };
    void ImpostaBordi(const Bordi& bordi);
    void ImpostaRiempimento(short motivo, long colorePrimo, long coloreSecondo);

    // Pixels and twips on the grid's own screen (its logical DPI, 96 when it
    // tells none), the zoom left out: mouse positions, cell rectangles and
    // margins given to or taken from the program.
    long TwipsDaPixel(double pixel) const;
    int PixelDaTwips(double twips) const;

    // Columns and rows.
    int LarghezzaColonnaTwip(int c) const;
    void LarghezzaColonnaTwip(int c, int twips);
    int LarghezzaColonna(int c) const;  // 1/256 of a digit
    void LarghezzaColonna(int c, int unita);
    void ImpostaLarghezzaColonne(int c1, int c2, int unita, bool standard);  // 0 hides
    bool ColonnaNascosta(int c) const;
    void ColonnaNascosta(int c, bool b);
    // Texts of the column stay inside their cells instead of running over
    // empty neighbours.
    bool TestoNellaCella(int c) const;
    void TestoNellaCella(int c, bool b);
    QString TitoloColonna(int c) const;
    void TitoloColonna(int c, const QString& titolo);
    // Fits widths to the content of the rows of the range; with standard set,
    // a column without content gets the standard width. The texts of the
    // rows listed in etichette (a title, a total's name) widen no column:
    // on paper they run over the empty cells after them or wrap.
    void AdattaColonne(int r1, int c1, int r2, int c2, bool standard,
                       const std::vector<int>& etichette = {});
    void AdattaRighe(int r1, int c1, int r2, int c2, bool standard);
    int AltezzaRiga(int r) const;
    void AltezzaRiga(int r, int twips);
    bool MostraIntestazioniRighe() const { return titoliRighe_; }
    void MostraIntestazioniRighe(bool b);
    bool MostraIntestazioniColonne() const { return titoliColonne_; }
    void MostraIntestazioniColonne(bool b);
    enum { BarraSeServe = 1, BarraSempre = 2 };
    void BarraVerticale(short modo);
    void PuntatoreMouse(short puntatore);  // 0 default, 1 arrow, 11 hourglass

    // In-cell editing.
    bool ModificaInCella() const { return modificaInCella_; }
    void ModificaInCella(bool b);
    // Opens the editor in the active cell (StartEdit first): cancella starts
    // it empty, frecceEscono lets the arrows end it.
    struct InizioModifica {
        bool cancella = false;
        bool frecceEscono = false;
    };
    void IniziaModifica(const InizioModifica& come);
    void IniziaModifica() { IniziaModifica(InizioModifica{}); }
    bool TerminaModifica();  // EndEdit; false when refused
    // From an EndEdit handler that accepted the text as a number of its own
    // reading (an amount, where "." and "," are both the decimal separator):
    // the cell stores that value as it is, never its text read again.
    void NumeroModifica(double valore);
    void AnnullaModifica();  // CancelEdit, the old text stays
    bool InModifica() const;

    // Display.
    bool Ridisegno() const { return ridisegno_; }
    void Ridisegno(bool b);
    int ZoomFoglio() const { return zoom_; }
    void ZoomFoglio(int percento);  // 10 to 400, else error 380
    long ColoreSfondoFoglio() const { return sfondo_; }
    void ColoreSfondoFoglio(long colore);
    void ImpostazioneFoglio(int altezzaTitoli);  // heading-row height in twips
    void OpzioniFoglio(bool, bool, bool) {}

    // Drawn objects in sheet units: column c spans c - 1 to c, row r spans
    // r - 1 to r.
    enum { OggettoPulsante = 7 };
    void CreaOggetto(short tipo, double x1, double y1, double x2, double y2, long& id);
    void PosizionaOggetto(long id, double x1, double y1, double x2, double y2);
    void LeggiPosizioneOggetto(long id, double& x1, double& y1, double& x2, double& y2) const;
    bool OggettoVisibile(long id) const;
    void OggettoVisibile(long id, bool b);
    QString NomeOggetto(long id) const;
    void NomeOggetto(long id, const QString& nome);
    QString TestoOggetto(long id) const;
    void TestoOggetto(long id, const QString& testo);
    // A cell's rectangle in pixels within the control, where it is shown now.
    QRect RettangoloCella(int r, int c) const;
    // A sheet area's rectangle in twips within the control.
    void RettangoloSchermo(double x1, double y1, double x2, double y2, long& x, long& y,
                           long& larghezza, long& altezza, bool& visibile) const;

    // Printing: margins in inches.
    QString IntestazioneStampa() const { return stampa_.intestazione; }
    void IntestazioneStampa(const QString& t) { stampa_.intestazione = t; }
    QString PiePaginaStampa() const { return stampa_.piePagina; }
    void PiePaginaStampa(const QString& t) { stampa_.piePagina = t; }
    double MargineSinistro() const { return stampa_.margineSinistro; }
    void MargineSinistro(double v) { stampa_.margineSinistro = v; }
    double MargineDestro() const { return stampa_.margineDestro; }
    void MargineDestro(double v) { stampa_.margineDestro = v; }
    double MargineSuperiore() const { return stampa_.margineSuperiore; }
    void MargineSuperiore(double v) { stampa_.margineSuperiore = v; }
    double MargineInferiore() const { return stampa_.margineInferiore; }
    void MargineInferiore(double v) { stampa_.margineInferiore = v; }
    double MargineIntestazione() const { return stampa_.margineIntestazione; }
    void MargineIntestazione(double v) { stampa_.margineIntestazione = v; }
    double MarginePiePagina() const { return stampa_.marginePiePagina; }
    void MarginePiePagina(double v) { stampa_.marginePiePagina = v; }
    bool CentraOrizzontalmente() const { return stampa_.centraOrizzontalmente; }
    void CentraOrizzontalmente(bool b) { stampa_.centraOrizzontalmente = b; }
    bool CentraVerticalmente() const { return stampa_.centraVerticalmente; }
    void CentraVerticalmente(bool b) { stampa_.centraVerticalmente = b; }
    bool StampaLineeGriglia() const { return stampa_.lineeGriglia; }
    void StampaLineeGriglia(bool b) { stampa_.lineeGriglia = b; }
    bool StampaBiancoNero() const { return stampa_.biancoNero; }
    void StampaBiancoNero(bool b) { stampa_.biancoNero = b; }
    bool StampaOrizzontale() const { return stampa_.orizzontale; }
    void StampaOrizzontale(bool b) { stampa_.orizzontale = b; }
    bool StampaIntestazioniRighe() const { return stampa_.intestazioniRighe; }
    void StampaIntestazioniRighe(bool b) { stampa_.intestazioniRighe = b; }
    bool StampaIntestazioniColonne() const { return stampa_.intestazioniColonne; }
    void StampaIntestazioniColonne(bool b) { stampa_.intestazioniColonne = b; }
    // Printed column headings show the letters of the columns without a
    // title (else nothing there).
    bool StampaLettereColonne() const { return stampa_.lettereColonne; }
    void StampaLettereColonne(bool b) { stampa_.lettereColonne = b; }
    QString NomeDocumento() const { return nomeDocumento_; }
    void NomeDocumento(const QString& n) { nomeDocumento_ = n; }
    // Percentage (10 to 400), or fit to pages (shrinking only; 0 pages tall:
    // as many as the rows need at the width asked).
    void ScalaStampa(int percento, bool adatta, int pagineAltezza, int pagineLarghezza);
    // What the printing window says of the sheet's layout on paper: title
    // columns and rows, rows kept with the next.
    void DisposizioneStampa(const grid::DisposizioneStampa& d) { stampa_.disposizione = d; }
    void AreaStampaDaSelezione();
    const grid::ImpostazioniStampa& ImpostazioniStampa() const { return stampa_; }
    // Print preview and print on the seam's current printer, with the seam's
    // clock for &D and &T (error 482 without a printer); on the PDF printer
    // of a system without printers the print asks for the file and does
    // nothing when that is cancelled. StampaSu prints on the given printer
    // and returns the number of pages.
    void AnteprimaStampa();
    void StampaFoglio(bool chiedi);
    int StampaSu(QPrinter& stampante);

    // Saves the sheet as a spreadsheet file (tipo 4: .xlsx); sfondoBianco
    // makes every used cell white with grid lines shown. A target that
    // cannot be written (or is locked by the spreadsheet program) raises
    // 20011; the file is written under a temporary name and renamed.
    void SalvaFoglio(const QString& percorso, short tipo, bool sfondoBianco = false);

    // Sheet access for the printer, the file writer and tests.
    const grid::Foglio& Foglio() const { return foglio_; }
    int NumeroDisegni() const { return disegni_; }
    QLineEdit* Editor() const { return editor_; }

signals:
    void StartEdit(QString& EditString, bool& Cancel);
    void EndEdit(QString& EditString, bool& Cancel);
    void CancelEdit();
    void SelChange();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void DblClick(int nRow, int nCol);
    void ObjClick(const QString& ObjName, long ObjID);
    void MouseUp(int Button, int Shift, long x, long y);
    void GotFocus();
    void LostFocus();
    // After every automatic recalculation of the formulas.
    void Ricalcolo();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Oggetto {
        long id;
        short tipo;
        double x1, y1, x2, y2;
        QString nome, testo;
        bool visibile = true;
    };

    void cambiato();           // cells or formats changed: repaint
    void geometriaCambiata();  // sizes changed: scroll bars, then repaint
    void aggiornaBarre();
    // The zoom times the desktop font's share (win::ScalaCarattere).
    double ingrandimento() const;
    double k() const;          // pixels per twip on screen, zoom included
    double titoloRighePx() const;
    double titoloColonnePx() const;
    double xColonna(int c) const;  // px within the viewport of column c's left edge
    double yRiga(int r) const;
    double xFoglio(double x) const;  // sheet units to twips from column 1
    double yFoglio(double y) const;
    bool cellaDa(QPoint pos, int& r, int& c) const;
    const Oggetto* oggettoDa(QPoint pos) const;
    QRectF rettangoloOggetto(const Oggetto& o) const;
    // The visible buttons that lie inside one cell, for the cells' layout.
    std::vector<grid::PulsanteInCella> pulsantiInCella() const;
    Oggetto* oggetto(long id);
    const Oggetto* oggetto(long id) const;
    grid::Area selezioneUtente(int r, int c) const;
    void vaiA(int r, int c, bool estendi);  // by key or mouse: SelChange
    bool tastoGriglia(QKeyEvent* e, int codice, int shift);
    bool tastoEditor(QKeyEvent* e);
    bool apriEditor(const QString& testo, bool frecceEscono);
    void posizionaEditor();
    void chiudiEditor();
    void riprendiEditor();
    void applicaFormato(const std::function<void(grid::Formato&)>& m);
    int righeVisibili() const;
    int larghezzaCifra() const;  // twips
    void focusCambiato(QWidget* prima, QWidget* dopo);
    // Cells of rows r1..r2 and columns c1..c2 changed: the formulas follow.
    void celleCambiate(int r1, int c1, int r2, int c2);
    void ricalcolaOra();
    QPrinter* stampanteCorrente();

    grid::Foglio foglio_;
    grid::Area selezione_;
    int rigaAttiva_ = 1, colonnaAttiva_ = 1;
    int primaRiga_ = 1, primaColonna_ = 1;
    Selezione modoSelezione_ = Selezione::Celle;
    bool mostraSelezione_ = true;
    bool titoliRighe_ = true, titoliColonne_ = true;
    int altezzaTitoli_ = 255;
    bool modificaInCella_ = true;
    bool ridisegno_ = true;
    bool geometriaInSospeso_ = false;
    int zoom_ = 100;
    double scalaCarattere_ = 1;  // of the widget's font
    long sfondo_ = 16777215;
    int disegni_ = 0;
    long prossimoOggetto_ = 1;
    std::vector<Oggetto> oggetti_;
    const Oggetto* oggettoPremuto_ = nullptr;
    long idPremuto_ = 0;
    bool trascina_ = false;
    QLineEdit* editor_ = nullptr;
    QString testoPrima_;
    std::optional<double> numeroModifica_;  // NumeroModifica of the edit ending
    bool frecceEscono_ = false;
    bool dentro_ = false;  // focus in the grid or its editor
    grid::ImpostazioniStampa stampa_;
    QString nomeDocumento_;
    bool ricalcoloAutomatico_ = true;
    // The buffer of CopiaArea: cells with their formats, row by row.
    struct Copia {
        int righe = 0, colonne = 0;
        bool righeIntere = false;
        std::vector<grid::Cella> celle;
        std::vector<grid::InfoRiga> infoRighe;
    };
    Copia copia_;
};
