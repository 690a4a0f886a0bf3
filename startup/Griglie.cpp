/*
 * Writes long texts down a column and fits or stretches the columns of a grid. Fits asked for
 * while an AdattamentoRinviato lives for the grid are gathered in one static record, which the
 * outermost object's destructor carries out; otherwise they run at once. The record has no lock,
 * so these calls must stay on one thread.
 */
#include "startup/Griglie.h"

#include "platform/grid/F1Book.h"
#include "startup/modUtil.h"
#include "startup/modUtilControlli.h"

#include <algorithm>
#include <set>
#include <cmath>

QString TestoFormulaSicuro(const QString& testo) {
    return testo.startsWith('=') ? QStringLiteral(" ") + testo : testo;
}

int ScriviTestoLungo(F1Book* grd, const QString& testo, int riga, int colonna) {
    if (testo.size() < 256) {
        grd->TestoCella(riga, colonna, testo);
        return riga;
    }
    const QString t = RimuoviRitorniACapo(testo);
    const QString blanks(50, ' ');
    QString linea;
    int contatore = 0;
    int prossima = riga, ultima = riga;
    for (QChar ch : t) {
        ++contatore;
        if (ch == '\r' || contatore == 200) {
            // A line ended by its length breaks at its last blank, when it
            // has one: the word being written goes whole to the next line.
            QString resto;
            // At the 200th character of the first line linea holds 199. With its last blank at
            // index 190, 190 characters are written and the 8 after the blank start the next line.
            // Without a blank past index 0 the line is cut where it stands.
            if (const qsizetype blank = linea.lastIndexOf(' '); ch != '\r' && blank > 0) {
                resto = linea.mid(blank + 1);
                linea.truncate(blank);
            }
            grd->TestoCella(prossima, colonna, linea + blanks);
            ultima = prossima++;
            linea = resto;
            contatore = int(resto.size());
        }
        // The character that filled the line is not in it yet, so it opens the next one; a line
        // break is dropped.
        if (ch != '\r') linea += ch;
    }
    if (!linea.trimmed().isEmpty()) {
        grd->TestoCella(prossima, colonna, linea + blanks);
        ultima = prossima;
    }
    return ultima;
}

void AllargaColonna(F1Book* grd, int colonna, qint32 margine, bool soloSeStretto) {
    qint64 somma = 0;
    for (int c = 1; c <= grd->UltimaColonna(); ++c) somma += grd->LarghezzaColonnaTwip(c);
    // With a width of 9000 twips, a margin of 300 and columns adding up to 8000, the column gains
    // 700. With columns adding up to 9500 it loses 800, down to 0 at the least, unless
    // soloSeStretto leaves it alone.
    const qint64 libero = qint64(grd->TwipsDaPixel(grd->width())) - margine - somma;
    if (libero < 0 && soloSeStretto) return;
    const qint64 nuova = grd->LarghezzaColonnaTwip(colonna) + libero;
    grd->LarghezzaColonnaTwip(colonna, int(std::clamp<qint64>(nuova, 0, 0x7FFFFFFF)));
}

void AutoLarghezzaColonne(F1Book* grd, const std::vector<int>& etichette) {
    grd->AdattaColonne(-1, -1, -1, -1, true, etichette);
}

namespace {

// The columns a deferred fit owes its grid.
struct FitInSospeso {
    F1Book* griglia = nullptr;
    bool tutte = false;
    std::set<short> colonne;
};

FitInSospeso& InSospeso() {
    static FitInSospeso s;
    return s;
}

void AdattaOra(F1Book* grd, short colonna) {
    if (colonna == -1) {
        for (int i = 1; i <= grd->UltimaColonna(); ++i)
            if (!grd->ColonnaNascosta(i)) grd->AdattaColonne(-1, i, -1, i, true);
    } else {
        grd->AdattaColonne(-1, colonna, -1, colonna, true);
    }
}

}  // namespace

// An object made while another is pending leaves the record as it is and its destructor does
// nothing. If it was made for a different grid, that grid's fits are not deferred.
AdattamentoRinviato::AdattamentoRinviato(F1Book* grd) : esterno_(!InSospeso().griglia) {
    if (esterno_) InSospeso() = FitInSospeso{grd, false, {}};
}

AdattamentoRinviato::~AdattamentoRinviato() {
    if (!esterno_) return;
    FitInSospeso s = std::move(InSospeso());
    // Cleared before the fits, so that an error in one of them does not leave the grid marked as
    // pending.
    InSospeso() = FitInSospeso();
    // A destructor is noexcept by default: an exception leaving it would end the program.
    try {
        // A fit depends only on the sheet's texts and headings: once over
        // the final sheet gives what one after each change would have.
        if (s.tutte) AdattaOra(s.griglia, -1);
        // After a fit of all columns, one asked for by number is still owed only if hidden, since
        // AdattaOra with -1 skips hidden columns.
        for (short c : s.colonne)
            if (!s.tutte || s.griglia->ColonnaNascosta(c)) AdattaOra(s.griglia, c);
    } catch (...) {
        // Leaving by an error: the caller reloads the sheet.
    }
}

void AutoLarghezzaColonnaGrd(F1Book* grd, short colonna) {
    FitInSospeso& s = InSospeso();
    if (s.griglia == grd) {
        if (colonna == -1)
            s.tutte = true;
        else
            s.colonne.insert(colonna);
        return;
    }
    AdattaOra(grd, colonna);
}

void InizializzaGriglia(F1Book* grd) {
    grd->Ridisegno(false);
    grd->ImpostazioneFoglio(280);
    grd->OpzioniFoglio(true, false, false);
    grd->Grassetto(false);
    grd->DimensioneCarattere(9);
    grd->Ridisegno(true);
}
