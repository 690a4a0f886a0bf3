#pragma once
// The package of an .xlsx or .ods: its zip, whose directory is checked when
// it is opened, and its XML entries read as streams of tokens, a piece at a
// time. The bytes really unpacked from every entry are counted against one
// bound, whatever the directory says, and no token of the XML may grow past
// kMassimoGettone: memory stays bounded by the bytes read, never by what the
// file declares.

#include <zip.h>

#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <functional>

#include "platform/grid/LeggiFoglio.h"
#include "platform/grid/LeggiFoglioEtichette.h"
#include "platform/grid/LeggiFoglioInterno.h"

namespace grid::interno {

[[noreturn]] void Danneggiato();
[[noreturn]] void TroppoGrande();

// The zip, opened read-only: readable, no entry that climbs out of its
// folder or starts at the root, nothing encrypted, at most kMassimoXml once
// unpacked by its directory.
class Zip {
public:
    explicit Zip(const QString& percorso);
    ~Zip();
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    zip_t* get() const { return z_; }
    bool Contiene(const QString& nome) const;
    // The unpacked size the directory declares for the entry, 0 when none.
    qint64 Dimensione(const QString& nome) const;
    // n more bytes unpacked from an entry; past kMassimoXml in all, "too
    // large".
    void Conta(qint64 n);
    // The bytes unpacked are told to avanzamento, from the next Attendi on.
    void Segui(Avanzamento* avanzamento) { avanzamento_ = avanzamento; }
    // From now on the progress is the bytes unpacked out of attesi (the
    // sizes of the entries still to read).
    void Attendi(qint64 attesi) {
        inizio_ = letti_;
        attesi_ = attesi;
    }

private:
    zip_t* z_ = nullptr;
    qint64 letti_ = 0;
    Avanzamento* avanzamento_ = nullptr;
    qint64 inizio_ = 0, attesi_ = 0;
};

// An XML entry of the zip as a stream of tokens. An entry that is missing,
// cannot be unpacked whole, is not well-formed XML or nests elements deeper
// than kMassimoProfondita raises "damaged" when met; one whose unpacked
// bytes pass the zip's bound, that holds a token longer than
// kMassimoGettone or a start tag past the bounds of VaglioEtichette, raises
// "too large". Memory and time stay those of the bytes read.
class XmlZip {
public:
    XmlZip(Zip& z, const QString& nome);
    ~XmlZip();
    XmlZip(const XmlZip&) = delete;
    XmlZip& operator=(const XmlZip&) = delete;

    // The next token; EndDocument once the document is read whole.
    QXmlStreamReader::TokenType Prossimo();
    // Past the end of the element just started.
    void Salta();

    QXmlStreamReader x;

private:
    Zip& z_;
    zip_file_t* f_ = nullptr;
    bool fine_ = false;
    qint64 inAttesa_ = 0;  // bytes given to the reader since its last token
    int profondita_ = 0;   // elements open
    VaglioEtichette vaglio_;
    char pezzo_[65536];
};

// A part of the package read through and checked for its form; each
// element named in cercati goes to trovato as it is read.
void ElementiXml(Zip& z, const QString& nome, const QSet<QString>& cercati,
                 const std::function<void(QStringView nome, const QXmlStreamAttributes&)>& trovato);

}  // namespace grid::interno
