#pragma once
// The categories a new archive starts with: CreaGruppi adds one category with
// its sub-categories, and the lists of the kinds of use name which ones.

#include <QString>
#include <span>

// Adds the category `nome` of kind `tipo` (0 income, 1 expense, 2 both) unless
// one of that name, in any case, already exists, whose kind then stays; then
// appends under it, in order, the sub-categories of `lista`: names separated
// by commas, each trimmed, an empty one ending the list. A sub-category that
// already stands under the category, in any case, is left alone.
void CreaGruppi(short tipo, const QString& nome, const QString& lista);

// One category of a default list: its kind, its name, its sub-categories as
// the text CreaGruppi takes.
struct CategoriaPredefinita {
    short Tipo;
    const char* Nome;
    const char* Sottocategorie;
};

constexpr int NumeroSettori = 7;

// CreaGruppi for every row of a list, in order.
void CreaGruppi(std::span<const CategoriaPredefinita> lista);
// The categories of a kind of use: "F" and "P" the household list, "A" the
// business list followed by the sector's.
void CreaCategorieUso(QChar uso, int settore);
