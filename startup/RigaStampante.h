#pragma once
// The printer line of the print dialogs.

class QLabel;

// Shows the current printer in the label (win::DescrizioneStampante) and
// returns true; without one, warns with the seam's reason, a line break and
// "E' probabile che non sia stata installata alcuna stampante nel sistema!",
// leaves the label as it was and returns false.
bool AggiornaRigaStampante(QLabel* riga);
