#pragma once
// An editor of a table of names with notes and an in-use flag (Desc, Note,
// InUso): the destinations and the payees. Under the name the panel holds
// the note box txtNote (label Label1 "Note") and the box chkInUso "In uso";
// a new row starts in use.

#include "masterdata/EditorTabella.h"

class QCheckBox;
class QPlainTextEdit;

class EditorNoteInUso : public EditorTabella {
public:
    QLabel* Label1;
    QPlainTextEdit* txtNote;
    QCheckBox* chkInUso;

protected:
    EditorNoteInUso(const Descrizione& descrizione, QWidget* parent);

    void MostraCampi(jet::Recordset& rs) override;
    void CancellaCampi() override;
    void NuovaVoce() override;
    void ScriviCampi(jet::Recordset& rs) override;
};
