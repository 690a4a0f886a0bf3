/*
 * Extends the budget archive with master rows and twelve transactions of March and April 2025, and
 * drives the filtered list's window as a user would. The inherited rows belong to 2023 and 2024,
 * so they stay out of these two months. A test picks the month with Finestra, may narrow the list
 * with Filtro, and then calls Descrizioni, which runs the query and reads the result from the
 * grid. Column visibility is global state, set by ColonneRegistro before any window is opened.
 */
#include "tests/analyses/Elenco.h"

#include <QCheckBox>
#include <QComboBox>

#include "analyses/frmAnaElencoMov.h"
#include "platform/grid/F1Book.h"
#include "register/ColonneGriglia.h"
#include "register/StatoRegistro.h"
#include "startup/Liste.h"

namespace zoqtest {

// The six columns are all shown before the named ones are hidden, so the result does not depend on
// what an earlier test left visible.
void ColonneRegistro(std::initializer_list<const char*> nascoste) {
    CaricaConfigGriglia();
    for (const char* chiave : {"SOGGETTO", "RIF", "DESTINAZIONE", "DESCRIZIONE", "CHECK", "MODALITA"})
        ColonneGriglia[IndiceColonna(chiave)].visible = true;
    for (const char* chiave : nascoste) ColonneGriglia[IndiceColonna(chiave)].visible = false;
}

ArchivioElenco::ArchivioElenco() {
    ColonneRegistro();
    casa = Sottogruppo(spesa, "Casa");
    luce = Sottogruppo(spesa, "Utenze");
    dismesso = Sottogruppo(spesa, "Dismesso", false);
    premi = Sottogruppo(stipendio, "Premi");
    base = Sottogruppo(stipendio, "Base");
    enel = Soggetto("Enel");
    negozio = Soggetto("Negozio");
    abitazione = Destinazione("Abitazione");
    bancomat = Modalita(cassa, "Bancomat");
    assegno = Modalita(cassa, "Assegno");
    Modalita(dollari, "Bonifico");
    // Takes in all of "Spesa" but only "Premi" of "Stipendio": the income of 100 below belongs to
    // it, the refund of 10 under "Base" does not.
    mobilita = Raggruppamento("Mobilità", {spesa}, {premi});

    const QDate m(2025, 3, 1);
    // The one row with every optional field filled; the others leave some of them Null.
    Scrivi({.giorno = m, .risorsa = cassa, .usc = 80, .desc = "Bolletta LUCE gennaio",
            .gruppo = spesa, .sottogruppo = casa, .soggetto = enel, .destinazione = abitazione,
            .modalita = bancomat, .rif = "F-12", .check = "x"});
    // The apostrophe would end an SQL text literal if it were not doubled; the next row does the
    // same with double quotes.
    Scrivi({.giorno = m.addDays(1), .risorsa = cassa, .usc = 30, .desc = "Bolletta dell'acqua",
            .gruppo = spesa, .sottogruppo = luce});
    Scrivi({.giorno = m.addDays(2), .risorsa = cassa, .usc = 20, .saldato = false,
            .desc = "Quota \"club\"", .gruppo = spesa, .modalita = assegno});
    Scrivi({.giorno = m.addDays(3), .risorsa = cassa, .ent = 100, .desc = "100 euro di premio",
            .gruppo = stipendio, .sottogruppo = premi, .soggetto = negozio});
    // % is a wildcard in SQL LIKE: taken as one, "100%" would also match "100 euro di premio"
    // above.
    Scrivi({.giorno = m.addDays(4), .risorsa = cassa, .ent = 10, .desc = "Rimborso 100%",
            .gruppo = stipendio, .sottogruppo = base});
    // A transfer: its legs carry no category.
    Scrivi({.giorno = m.addDays(5), .risorsa = cassa, .usc = 50, .desc = "Versamento",
            .giroconto = 7});
    // 62.5 USD at 0.8 are the 50 EUR that left the other account; the shared giroconto 7 ties the
    // two legs together.
    Scrivi({.giorno = m.addDays(5), .risorsa = dollari, .ent = 62.5, .desc = "Versamento",
            .giroconto = 7});
    Scrivi({.giorno = m.addDays(6), .risorsa = dollari, .usc = 10, .desc = "Cena_1",
            .gruppo = spesa, .check = "7"});
    // Differs from "Cena_1" only where the underscore stands, which LIKE reads as any one
    // character. It has no amount on either side.
    Scrivi({.giorno = m.addDays(7), .risorsa = dollari, .desc = "Cena 1", .gruppo = spesa});

    const QDate a(2025, 4, 1);
    Scrivi({.giorno = a, .risorsa = cassa, .ent = 2000, .desc = "Stipendio aprile",
            .gruppo = stipendio});
    Scrivi({.giorno = a.addDays(1), .risorsa = cassa, .usc = 100, .desc = "Spesa aprile",
            .gruppo = spesa, .destinazione = abitazione});
    Scrivi({.giorno = a.addDays(2), .risorsa = dollari, .usc = 50, .saldato = false,
            .desc = "Spesa in dollari", .gruppo = spesa});
}

// Month and year are set on the shared register state before the window is asked for.
frmAnaElencoMov& Finestra(short mese, short anno) {
    Mostrato().ImpostaMese(mese);
    Mostrato().ImpostaAnno(anno);
    return frmAnaElencoMov::Istanza();
}

QStringList Descrizioni(frmAnaElencoMov& f) {
    f.cmdElabora_Click();
    QStringList d;
    // The last seven rows of the grid are not transactions: with a last row of 16, rows 1 to 9 are
    // read. With no transactions the list is empty.
    for (int r = 1; r <= f.grd->UltimaRiga() - 7; ++r) d << f.grd->TestoCella(r, 8);
    return d;
}

// casella must be the object name of an existing check box. Its combo box has the same name with
// another prefix: "chkSoggetto" leads to "cboSoggetto". An id of 0 ticks the box and selects
// nothing.
void Filtro(frmAnaElencoMov& f, const char* casella, qint32 id) {
    auto* chk = f.findChild<QCheckBox*>(QString::fromLatin1(casella));
    chk->setChecked(true);
    // setChecked does not emit clicked(), so the controls are updated by hand before the combo box
    // is used.
    f.AbilitaControlli();
    const QString lista = QStringLiteral("cbo") + QString::fromLatin1(casella).mid(3);
    if (id != 0) SelezionaID(f.findChild<QComboBox*>(lista), id);
}

}  // namespace zoqtest
