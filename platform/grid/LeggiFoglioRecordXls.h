#pragma once
// The workbook stream of a .xls walked record by record, every sheet's
// substream included, before freexl reads it: freexl trusts what the records
// declare, and the walk refuses what would make it read or write past its
// buffers, allocate without bound or loop for minutes. It follows the
// stream as freexl does (its records of at most 8224 bytes, a record type 0
// of length 0 as the stream's end, the sheet of a BOF found by its offset
// among the BOUNDSHEET records), with freexl's record buffer mirrored, so
// that a record shorter than its fields reads the bytes freexl would read.
//
// Refused as damaged: a second DIMENSION in a sheet; a sheet other than the
// one the workbook opens on whose rows x columns (declared, or for a sheet
// without DIMENSION those of its cells) pass kMassimoCelleXls; a text whose
// count is longer than its record (LABEL, a sheet's name, a number format, a
// shared string, also one continued in a CONTINUE record, which freexl
// follows across one record only and on whole characters); a shared-string
// table that holds fewer strings than it declares, or a second one; a number
// in a cell whose format freexl takes for a date that is no finite day below
// kMassimoGiorno (freexl counts its way to the date a day at a time); more
// than 8192 cell formats (freexl's table) or 256 date and time formats; a
// stream that does not begin with a BOF of BIFF5 or BIFF8, or a record
// between substreams. Refused as too large: the sheet the workbook opens on
// past kMassimoCelleXls, all sheets together past four times that (freexl's
// cells take 16 bytes each, a sheet without DIMENSION once more as large as
// the last sheet read), more than 1024 sheets or 4096 substreams.
#include <gsf/gsf-input.h>

namespace grid::interno {

// Walks the workbook stream from its start; foglioAperto is the position,
// among the BOUNDSHEET records, of the sheet the workbook opens on.
void ControllaRecordXls(GsfInput* flusso, int foglioAperto);

}  // namespace grid::interno
