#pragma once
// The start tags of an XML part, looked at in its raw bytes before Qt's
// reader parses them. The reader keeps a start tag whole until it ends and
// then compares each of its attributes with every other one: a tag of many
// attributes costs the square of their count. A start tag of more than
// kMassimoEtichetta bytes or kMassimoAttributi attributes (namespace
// declarations included) is refused as "too large" before the reader
// sees its end.
//
// The bytes are read in the units of the part's encoding as the reader
// tells it from the first bytes (UTF-8, UTF-16, UTF-32, by their byte order
// mark or by how "<" is written): in those units "<", quotes, "=" and ">"
// never stand inside another character. A part whose declaration names
// another encoding, in which they could (EBCDIC, ISO-2022, UTF-7), or a
// Unicode one of other units, is refused as damaged by the reader's user,
// XmlZip (StesseUnita).

#include <QByteArrayView>
#include <QStringConverter>
#include <QtGlobal>

namespace grid::interno {

class VaglioEtichette {
public:
    // The next bytes of the part; raises "too large" on a tag past the
    // bounds.
    void Esamina(QByteArrayView dati);
    // Whether the encoding a part declares (its name, as the reader gives
    // it) reads the part in the units used here: UTF-8 or Latin-1 for
    // single bytes, UTF-16 or UTF-32 of the width and byte order told.
    bool StesseUnita(QStringView dichiarata) const;

private:
    void Unita(char32_t u);
    void Scegli(QByteArrayView inizio);

    int larghezza_ = 0;    // bytes of a unit; 0 until the first bytes tell
    bool grande_ = false;  // big-endian units
    QByteArray attesa_;    // bytes not yet read as a unit
    enum : quint8 { Testo, Minore, Etichetta } stato_ = Testo;
    char32_t virgolette_ = 0;  // the quote of the attribute value being read
    qint64 byte_ = 0;          // of the start tag being read
    int attributi_ = 0;
};

}  // namespace grid::interno
