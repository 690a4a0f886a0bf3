/*
 * Keeps a month calendar and the note of its selected day in step with the agenda table. giorno_
 * is the day shown, giornoCaricato_ the day whose text is in the box; saving goes by the second,
 * so the text reaches its own day even after the first has moved. A move to another day saves
 * first and stops when that fails, then sets giorno_, redraws the month if needed, highlights the
 * cell and loads the note, in that order. The recordset is shared and has one current row, so a
 * date found in it is copied out before anything else seeks.
 */
#include "planner/frmStrAgenda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "masterdata/CasellaNote.h"
#include "planner/SceltaMese.h"
#include "planner/frmStrAgendaStampa.h"
#include "platform/win/Interfaccia.h"
#include "startup/DatiArchivio.h"
#include "startup/GiorniMese.h"
#include "startup/GiornoCorrente.h"
#include "startup/Guida.h"
#include "startup/Icone.h"
#include "startup/Pulsanti.h"
#include "startup/TestiUtili.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

using Unica = win::IstanzaUnica<frmStrAgenda>;

QDate Oggi() { return win::Interfaccia::Corrente().Oggi(); }

void Colori(QLabel* l, const QColor& testo, const QColor& sfondo) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, testo);
    p.setColor(QPalette::Window, sfondo);
    l->setPalette(p);
    l->setAutoFillBackground(true);
}

void Normale(QLabel* l) { Colori(l, Qt::black, QColor(255, 255, 192)); }
void Evidenziata(QLabel* l) { Colori(l, Qt::white, QColor(0, 0, 255)); }

// The recordset is shared, so the index is set again at each use: Seek and the Move calls follow
// the current index.
jet::Recordset& Agenda() {
    jet::Recordset& rs = *DatiArchivio().rsAgenda;
    rs.setIndex(QStringLiteral("00i"));
    return rs;
}

QDate DataRiga(jet::Recordset& rs) {
    const QVariant v = rs.Fields("Data").Value();
    if (v.isNull()) return QDate();
    return jet::ComeData(v).toDateTime().date();
}

}  // namespace

frmStrAgenda& frmStrAgenda::Istanza() { return Unica::IstanzaCaricata(); }

bool frmStrAgenda::Caricata() { return Unica::Caricata(); }

