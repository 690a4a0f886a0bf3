#pragma once
// The address book's test surroundings: an archive copy with entries and
// payees written by the test, and the window opened on it without its modal
// loop, shown, so that keys and focus behave as for a person.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

#include "tests/support/archivio.h"

class frmStrRubrica;

namespace zoqtest {

// Empties the window slots that RiempiApertureRubrica fills.
void SvuotaApertureRubrica();
// The slots filled as at start-up for as long as it lives.
struct ApertureRubrica {
    ApertureRubrica();
    ~ApertureRubrica() { SvuotaApertureRubrica(); }
};

class Rubrica {
public:
    Rubrica();
    ~Rubrica();

    jet::Database& db() { return archivio_->db(); }
    QVariant Valore(const QString& sql, const QVariantList& valori = {}) {
        return archivio_->Valore(sql, valori);
    }
    // A new entry with the name and the other columns given; its ID.
    qint32 Voce(const QString& nome, const QVariantMap& campi = {});
    // A new payee; its ID.
    qint32 Soggetto(const QString& nome, bool inUso = true);
    qint32 Voci() { return Valore("SELECT count(*) FROM T_Rubrica").toInt(); }

    // The window opened on the entry (0: the first) and shown.
    frmStrRubrica& Apri(qint32 id = 0);
    // The names of the list, and the selected one ("" none).
    static QStringList Nomi(frmStrRubrica& f);
    static QString Selezionata(frmStrRubrica& f);
    // Selects the entry of that name as a click does.
    static void Seleziona(frmStrRubrica& f, const QString& nome);

private:
    std::unique_ptr<ArchivioAperto> archivio_;
};

}  // namespace zoqtest
