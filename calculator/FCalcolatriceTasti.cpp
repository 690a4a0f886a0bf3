// The main window's keys: every key pressed in the window comes here first
// and becomes a call of the engine or a command of the window.
#include <QKeyEvent>

#include "calculator/FCalcolatrice.h"

void TfrmCalcolatrice::Invia(QChar carattere, quint16 tasto_virtuale) {
    Motore.Elabora_Tasto(carattere, tasto_virtuale);
}

bool TfrmCalcolatrice::Tasto(QKeyEvent* e) {
    const Qt::KeyboardModifiers modificatori =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (modificatori & (Qt::ControlModifier | Qt::AltModifier)) {
        // Only the clipboard keys work with Ctrl; cut copies.
        if (modificatori == Qt::ControlModifier) {
            if (e->key() == Qt::Key_C || e->key() == Qt::Key_X) Motore.Copia_Valore();
            if (e->key() == Qt::Key_V) Motore.Incolla_Valore();
        }
        return true;
    }
    if (modificatori == Qt::NoModifier && Tasto_Giu(e)) return true;
    const QString testo = e->text();
    if (!testo.isEmpty()) Tasto_Carattere(testo.at(0));
    return true;  // the window takes every key: the focus stays on the display
}

// The keys that are no character, without Shift, Ctrl or Alt.
bool TfrmCalcolatrice::Tasto_Giu(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Backspace:
            Invia(QChar(), Tasto_Backspace);
            return true;
        case Qt::Key_PageUp:
            Invia(QChar(), Tasto_PagSu);
            return true;
        case Qt::Key_PageDown:
            Invia(QChar(), Tasto_PagGiu);
            return true;
        case Qt::Key_End:
            Invia(QChar(), Tasto_Fine);
            return true;
        case Qt::Key_Delete:
            Invia(' ', 0);
            return true;
        case Qt::Key_F1:
            Mostra_Guida(Contesto_Guida);
            return true;
        case Qt::Key_F2:
            Mostra_Nastro();
            return true;
        case Qt::Key_F3:
            Cambia_Conversione();
            return true;
        case Qt::Key_F4:
            Mostra_Opzioni();
            return true;
        case Qt::Key_F5:
        case Qt::Key_F6:
        case Qt::Key_F7:
        case Qt::Key_F8:
        case Qt::Key_F9:
            Motore.Imposta_Cifre_Decimali(e->key() - Qt::Key_F5);
            Imposta_Suggerimenti_IVA();
            return true;
        case Qt::Key_F11:
            Cambia_Dimensione();
            return true;
    }
    return false;
}

void TfrmCalcolatrice::Tasto_Carattere(QChar c) {
    switch (c.unicode()) {
        case '\r':
        case '\n':
            Invia('=', 0);
            return;
        case 0x1B: {
            const bool chiedi = Impostazioni().Chiedi_conferma_esc == 1;
            // In Italian whatever the language, as the box's buttons are.
            if (!chiedi || Chiedi_Conferma(QStringLiteral("Si è sicuri di voler uscire?"))) close();
            return;
        }
        case '<':
        case '>':
            if (Config.MODIFICA_COLORI_ON) Scorri_Colorazione(c == '<' ? -1 : 1);
            return;
        case 'M':
        case 'm':
            showMinimized();
            return;
        case 'T':
        case 't':
            Imposta_Stay_on_top(Impostazioni().Stay_on_top == 1 ? 0 : 1);
            return;
    }
    Invia(c, 0);
}

bool TfrmCalcolatrice::eventFilter(QObject* oggetto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonDblClick) {
        Cambia_Dimensione();
        return true;
    }
    return QWidget::eventFilter(oggetto, evento);
}
