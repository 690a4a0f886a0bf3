#pragma once
// The date box of the program's windows: a text box holding "dd-mm-yyyy"
// that normalises what was typed when it loses the focus (ControllaData), and
// its calendar button. While the box has the focus the window's confirm
// button is not the default button, so Enter stays in the box; it is the
// default again when the box loses the focus.

#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

class QPushButton;

class CasellaData : public QLineEdit {
public:
    // conferma: the window's confirm button, or none.
    explicit CasellaData(QPushButton* conferma = nullptr, QWidget* parent = nullptr);

    // The date of the text (DataDaTesto): a QDate, or Null.
    QVariant Data() const;
    // Writes the date as "dd-mm-yyyy"; an invalid date empties the box.
    void ImpostaData(const QDate& data);
    // Writes today's date in the format (Qt's date format), and keeps it
    // today's: while the box holds it as written, a new day (GiornoCorrente)
    // writes the new day in its place.
    void ImpostaOggi(const QString& formato = QStringLiteral("dd-MM-yyyy"));
    // The refusal of the text as a transaction's date: "Data non valida!"
    // when it is no date, "La data deve essere compresa tra il 1980 e il
    // 2079!" for a year outside the register's years (AnniRegistro.h), ""
    // for a good date.
    QString RifiutoDataMovimento() const;
    // Set: a valid date left by ControllaData is shown as "dd-mm-yyyy"
    // ("1/3/24" becomes "01-03-2024").
    bool RiscriviData = false;
    // Set: the text is normalised when the box takes the focus rather than
    // when it loses it (the From box of a period checked on coming back).
    bool ControllaEntrando = false;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Controlla();
    void ScriviOggi(const QDate& oggi);
    QPointer<QPushButton> conferma_;
    QString oggi_;  // the text ImpostaOggi wrote; null: none
    QString formatoOggi_;
    bool segueGiorno_ = false;  // following GiornoCorrente::Cambiato
};

// A date box's size: ten characters at most, as wide as a date of them
// with room to spare.
void DimensionaData(QLineEdit* casella);

// The calendar button of a date box: "Command3D1", tooltip "Calendario",
// opening the calendar on the box (ApriCalendario).
QPushButton* PulsanteCalendario(CasellaData* casella, QWidget* genitore = nullptr);
