#pragma once
// Answers the program's own modal windows (not the seam's boxes) as they come
// up: each expected window, by object name, gets its action in order. What
// each window showed is kept; a window nobody expected is closed and fails
// the test, so no modal window can hang a run.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <QVector>
#include <deque>
#include <functional>

class QWidget;

namespace zoqtest {

struct FinestraVista {
    QString Nome;
    QString Titolo;
    QVariantMap Testi;   // text of every named label
    QVariant Argomento;  // its HelpContextID
};

class Finestre : public QObject {
public:
    Finestre();
    ~Finestre() override;

    using Azione = std::function<void(QWidget*)>;
    void Quando(const QString& nome, Azione azione);
    // The access-code prompt: types the text and confirms.
    void Codice(const QString& testo);
    // The window's close box.
    void Chiudi(const QString& nome);
    // A message window with help: "Esci".
    void Esci(const QString& nome);

    int Rimaste() const { return int(coda_.size()); }
    const QVector<FinestraVista>& Viste() const { return viste_; }
    QStringList Nomi() const;
    QStringList Inattese;

private:
    void controlla();
    QTimer timer_;
    std::deque<std::pair<QString, Azione>> coda_;
    QVector<FinestraVista> viste_;
    QWidget* ultima_ = nullptr;
};

}  // namespace zoqtest
