/*
 * Fits sheet columns to a page width measured in twips. Both procedures measure texts with the
 * cell's own format, count hidden columns as nothing, change widths first and grow the rows last,
 * since a row's height depends on how its text breaks. One shares the width out among a range of
 * columns and lets the cells wrap; the other widens the last shown column and breaks the text into
 * lines itself.
 */
#include "startup/LarghezzaStampa.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "platform/grid/F1Book.h"

namespace {

// The width a cell's text needs, its margins included, in twips.
int LarghezzaTesto(const F1Book* grd, int r, int c, const QString& t) {
    const grid::Foglio& f = grd->Foglio();
    return int(std::ceil(f.larghezzaTesto(f.formatoCella(r, c), t))) + 120;
}

int LarghezzaMostrata(const F1Book* grd, int c) {
    return grd->ColonnaNascosta(c) ? 0 : grd->LarghezzaColonnaTwip(c);
}

}  // namespace

void AdattaColonneAllaPagina(F1Book* grd, int c1, int c2, int larghezza,
                             const std::vector<int>& etichette) {
    // Wrapping is set through the selection, cell by cell, so the user's selection is kept here
    // and put back at the end.
    const F1Book::StatoSelezione selezione = grd->LeggiStatoSelezione();
    std::vector<int> misure;
    int altre = 0;
    for (int c = 1; c <= grd->UltimaColonna(); ++c) {
        if (c < c1 || c > c2) {
            altre += LarghezzaMostrata(grd, c);
            continue;
        }
        grd->AdattaColonne(-1, c, -1, c, true, etichette);
        misure.push_back(LarghezzaMostrata(grd, c));
    }
    // What the columns outside c1..c2 leave for those inside.
    const int libero = larghezza - altre;
    int somma = 0;
    for (int w : misure) somma += w;
    if (somma <= libero) return;

    // The widest give way first: every column keeps its width up to one
    // limit, the largest at which they all fit.
    std::vector<int> ordinate = misure;
    std::sort(ordinate.begin(), ordinate.end());
    // With 6000 free and widths 1000, 2000 and 5000 the shares are 6000/3 = 2000, 5000/2 = 2500
    // and 3000/1 = 3000: the first two fit and pass on what they spare, the third does not, so the
    // limit is 3000.
    int resto = libero, limite = 0;
    for (size_t i = 0; i < ordinate.size(); ++i) {
        const int parte = resto / int(ordinate.size() - i);
        if (ordinate[i] > parte) {
            limite = parte;
            break;
        }
        resto -= ordinate[i];
    }
    // The floor also covers a libero of zero or less, when the other columns already fill the
    // page; the sheet may then stay wider than larghezza.
    limite = std::max(limite, larghezza / 6);

    std::set<int> righe;
    for (int c = c1; c <= c2 && c <= grd->UltimaColonna(); ++c) {
        if (LarghezzaMostrata(grd, c) <= limite) continue;
        grd->LarghezzaColonnaTwip(c, limite);
        for (int r = 1; r <= grd->UltimaRiga(); ++r) {
            if (LarghezzaTesto(grd, r, c, grd->TestoCella(r, c)) <= limite) continue;
            grd->SelezionaArea(r, c, r, c);
            short h, v, o;
            bool aCapo;
            // Read first so that only the wrap flag changes and the cell keeps its other
            // alignment.
            grd->LeggiAllineamento(h, aCapo, v, o);
            grd->ImpostaAllineamento(h, true, v, o);
            righe.insert(r);
        }
    }
    if (!righe.empty())
        grd->AdattaRighe(*righe.begin(), 1, *righe.rbegin(), grd->UltimaColonna(), false);
    grd->RipristinaSelezione(selezione);
}

void TestoSullaPagina(F1Book* grd, int riga, int colonna, int larghezza) {
    const QString testo = grd->TestoCella(riga, colonna);
    if (testo.isEmpty()) return;
    int prima = 0, dopo = 0, ultima = 0;
    for (int c = 1; c <= grd->UltimaColonna(); ++c) {
        // prima adds up the columns left of the text, dopo those from its own column on.
        const int w = LarghezzaMostrata(grd, c);
        (c < colonna ? prima : dopo) += w;
        if (w > 0 && c >= colonna) ultima = c;
    }
    // On 9071 with prima 1000 and dopo 4000, a text needing 6000 widens the last shown column by
    // 2000; one needing 9000 widens it by 4071, up to massimo 8071, and is then broken into lines.
    const int serve = LarghezzaTesto(grd, riga, colonna, testo);
    const int massimo = larghezza - prima;
    if (serve > dopo && dopo < massimo && ultima > 0)
        grd->LarghezzaColonnaTwip(
            ultima, grd->LarghezzaColonnaTwip(ultima) + std::min(serve, massimo) - dopo);
    if (serve <= massimo) return;

    // Lines as long as the width holds, a word never cut.
    QStringList linee;
    QString linea;
    for (const QString& parola : testo.split(' ')) {
        const QString piu = linea.isEmpty() ? parola : linea + ' ' + parola;
        // The first word of a line is taken even when it is wider than massimo, or no line could
        // hold it.
        if (linea.isEmpty() || LarghezzaTesto(grd, riga, colonna, piu) <= massimo) {
            linea = piu;
        } else {
            linee << linea;
            linea = parola;
        }
    }
    linee << linea;
    grd->TestoCella(riga, colonna, linee.join('\n'));
    grd->AdattaRighe(riga, 1, riga, grd->UltimaColonna(), false);
}
