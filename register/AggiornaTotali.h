#pragma once
// Showing the shown period's figures (TotaliCorrenti) in the totals panel
// and the balance panel under the register grid.

// Shows TotaliCorrenti in frmAnaTotali (loaded hidden on first use) and in
// the balance panel of frmMain. No handler of its own.
void AggiornaTotali();
// The shown period's figures could not be read: both panels show the
// period with blank amounts (never another period's), reading nothing.
// Errors are ignored.
void TotaliNonLetti();
// AggiornaTotali, at once when no write transaction is open, else once
// after the last open write has ended (committed or rolled back): a write
// of many rows never shows a figure it has not committed, and redraws the
// panels and the home page once, not per row. An error is reported then.
void AggiornaTotaliDopoLeScritture();
