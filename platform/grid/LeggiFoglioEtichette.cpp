#include "platform/grid/LeggiFoglioEtichette.h"

#include <QtEndian>
#include <cstring>

#include "platform/grid/LeggiFoglioZip.h"

namespace grid::interno {

namespace {

// The bytes of a unit of that encoding and whether they are big-endian.
int Larghezza(QStringConverter::Encoding e, bool& grande) {
    switch (e) {
        case QStringConverter::Utf16BE:
            grande = true;
            return 2;
        case QStringConverter::Utf16LE:
        case QStringConverter::Utf16:
            grande = false;
            return 2;
        case QStringConverter::Utf32BE:
            grande = true;
            return 4;
        case QStringConverter::Utf32LE:
        case QStringConverter::Utf32:
            grande = false;
            return 4;
        default:
            grande = false;
            return 1;
    }
}

}  // namespace

void VaglioEtichette::Scegli(QByteArrayView inizio) {
    // As the reader chooses: a byte order mark, else how "<" is written,
    // else UTF-8.
    const auto e = QStringConverter::encodingForData(inizio, u'<');
    larghezza_ = Larghezza(e.value_or(QStringConverter::Utf8), grande_);
}

bool VaglioEtichette::StesseUnita(QStringView dichiarata) const {
    if (dichiarata.isEmpty()) return true;
    // The reader decodes the rest of the part as declared: an encoding that
    // writes "<", quotes and "=" with other bytes, or other characters with
    // theirs (EBCDIC, ISO-2022, UTF-7 and the like), would hide the tags
    // from the bytes looked at.
    const auto e = QStringConverter::encodingForName(dichiarata.toLatin1().constData());
    if (!e || *e == QStringConverter::System) return false;
    if (larghezza_ == 0) return true;
    bool grande = false;
    const int larghezza = Larghezza(*e, grande);
    const bool ordine = *e != QStringConverter::Utf16 && *e != QStringConverter::Utf32;
    return larghezza == larghezza_ && (larghezza == 1 || !ordine || grande == grande_);
}

void VaglioEtichette::Esamina(QByteArrayView dati) {
    if (larghezza_ == 0) {
        attesa_ += dati;
        if (attesa_.size() < 4) return;
        Scegli(QByteArrayView(attesa_).first(4));
        const QByteArray inizio = std::exchange(attesa_, QByteArray());
        Esamina(inizio);
        return;
    }
    if (larghezza_ == 1) {
        const char* p = dati.data();
        const char* const fine = p + dati.size();
        while (p < fine) {
            if (stato_ == Testo) {
                // Text runs to the next "<".
                p = static_cast<const char*>(memchr(p, '<', size_t(fine - p)));
                if (!p) return;
            } else if (stato_ == Etichetta) {
                // Inside a tag only "<", quotes, "=" and ">" change anything;
                // within an attribute's value only its quote and "<".
                const char q = char(virgolette_);
                const char* const da = p;
                if (virgolette_ != 0)
                    while (p < fine && *p != q && *p != '<') ++p;
                else
                    while (p < fine && *p != '<' && *p != '"' && *p != '\'' && *p != '=' &&
                           *p != '>')
                        ++p;
                byte_ += p - da;
                if (byte_ > kMassimoEtichetta) TroppoGrande();
                if (p == fine) return;
            }
            Unita(char32_t(uchar(*p++)));
        }
        return;
    }
    QByteArrayView resto = dati;
    if (!attesa_.isEmpty()) {
        const qsizetype manca = larghezza_ - attesa_.size();
        attesa_ += resto.first(qMin(manca, resto.size()));
        resto = resto.sliced(qMin(manca, resto.size()));
        if (attesa_.size() < larghezza_) return;
        Esamina(std::exchange(attesa_, QByteArray()));
    }
    const qsizetype intere = resto.size() - resto.size() % larghezza_;
    for (qsizetype i = 0; i < intere; i += larghezza_) {
        const char* u = resto.data() + i;
        Unita(larghezza_ == 2
                  ? char32_t(grande_ ? qFromBigEndian<quint16>(u) : qFromLittleEndian<quint16>(u))
                  : char32_t(grande_ ? qFromBigEndian<quint32>(u) : qFromLittleEndian<quint32>(u)));
    }
    attesa_ = resto.sliced(intere).toByteArray();
}

void VaglioEtichette::Unita(char32_t u) {
    switch (stato_) {
        case Testo:
            if (u == U'<') stato_ = Minore;
            return;
        case Minore:
            // An end tag, a comment, a CDATA section, a declaration or a
            // processing instruction: no attributes to count.
            if (u == U'!' || u == U'?' || u == U'/') {
                stato_ = Testo;
            } else if (u != U'<') {
                stato_ = u == U'>' ? Testo : Etichetta;
                byte_ = 2 * larghezza_;
                attributi_ = 0;
                virgolette_ = 0;
            }
            return;
        case Etichetta:
            byte_ += larghezza_;
            if (byte_ > kMassimoEtichetta) TroppoGrande();
            if (u == U'<') {
                // No "<" stands inside a tag: the reader stops there.
                stato_ = Minore;
            } else if (virgolette_ != 0) {
                if (u == virgolette_) virgolette_ = 0;
            } else if (u == U'"' || u == U'\'') {
                virgolette_ = u;
            } else if (u == U'=') {
                if (++attributi_ > kMassimoAttributi) TroppoGrande();
            } else if (u == U'>') {
                stato_ = Testo;
            }
            return;
    }
}

}  // namespace grid::interno