frmStrAgenda::frmStrAgenda() : FinestraNote(QStringLiteral("frmStrAgenda"), QStringLiteral("Agenda"), 80) {

    mese = std::make_unique<SceltaMese>(this, [this] { CambioMese(); });
    cboMese = mese->cboMese;
    cboAnno = mese->cboAnno;
    UpDown1 = mese->UpDown1;

    auto* giorni = new QGridLayout;
    giorni->setSpacing(1);
    CreaGiorniMese(this, giorni, Label1, cmdGiorno, this);
    // Each day as large as its number in the desktop's font, not smaller
    // than designed.
    const QFontMetrics cifre(font());
    // Room for two digits plus 8 pixels: digits 14 wide give 22, so the floor of 30 holds; digits
    // 30 wide give 38, and the cell grows.
    const int largo = cifre.horizontalAdvance(QStringLiteral("88")) + 8;
    for (QLabel* l : Label1) {
        Colori(l, Qt::black, QColor(192, 192, 192));
        l->setMinimumSize(std::max(30, largo), std::max(20, cifre.height() + 4));
    }
    for (QLabel* l : cmdGiorno) {
        Normale(l);
        l->setMinimumSize(std::max(30, largo), std::max(24, cifre.height() + 8));
    }

    cmdOggi = PulsanteEditor(this, "cmdOggi", QString(), QStringLiteral("Oggi"));
    cmdPrec = PulsanteEditor(this, "cmdPrec", QStringLiteral("&Prec."),
                             QStringLiteral("Annotazione precedente"));
    cmdSucc = PulsanteEditor(this, "cmdSucc", QStringLiteral("S&ucc."),
                             QStringLiteral("Annotazione successiva"));
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    cmdCercaPrec = PulsanteEditor(this, "cmdCercaPrec", QStringLiteral("&Cerca"),
                                  QStringLiteral("Cerca precedente"));
    cmdCercaSucc = PulsanteEditor(this, "cmdCercaSucc", QStringLiteral("C&erca"),
                                  QStringLiteral("Cerca successivo"));
    cmdCercaPrec->setIcon(IconaStandard(QStyle::SP_ArrowLeft));
    cmdCercaSucc->setIcon(IconaStandard(QStyle::SP_ArrowRight));
    cmdCercaSucc->setLayoutDirection(Qt::RightToLeft);
    cmdPrec->setIcon(IconaStandard(QStyle::SP_ArrowLeft));
    cmdSucc->setIcon(IconaStandard(QStyle::SP_ArrowRight));
    cmdSucc->setLayoutDirection(Qt::RightToLeft);

    txtNote = NuovaCasellaNote(nullptr);
    txtNote->setMinimumSize(300, 200);
    chkRic = new QCheckBox(QStringLiteral("Ricorda su &Avvisi del giorno"), this);
    chkRic->setObjectName(QStringLiteral("chkRic"));

    cmdStampa = PulsanteEditor(this, "cmdStampa", QStringLiteral("&Stampa"), QStringLiteral("Stampa"));
    cmdAiuto = PulsanteEditor(this, "cmdAiuto", QStringLiteral("?"), QStringLiteral("Guida in linea"));
    cmdEsci = PulsanteEditor(this, "cmdEsci", QStringLiteral("Esci"));

    // The calendar and its moves on the left, the note on the right, the
    // search and the buttons below.
    auto* sinistra = new QVBoxLayout;
    sinistra->addLayout(mese->riga);
    sinistra->addLayout(giorni);
    sinistra->addWidget(cmdOggi);
    auto* note = new QHBoxLayout;
    note->addWidget(cmdPrec);
    note->addWidget(cmdSucc);
    sinistra->addLayout(note);
    sinistra->addStretch();
    auto* destra = new QVBoxLayout;
    destra->addWidget(txtNote, 1);
    destra->addWidget(chkRic);
    auto* alto = new QHBoxLayout;
    alto->addLayout(sinistra);
    alto->addLayout(destra, 1);
    auto* cerca = new QHBoxLayout;
    cerca->addWidget(new QLabel(QStringLiteral("Cerca:"), this));
    cerca->addWidget(txtCerca, 1);
    cerca->addWidget(cmdCercaPrec);
    cerca->addWidget(cmdCercaSucc);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(alto, 1);
    colonna->addLayout(cerca);
    colonna->addLayout(RigaPulsanti({cmdStampa}, {cmdAiuto, cmdEsci}));
    resize(620, 380);

    connect(cmdOggi, &QPushButton::clicked, this, [this] { cmdOggi_Click(); });
    connect(cmdPrec, &QPushButton::clicked, this, [this] { VaiNota(QStringLiteral("<")); });
    connect(cmdSucc, &QPushButton::clicked, this, [this] { VaiNota(QStringLiteral(">")); });
    connect(cmdCercaPrec, &QPushButton::clicked, this, [this] { CercaNota(QStringLiteral("<")); });
    connect(cmdCercaSucc, &QPushButton::clicked, this, [this] { CercaNota(QStringLiteral(">")); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { cmdStampa_Click(); });
    connect(cmdAiuto, &QPushButton::clicked, this, [this] { AiutoContestuale(this); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });

    QList<QWidget*> ordine = mese->OrdineTab();
    ordine << cmdOggi << cmdPrec << cmdSucc << txtNote << chkRic << txtCerca << cmdCercaPrec
           << cmdCercaSucc << cmdStampa << cmdAiuto << cmdEsci;
    for (qsizetype i = 1; i < ordine.size(); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    // "Oggi" names today: the new one after midnight.
    connect(&GiornoCorrente::Istanza(), &GiornoCorrente::Cambiato, this,
            [this] { cmdOggi->setText(DidascaliaOggi()); });
}

frmStrAgenda::~frmStrAgenda() { Unica::Dimentica(this); }

// With no day loaded, SalvaGiorno has nothing to write, and the commands that need a valid giorno_
// do nothing until a day is shown.
void frmStrAgenda::Form_Load() {
    cmdOggi->setText(DidascaliaOggi());
    giorno_ = QDate();
    giornoCaricato_.reset();
}

QString frmStrAgenda::DidascaliaOggi() const {
    const QDate oggi = Oggi();
    return NomeGiorno(oggi) + ' ' + oggi.toString(QStringLiteral("dd/MM/yy"));
}

// --- Showing a day ------------------------------------------------------------

void frmStrAgenda::CaricaData(const QDate& d) {
    if (!d.isValid() || !SalvaGiorno()) return;
    Mostra(d);
}

// giorno_ comes first because the three steps at the end read it. Imposta does not call the
// handler, so CambioMese does not run on top of this and load a second time.
void frmStrAgenda::Mostra(const QDate& d) {
    giorno_ = d;
    mese->Imposta(short(d.month()), short(d.year()));
    DisegnaMese();
    EvidenziaGiorno();
    CaricaGiorno();
}

void frmStrAgenda::CambioMese() {
    if (!SalvaGiorno()) {
        // The day stays: the lists go back to its month.
        mese->Imposta(short(giorno_.month()), short(giorno_.year()));
        return;
    }
    // The lists already hold the new month while giorno_ still holds the old day. A day number the
    // new month lacks becomes 1, not the last day: 31 March to April gives 1 April, while 30 March
    // gives 30 April. From 31 December 2024 the spinner's forward step runs this twice, for 31
    // January 2024 and then for 31 January 2025.
    const short m = mese->Mese();
    const short a = mese->Anno();
    int g = giorno_.isValid() ? giorno_.day() : 1;
    if (g > UltimoGiornoMese(m, a)) g = 1;
    giorno_ = QDate(a, m, g);
    DisegnaMese();
    EvidenziaGiorno();
    CaricaGiorno();
}

void frmStrAgenda::DisegnaMese() {
    primaCella_ = DisegnaGiorniMese(cmdGiorno, short(giorno_.month()), short(giorno_.year()));
}

// Needs primaCella_ from DisegnaMese for the same month. With day 1 in cell 4, day 10 is in cell 4
// + 10 - 1 = 13; with day 1 in cell 6, day 31 is in cell 36, the last one. The old cell is reset
// first, so choosing the same cell again leaves it highlighted.
void frmStrAgenda::EvidenziaGiorno() {
    Normale(cmdGiorno[cellaEvidenziata_]);
    cellaEvidenziata_ = short(primaCella_ + giorno_.day() - 1);
    Evidenziata(cmdGiorno[cellaEvidenziata_]);
}

void frmStrAgenda::CaricaGiorno() {
    try {
        jet::Recordset& rs = Agenda();
        rs.Seek("=", giorno_);
        QString nota;
        bool ricorda = false;
        if (!rs.NoMatch()) {
            nota = NzStr(rs.Fields("Note").Value());
            ricorda = rs.Fields("Ricorda").Value().toBool();
        }
        // Set only once the row has been read: if the read throws, the box still holds the earlier
        // day's text and giornoCaricato_ still names that day, so a later save puts it where it
        // belongs.
        giornoCaricato_ = giorno_;
        MostraNote(txtNote, nota);
        // What the box holds, so that a day left unchanged writes nothing.
        notaCaricata_ = TestoNote(txtNote);
        ricordaCaricato_ = ricorda;
        chkRic->setChecked(ricorda);
        txtNote->setFocus();  // kept until the window shows
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStrAgenda!CaricaGiorno"));
    }
}

// Compares the text and the tick with what was loaded and writes only a difference. Text without a
// row adds one, text with a row edits it, blank text with a row deletes it even when the reminder
// is ticked, and blank text without a row writes nothing. After a write the loaded copies are
// brought up to date, so a second call in a row returns at once.
bool frmStrAgenda::SalvaGiorno() {
    if (!giornoCaricato_) return true;
    const QString testo = TestoNote(txtNote);
    const bool ricorda = chkRic->isChecked();
    if (ricorda == ricordaCaricato_ && testo == notaCaricata_) return true;
    // Taken outside the try so that the catch can still drop a half-made AddNew or Edit, which
    // would otherwise stay pending on the shared recordset.
    jet::Recordset& rs = *DatiArchivio().rsAgenda;
    try {
        rs.setIndex(QStringLiteral("00i"));
        rs.Seek("=", *giornoCaricato_);
        const bool vuota = TogliSpazi(testo).isEmpty();
        if (rs.NoMatch()) {
            if (vuota) return true;
            rs.AddNew();
        } else if (vuota) {
            rs.Delete();
            notaCaricata_ = testo;
            ricordaCaricato_ = ricorda;
            return true;
        } else {
            rs.Edit();
        }
        rs.Fields("Data") = *giornoCaricato_;
        rs.Fields("Note") = testo;
        rs.Fields("Ricorda") = ricorda;
        rs.Update();
        notaCaricata_ = testo;
        ricordaCaricato_ = ricorda;
        return true;
    } catch (...) {
        rs.AnnullaModifica();
        GestioneErrore(QStringLiteral("frmStrAgenda!SalvaGiorno"));
        return false;
    }
}

// --- Commands ---------------------------------------------------------------

void frmStrAgenda::cmdGiorno_Click(short indice) {
    if (!SalvaGiorno()) return;
    bool numero = false;
    const int g = cmdGiorno[indice]->text().toInt(&numero);
    // A cell whose text is not a number, such as an empty one, is no day of the month.
    if (!numero || !giorno_.isValid()) return;
    giorno_ = QDate(giorno_.year(), giorno_.month(), g);
    if (!giornoCaricato_ || giornoCaricato_->day() != g) {
        EvidenziaGiorno();
        CaricaGiorno();
    }
}

void frmStrAgenda::cmdOggi_Click() {
    if (!SalvaGiorno()) return;
    cmdOggi->setText(DidascaliaOggi());
    // CaricaData saves again, but the loaded copies are up to date by now, so nothing is written
    // twice.
    CaricaData(Oggi());
}

void frmStrAgenda::VaiNota(const QString& direzione) {
    if (!SalvaGiorno() || !giorno_.isValid()) return;
    try {
        jet::Recordset& rs = Agenda();
        // Seek finds the nearest row on the asked side of the key; the shown day needs no row
        // itself. With notes on 3 and 20 March and 10 March shown, ">" gives the 20th and "<" the
        // 3rd.
        rs.Seek(direzione, giorno_);
        if (rs.NoMatch()) {
            win::Interfaccia::Corrente().Beep();
            return;
        }
        // Copied before CaricaData, whose own seek moves this same recordset off the row.
        const QDate d = DataRiga(rs);
        if (d.isValid()) CaricaData(d);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStrAgenda!VaiNota"));
    }
}

void frmStrAgenda::CercaNota(const QString& direzione) {
    if (!SalvaGiorno() || !giorno_.isValid()) return;
    const QString t = TogliSpazi(txtCerca->text()).toUpper();
    if (t.isEmpty()) return;
    try {
        jet::Recordset& rs = Agenda();
        // The search starts past the shown day, so pressing the button again goes on to the next
        // hit instead of finding the same note. It ends at the last row in that direction and does
        // not wrap. Both texts are in upper case, so case does not count.
        rs.Seek(direzione, giorno_);
        const bool avanti = direzione == QLatin1String(">");
        bool trovata = false;
        if (!rs.NoMatch()) {
            while (!rs.Eof() && !rs.Bof()) {
                if (NzStr(rs.Fields("Note").Value()).toUpper().contains(t)) {
                    trovata = true;
                    break;
                }
                if (avanti)
                    rs.MoveNext();
                else
                    rs.MovePrevious();
            }
        }
        if (!trovata) {
            win::Interfaccia::Corrente().Beep();
            return;
        }
        const QDate d = DataRiga(rs);
        if (d.isValid()) CaricaData(d);
    } catch (...) {
        GestioneErrore(QStringLiteral("frmStrAgenda!CercaNota"));
    }
}

void frmStrAgenda::cmdStampa_Click() {
    // The print reads T_Agenda, not the box, so the pending text must be stored first.
    if (!SalvaGiorno() || !giorno_.isValid()) return;
    const QDate primo(giorno_.year(), giorno_.month(), 1);
    frmStrAgendaStampa::Mostra(primo, FineMese(primo), this);
}

// Saves nothing itself. With giornoCaricato_ cleared, a later SalvaGiorno returns true without
// touching the table.
void frmStrAgenda::Scarica() {
    giornoCaricato_.reset();
    notaCaricata_.clear();
    Unica::Dimentica(this);
}

// The day cells are labels, which have no click signal, so their presses are caught here. A press
// of another button is swallowed too but selects nothing; whatever does not match goes on to the
// base class.
bool frmStrAgenda::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        for (short i = 0; i < 37; ++i) {
            if (o != cmdGiorno[i]) continue;
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) cmdGiorno_Click(i);
            return true;
        }
    }
    return FinestraNote::eventFilter(o, e);
}
