/*
 * Gives editor windows their shared behaviour: filling lists from a table, switching between
 * browsing and editing, handling Escape and deciding on a close. ImpostaModifica enables or
 * disables controls by where they lie, then aims one Escape shortcut per window at the exit or
 * cancel button. EscFinestra makes that shortcut and also installs an application-wide filter that
 * takes Escape first while a popup is open. The press then runs through PremiConEsc, which marks
 * the window with a property for the length of the click, and LasciataConEsc reads that mark.
 */
#include "startup/SupportoEditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "startup/AppuntiMovimenti.h"
#include "startup/DatiArchivio.h"
#include "startup/modGenerale.h"

void CaricaCTR(const QString& tabella, Lista lista, const QString& primaVoce,
               const QString& condizione) {
    try {
        const bool gruppi = tabella == QLatin1String("T_GRUPPI");
        // A drop-down list of categories searches past the names' signs.
        if (gruppi) RicercaDopoIlSegno(qobject_cast<QComboBox*>(lista.Controllo()));
        // Cleared before the archive is checked, so after an error the list holds at most the
        // first entry and the rows added so far, not its old contents.
        lista.Clear();
        if (!primaVoce.isEmpty()) AggiungiVoce(lista, primaVoce, 0);
        const jet::DatabasePtr archivio = DatiArchivio().DbArchivio;
        if (!archivio) jet::Solleva(jet::err::OggettoChiuso);
        jet::Database& db = *archivio;
        if (tabella.contains(']') || !db.EsisteTabella(tabella))
            jet::Solleva(jet::err::TabellaSconosciuta, tabella);
        QString sql = QStringLiteral("SELECT * FROM [") + tabella + ']';
        if (!condizione.isEmpty()) sql += QStringLiteral(" WHERE ") + condizione;
        sql += QStringLiteral(" ORDER BY [Desc] COLLATE ITALIANO");
        jet::RecordsetPtr rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const QVariant d = rs->Fields(QStringLiteral("Desc")).Value();
            QString testo = d.isValid() ? d.toString() : QString();
            if (testo.isEmpty()) continue;
            if (gruppi) {
                const QVariant tpo = rs->Fields(QStringLiteral("tpo")).Value();
                if (tpo.isValid() && tpo.toInt() == 0)
                    testo.prepend(QStringLiteral("+ "));
                else if (tpo.isValid() && tpo.toInt() == 1)
                    testo.prepend(QStringLiteral("- "));
                else
                    testo.prepend(QStringLiteral("\u00B1 "));
            }
            // The item data is the first column of SELECT *, so the table's integer key has to
            // stay its first column.
            AggiungiVoce(lista, testo, rs->Fields(0).Value().toInt());
        }
        rs->Close();
    } catch (...) {
        GestioneErrore(QStringLiteral("modUtilKTVCaricaCTR"));
    }
}

namespace {

// An Escape pressed while a drop-down list or a menu is open closes it and
// ends there. Qt closes a combo's list on the shortcut check of the key and
// lets the check go on, so that the window's own Escape shortcut fired
// too: here the check is answered before that, and the key press that
// follows it goes nowhere.
class EscSuTendina : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here. One Escape on an open list arrives twice:
    // ShortcutOverride closes the popup and sets chiusa_, then KeyPress finds no popup, is
    // swallowed and clears the flag. The next Escape finds neither popup nor flag and passes on to
    // the window's shortcut.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->matches(QKeySequence::Cancel)) return false;
        QWidget* tendina = QApplication::activePopupWidget();
        if (!tendina) {
            // The press of the Escape that closed the list.
            const bool chiusa = e->type() == QEvent::KeyPress && chiusa_;
            chiusa_ = false;
            if (chiusa) e->accept();
            return chiusa;
        }
        if (auto* combo = qobject_cast<QComboBox*>(tendina->parentWidget()))
            combo->hidePopup();
        else
            tendina->close();
        chiusa_ = e->type() == QEvent::ShortcutOverride;
        e->accept();
        return true;
    }

private:
    bool chiusa_ = false;
};

}  // namespace

QShortcut* EscFinestra(QWidget* finestra, const std::function<void()>& azione) {
    // One filter serves the whole application. It belongs to qApp, and the QPointer turns null
    // when the filter is destroyed.
    static QPointer<EscSuTendina> filtro;
    if (!filtro) {
        filtro = new EscSuTendina(qApp);
        qApp->installEventFilter(filtro);
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), finestra);
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, esc, [azione] { azione(); });
    return esc;
}

namespace {

const char* const kConEsc = "zoq_LasciataConEsc";

}  // namespace

void PremiConEsc(QWidget* finestra, QPushButton* annulla) {
    if (!annulla || !annulla->isEnabled()) return;
    // The click may destroy the window, so the mark is removed only if this pointer still holds
    // it. finestra must not be null when the button is enabled.
    const QPointer<QWidget> f(finestra);
    f->setProperty(kConEsc, true);
    annulla->click();
    if (f) f->setProperty(kConEsc, QVariant());
}

