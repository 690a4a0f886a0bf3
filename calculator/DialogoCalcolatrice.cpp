/*
 * Routes the dialog's keys through the virtual Tasto and prepares each showing: Imposta_Lingua
 * runs first, and FormShow follows only if it succeeds, since otherwise the program is ended.
 */
#include "calculator/DialogoCalcolatrice.h"

#include <QKeyEvent>
#include <QPushButton>

#include "calculator/AnteprimaTasti.h"
#include "calculator/Disposizione.h"
#include "calculator/FCalcolatrice.h"
#include "calculator/Servizi.h"

TDialogo_Calcolatrice::TDialogo_Calcolatrice(TfrmCalcolatrice* finestra, const char* nome)
    : QDialog(finestra), principale(finestra) {
    setObjectName(QLatin1String(nome));
    Imposta_Carattere_Finestra(this);
    new Anteprima_Tasti(this, [this](QKeyEvent* e) { return Tasto(e); });
}

void TDialogo_Calcolatrice::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, as on restoring, and needs no new
    // preparation.
    if (e->spontaneous()) return;
    if (!Imposta_Lingua()) {
        Termina_Per_Lingua(principale->Impostazioni().Lingua_attuale);
        return;
    }
    FormShow();
}

bool TDialogo_Calcolatrice::Tasto(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            close();
            return true;
    }
    return false;
}

QPushButton* TDialogo_Calcolatrice::Pulsante(const char* nome) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(nome));
    b->setFlat(true);
    // Qt makes push buttons in a dialog auto-default, which would let Enter press one.
    b->setAutoDefault(false);
    return b;
}
