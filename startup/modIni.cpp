#include "startup/modIni.h"

#include <QVariant>
#include <optional>

#include "platform/errore.h"
#include "platform/win/FileIni.h"
#include "platform/win/Numeri.h"
#include "startup/basRegistry.h"

QString FileIni;
QString SezioneIni;

namespace {

const QString chiaveProgramma = QStringLiteral("Software\\Vobra\\Fintello5");
const QString nonTrovato = QStringLiteral("non trovato");
constexpr qint32 numeroAssente = -32768;

QVariant valoreRegistro(const QString& chiave) {
    return RegLeggiValore(HKEY_CURRENT_USER, chiaveProgramma, SezioneIni + '.' + chiave);
}

// A hive value as a 32-bit number: a number, or a text that reads as one
// (rounded, a half to the even one). Nothing for any other text or for one
// beyond 32 bits: such a value is no setting, and the file or the default
// is read in its place.
std::optional<qint32> comeLong(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Int) return v.toInt();
    double n = 0;
    if (!win::TestoNumerico(v.toString(), &n)) return std::nullopt;
    try {
        return win::InteroArrotondato(n);
    } catch (const Errore&) {
        return std::nullopt;
    }
}

// The same for a yes/no value: a number (not 0 is yes), or the text True
// or False in any letter case.
std::optional<bool> comeBool(const QVariant& v) {
    if (!v.isValid()) return std::nullopt;
    if (v.typeId() == QMetaType::Int) return v.toInt() != 0;
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    double n = 0;
    if (!win::TestoNumerico(t, &n)) return std::nullopt;
    return n != 0;
}

// The file's number, or nothing when it holds none (the sentinel too).
std::optional<qint32> numeroFile(const QString& chiave) {
    const qint32 n = win::IniIntero(FileIni, SezioneIni, chiave, numeroAssente);
    if (n == numeroAssente) return std::nullopt;
    return n;
}

}  // namespace

void IniFile(const QString& file) { FileIni = file; }

void IniSezione(const QString& sezione) { SezioneIni = sezione; }

QString IniLeggiStr(const QString& chiave, const QString& predefinito) {
    const QVariant r = valoreRegistro(chiave);
    if (r.isValid())
        return r.typeId() == QMetaType::Int ? QString::number(r.toInt()) : r.toString();
    const QString t = win::IniTesto(FileIni, SezioneIni, chiave, nonTrovato, 256);
    return t == nonTrovato ? predefinito : t;
}

qint32 IniLeggiLong(const QString& chiave, qint32 predefinito) {
    if (const auto n = comeLong(valoreRegistro(chiave))) return *n;
    return numeroFile(chiave).value_or(predefinito);
}

bool IniLeggiBool(const QString& chiave, bool predefinito) {
    if (const auto b = comeBool(valoreRegistro(chiave))) return *b;
    if (const auto n = numeroFile(chiave)) return *n != 0;
    return predefinito;
}

bool IniPresente(const QString& chiave) {
    return valoreRegistro(chiave).isValid() ||
           win::IniTesto(FileIni, SezioneIni, chiave, nonTrovato, 256) != nonTrovato;
}

bool IniScrivi(const QString& chiave, const QString& valore) {
    return RegScriviValore(HKEY_CURRENT_USER, chiaveProgramma, SezioneIni + '.' + chiave, valore);
}

bool IniScriviTesto(const QString& chiave, const QString& valore) {
    return RegScriviTesto(HKEY_CURRENT_USER, chiaveProgramma, SezioneIni + '.' + chiave, valore);
}
