#pragma once
// A scripted line backend: while it lives it is the program's telephony. It
// records every function called with its main arguments, answers each from
// the codes queued for it (else success: 0, or a request id for a call and
// for dropping a call in progress), and delivers call states as the real
// line does, queued on the event loop.

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <deque>

#include "platform/errore.h"
#include "platform/win/Telefonia.h"

namespace zoqtest {

class TelefoniaCopione : public win::Telefonia {
public:
    TelefoniaCopione() { prima_ = Installa(this); }
    ~TelefoniaCopione() override { Installa(prima_); }

    // The next result of a function (by name, "lineOpen").
    void Codice(const QString& funzione, qint32 codice) { codici_[funzione].push_back(codice); }
    // The next call of a function throws the numbered error instead.
    void Solleva(const QString& funzione, long numero) { errori_[funzione] = numero; }
    // A call state, delivered later on the event loop.
    void Stato(quint32 stato) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, stato] {
                if (callback) callback(0, win::tapi::LINE_CALLSTATE, 0, stato, 0, 0);
            },
            Qt::QueuedConnection);
    }

    QStringList Chiamate;  // "lineOpen(1)": function and device or handle
    quint32 Dispositivi = 1;
    bool LibreriaAssente = false;
    bool Dialoghi = true;
    QString Numero;
    quint32 DimensioneOpen = 0, ModoMediaCall = 0;
    win::CallbackLinea callback;

    qint32 lineInitialize(quint32& hLineApp, win::CallbackLinea cb, const QString&,
                          quint32& numDispositivi) override {
        const qint32 c = risultato("lineInitialize", "", 0);
        if (c == 0) {
            hLineApp = 7;
            numDispositivi = Dispositivi;
            callback = std::move(cb);
        }
        return c;
    }
    qint32 lineNegotiateAPIVersion(quint32, quint32 d, quint32, quint32, quint32& v,
                                   quint32&) override {
        v = 0x00010004;
        return risultato("lineNegotiateAPIVersion", QString::number(d), 0);
    }
    qint32 lineOpen(quint32, quint32 d, quint32& hLine, quint32, quint32, quint32, quint32,
                    quint32, const win::ParametriChiamata& p) override {
        DimensioneOpen = p.parole[0];
        hLine = 20 + d;
        return risultato("lineOpen", QString::number(d), 0);
    }
    qint32 lineMakeCall(quint32 hLine, quint32& hCall, const QString& numero, quint32,
                        const win::ParametriChiamata& p) override {
        Numero = numero;
        ModoMediaCall = p.parole[4];
        const qint32 c = risultato("lineMakeCall", QString::number(hLine), 1);
        if (c > 0) {
            hCall = 30;
            chiamata_ = true;
        }
        return c;
    }
    qint32 lineDrop(quint32 hCall, const QByteArray&) override {
        return risultato("lineDrop", QString::number(hCall),
                         chiamata_ ? 2 : win::tapi::InvalCallHandle);
    }
    qint32 lineDeallocateCall(quint32 hCall) override {
        chiamata_ = false;
        return risultato("lineDeallocateCall", QString::number(hCall), 0);
    }
    qint32 lineClose(quint32 hLine) override {
        return risultato("lineClose", QString::number(hLine), 0);
    }
    qint32 lineShutdown(quint32 hLineApp) override {
        return risultato("lineShutdown", QString::number(hLineApp), 0);
    }
    qint32 lineTranslateDialog(quint32, quint32 d, quint32, QWidget*, const QString&) override {
        return risultato("lineTranslateDialog", QString::number(d), 0);
    }
    qint32 lineConfigDialog(quint32 d, QWidget*, const QString& classe) override {
        return risultato("lineConfigDialog", QString::number(d) + "," + classe, 0);
    }
    bool OffreDialoghi() const override { return Dialoghi; }

private:
    qint32 risultato(const QString& funzione, const QString& argomento, qint32 normale) {
        Chiamate << funzione + "(" + argomento + ")";
        if (LibreriaAssente) throw Errore(53, QStringLiteral("File non trovato"));
        if (const long numero = errori_.take(funzione))
            throw Errore(numero, QStringLiteral("Guasto della linea"));
        auto& coda = codici_[funzione];
        if (coda.empty()) return normale;
        const qint32 c = coda.front();
        coda.pop_front();
        return c;
    }
    win::Telefonia* prima_ = nullptr;
    QMap<QString, std::deque<qint32>> codici_;
    QMap<QString, long> errori_;
    bool chiamata_ = false;
};

}  // namespace zoqtest
