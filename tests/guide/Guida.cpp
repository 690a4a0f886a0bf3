/*
 * Sets up accounts, categories and currencies on a test archive, then drives the guided entry from
 * inside it. The action and the message box answers are queued first, and used up when the window
 * or box comes up. Afterwards the tests read back the logged box texts and the archive rows as
 * plain strings, which compare line by line.
 */
#include "tests/guide/Guida.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include "guide/frmZumboInsMov.h"

namespace zoqtest {

Guida::Guida() {
    due = Valuta("Due", "DUE", 2);
    quattro = Valuta("Quattro", "QTR", 4);
    banca = Risorsa("Banca", 1, 1000);
    cassa = Risorsa("Cassa", 1, 50);
    contoDue = Risorsa("Conto Due", due, 300);
    contoQuattro = Risorsa("Conto Quattro", quattro, 0);
    auto& db = archivio.db();
    db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Stipendio', 0)");
    // The highest ID is the row just inserted, so each read has to follow its own INSERT before
    // another row enters the same table.
    stipendio = archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
    db.Execute("INSERT INTO T_Gruppi (Desc, tpo) VALUES ('Spesa', 1)");
    spesa = archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
    db.Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID) VALUES ('Bollette', ?)", {spesa});
    bollette = archivio.Valore("SELECT max(SottogruppoID) FROM T_Sottogruppi").toInt();
    db.Execute("INSERT INTO T_Soggetti (Desc) VALUES ('Negozio')");
    soggetto = archivio.Valore("SELECT max(SoggettoID) FROM T_Soggetti").toInt();
    db.Execute("INSERT INTO T_Destinazioni (Desc) VALUES ('Casa')");
    destinazione = archivio.Valore("SELECT max(DestinazioneID) FROM T_Destinazioni").toInt();
}

void Guida::Entrata(std::function<void(frmZumboInsMov&)> azione) {
    modali.Quando("frmZumboInsMov", [this, azione](QWidget* w) {
        auto& f = *static_cast<frmZumboInsMov*>(w);
        f.AttesaMinimaMs = 0;
        azione(f);
        if (f.isVisible()) {
            // The Yes is queued before the click, because the question comes up during it; when
            // closing is free none is queued, so no unused answer is left for a later box.
            if (!f.ChiusuraLibera()) copione.Rispondi("MsgBox", win::Pulsante::Si);
            f.cmdAnnulla->click();
        }
    });
}

void Guida::Esegui(std::function<void(frmZumboInsMov&)> azione) {
    Entrata(std::move(azione));
    frmZumboInsMov::Mostra(nullptr);
    QCOMPARE(modali.Rimaste(), 0);
}

void Guida::FinoA(frmZumboInsMov& f, int tipo, int pagina) {
    QRadioButton* o[] = {f.optEnt, f.optUsc, f.optGcn};
    o[tipo]->setChecked(true);
    // Eight clicks at most, so a page that refuses to advance ends in a failed comparison instead
    // of an endless loop.
    for (int i = 0; i < 8 && f.PannelloCorrente() != pagina; ++i) f.cmdSucc->click();
    QCOMPARE(f.PannelloCorrente(), short(pagina));
}

void Guida::Scegli(QComboBox* lista, int id) {
    // An ID the list lacks also gives -1 from findData, hence no selection.
    lista->setCurrentIndex(id == 0 ? -1 : lista->findData(id));
}

void Guida::Ok(int n) {
    for (int i = 0; i < n; ++i) copione.Rispondi("MsgBox", win::Pulsante::OK);
}

QStringList Guida::Messaggi() {
    QStringList r;
    const auto boxes = copione.Chiamate("MsgBox");
    // The log keeps earlier calls, so reading resumes at the saved count: with 3 boxes logged and
    // 2 already seen, only the third is returned.
    for (int i = messaggiVisti_; i < boxes.size(); ++i) r << boxes[i].Argomenti["testo"].toString();
    messaggiVisti_ = int(boxes.size());
    return r;
}

QStringList Guida::Righe() {
    QStringList r;
    auto rs = archivio.db().OpenRecordset(
        "SELECT RisorsaID, dtA, Ent, Usc, sal, Giroconto, GruppoID, SottogruppoID, SoggettoID, "
        "DestinazioneID, ModalitaID, Desc FROM T_Mov ORDER BY MovID",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campi;
        // The 12 and the date's index 1 follow the column order of the SELECT above and change
        // with it. Null is tested first, so an empty date never reaches the conversion.
        for (int i = 0; i < 12; ++i) {
            const QVariant v = rs->Fields(i).Value();
            if (v.isNull())
                campi << "null";
            else if (i == 1)
                campi << jet::ComeData(v).toDate().toString("dd/MM/yyyy");
            else
                campi << v.toString();
        }
        r << campi.join('|');
    }
    return r;
}

QStringList Guida::Stato() {
    QStringList r = Righe() + Totali();
    for (int id : {banca, cassa, contoDue, contoQuattro})
        r << QString("saldo %1 %2").arg(id).arg(Campo("Saldo", id), 0, 'f', 6);
    r << "cont " + archivio.Valore("SELECT ID FROM T_Cont").toString();
    return r;
}

}  // namespace zoqtest
