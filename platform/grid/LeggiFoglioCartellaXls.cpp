/*
 * Checks a compound file's header and the one directory sector it points to, straight from the raw
 * bytes. Byte fetches each block, and any broken rule ends in Guasto, which throws, so a plain
 * return is the only sign of success. LeggiCelleXls calls it once libgsf has opened the file,
 * before asking for the workbook stream.
 */
#include "platform/grid/LeggiFoglioCartellaXls.h"

#include <QByteArray>
#include <QStringView>
#include <QtEndian>

#include "platform/grid/LeggiFoglio.h"

namespace grid::interno {

namespace {

[[noreturn]] void Guasto() { throw ErroreLettura(MotivoDanneggiato()); }

// n bytes of the file from that position; fewer when it ends first.
QByteArray Byte(GsfInput* file, gsf_off_t posizione, size_t n) {
    // A failed seek or read gives an empty array, so callers compare the size with what they asked
    // for.
    if (gsf_input_seek(file, posizione, G_SEEK_SET)) return QByteArray();
    const guint8* d = gsf_input_read(file, n, nullptr);
    return d ? QByteArray(reinterpret_cast<const char*>(d), qsizetype(n)) : QByteArray();
}

}  // namespace

void ControllaCartellaXls(GsfInput* file) {
    const gsf_off_t dimensione = gsf_input_size(file);
    const QByteArray testa = Byte(file, 0, 512);
    if (testa.size() < 512) Guasto();
    const quint16 spostamento = qFromLittleEndian<quint16>(testa.constData() + 0x1E);
    if (spostamento != 9 && spostamento != 12) Guasto();
    const gsf_off_t settore = gsf_off_t(1) << spostamento;
    const quint32 inizio = qFromLittleEndian<quint32>(testa.constData() + 0x30);
    // The header lists the first 109 sectors of the FAT.
    for (int i = 0; i < 109; ++i)
        if (qFromLittleEndian<quint32>(testa.constData() + 0x4C + 4 * i) == inizio) Guasto();
    // The header takes the place before sector 0, hence the + 1: with 512-byte sectors, sector 2
    // starts at 1536.
    const gsf_off_t posizione = (gsf_off_t(inizio) + 1) * settore;
    if (posizione + settore > dimensione) Guasto();
    const QByteArray cartella = Byte(file, posizione, size_t(settore));
    if (cartella.size() < settore) Guasto();
    for (qsizetype e = 0; e + 128 <= cartella.size(); e += 128) {
        const char* voce = cartella.constData() + e;
        // The name's length in bytes, its closing NUL included.
        const quint16 lunghezza = qFromLittleEndian<quint16>(voce + 0x40);
        // Two bytes a character: 4 is one character and its NUL, 64 fills the name field.
        if (lunghezza < 4 || lunghezza > 64 || lunghezza % 2) Guasto();
        if (gsf_off_t(qFromLittleEndian<quint32>(voce + 0x78)) > dimensione) Guasto();
        QString nome;
        for (int i = 0; i < lunghezza / 2; ++i) {
            const char16_t c = qFromLittleEndian<quint16>(voce + 2 * i);
            if (c == 0) break;
            nome += QChar(c);
        }
        if (nome == u"Workbook" || nome == u"Book") return;
    }
    Guasto();
}

}  // namespace grid::interno
