/*
 * Lets the user pick a date in a modal month view, using one window that is filled once and then
 * reused. DataScelta carries the date both ways: it has to be set before the window is shown,
 * showEvent loads it into the view, and OK writes the choice back. In between, the choice lives in
 * giorno_, mese_ and anno_, kept in step with the two lists. While impostazione_ is set, changes
 * made to the lists by the code are not taken for the user's. While fuoriAnni_ is set, no day is
 * highlighted and OK changes nothing.
 */
#include "startup/frmCalendario.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/win/Interfaccia.h"
#include "startup/CaricaMesi.h"
#include "startup/ColoreTesto.h"
#include "startup/GiorniMese.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmCalendario>;

QDate Oggi() { return win::Interfaccia::Corrente().Oggi(); }

void Stile(QLabel* l, bool evidenziato) {
    QFont f = l->font();
    f.setBold(evidenziato);
    f.setUnderline(evidenziato);
    l->setFont(f);
    // The highlight's pure blue; the other days in the palette's text colour.
    ColoraTesto(l, evidenziato ? std::optional<QColor>(QColor(0, 0, 255)) : std::nullopt);
}

}  // namespace

frmCalendario& frmCalendario::Istanza() {
    // Known before Form_Load, so that what the load reaches finds this window.
    if (!Unica::Caricata()) Unica::Istanza().Form_Load();
    return Unica::Istanza();
}

