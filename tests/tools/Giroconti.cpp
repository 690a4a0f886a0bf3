/*
 * Seeds an archive with two currencies, four accounts and a payment mode tied to the first
 * account, then drives the transfer editor by scripting what happens while it is shown. Nuovo
 * queues its action through Editor before it opens the window, so filling and confirming run
 * inside the opening call. Messaggi and Gambe read the outcome back, from the boxes recorded by
 * copione and from the rows in T_Mov.
 */
#include "tests/tools/Giroconti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "platform/win/CasellaMascherata.h"
#include "startup/CasellaData.h"
#include "tools/frmGirocontiEdit.h"

namespace zoqtest {

Giroconti::Giroconti() {
    usd = Valuta("Dollaro", "USD", 0.8);
    xxx = Valuta("Ics", "XXX", 0.3);
    banca = Risorsa("Banca", 1, 1000);
    cassa = Risorsa("Cassa", 1, 50);
    contoUsa = Risorsa("Conto USA", usd, 200);
    contoX = Risorsa("Conto X", xxx, 0);
    archivio.db().Execute("INSERT INTO T_Modalita (Desc, RisorsaID) VALUES ('Bonifico', ?)",
                          {banca});
}

void Giroconti::Ok(int n) {
    for (int i = 0; i < n; ++i) copione.Rispondi("MsgBox", win::Pulsante::OK);
}

void Giroconti::Editor(std::function<void(frmGirocontiEdit&)> azione) {
    modali.Quando("frmGirocontiEdit", [azione](QWidget* w) {
        auto& f = *static_cast<frmGirocontiEdit*>(w);
        azione(f);
        if (f.isVisible()) f.cmdAnnulla->click();
    });
}

void Giroconti::Scegli(frmGirocontiEdit& f, int gamba, int risorsa) {
    QComboBox* c = f.cboRis[gamba];
    // findData gives -1 for an account the list lacks, which clears the selection just as 0 does.
    c->setCurrentIndex(risorsa == 0 ? -1 : c->findData(risorsa));
}

void Giroconti::Compila(frmGirocontiEdit& f, const QString& data, const Gamba& prelievo,
                        const QList<Gamba>& versamenti, const QString& desc) {
    if (f.txtDta->isEnabled()) f.txtDta->setText(data);
    Scegli(f, 0, prelievo.risorsa);
    f.txtImp[0]->setText(prelievo.importo);
    for (int k = 1; k <= versamenti.size(); ++k) {
        if (k >= 2) {
            f.chkAbil[k]->setChecked(true);
            // Closes the list in case the tick opened it, before the account is set.
            f.cboRis[k]->hidePopup();
        }
        Scegli(f, k, versamenti[k - 1].risorsa);
        f.txtImp[k]->setText(versamenti[k - 1].importo);
    }
    // A null desc keeps the editor's own text; an empty, non-null one clears it.
    if (!desc.isNull()) f.txtDesc->setText(desc);
}

int Giroconti::Nuovo(const QString& data, const Gamba& prelievo, const QList<Gamba>& versamenti,
                     const QString& desc) {
    Editor([=](frmGirocontiEdit& f) {
        Compila(f, data, prelievo, versamenti, desc);
        f.cmdConferma->click();
    });
    return frmGirocontiEdit::NuovoGiroconto();
}

QStringList Giroconti::Messaggi() {
    QStringList r;
    const auto boxes = copione.Chiamate("MsgBox");
    // Starts at the count already returned: with two boxes read earlier, a third is index 2 and
    // comes back alone.
    for (int i = messaggiVisti_; i < boxes.size(); ++i) r << boxes[i].Argomenti["testo"].toString();
    messaggiVisti_ = int(boxes.size());
    return r;
}

QStringList Giroconti::Gambe() {
    QStringList r;
    auto rs = archivio.db().OpenRecordset(
        "SELECT RisorsaID, Ent, Usc, sal, Giroconto, ScadenzaID, Desc, [check], Rif, ModalitaID, "
        "GruppoID, SottogruppoID, SoggettoID, DestinazioneID FROM T_Mov ORDER BY MovID",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campi;
        for (int i = 0; i < 10; ++i) {
            const QVariant v = rs->Fields(i).Value();
            campi << (v.isNull() ? QString("null") : v.toString());
        }
        // No leg has a category, sub-category, payee or destination.
        for (int i = 10; i < 14; ++i)
            if (!rs->Fields(i).Value().isNull()) campi << "CAMPO " + rs->Fields(i).Name();
        r << campi.join('|');
    }
    return r;
}

}  // namespace zoqtest