bool LasciataConEsc(const QWidget* finestra) {
    return finestra && finestra->property(kConEsc).toBool();
}

namespace {

// Direct children only: a dialog owned by this window may have its own shortcut of the same name,
// which must not be taken for this one.
QShortcut* escAnnulla(QWidget* finestra) {
    return finestra->findChild<QShortcut*>(QStringLiteral("EscAnnulla"),
                                           Qt::FindDirectChildrenOnly);
}

// Esc presses the window's cancel button: one shortcut per window, aimed at
// the button of the current mode.
void pulsanteAnnulla(QWidget* finestra, QPushButton* pulsante) {
    QShortcut* esc = escAnnulla(finestra);
    if (!esc) {
        esc = EscFinestra(finestra, [finestra] {
            // The button is looked up at each press, so a change of mode needs only a new property
            // value. A second Escape shortcut on the window would make the key ambiguous, and
            // activated would not be emitted.
            const QShortcut* questa = escAnnulla(finestra);
            PremiConEsc(finestra,
                        qobject_cast<QPushButton*>(questa->property("pulsante").value<QObject*>()));
        });
        esc->setObjectName(QStringLiteral("EscAnnulla"));
    }
    esc->setProperty("pulsante", QVariant::fromValue<QObject*>(pulsante));
}

bool controlloDellaFinestra(const QObject* o) {
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_")) &&
           !n.startsWith(QLatin1String("_q_"));
}

// "panModifiche" is 12 characters long, so a panel named panModifiche2 counts as well.
bool nelPannello(const QString& contenitore) {
    return contenitore.left(12) == QLatin1String("panModifiche");
}

}  // namespace

void ImpostaModifica(QWidget* finestra, bool modifica) {
    if (!finestra) return;
    for (QWidget* w : finestra->findChildren<QWidget*>()) {
        if (!controlloDellaFinestra(w)) continue;
        if (w->property("Tag").toString() == QLatin1String("NODISABLE")) continue;
        // Tested before isWindow below, since a QMenu is a window of its own and would be skipped
        // there.
        if (auto* menu = qobject_cast<QMenu*>(w)) {  // a menu is its entry in the menu bar
            menu->menuAction()->setEnabled(!modifica);
            continue;
        }
        if (w->isWindow()) continue;
        const QWidget* contenitore = w->parentWidget();
        // Only the immediate parent counts: a control in a frame inside the panel is treated as
        // outside it and is disabled while editing.
        const bool dentro = contenitore && nelPannello(contenitore->objectName());
        w->setEnabled(dentro ? modifica : !modifica);
    }
    // Menu entries and other actions lie outside any panel.
    for (QAction* a : finestra->findChildren<QAction*>()) {
        if (!controlloDellaFinestra(a)) continue;
        if (a->property("Tag").toString() == QLatin1String("NODISABLE")) continue;
        a->setEnabled(!modifica);
    }
    if (!modifica) {
        if (auto* esci = finestra->findChild<QPushButton*>(QStringLiteral("cmdEsci")))
            pulsanteAnnulla(finestra, esci);
    } else {
        if (auto* conferma = finestra->findChild<QPushButton*>(QStringLiteral("cmdConferma")))
            conferma->setDefault(true);
        if (auto* annulla = finestra->findChild<QPushButton*>(QStringLiteral("cmdAnnulla")))
            pulsanteAnnulla(finestra, annulla);
        // The loop has just disabled the panel, whose own parent is not an edit panel. Its
        // controls were set enabled, but Qt lets that take effect only once the panel is enabled
        // again.
        if (auto* pannello = finestra->findChild<QWidget*>(QStringLiteral("panModifiche")))
            pannello->setEnabled(true);
    }
    if (auto* aiuto = finestra->findChild<QWidget*>(QStringLiteral("cmdAiuto")))
        aiuto->setEnabled(true);
}

void AbilitaMenuModifica(QWidget* finestra, bool abilita) {
    if (!finestra) return;
    const auto imposta = [finestra](const char* nome, bool valore) {
        const QString n = QString::fromLatin1(nome);
        for (QObject* o : finestra->findChildren<QObject*>(n))
            if (qobject_cast<QAction*>(o) || qobject_cast<QWidget*>(o))
                // A command whose window the program lacks stays disabled.
                o->setProperty("enabled", valore && !o->property("ComandoNonDisponibile").toBool());
    };
    for (const char* nome : {"mnuElimina", "mnuRiordina", "mnuInvSaldo", "cmdPosNuovoMov",
                             "mnuDupMov", "mnuSpostaMov", "mnuModificaCopia"})
        imposta(nome, abilita);
    imposta("mnuModificaIncolla", abilita && AppuntiConMovimenti());
    imposta("mnuModificaTaglia", abilita);
}

void ChiusuraEditor(QCloseEvent* e, const std::function<bool()>& puoUscire) {
    // puoUscire is asked only for a spontaneous event, one that comes from the window system; a
    // close() called by the program skips it.
    if (e->spontaneous() && !puoUscire()) {
        e->ignore();
        return;
    }
    e->accept();
}
