/*
 * Adds a note box and an in-use box to the base editor's name field and carries both between the
 * window and the table row. Each override runs the base's step for the name first, then handles
 * its own two controls.
 */
#include "masterdata/EditorNoteInUso.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "masterdata/CasellaNote.h"
#include "startup/modUtil.h"

EditorNoteInUso::EditorNoteInUso(const Descrizione& descrizione, QWidget* parent)
    : EditorTabella(descrizione, parent) {
    Label1 = new QLabel(QStringLiteral("Note"));
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNote = NuovaCasellaNote(cmdConferma);
    chkInUso = new QCheckBox(QStringLiteral("In uso"));
    chkInUso->setObjectName(QStringLiteral("chkInUso"));
    AggiungiCampo(Label1, txtNote);
    AggiungiCampo(nullptr, chkInUso);
}

void EditorNoteInUso::MostraCampi(jet::Recordset& rs) {
    EditorTabella::MostraCampi(rs);
    txtNote->setPlainText(NzStr(rs.Fields("Note").Value()));
    // A Null flag is read as a number through NzNum and then as a yes or no.
    chkInUso->setChecked(NzNum(rs.Fields("InUso").Value()).toBool());
}

void EditorNoteInUso::CancellaCampi() {
    EditorTabella::CancellaCampi();
    txtNote->clear();
    chkInUso->setChecked(false);
}

void EditorNoteInUso::NuovaVoce() {
    // Calls the base's version, not this class's own, so the flag is set once, straight to
    // checked.
    EditorTabella::CancellaCampi();
    txtNote->clear();
    chkInUso->setChecked(true);
}

void EditorNoteInUso::ScriviCampi(jet::Recordset& rs) {
    EditorTabella::ScriviCampi(rs);
    rs.Fields("InUso") = chkInUso->isChecked();
    rs.Fields("Note") = txtNote->toPlainText().trimmed();
}
