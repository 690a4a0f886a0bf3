#pragma once
// Another program writing an archive while the test works on it: the
// sqlcipher tool begins a write transaction (it then holds the write lock),
// runs the SQL and commits after a while, waiting up to 5 s for locks of its
// own as a user's program would. An exclusive transaction holds the file as
// a commit does: nobody can even read it meanwhile.

#include <QProcess>
#include <QString>

namespace zoqtest {

class ScritturaAltrui {
public:
    // durata: milliseconds between the SQL and the commit; below 0, the lock
    // is held until Termina. Returns once the tool holds the lock (Pronta).
    ScritturaAltrui(const QString& percorso, const QString& sql, int durata,
                    bool esclusiva = false);
    ~ScritturaAltrui() { Termina(); }
    ScritturaAltrui(const ScritturaAltrui&) = delete;
    ScritturaAltrui& operator=(const ScritturaAltrui&) = delete;

    bool Pronta() const { return pronta_; }
    // Commits now when the lock is held until then, and waits for the tool.
    void Termina();
    // What the tool reported on its error channel ("" when all went well).
    QString Errori() const { return errori_; }

private:
    QProcess tool_;
    bool pronta_ = false;
    bool finita_ = false;
    QString errori_;
};

}  // namespace zoqtest
