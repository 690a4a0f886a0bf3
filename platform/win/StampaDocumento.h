#pragma once
// Printing on the current printer, one routine for every print window (the
// grid print dialog, the chart print). When the system has no printer at all,
// the seam's current printer is a PDF printer without a file: previews work
// on it as on any printer, and a print first asks for the PDF file through
// the seam's save dialog.

#include <QString>
#include <functional>

class QPrinter;

namespace win {

// True for the PDF printer that stands in when the system has none: PDF
// output whose file is still to be chosen.
bool StampantePdf(const QPrinter& stampante);

// Makes a printer that PDF printer: PDF output, its file not chosen yet.
void RendiStampantePdf(QPrinter& stampante);

// The printer as the print windows show it: its name, " su " and its
// location (the name alone without one); the PDF printer as a file.
QString DescrizioneStampante(const QPrinter& stampante);

// The PDF file a print proposes: the document's name, its slashes as dashes
// (a name is no path), without leading dots, "Stampa" when none is left.
QString NomeFileStampa(const QString& nomeDocumento);

// What StampaDocumento returns when the user cancelled the choice of the file.
constexpr int StampaAnnullata = -1;

// Prints a document: disegna draws every page on the printer it is given and
// returns how many it drew (0 when the printer could not be started). On the
// PDF printer the file is asked first (titled with the document's name),
// written by StampaSuFile, and forgotten after the print, so the next print
// asks again.
int StampaDocumento(QPrinter& stampante, const QString& nomeDocumento,
                    const std::function<int(QPrinter&)>& disegna);

// A print to the PDF file `percorso`, written as every export is: a private
// file beside it (platform/FileSostitutivo.h) that the printer fills, checked
// complete, given the mode of an export (ModoFileUtente), synced and renamed
// over it, never written through a link. Errore naming the file (its cause:
// a full disk, a folder that takes no file, ...) when it cannot be, and then
// the file is as it was. The printer is left a PDF printer without a file.
int StampaSuFile(QPrinter& stampante, const QString& percorso,
                 const std::function<int(QPrinter&)>& disegna);

}  // namespace win
