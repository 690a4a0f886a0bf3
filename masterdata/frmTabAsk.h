#pragma once
// "Descrizione": the small modal prompt for one name (a payment mode, a
// sub-category), placed over a control of the calling window. A fixed tool
// window without help.
//
//   Conferma or Enter   the text typed, trimmed of blanks
//   Annulla or Escape   "" (nothing to store)
//   the close box       the starting text unchanged

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

class frmTabAsk : public QDialog {
public:
    // Shows a new prompt starting with testo, taking at most lunghezzaMax
    // characters, its top-left corner at ctl's top-left corner moved dx
    // twips right and dy twips up (kept on the screen); returns its result
    // when it closes.
    // chiusura is what the close box gives, the starting text when none.
    static QString Mostra(const QString& testo, int lunghezzaMax, QWidget* ctl, int dx, int dy,
                          const std::optional<QString>& chiusura = std::nullopt);
    // Mostra until salva stores the answer or the prompt is left: a name
    // salva refuses (after its message) is asked again as it was typed,
    // selected; the close box ends as it would on the first prompt (testo).
    // The name stored, "" when left.
    static QString ChiediFinoASalvato(const QString& testo, int lunghezzaMax, QWidget* ctl,
                                      int dx, int dy,
                                      const std::function<bool(const QString&)>& salva);

    QLineEdit* txt_sCod;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;

    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void reject() override;  // Escape: as cmdAnnulla

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    explicit frmTabAsk(QWidget* parent);
    QString risultato_;
};
