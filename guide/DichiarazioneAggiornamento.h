#pragma once
// What the publisher signs of an update: the product, the updater's version
// (and the oldest version it updates), its file name, size and SHA-256, in
// one statement served beside the updater as <file>.firma. The program
// trusts nothing else of the server's: the statement's signature is checked
// before anything is downloaded or run, an updater whose version is not
// newer than the program's is never downloaded, and the bytes that will run
// must be those the statement names.
//
// The statement is UTF-8 text of at most 4 KB: lines "Chiave=valore" ended
// by LF (a CR before it is allowed),
//   Prodotto=Vobra Fintello
//   Versione=05.18.01
//   AmmessaDalla=05.10.00        (may be left out: any version)
//   File=update.exe
//   Dimensione=123456
//   SHA256=<64 hex characters>
// each once and no other, then a last line "Firma=" followed by the 128 hex
// characters of the Ed25519 signature (RFC 8032, libsodium's
// crypto_sign_detached) of every byte before that line.

#include <QByteArray>
#include <QString>
#include <optional>

struct DichiarazioneAggiornamento {
    QString Prodotto;
    QString Versione;
    QString AmmessaDalla;  // "" when left out
    QString File;
    qint64 Dimensione = 0;
    QByteArray Sha256;  // the 32 bytes
};

// The largest statement read.
constexpr qint64 kMassimoDichiarazione = 4096;

// The statement of the file, when it holds a signature valid under the key
// (64 hex characters) over well-formed fields; nullopt otherwise.
std::optional<DichiarazioneAggiornamento> LeggiDichiarazione(const QString& file,
                                                             const QString& chiaveHex);
// The text the publisher signs for a statement (every line but "Firma=").
QByteArray TestoDichiarazione(const DichiarazioneAggiornamento& d);

// Versions of numbers joined by dots ("05.18.01", "5.18.1"), compared
// number by number: negative, 0 or positive as a is older than, the same
// as or newer than b; nullopt when either is no such version.
std::optional<int> ConfrontaVersioni(const QString& a, const QString& b);

// Whether the file holds the statement's bytes: its size, then its SHA-256
// read in pieces.
bool FileDichiarato(const QString& file, const DichiarazioneAggiornamento& d);
