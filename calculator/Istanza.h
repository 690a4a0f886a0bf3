#pragma once
// One calculator per user: the first copy listens on a local socket in the
// user's private runtime folder; a later start hands over to it ("MOSTRA")
// and ends, and the running copy comes forward.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

class Istanza_Unica : public QObject {
public:
    enum Esito {
        Prima,       // this is the only copy: it listens now
        Consegnata,  // another copy runs and was asked to come forward
        Senza        // no private folder or socket: this copy runs alone
    };
    // mostra: what the running copy does when asked.
    explicit Istanza_Unica(std::function<void()> mostra);
    ~Istanza_Unica() override;

    Esito Avvia();

    // The folder of the socket: zoqcalc/ in the runtime folder, else a
    // private folder in the temporary folder; mode 0700, the user's own.
    // "" when neither can be had.
    static QString Cartella();
    static QString Percorso_Socket();

private:
    bool Consegna(const QString& percorso);
    void Nuova_Connessione();

    std::function<void()> mostra;
    QLocalServer* server = nullptr;
};
