#pragma once
// The dialer's telephony: the one line registration of the process, the
// operations that register, open a line, place, hang up and release a call,
// the line callback that turns call states into the status line's texts, and
// the sentence of every line result code. They speak the line interface of
// platform/win/Telefonia.h.
//
// Every operation but the callback returns a text: empty for success, else a
// finished message for the user, except ERR53 (the telephony support cannot
// be loaded).

#include <QLabel>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/win/Telefonia.h"

// The status line of a call: its every change of text runs Change.
class EtichettaStato : public QLabel {
public:
    using QLabel::QLabel;
    void Testo(const QString& testo);
    std::function<void()> Change;
};

struct TStatoTAPI {
    quint32 hLineApp = 0;
    quint32 NumDispositivi = 0;
    qint32 IDDispositivo = -1;  // -1: no line open
    quint32 VersioneAPI = 0;
    quint32 hLine = 0;
    quint32 hCall = 0;  // never reset: a stale handle is the backend's to refuse
    QPointer<EtichettaStato> ctlStatoTAPI;
    win::ParametriChiamata ParametriChiamata;
};
TStatoTAPI& StatoTAPI();

inline const QString ERR53 = QStringLiteral("ERR53");

// Registers (ending a registration still open first) and opens the first
// line device that agrees on a version and opens; `stato` shows the call.
QString InizializzaTAPI(EtichettaStato* stato);
QString EseguiChiamata(const QString& numero);
QString InterrompiChiamata();
QString RilasciaChiamata();
QString ChiudiLinea();
QString TerminaTAPI();
// The dialing-properties dialog (true) or the device's configuration dialog.
QString DialogoTAPI(bool bComposizione, QWidget* proprietario);
// The message of a result code, with the code in capital hexadecimal in
// brackets.
QString TestoErroreTAPI(qint32 codice);
void CallbackLinea(quint32 dispositivo, quint32 messaggio, quint32 istanza, quint32 param1,
                   quint32 param2, quint32 param3);

// The characters of a number that can be dialled: ASCII digits, "+", "*"
// and "#"; blanks, dashes, dots, brackets and the rest go.
QString CifreComponibili(const QString& numero);
