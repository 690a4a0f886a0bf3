/*
 * Drives the main window the way a user's hands would, for tests of the register. The constructor
 * fills the archive's master tables, sets the program's data, fills the pick lists and only then
 * shows the window, so each step finds what it reads. A test writes its rows, calls Vedi to
 * rebuild and show a month, picks a cell with Vai and sends keys with Premi or Digita. The window,
 * its grid and DatiArchivio are shared by the whole process, so the destructor puts back the state
 * that would leak into the next test.
 */
#include "tests/register/Editore.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "archives/RiorganizzazioneArchivio.h"
#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/RicaricaListe.h"
#include "register/StatoRegistro.h"
#include "register/frmLST.h"
#include "register/frmMain.h"
#include "startup/DatiArchivio.h"
#include "register/RicaricaListe.h"
#include "startup/modMain.h"

namespace zoqtest {

namespace {

// The new id is read back as the largest rowid, so tabella must name the same table that sql
// inserts into.
int Inserisci(ArchivioAperto& a, const QString& sql, const QVariantList& valori,
              const QString& tabella) {
    a.db().Execute(sql, valori);
    return a.Valore("SELECT max(rowid) FROM " + tabella).toInt();
}

}  // namespace

Editore::Editore() {
    auto& a = archivio;
    const QString gruppo = "INSERT INTO T_Gruppi (Desc, tpo) VALUES (?,?)";
    stipendio = Inserisci(a, gruppo, {QString("Stipendio"), 0}, "T_Gruppi");
    spesa = Inserisci(a, gruppo, {QString("Spesa"), 1}, "T_Gruppi");
    // "Varie" is not inserted here: the archive already has it, so its id is looked up.
    varie = a.Valore("SELECT GruppoID FROM T_Gruppi WHERE Desc='Varie'").toInt();
    const QString sotto = "INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES (?,?)";
    frutta = Inserisci(a, sotto, {QString("Frutta"), spesa}, "T_Sottogruppi");
    pane = Inserisci(a, sotto, {QString("Pane"), spesa}, "T_Sottogruppi");
    banca = Risorsa("Banca");
    cassa = Risorsa("Cassa");
    const QString modo = "INSERT INTO T_Modalita (Desc, RisorsaID) VALUES (?,?)";
    assegno = Inserisci(a, modo, {QString("Assegno"), banca}, "T_Modalita");
    bonifico = Inserisci(a, modo, {QString("Bonifico"), banca}, "T_Modalita");
    // A separate update, because account and payment mode refer to each other: the mode needs the
    // account's id first.
    a.db().Execute("UPDATE T_Risorse SET ModalitaPredefID=? WHERE RisorsaID=?", {bonifico, banca});
    rossi = Inserisci(a, "INSERT INTO T_Soggetti (Desc) VALUES (?)", {QString("Rossi")},
                      "T_Soggetti");
    casa = Inserisci(a, "INSERT INTO T_Destinazioni (Desc) VALUES (?)", {QString("Casa")},
                     "T_Destinazioni");
    affitto = Inserisci(a, "INSERT INTO T_Descrizioni (Desc) VALUES (?)", {QString("Affitto")},
                        "T_Descrizioni");

    TDatiArchivio& d = DatiArchivio();
    d.AutoSaldo = false;
    d.NumDecimali = 2;
    d.ModoMain = ModoPrincipale::Registro;
    RicaricaListe();
    frmMain& f = frmMain::Istanza();
    f.show();
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);  // the grid takes the focus below either way
    grd->setFocus();
}

// The globals outlive this object: a row left half edited by a failed check would otherwise still
// count as being edited in the next test.
Editore::~Editore() {
    RigaInModifica = 0;
    frmMain& f = frmMain::Istanza();
    f.bModificaInCorso = false;
    if (frmLST::Caricata()) frmLST::Istanza().hide();
    DatiArchivio().ModoMain = ModoPrincipale::Nessuno;
    DatiArchivio().AutoSaldo = false;
}

void Editore::NomiSimili() {
    for (const char* nome : {"Tasse", "Tempo libero", "Abbigliamento", "Alimentari"})
        archivio.db().Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES (?, 1)", {QString(nome)});
    Risorsa("Conto Posta");
    Risorsa("Conto USA");
    frmLST::Istanza().Carica(ListaGruppi, 0);
    frmLST::Istanza().Carica(ListaRisorse, 0);
}

void Editore::Vedi(int mese, int anno, int risorsa) {
    RiorganizzaArchivio(false);
    Mese::Vedi(mese, anno, risorsa);
}

void Editore::Vai(int riga, const char* chiave) {
    grd->RigaAttiva(riga);
    grd->ColonnaAttiva(NumColonna(chiave));
}

// An open editor comes first, then the focused widget if it belongs to the main window, then the
// grid, so keys never go to another window.
QWidget* Editore::Bersaglio() const {
    if (grd->Editor()) return grd->Editor();
    QWidget* w = QApplication::focusWidget();
    return w && w->window() == &frmMain::Istanza() ? w : grd;
}

void Editore::Premi(int tasto, Qt::KeyboardModifiers modificatori) {
    QTest::keyClick(Bersaglio(), Qt::Key(tasto), modificatori);
}

// The target is looked up again for each character, since the first one may open an editor that
// must receive the rest. Characters outside Latin-1 cannot be typed this way.
void Editore::Digita(const QString& testo) {
    for (QChar c : testo) QTest::keyClick(Bersaglio(), c.toLatin1());
}

bool Editore::InModifica() const { return grd->InModifica(); }

QString Editore::TestoEditor() const { return grd->Editor() ? grd->Editor()->text() : QString(); }

// Takes the stored figures, rebuilds, and compares; the archive is left rebuilt afterwards.
bool Editore::ComeRicostruiti() {
    const QStringList totali = Totali(true);
    const QList<int> risorse{banca, cassa};
    QList<double> saldi;
    for (int id : risorse) saldi << Campo("Saldo", id);
    RiorganizzaArchivio(false);
    if (Totali(true) != totali) {
        qWarning() << "T_Totali:" << totali << "ricostruiti:" << Totali(true);
        return false;
    }
    // Balances are sums of doubles, so a difference up to 1e-9 is rounding, not an error.
    for (int i = 0; i < risorse.size(); ++i)
        if (std::fabs(Campo("Saldo", risorse[i]) - saldi[i]) > 1e-9) {
            qWarning() << "Saldo" << risorse[i] << saldi[i] << Campo("Saldo", risorse[i]);
            return false;
        }
    return true;
}

}  // namespace zoqtest
