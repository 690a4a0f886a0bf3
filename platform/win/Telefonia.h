#pragma once
// The telephone line functions the dialer speaks: our own small interface in
// the shape of a line API, with one backend current at a time, installed like
// Interfaccia. Every function returns a result code: 0 success, a negative
// value a line error (0x8000xxxx as a signed 32-bit number), and for the two
// asynchronous requests (lineMakeCall, lineDrop) a positive request id.
// Line messages reach the callback given to lineInitialize as queued calls on
// the user-interface thread, never from inside a call into the interface.
// A backend whose telephony support cannot be loaded raises Errore 53 from
// any function.
//
// The program runs on TelefoniaDesktop: one device whose calls go to the
// desktop's telephone program as a "tel:" address (Interfaccia::
// ApriIndirizzo); once handed over the call is the desktop program's, so the
// line reports dialling and then idle at once. Tests install a script.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

class QWidget;

namespace win {

namespace tapi {
constexpr qint32 Codice(quint32 c) { return static_cast<qint32>(c); }
// The line errors the backends give.
constexpr qint32 BadDeviceId = Codice(0x80000002);     // LINEERR_BADDEVICEID
constexpr qint32 InvalCallHandle = Codice(0x80000018); // LINEERR_INVALCALLHANDLE
constexpr qint32 OperationFailed = Codice(0x80000048); // LINEERR_OPERATIONFAILED
constexpr qint32 OperationUnavail = Codice(0x80000049);  // LINEERR_OPERATIONUNAVAIL
// Errore number of a telephony support that cannot be loaded.
constexpr long LibreriaAssente = 53;

// Line messages and call states.
constexpr quint32 LINE_CALLSTATE = 2;
constexpr quint32 LINECALLSTATE_IDLE = 0x1;
constexpr quint32 LINECALLSTATE_DIALTONE = 0x8;
constexpr quint32 LINECALLSTATE_DIALING = 0x10;
constexpr quint32 LINECALLSTATE_BUSY = 0x40;
constexpr quint32 LINECALLSTATE_CONNECTED = 0x100;
constexpr quint32 LINECALLSTATE_PROCEEDING = 0x200;
constexpr quint32 LINECALLSTATE_DISCONNECTED = 0x4000;

constexpr quint32 LINECALLPRIVILEGE_NONE = 1;
constexpr quint32 LINEMEDIAMODE_INTERACTIVEVOICE = 4;
constexpr quint32 LINEMEDIAMODE_DATAMODEM = 0x10;
}  // namespace tapi

// The call-parameter record: 2160 bytes as 32-bit words; the first word is
// the total size, the fifth the media mode.
struct ParametriChiamata {
    std::array<quint32, 540> parole{};
    quint32& DimensioneTotale() { return parole[0]; }
    quint32& ModoMedia() { return parole[4]; }
};

// device, message, callback instance, param1 to param3.
using CallbackLinea =
    std::function<void(quint32 dispositivo, quint32 messaggio, quint32 istanza, quint32 param1,
                        quint32 param2, quint32 param3)>;

class Telefonia {
public:
    virtual ~Telefonia() = default;

    // The backend in use: the one installed last, else the desktop's.
    static Telefonia& Corrente();
    // Installs a backend (not owned); nullptr goes back to the desktop's.
    // Returns the one installed before.
    static Telefonia* Installa(Telefonia* nuova);

    virtual qint32 lineInitialize(quint32& hLineApp, CallbackLinea callback,
                                  const QString& nomeApplicazione, quint32& numDispositivi) = 0;
    virtual qint32 lineNegotiateAPIVersion(quint32 hLineApp, quint32 dispositivo,
                                           quint32 versioneMin, quint32 versioneMax,
                                           quint32& versione, quint32& estensione) = 0;
    virtual qint32 lineOpen(quint32 hLineApp, quint32 dispositivo, quint32& hLine,
                            quint32 versione, quint32 versioneEstensione, quint32 istanza,
                            quint32 privilegi, quint32 modiMedia,
                            const ParametriChiamata& parametri) = 0;
    virtual qint32 lineMakeCall(quint32 hLine, quint32& hCall, const QString& numero,
                                quint32 paese, const ParametriChiamata& parametri) = 0;
    virtual qint32 lineDrop(quint32 hCall, const QByteArray& infoUtente) = 0;
    virtual qint32 lineDeallocateCall(quint32 hCall) = 0;
    virtual qint32 lineClose(quint32 hLine) = 0;
    virtual qint32 lineShutdown(quint32 hLineApp) = 0;
    // The dialing-properties dialog and the device's configuration dialog.
    virtual qint32 lineTranslateDialog(quint32 hLineApp, quint32 dispositivo, quint32 versione,
                                       QWidget* proprietario, const QString& indirizzo) = 0;
    virtual qint32 lineConfigDialog(quint32 dispositivo, QWidget* proprietario,
                                    const QString& classe) = 0;
    // Whether the two dialogs exist at all.
    virtual bool OffreDialoghi() const = 0;
};

// The desktop's backend, see above.
class TelefoniaDesktop : public Telefonia {
public:
    qint32 lineInitialize(quint32& hLineApp, CallbackLinea callback,
                          const QString& nomeApplicazione, quint32& numDispositivi) override;
    qint32 lineNegotiateAPIVersion(quint32 hLineApp, quint32 dispositivo, quint32 versioneMin,
                                   quint32 versioneMax, quint32& versione,
                                   quint32& estensione) override;
    qint32 lineOpen(quint32 hLineApp, quint32 dispositivo, quint32& hLine, quint32 versione,
                    quint32 versioneEstensione, quint32 istanza, quint32 privilegi,
                    quint32 modiMedia, const ParametriChiamata& parametri) override;
    qint32 lineMakeCall(quint32 hLine, quint32& hCall, const QString& numero, quint32 paese,
                        const ParametriChiamata& parametri) override;
    qint32 lineDrop(quint32 hCall, const QByteArray& infoUtente) override;
    qint32 lineDeallocateCall(quint32 hCall) override;
    qint32 lineClose(quint32 hLine) override;
    qint32 lineShutdown(quint32 hLineApp) override;
    qint32 lineTranslateDialog(quint32 hLineApp, quint32 dispositivo, quint32 versione,
                               QWidget* proprietario, const QString& indirizzo) override;
    qint32 lineConfigDialog(quint32 dispositivo, QWidget* proprietario,
                            const QString& classe) override;
    bool OffreDialoghi() const override { return false; }

private:
    CallbackLinea callback_;
    bool registrato_ = false;
    bool aperta_ = false;
    bool chiamata_ = false;
    quint32 generazione_ = 0;  // a registration's messages die with it
};

}  // namespace win
