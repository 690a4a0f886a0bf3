#pragma once
// The shown period's figures (TotaliCorrenti) made known to the windows
// that show them (AvvisoTotali, register/AvvisoTotali.h).

// The shown account's currency, read again when the account changed, and
// the balance's date read, then AvvisoTotali::Cambiati. No handler of its own.
void AggiornaTotali();
// The shown period's figures could not be read: they are set to none and
// AvvisoTotali::NonLetti said, reading nothing.
void TotaliNonLetti();
// AggiornaTotali, at once when no write transaction is open, else once
// after the last open write has ended (committed or rolled back): a write
// of many rows never shows a figure it has not committed, and redraws the
// panels and the home page once, not per row. An error is reported then.
void AggiornaTotaliDopoLeScritture();
