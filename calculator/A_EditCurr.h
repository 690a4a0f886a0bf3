#pragma once
// TA_EditCurr: the amount edit box. What the user types is checked keystroke
// by keystroke by OnChangeFiltroUtente; a refused text returns to the last
// accepted one. Entering shows the amount in plain form, leaving formats it.

#include <QLineEdit>
#include <functional>

#include "calculator/Global.h"

class TA_EditCurr : public QLineEdit {
    Q_OBJECT
public:
    explicit TA_EditCurr(QWidget* parent = nullptr);

    // Decides on a typed text: Accettabile_on starts true, Valore_out 0.
    std::function<void(const QString& Text_New, const QString& Text_old, bool& Accettabile_on,
                       Currency& Valore_out)>
        OnChangeFiltroUtente;
    bool Null_se_vale_zero = false;  // an empty text for zero

    Currency Importo = 0;
    QString Testo_Accettato;
    // 1 typing, 2 restoring the previous text, 3 formatting on exit, 4 emptied
    // for zero, 5 reset, 6 value set by the program.
    int Fase_Modifica = 1;

    // Shows Importo as the program set it.
    void Mostra_Importo();
    void Azzera_Importo();

signals:
    // The ordinary change event: an accepted text was typed.
    void Cambiato();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Testo_Cambiato(const QString& testo);
    void Formatta_Uscita();
    QString Testo_Importo(bool vuoto_per_zero) const;
};
