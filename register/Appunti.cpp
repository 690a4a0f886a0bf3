// The clipboard of transactions (filled in next).
#include "register/ComandiMenu.h"
#include "register/frmMain.h"

void frmMain::Mov2Buffer() {}
void mnuModificaTaglia_Click() {}
void mnuModificaCopia_Click() {}
void mnuModificaIncolla_Click() {}
void mnuDupMov_Click() {}
