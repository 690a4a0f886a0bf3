#include "startup/modIni.h"

#include <QVariant>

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

[[noreturn]] void tipoNonCorrispondente() {
    throw Errore(13, QStringLiteral("Tipo non corrispondente"));
}

qint32 comeLong(const QVariant& v) {
    if (v.typeId() == QMetaType::Int) return v.toInt();
    double n = 0;
    if (!win::TestoNumerico(v.toString(), &n)) tipoNonCorrispondente();
    return win::InteroArrotondato(n);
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
    const QVariant r = valoreRegistro(chiave);
    if (r.isValid()) return comeLong(r);
    const qint32 n = win::IniIntero(FileIni, SezioneIni, chiave, numeroAssente);
    return n == numeroAssente ? predefinito : n;
}

bool IniLeggiBool(const QString& chiave, bool predefinito) {
    const QVariant r = valoreRegistro(chiave);
    if (r.isValid()) {
        if (r.typeId() == QMetaType::Int) return r.toInt() != 0;
        const QString t = r.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        double n = 0;
        if (!win::TestoNumerico(t, &n)) tipoNonCorrispondente();
        return n != 0;
    }
    const qint32 n = win::IniIntero(FileIni, SezioneIni, chiave, numeroAssente);
    return n == numeroAssente ? predefinito : n != 0;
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
