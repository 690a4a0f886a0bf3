#pragma once
// Reads the values of one sheet of a spreadsheet file to import: .xlsx and
// .ods (their XML streamed from the package), old .xls (freexl, and the
// workbook's records for what it skips) and .csv (a reader of our own). The
// format is told by the content; a file named .csv is read as text. The
// sheet is the one the workbook opens on. A formula cell reads as the
// result the file stores for it, never recalculated.
//
// Only columns 1 to 30 are kept. A damaged, oversized or unrecognised file,
// or one that is no regular file (a FIFO, a device: MotivoNonRegolare, told
// before it is opened), raises ErroreLettura with the reason to show, before
// anything is returned; so does a text holding a NUL character. A number that is not finite is
// read as the text programs write for it ("inf", "-inf", "nan"), no number.
// Memory stays bounded by the limits below whatever the file declares or
// repeats: a value past them is refused when met.

#include <QDate>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <functional>
#include <stdexcept>

namespace grid {

// The date of a text that starts "yyyy-mm-dd" (four digits, then one or two
// for the month and for the day), invalid when it does not start so or
// names no day; *letti, for a date, the characters it took.
QDate DataIsoIniziale(QStringView testo, qsizetype* letti = nullptr);

constexpr int kColonneLette = 30;
constexpr qint64 kMassimoByte = 64ll * 1024 * 1024;  // the file
// The bytes unpacked from a zip, all entries read: above the content of
// the largest sheet accepted, 65,536 rows of 13 columns as office programs
// write it (about 104 MB).
constexpr qint64 kMassimoXml = 192ll * 1024 * 1024;
constexpr qint64 kMassimoGettone = 4ll * 1024 * 1024;  // one token of the XML
// What a real sheet's XML needs, far below what its bytes allow: elements
// open at once in a part, the bytes and the attributes of one start tag, the
// entries of an .xlsx shared-string table (the largest sheet accepted holds
// 65,536 rows of 30 distinct texts).
constexpr int kMassimoProfondita = 256;
constexpr qint64 kMassimoEtichetta = 256ll * 1024;
constexpr int kMassimoAttributi = 128;
constexpr qsizetype kMassimoStringhe = 2000000;
constexpr int kMassimoRighe = 65536;                 // last row holding a value
constexpr int kMassimoColonne = 16384;               // last column holding a value
constexpr qint64 kMassimoCelleXls = 2000000;         // cells a .xls sheet declares

struct CellaLetta {
    enum Tipo : quint8 { Vuota, Testo, Numero, Data };
    Tipo tipo = Vuota;
    bool formula = false;  // a formula whose result the file does not store
    // A cell the reader could not read whole, held as best read (a text of
    // a UTF-8 .csv with bytes that are not UTF-8, a .xls cell record cut
    // short or of an older version): the import refuses its row.
    bool illeggibile = false;
    double numero = 0;     // Numero; Data: its day number (QDate::toJulianDay)
    QString testo;         // Testo

    bool Vuoto() const { return tipo == Vuota; }
    QDate DataCella() const { return QDate::fromJulianDay(qint64(numero)); }
};

// Column 1 at index 0, up to the row's last non-empty cell in columns 1-30
// (an empty row holds no cell).
using RigaLetta = QVector<CellaLetta>;

struct FoglioLetto {
    // Row 1 at index 0, up to the last row holding a value in columns 1-30.
    // Equal rows (an .ods row repeated) and equal texts share their data.
    QVector<RigaLetta> righe;

    // The cell at row r, column c (both from 1); empty beyond the rows read.
    const CellaLetta& Cella(int r, int c) const;
    bool RigaVuota(int r) const;
};

class ErroreLettura : public std::runtime_error {
public:
    explicit ErroreLettura(const QString& motivo)
        : std::runtime_error(motivo.toStdString()), Motivo(motivo) {}
    QString Motivo;
};

// The reasons, as the user reads them.
QString MotivoFormatoSconosciuto();
QString MotivoDanneggiato();
QString MotivoTroppoGrande();
QString MotivoCarattereNullo(int riga, int colonna);

// How far the reading has come, in thousandths of what it goes through
// (the bytes of the parts read, of a .csv; a .xls's phases and rows): called
// each time the figure moves, from the reading's own thread, the last time
// with 1000 once the sheet is read.
using AvanzamentoLettura = std::function<void(int millesimi)>;

FoglioLetto LeggiFoglio(const QString& percorso, const AvanzamentoLettura& avanzamento = {});

// Raises ErroreLettura for the first formula cell without a stored result
// (row by row) of columns 1 to 30 in rows 1 to ultimaRiga.
void ControllaFormule(const FoglioLetto& foglio, int ultimaRiga);

// The reference of a cell: "B12".
QString RiferimentoCella(int riga, int colonna);

}  // namespace grid
