#pragma once
// The settings hives: files of ours in place of a system registry.
//
// A hive is a text file whose sections are key paths and whose lines are
// values, "nome=dword:7" or "nome=sz:testo". Key paths and value names match
// ignoring case; a value of any other type tag reads as absent (and is kept
// as it is when the file is written). In names and texts "\\", "\n" and "\r"
// stand for a backslash, a line feed and a carriage return; names also
// escape "=" and a leading "[" or ";".
//
// The user's hive (HKCU) is $XDG_CONFIG_HOME/Vobra/hkcu.ini, mode 0600. The
// machine's hive (HKLM) is "hklm.ini" in the program folder, read only;
// absent, it holds nothing.
//
// Each hive is read and parsed once and kept in memory; it is read again
// only when the file has changed on disk (another zoq5, an editor). A write
// that changes a value takes the folder's lock, takes in any change made
// since the reading, and writes the whole file once to a temporary name
// renamed into place; a write that changes nothing writes nothing. A hive
// beyond the bounds of LetturaImpostazioni.h is not read: it holds nothing,
// its writes fail and the file stays as it is, and the user is told once.

#include <QString>
#include <optional>
#include <variant>

namespace win {

// A value: a 32-bit number (dword) or a text (sz).
using ValoreRegistro = std::variant<qint32, QString>;

class Alveare {
public:
    Alveare(QString percorso, bool solaLettura)
        : percorso_(std::move(percorso)), solaLettura_(solaLettura) {}

    const QString& Percorso() const { return percorso_; }
    bool SolaLettura() const { return solaLettura_; }

    // The key exists: a section of that path, or below it.
    bool EsisteChiave(const QString& chiave) const;
    // The value, or nothing when the key or the value is missing or of
    // another type.
    std::optional<ValoreRegistro> Leggi(const QString& chiave, const QString& nome) const;

    // Writes: false when the hive is read-only or its file could not be
    // read or written (an unreadable file, or one beyond the bounds, is never
    // overwritten), or the value's line would be beyond the bounds.
    bool CreaChiave(const QString& chiave);
    bool Scrivi(const QString& chiave, const QString& nome, const ValoreRegistro& valore);

private:
    QString percorso_;
    bool solaLettura_;
};

// The two hives, at their paths of the moment.
Alveare HKCU();
Alveare HKLM();

}  // namespace win
