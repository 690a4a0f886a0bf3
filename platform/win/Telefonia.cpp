/*
 * Keeps the pointer to the current line backend and implements the desktop one as a small state
 * machine. Its functions check a fixed handle and a flag: lineInitialize must come before
 * lineOpen, and lineOpen before lineMakeCall, which hands the number to Interfaccia and posts the
 * state messages to the event loop. Those messages reach the callback only while the registration
 * that placed the call still stands.
 */
#include "platform/win/Telefonia.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>

#include "platform/win/Interfaccia.h"

namespace win {

namespace {

// Returned by reference, so that Installa writes the same pointer Corrente reads.
Telefonia*& installata() {
    static Telefonia* t = nullptr;
    return t;
}

Telefonia& desktop() {
    static TelefoniaDesktop t;
    return t;
}

constexpr quint32 kApp = 1, kLinea = 1, kChiamata = 1;
constexpr quint32 kVersione = 0x00010004;

}  // namespace

Telefonia& Telefonia::Corrente() {
    Telefonia* t = installata();
    return t ? *t : desktop();
}

Telefonia* Telefonia::Installa(Telefonia* nuova) {
    Telefonia* prima = installata();
    installata() = nuova;
    return prima;
}

qint32 TelefoniaDesktop::lineInitialize(quint32& hLineApp, CallbackLinea callback,
                                        const QString&, quint32& numDispositivi) {
    callback_ = std::move(callback);
    registrato_ = true;
    // Messages still queued from an earlier registration carry the old number: a call placed in
    // generation 1 stays silent once a new registration makes it 2.
    ++generazione_;
    hLineApp = kApp;
    numDispositivi = 1;
    return 0;
}

qint32 TelefoniaDesktop::lineNegotiateAPIVersion(quint32 hLineApp, quint32 dispositivo,
                                                 quint32 versioneMin, quint32 versioneMax,
                                                 quint32& versione, quint32& estensione) {
    estensione = 0;
    if (!registrato_ || hLineApp != kApp) return tapi::Codice(0x80000014);  // INVALAPPHANDLE
    if (dispositivo != 0) return tapi::BadDeviceId;
    // The caller's range must include kVersione: 0x00010003 to 0x00010004 passes, while a minimum
    // of 0x00010005 fails and leaves versione unset.
    if (versioneMin > kVersione || versioneMax < kVersione)
        return tapi::Codice(0x8000000C);  // INCOMPATIBLEAPIVERSION
    versione = kVersione;
    return 0;
}

qint32 TelefoniaDesktop::lineOpen(quint32 hLineApp, quint32 dispositivo, quint32& hLine,
                                  quint32, quint32, quint32, quint32, quint32,
                                  const ParametriChiamata&) {
    if (!registrato_ || hLineApp != kApp) return tapi::Codice(0x80000014);
    if (dispositivo != 0) return tapi::BadDeviceId;
    aperta_ = true;
    hLine = kLinea;
    return 0;
}

// The number becomes the path of a "tel:" address built by QUrl, so no text
// of it can turn into another scheme or a query.
qint32 TelefoniaDesktop::lineMakeCall(quint32 hLine, quint32& hCall, const QString& numero,
                                      quint32, const ParametriChiamata&) {
    if (!aperta_ || hLine != kLinea) return tapi::Codice(0x8000002B);  // INVALLINEHANDLE
    QUrl indirizzo;
    indirizzo.setScheme(QStringLiteral("tel"));
    indirizzo.setPath(numero);
    // When the address is not opened, hCall and chiamata_ keep their values and no message is
    // queued.
    switch (Interfaccia::Corrente().ApriIndirizzo(indirizzo)) {
    case EsitoIndirizzo::Aperto: break;
    case EsitoIndirizzo::NessunProgramma: return tapi::OperationUnavail;
    case EsitoIndirizzo::Fallito: return tapi::OperationFailed;
    }
    chiamata_ = true;
    hCall = kChiamata;
    // The desktop program owns the call from here: dialling, then idle.
    const quint32 generazione = generazione_;
    // Posted in this order, dialling arrives before idle, and both after this function has
    // returned its request id.
    for (const quint32 stato : {tapi::LINECALLSTATE_DIALING, tapi::LINECALLSTATE_IDLE}) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, generazione, stato] {
                if (generazione != generazione_ || !registrato_ || !callback_) return;
                // A copy: the callback may end the registration, and with it
                // callback_, while it runs.
                const CallbackLinea callback = callback_;
                // The state travels as param1; device and instance are always 0, whatever instance
                // lineOpen was given.
                callback(0, tapi::LINE_CALLSTATE, 0, stato, 0, 0);
            },
            Qt::QueuedConnection);
    }
    return 1;
}

qint32 TelefoniaDesktop::lineDrop(quint32 hCall, const QByteArray&) {
    if (!chiamata_ || hCall != kChiamata) return tapi::InvalCallHandle;
    // The handle stays valid after a drop, until lineDeallocateCall or lineShutdown clears
    // chiamata_.
    return 2;  // the idle state already on its way ends the call
}

qint32 TelefoniaDesktop::lineDeallocateCall(quint32 hCall) {
    if (!chiamata_ || hCall != kChiamata) return tapi::InvalCallHandle;
    chiamata_ = false;
    return 0;
}

qint32 TelefoniaDesktop::lineClose(quint32 hLine) {
    if (!aperta_ || hLine != kLinea) return tapi::Codice(0x8000002B);
    // Only the line closes: the call can still be deallocated, and its queued messages still
    // arrive because they depend on the registration alone.
    aperta_ = false;
    return 0;
}

qint32 TelefoniaDesktop::lineShutdown(quint32 hLineApp) {
    if (!registrato_ || hLineApp != kApp) return tapi::Codice(0x80000014);
    // Ends line and call too, so their handles are refused even without a prior lineClose or
    // lineDeallocateCall.
    registrato_ = aperta_ = chiamata_ = false;
    callback_ = nullptr;
    return 0;
}

qint32 TelefoniaDesktop::lineTranslateDialog(quint32, quint32, quint32, QWidget*,
                                             const QString&) {
    return tapi::OperationUnavail;
}

qint32 TelefoniaDesktop::lineConfigDialog(quint32, QWidget*, const QString&) {
    return tapi::OperationUnavail;
}

}  // namespace win
