#pragma once
// The writers of the four export kinds. Each writes its whole file at the
// path it is given (the export's temporary file): the headings, one row at a
// time, and the end. A failure raises Errore; the caller then throws the
// file away.

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "register/ColonneEsportazione.h"

namespace esportazione {
constexpr short Excel = 0;
constexpr short Database = 1;
constexpr short Testo = 2;
constexpr short Html = 3;
// The most rows a sheet holds under its heading row.
constexpr qint64 MaxRigheFoglio = 1048575;
}  // namespace esportazione

class ScrittoreEsportazione {
public:
    virtual ~ScrittoreEsportazione() = default;
    virtual void Intestazioni() = 0;
    // The values in column order; for the spreadsheet the date column holds
    // its day number.
    virtual void Riga(const QVector<QVariant>& valori) = 0;
    // Completes and closes the file. Where that takes long (the
    // spreadsheet's package is compressed then), it tells how far it has
    // come, in thousandths, to AvanzamentoChiusura when one is given, every
    // 50 ms from its start, the last time with 1000.
    virtual void Termina() = 0;
    std::function<void(int millesimi)> AvanzamentoChiusura;
};

// The writer of that kind over the file; righe is the number of rows that
// follow (the spreadsheet sizes its file by it).
std::unique_ptr<ScrittoreEsportazione> NuovoScrittore(short tipo, const QString& percorso,
                                                      const QVector<ColonnaEsportata>& colonne,
                                                      qint64 righe);

// The makers of each kind (ScrittoreExcel.cpp, ScrittoreDatabase.cpp,
// ScrittoreTesto.cpp).
std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreExcel(const QString& percorso,
                                                           const QVector<ColonnaEsportata>& colonne,
                                                           qint64 righe);
std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreDatabase(
    const QString& percorso, const QVector<ColonnaEsportata>& colonne);
std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreTesto(const QString& percorso,
                                                           const QVector<ColonnaEsportata>& colonne);
std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreHtml(const QString& percorso,
                                                          const QVector<ColonnaEsportata>& colonne);

// The field names of the database kind: each heading, "Campo" and its
// position (from 1) for an empty one, and " 2", " 3" ... after a name
// already taken (case ignored). A "]" becomes ")": the database engine's
// quoted names cannot hold it.
QStringList NomiCampiDatabase(const QVector<ColonnaEsportata>& colonne);