frmCalendario::frmCalendario() : QDialog(nullptr) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendario"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    const auto pulsante = [this](const char* nome, const char* testo) {
        auto* b = new QPushButton(QString::fromUtf8(testo), this);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    cmdIndietro = pulsante("cmdIndietro", "<");
    cmdAvanti = pulsante("cmdAvanti", ">");
    cmdIndietro->setFixedWidth(28);
    cmdAvanti->setFixedWidth(28);
    cboMese = new QComboBox(this);
    cboMese->setObjectName(QStringLiteral("cboMese"));
    cboAnno = new QComboBox(this);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    auto* testa = new QHBoxLayout;
    testa->setSpacing(2);
    testa->addWidget(cmdIndietro);
    testa->addWidget(cboMese, 1);
    testa->addWidget(cboAnno);
    testa->addWidget(cmdAvanti);

    auto* giorni = new QGridLayout;
    giorni->setSpacing(1);
    CreaGiorniMese(this, giorni, Label1, cmdGiorno, this);
    for (QLabel* l : cmdGiorno) {
        l->setAutoFillBackground(false);
        Stile(l, false);
    }
    cmdOggi = pulsante("cmdOggi", "&Oggi");
    cmdOK = pulsante("cmdOK", "OK");
    cmdOK->setDefault(true);
    auto* fondo = new QHBoxLayout;
    fondo->setSpacing(2);
    fondo->addWidget(cmdOggi);
    fondo->addWidget(cmdOK);
    // The 37 day cells, seven to a row, fill five rows and two cells of a sixth; the buttons take
    // the five columns left there.
    giorni->addLayout(fondo, 6, 2, 1, 5);

    // The cancel button lies outside the window's visible area.
    Command1 = pulsante("Command1", "Annulla");
    Command1->setGeometry(-200, -200, 60, 20);

    // Shown while the calendar stands on a date it has no year for.
    lblAnni = new QLabel(QStringLiteral("Solo date tra ") + TestoAnniRegistro(), this);
    lblAnni->setObjectName(QStringLiteral("lblAnni"));
    lblAnni->setAlignment(Qt::AlignCenter);
    lblAnni->setWordWrap(true);
    lblAnni->hide();

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(4, 4, 4, 4);
    colonna->addLayout(testa);
    colonna->addWidget(lblAnni);
    colonna->addLayout(giorni);
    colonna->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboMese, &QComboBox::currentIndexChanged, this, [this] { cboMese_Click(); });
    connect(cboAnno, &QComboBox::currentIndexChanged, this, [this] { cboAnno_Click(); });
    connect(cmdIndietro, &QPushButton::clicked, this, [this] { cmdIndietro_Click(); });
    connect(cmdAvanti, &QPushButton::clicked, this, [this] { cmdAvanti_Click(); });
    connect(cmdOggi, &QPushButton::clicked, this, [this] { cmdOggi_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmCalendario::Form_Load() {
    // The lists' signals are already connected, and filling a list changes its current index.
    // Without the flag the handlers would read month and year from half-filled lists.
    impostazione_ = true;
    CaricaMesi(Lista(cboMese));
    CaricaAnni(Lista(cboAnno));
    impostazione_ = false;
    giorno_ = 0;
    ImpostaData(Oggi());
}

void frmCalendario::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Form_Activate();
}

// Runs at each showing, because the window is reused and both DataScelta and MeseBloccato may have
// changed. With the month locked, the today button is hidden too, as it could lead to another
// month.
void frmCalendario::Form_Activate() {
    ImpostaData(DataScelta.isValid() ? DataScelta : Oggi());
    for (QWidget* w : {static_cast<QWidget*>(cboMese), static_cast<QWidget*>(cboAnno),
                       static_cast<QWidget*>(cmdAvanti), static_cast<QWidget*>(cmdIndietro)})
        w->setEnabled(!MeseBloccato);
    cmdOggi->setVisible(!MeseBloccato);

    // Kept on the screen, in twips.
    const QRect f = frameGeometry();
    const QRect schermo = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    int x = std::max(TwipsDaPixelX(f.x()), 1);
    int y = std::max(TwipsDaPixelY(f.y()), 1);
    const int larghezza = TwipsDaPixelX(f.width()), altezza = TwipsDaPixelY(f.height());
    const int larghezzaSchermo = TwipsDaPixelX(schermo.width());
    const int altezzaSchermo = TwipsDaPixelY(schermo.height());
    // In twips: a window 3000 wide at 13000 on a screen of 15000 would end at 16000, so it moves
    // to 15000 - 3000 - 20 = 11980.
    if (x + larghezza > larghezzaSchermo) x = larghezzaSchermo - larghezza - 20;
    if (y + altezza > altezzaSchermo) y = altezzaSchermo - altezza - 80;
    move(PixelDaTwipsX(x), PixelDaTwipsY(y));
}

void frmCalendario::ImpostaData(const QDate& data) {
    impostazione_ = true;
    // A date of another year is shown on its day and month in the nearest
    // year the list has, and stands chosen only once the user picks a day
    // or a year.
    fuoriAnni_ = !AnnoNelRegistro(data.year());
    lblAnni->setVisible(fuoriAnni_);
    mese_ = short(data.month());
    anno_ = short(std::clamp(data.year(), int(PrimoAnnoRegistro), int(UltimoAnnoRegistro)));
    // Month and year come first, since the last day depends on them: 29 February moved to a year
    // that is not a leap year becomes the 28th.
    giorno_ = short(std::min(data.day(), int(UltimoGiornoMese(mese_, anno_))));
    // The year list starts at PrimoAnnoRegistro, so an entry's index is its distance from that
    // year; LeggiMeseAnno reverses this.
    cboAnno->setCurrentIndex(anno_ - PrimoAnnoRegistro);
    cboMese->setCurrentIndex(mese_ - 1);
    DisegnaMese();
    EvidenziaGiorno();
    impostazione_ = false;
}

void frmCalendario::LeggiMeseAnno() {
    const int m = cboMese->currentIndex() + 1;
    // An empty selection has index -1, which gives month 0 and falls back to January.
    mese_ = short(m >= 1 && m <= 12 ? m : 1);
    anno_ = short(cboAnno->currentIndex() + PrimoAnnoRegistro);
    // From the 31st to a shorter month: the 1st.
    if (giorno_ > UltimoGiornoMese(mese_, anno_) || giorno_ < 0) giorno_ = 1;
    DisegnaMese();
    EvidenziaGiorno();
}

void frmCalendario::DisegnaMese() { scarto_ = DisegnaGiorniMese(cmdGiorno, mese_, anno_); }

void frmCalendario::EvidenziaGiorno() {
    // The highlight belongs to a cell, not to a day. After a change of month the same cell can
    // hold another number, so the old one is cleared even when no new one follows.
    Stile(cmdGiorno[evidenziato_], false);
    if (fuoriAnni_) return;
    // scarto_ is the number of cells before the 1st. With 3 of them, day 1 is in cell 3 and day 31
    // in cell 33; with 6, day 31 takes the last cell, 36.
    const int i = giorno_ + scarto_ - 1;
    if (i < 0 || i >= 37) return;
    Stile(cmdGiorno[i], true);
    evidenziato_ = short(i);
}

void frmCalendario::cboMese_Click() {
    // Unlike a change of year, a change of month does not count as choosing a date, so fuoriAnni_
    // stays as it is.
    if (!impostazione_) LeggiMeseAnno();
}

void frmCalendario::cboAnno_Click() {
    if (impostazione_) return;
    // Comes before the redraw, because EvidenziaGiorno highlights nothing while fuoriAnni_ is set.
    Scelta();
    LeggiMeseAnno();
}

// Moves only the lists; their handlers do the redrawing. Going from January to the previous year
// redraws twice, and since December has 31 days as well, the step in between does not reset the
// day.
void frmCalendario::cmdIndietro_Click() {
    if (cboMese->currentIndex() == 0) {
        cboMese->setCurrentIndex(11);
        if (cboAnno->currentIndex() > 0) cboAnno->setCurrentIndex(cboAnno->currentIndex() - 1);
    } else {
        cboMese->setCurrentIndex(cboMese->currentIndex() - 1);
    }
}

void frmCalendario::cmdAvanti_Click() {
    if (cboMese->currentIndex() == 11) {
        cboMese->setCurrentIndex(0);
        if (cboAnno->currentIndex() < cboAnno->count() - 1)
            cboAnno->setCurrentIndex(cboAnno->currentIndex() + 1);
    } else {
        cboMese->setCurrentIndex(cboMese->currentIndex() + 1);
    }
}

void frmCalendario::cmdGiorno_Click(short indice) {
    bool numero = false;
    // Cells outside the month hold no number, so the conversion fails and the click has no effect.
    const int g = cmdGiorno[indice]->text().toInt(&numero);
    if (!numero) return;
    giorno_ = short(g);
    Scelta();
    EvidenziaGiorno();
}

void frmCalendario::cmdGiorno_DblClick(short indice) {
    // The day of the double click, as its first click chose it.
    if (cmdGiorno[indice]->text().isEmpty()) return;
    cmdGiorno_Click(indice);
    cmdOK_Click();
}

// Only moves the view to today; DataScelta changes when OK is pressed.
void frmCalendario::cmdOggi_Click() { ImpostaData(Oggi()); }

void frmCalendario::cmdOK_Click() {
    // With no date chosen in its years, OK leaves the date as Annulla does.
    if (!fuoriAnni_) DataScelta = QDate(anno_, mese_, giorno_);
    hide();
}

void frmCalendario::Scelta() {
    fuoriAnni_ = false;
    lblAnni->hide();
}

void frmCalendario::Command1_Click() { hide(); }

void frmCalendario::reject() { Command1_Click(); }

void frmCalendario::closeEvent(QCloseEvent* e) {
    // The close box leaves as Annulla does: DataScelta keeps its value.
    e->ignore();
    Command1_Click();
}

// The days are labels, which have no click signal, so their mouse events are caught here. Qt sends
// an ordinary press before the double click, so the day is already chosen when the double click
// confirms it. Presses of other buttons are swallowed.
bool frmCalendario::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
        for (short i = 0; i < 37; ++i) {
            if (o != cmdGiorno[i]) continue;
            if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return true;
            if (e->type() == QEvent::MouseButtonPress)
                cmdGiorno_Click(i);
            else
                cmdGiorno_DblClick(i);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void ApriCalendario(QWidget* controllo) {
    frmCalendario& f = frmCalendario::Istanza();
    auto* testo = qobject_cast<QLineEdit*>(controllo);
    auto* data = qobject_cast<QDateTimeEdit*>(controllo);
    QDate inizio;
    if (testo) {
        // Text that is no date leaves inizio invalid, and the calendar then opens on today.
        const QVariant d = DataDaTesto(testo->text());
        if (d.isValid()) inizio = d.toDate();
    } else if (data) {
        inizio = data->date();
    }
    // Set before exec(), because showing the window reads it.
    f.DataScelta = inizio.isValid() ? inizio : Oggi();
    CentraFormSuControllo(&f, controllo);
    QPointer<QWidget> c(controllo);
    f.exec();
    // Whichever way the window was left; a box that is gone is left alone,
    // and so is the text of a date the calendar has no year for.
    if (!c) return;
    // After Annulla DataScelta still holds the start date, and it is written back as well: the
    // text takes the dd-MM-yyyy form, and an empty text box receives today's date.
    if (AnnoNelRegistro(f.DataScelta.year())) {
        if (testo)
            testo->setText(f.DataScelta.toString(QStringLiteral("dd-MM-yyyy")));
        else if (data)
            data->setDate(f.DataScelta);
    }
    c->setFocus();
}
