#pragma once
// The directory of a .xls compound file, checked before freexl reads it.
// freexl reads the directory sector the header names and parses its entries
// in order up to the workbook stream's, trusting each entry's name length:
// a length past the entry's name field makes it read far beyond its buffer,
// a length of 0 write past one. The compound file must open through libgsf,
// which reads it whole with its own checks, and the entries freexl parses
// must hold names of 1 to 31 characters, declare streams no longer than the
// file, and lie in a sector the file holds that is no sector of the FAT; the
// workbook stream must be among them.
#include <gsf/gsf-input.h>

namespace grid::interno {

// Raises "damaged" when the file breaks any of those rules.
void ControllaCartellaXls(GsfInput* file);

}  // namespace grid::interno
