/*
 * Keeps an amount and its text in step, although the same textChanged signal fires for typing and
 * for the program's own writes. Fase_Modifica tells them apart: code that writes the text sets a
 * phase first, and Testo_Cambiato passes the text to the filter only in phases 1 and 4. Importo
 * holds the value, and the texts shown on entry and exit are rebuilt from it.
 */
#include "calculator/A_EditCurr.h"

#include <QKeyEvent>

TA_EditCurr::TA_EditCurr(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &TA_EditCurr::Testo_Cambiato);
    Fase_Modifica = 1;
    Azzera_Importo();
}

QString TA_EditCurr::Testo_Importo(bool vuoto_per_zero) const {
    return Importo == 0 && vuoto_per_zero ? QString() : Forma_Semplice(Importo);
}

void TA_EditCurr::Testo_Cambiato(const QString& testo) {
    if (Fase_Modifica != 1 && Fase_Modifica != 4) {
        Fase_Modifica = 1;  // a text the program set
        return;
    }
    bool accettabile = true;
    Currency valore = 0;
    if (OnChangeFiltroUtente) OnChangeFiltroUtente(testo, Testo_Accettato, accettabile, valore);
    if (!accettabile) {
        Fase_Modifica = 2;
        // The nested textChanged finds phase 2, puts it back to 1 and leaves Importo alone.
        setText(Testo_Accettato);
        return;
    }
    if (Null_se_vale_zero && valore == 0) {
        Fase_Modifica = 4;
        setText(QString());
    }
    Testo_Accettato = text();
    Importo = valore;
    emit Cambiato();
}

void TA_EditCurr::Formatta_Uscita() {
    Fase_Modifica = 3;
    setText(Testo_Importo(Null_se_vale_zero));
    // setText raises no signal when the text stays the same, so Testo_Cambiato may not have reset
    // the phase; without this line the next typed change would pass unchecked.
    Fase_Modifica = 1;
}

void TA_EditCurr::focusInEvent(QFocusEvent* e) {
    // Not a typed change: the phase lets it pass unchecked.
    Fase_Modifica = 6;
    setText(Testo_Importo(true));
    Fase_Modifica = 1;
    Testo_Accettato = text();
    QLineEdit::focusInEvent(e);
}

void TA_EditCurr::focusOutEvent(QFocusEvent* e) {
    Formatta_Uscita();
    QLineEdit::focusOutEvent(e);
}

void TA_EditCurr::Mostra_Importo() {
    Fase_Modifica = 6;
    setText(Testo_Importo(Null_se_vale_zero));
    Fase_Modifica = 1;
    Formatta_Uscita();
}

void TA_EditCurr::Azzera_Importo() {
    Fase_Modifica = 5;
    Importo = 0;
    setText(Null_se_vale_zero ? QString() : QStringLiteral("0"));
    Fase_Modifica = 1;
    Formatta_Uscita();
}

void TA_EditCurr::keyPressEvent(QKeyEvent* e) {
    // The window has already seen Enter and Escape.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}
