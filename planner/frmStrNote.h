#pragma once
// "Note di Marzo 2026": one note per month in T_Note (dtA the month's first
// day), read and written through the window's own table recordset rsNote.
// The note saves itself when the month is left and when the window closes:
// a month's row is made the first time a changed text is saved and is never
// deleted (an emptied note is kept as ""). Modeless, one instance; closing
// it (by the user or by the archive's closing) saves first and unloads it.
// Help topic 84.
//
// A save that fails is reported ("frmStrNote!SalvaNte") and the window
// stays on the month with the text in the box; the user's close is then
// refused, the archive's closing goes on.

#include <QDate>
#include <memory>

#include "planner/FinestraNote.h"
#include "platform/jet/jet.h"
#include "platform/win/IstanzaUnica.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class SceltaMese;

class frmStrNote : public FinestraNote {
public:
    // The window, created and loaded on first use.
    static frmStrNote& Istanza();
    static bool Caricata();
    ~frmStrNote() override;

    // Shows the note of d's month, modeless, in front.
    void Carica(const QDate& d);

    std::unique_ptr<SceltaMese> mese;
    QComboBox* cboMese;
    QComboBox* cboAnno;
    QWidget* UpDown1;
    QPlainTextEdit* txtNote;
    QPushButton* cmdAiuto;
    QPushButton* cmdEsci;

    // The month whose note the box holds (null: none).
    QDate DataNota() const { return dataNota_; }

protected:
    bool Salva() override { return SalvaNte(); }
    void Scarica() override;

private:
    friend class win::IstanzaUnica<frmStrNote>;
    frmStrNote();
    void Form_Load();

    void CaricaNte();
    // False when the save failed (reported).
    bool SalvaNte();

    jet::RecordsetPtr rsNote;
    QDate dataNota_;
    QString notaCaricata_;
};
