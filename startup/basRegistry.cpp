/*
 * Reads, writes and creates registry values and keys under a numeric root, which alveare turns
 * into a hive object afresh for each call. The outcome goes into ErroreRegistro, which the next
 * call overwrites, so it has to be read straight after the call it belongs to. An unknown root
 * gives no hive and ends like an absent key or a refused write: code 2 from the lookups, 5 from
 * the calls that write.
 */
#include "startup/basRegistry.h"

#include <optional>

#include "platform/win/Numeri.h"
#include "platform/win/Registro.h"

long ErroreRegistro = 0;

namespace {

std::optional<win::Alveare> alveare(quint32 radice) {
    if (radice == HKEY_CURRENT_USER) return win::HKCU();
    if (radice == HKEY_LOCAL_MACHINE) return win::HKLM();
    return std::nullopt;
}

// Blanks only, as the original's trimming did; tabs and line breaks stay.
QString senzaSpazi(const QString& t) {
    qsizetype inizio = 0, fine = t.size();
    while (inizio < fine && t[inizio] == ' ') ++inizio;
    while (fine > inizio && t[fine - 1] == ' ') --fine;
    return t.mid(inizio, fine - inizio);
}

}  // namespace

QVariant RegLeggiValore(quint32 radice, const QString& chiave, const QString& nome) {
    const auto a = alveare(radice);
    const auto v = a ? a->Leggi(chiave, nome) : std::nullopt;
    ErroreRegistro = v ? 0 : 2;
    if (!v) return QVariant();
    if (const auto* n = std::get_if<qint32>(&*v)) return QVariant(*n);
    QString testo = std::get<QString>(*v);
    // The text ends at its first NUL: "AB", NUL, "C" comes back as "AB".
    const qsizetype nul = testo.indexOf(QChar(0));
    if (nul >= 0) testo.truncate(nul);
    return testo;
}

bool RegScriviValore(quint32 radice, const QString& chiave, const QString& nome,
                     const QString& valore) {
    double numero = 0;
    win::ValoreRegistro dato;
    // The numeric test sees the text with its blanks; they are stripped only once it has failed
    // and the value is kept as text.
    if (win::TestoNumerico(valore, &numero))
        dato = win::InteroArrotondato(numero);
    else
        dato = senzaSpazi(valore);
    auto a = alveare(radice);
    const bool scritto = a && a->Scrivi(chiave, nome, dato);
    ErroreRegistro = scritto ? 0 : 5;
    return scritto;
}

bool RegScriviTesto(quint32 radice, const QString& chiave, const QString& nome,
                    const QString& valore) {
    auto a = alveare(radice);
    const bool scritto = a && a->Scrivi(chiave, nome, win::ValoreRegistro(valore));
    ErroreRegistro = scritto ? 0 : 5;
    return scritto;
}

bool RegEsisteChiave(quint32 radice, const QString& chiave) {
    const auto a = alveare(radice);
    const bool c = a && a->EsisteChiave(chiave);
    ErroreRegistro = c ? 0 : 2;
    return c;
}

bool RegCreaChiave(quint32 radice, const QString& chiave) {
    auto a = alveare(radice);
    const bool c = a && a->CreaChiave(chiave);
    ErroreRegistro = c ? 0 : 5;
    return c;
}
