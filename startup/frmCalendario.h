#pragma once
// "Calendario": the modal month calendar of the date boxes and of the
// register's day column. The week starts on Monday; the register's years
// (AnniRegistro.h). The window is created on first use and only hidden after
// each use; every showing starts at DataScelta.
//
// A date of another year (a box holding 15-06-1975, "Oggi" after 2079) is
// shown on its day and month in the nearest year of the list, with the
// range in lblAnni and no day highlighted: it is no choice, and OK then
// keeps DataScelta as Annulla does, until the user picks a day or a year.
// So the calendar never gives back a year the user did not choose.
//
// Controls: cmdIndietro "<", cboMese, cboAnno, cmdAvanti ">", the weekday
// headings Label1_0 ... Label1_6, the day labels cmdGiorno_0 ... cmdGiorno_36
// (label i in row i / 7 and column i % 7), cmdOggi "&Oggi", cmdOK "OK" (the
// default button) and Command1 "Annulla" (Escape), out of sight.

#include <QDate>
#include <QDialog>

#include "platform/win/IstanzaUnica.h"
#include "startup/AnniRegistro.h"

class QComboBox;
class QLabel;
class QPushButton;

class frmCalendario : public QDialog {
public:
    static frmCalendario& Istanza();

    // The date shown first at every showing; the date chosen with OK. Only
    // OK changes it.
    QDate DataScelta;
    // Only a day of DataScelta's month can be chosen.
    bool MeseBloccato = false;

    QPushButton* cmdIndietro;
    QComboBox* cboMese;
    QComboBox* cboAnno;
    QPushButton* cmdAvanti;
    QLabel* Label1[7];
    QLabel* cmdGiorno[37];
    QPushButton* cmdOggi;
    QPushButton* cmdOK;
    QPushButton* Command1;
    QLabel* lblAnni;  // "Solo date tra il 1980 e il 2079"

    void cboMese_Click();
    void cboAnno_Click();
    void cmdIndietro_Click();
    void cmdAvanti_Click();
    void cmdGiorno_Click(short indice);
    void cmdGiorno_DblClick(short indice);
    void cmdOggi_Click();
    void cmdOK_Click();
    void Command1_Click();

    // The shown day, month and year.
    short Giorno() const { return giorno_; }
    short Mese() const { return mese_; }
    short Anno() const { return anno_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    friend class win::IstanzaUnica<frmCalendario>;
    frmCalendario();
    void Form_Load();
    void Form_Activate();
    void LeggiMeseAnno();
    void ImpostaData(const QDate& data);
    void DisegnaMese();
    void EvidenziaGiorno();
    void Scelta();

    short giorno_ = 0, mese_ = 1, anno_ = PrimoAnnoRegistro;
    short scarto_ = 0;  // column of the 1st of the shown month, Monday 0
    bool impostazione_ = false;
    short evidenziato_ = 0;
    // The shown date is one of another year, not yet replaced by a choice:
    // no day is highlighted and OK keeps DataScelta.
    bool fuoriAnni_ = false;
};

// Opens the calendar over a date box (a QLineEdit, or a QDateTimeEdit) at its
// date, or today when it holds none, and writes the date back whichever way
// the window was left ("dd-mm-yyyy" into a text box), unless it lies outside
// the calendar's years: the box's text then stays as typed. The box then
// gets the focus.
void ApriCalendario(QWidget* controllo);
