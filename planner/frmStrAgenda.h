#pragma once
// "Agenda": one note per day in T_Agenda, with the reminder that puts it
// among the home page's alerts of that day. A month calendar of 37 day cells
// (cmdGiorno_0 ... cmdGiorno_36, the shown day white on blue) beside the
// day's note. The note saves itself whenever the day is left: a note of
// spaces only deletes the day's row or creates none, a reminder alone keeps
// no row. Reads and writes go through DatiArchivio().rsAgenda, which the home
// page reads too. Modeless, one instance; closing it (by the user or by the
// archive's closing) saves first and unloads it. Help topic 80.
//
// A save that fails is reported ("frmStrAgenda!SalvaGiorno") and the window
// stays on the day with the text in the box; the user's close is then
// refused, the archive's closing goes on.

#include <QDate>
#include <memory>
#include <optional>

#include "planner/FinestraNote.h"
#include "platform/win/IstanzaUnica.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SceltaMese;

class frmStrAgenda : public FinestraNote {
public:
    // The window, created and loaded on first use.
    static frmStrAgenda& Istanza();
    static bool Caricata();
    ~frmStrAgenda() override;

    // Saves the pending note, shows d's month with d selected and loads its
    // note. It does not show the window.
    void CaricaData(const QDate& d);

    std::unique_ptr<SceltaMese> mese;
    QComboBox* cboMese;
    QComboBox* cboAnno;
    QWidget* UpDown1;
    QLabel* Label1[7];
    QLabel* cmdGiorno[37];
    QPushButton* cmdOggi;
    QPushButton* cmdPrec;
    QPushButton* cmdSucc;
    QLineEdit* txtCerca;
    QPushButton* cmdCercaPrec;
    QPushButton* cmdCercaSucc;
    QPlainTextEdit* txtNote;
    QCheckBox* chkRic;
    QPushButton* cmdStampa;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // The shown day and the cell of day 1.
    QDate Giorno() const { return giorno_; }
    short PrimaCella() const { return primaCella_; }

    void cmdGiorno_Click(short indice);
    void cmdOggi_Click();
    void cmdStampa_Click();
    // ">" the earliest day with a note after the shown one, "<" the latest
    // before it; the search looks for txtCerca's text in the notes so met.
    void VaiNota(const QString& direzione);
    void CercaNota(const QString& direzione);

protected:
    bool Salva() override { return SalvaGiorno(); }
    void Scarica() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmStrAgenda>;
    frmStrAgenda();
    void Form_Load();

    void CambioMese();
    void DisegnaMese();
    void EvidenziaGiorno();
    void CaricaGiorno();
    // False when the save failed (reported).
    bool SalvaGiorno();
    void Mostra(const QDate& d);
    QString DidascaliaOggi() const;

    QDate giorno_;  // the shown day; null until the first CaricaData
    short primaCella_ = 0;
    short cellaEvidenziata_ = 0;
    std::optional<QDate> giornoCaricato_;
    QString notaCaricata_;
    bool ricordaCaricato_ = false;
};
