#pragma once
// The export of transactions: every account's transactions of a period, both
// legs of every transfer, in the register's shown columns, to a spreadsheet
// (.xlsx), a plain SQLite database, tab-separated text or an HTML page.

#include <QString>
#include <QVariant>

class QWidget;

// tipo 0 spreadsheet, 1 database, 2 text, 3 HTML (esportazione::Excel ...
// in exchange/ScrittoreEsportazione.h). dal Null exports every date (al is
// then not read); dal and al are QDate values otherwise. file is the full
// path; for the spreadsheet with apri set it may be "", and the workbook is
// then "EsportazioneMovimenti.xlsx" in the private temporary folder. apri
// opens the finished file with the desktop's program.
//
// The rows go to a temporary file beside the target, which replaces an
// existing file only once complete. Progress shows in the main window's
// status area; the end is the box "n movimenti esportati!". True when the
// export ran to its end; false after a reported failure, with the target
// as it was.
//
// An export that can be stopped names who stops it (arresto): the window
// whose input the wait scope lets through (its "Annulla", Esc and close
// box) and the flag they raise. Seen within a moment, between two rows or
// while the spreadsheet's package is compressed: the export ends with
// "Esportazione annullata…", its partial file removed, the target as it was,
// and false.
struct ArrestoEsportazione {
    QWidget* Finestra = nullptr;
    const bool* Richiesto = nullptr;
};
bool EsportaMovimenti(short tipo, const QVariant& dal, const QVariant& al, const QString& file,
                      bool apri, const ArrestoEsportazione& arresto = {});
