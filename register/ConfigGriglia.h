#pragma once
// The register grid's column layout: saved to the archive and applied.

// Writes Caption, Column, visible and width of the configurable descriptors
// (userconfig, index 1 on) back to their T_GRID rows, in one transaction.
// No handler of its own.
void SalvaConfigGriglia();
// Gives the register grid the descriptors' headings, hidden columns and
// column count, and rebuilds the sort menu: one element per visible column,
// at its grid number, its Tag the descriptor index. No handler of its own.
void ApplicaConfigGriglia();
