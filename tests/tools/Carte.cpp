/*
 * Fills an archive with cards and categories, drives the settlement window through its own
 * controls, and reads the resulting rows back as text. Order matters: the answers from Si and No
 * and the action from Finestra are queued first, because they are used while Carica runs. Righe
 * and Ricordati then turn the tables into lines that can be compared whole.
 */
#include "tests/tools/Carte.h"

#include <QComboBox>
#include <QPushButton>

#include "platform/win/CasellaMascherata.h"
#include "startup/CasellaData.h"
#include "tools/frmOperAddebitoCartaCr.h"

namespace zoqtest {

Carte::Carte() {
    carta = Carta("Carta", 1, -250.5, banca);
    cartaUsa = Carta("Carta USA", usd, -100, banca);
    auto& db = archivio.db();
    const auto gruppo = [&](const QString& desc, int tpo, int inUso) {
        db.Execute("INSERT INTO T_Gruppi (Desc, tpo, InUso) VALUES (?,?,?)", {desc, tpo, inUso});
        // The row just inserted is taken to be the one with the highest ID.
        return archivio.Valore("SELECT max(GruppoID) FROM T_Gruppi").toInt();
    };
    const auto sottogruppo = [&](const QString& desc, int inUso) {
        db.Execute("INSERT INTO T_Sottogruppi (Desc, GruppoID, InUso) VALUES (?,?,?)",
                   {desc, gruppoBanca, inUso});
        return archivio.Valore("SELECT max(SottogruppoID) FROM T_Sottogruppi").toInt();
    };
    gruppo("Zeta", 1, -1);
    gruppo("Altro", 2, -1);
    // Must come before the sub-categories: the sottogruppo lambda reads gruppoBanca when it is
    // called.
    gruppoBanca = gruppo("Banca", 1, -1);
    gruppo("Stipendio", 0, -1);
    gruppo("Auto", 1, 0);
    spese = sottogruppo("Spese", -1);
    bolli = sottogruppo("Bolli", -1);
    sottogruppo("Vecchi", 0);
}

int Carte::Carta(const QString& desc, int valutaID, double saldo, int banca) {
    // Created as a plain account first, then turned into a card by the update; banca 0 stores NULL
    // as the link.
    const int id = Risorsa(desc, valutaID, saldo);
    archivio.db().Execute("UPDATE T_Risorse SET Tipo=60, RisorsaLinkID=? WHERE RisorsaID=?",
                          {banca == 0 ? QVariant() : QVariant(banca), id});
    return id;
}

void Carte::Finestra(std::function<void(frmOperAddebitoCartaCr&)> azione) {
    modali.Quando("frmOperAddebitoCartaCr", [azione](QWidget* w) {
        auto& f = *static_cast<frmOperAddebitoCartaCr*>(w);
        azione(f);
        if (f.isVisible()) f.cmdAnnulla->click();
    });
}

void Carte::Salda(const QString& importo, const QString& spese, int gruppo, int sottogruppo,
                  const QString& data) {
    // A null importo or spese keeps the text the window proposes, while an empty one clears the
    // field. A negative gruppo or sottogruppo leaves its combo untouched. Here spese is the
    // parameter, not the member ID of the same name.
    Finestra([=](frmOperAddebitoCartaCr& f) {
        if (!importo.isNull()) f.txtSaldo->setText(importo);
        if (!spese.isNull()) f.txtSpese->setText(spese);
        if (gruppo >= 0) Scegli(f.cboGruppo, gruppo);
        if (sottogruppo >= 0) Scegli(f.cboSottogruppo, sottogruppo);
        if (!data.isEmpty()) f.txtDta->setText(data);
        f.cmdConferma->click();
    });
    frmOperAddebitoCartaCr::Carica();
}

// An id missing from the list also clears the selection, since findData returns -1 for it.
void Carte::Scegli(QComboBox* c, int id) { c->setCurrentIndex(id == 0 ? -1 : c->findData(id)); }

void Carte::Si(int n) {
    for (int i = 0; i < n; ++i) copione.Rispondi("MsgBox", win::Pulsante::Si);
}

void Carte::No() { copione.Rispondi("MsgBox", win::Pulsante::No); }

QStringList Carte::Righe() {
    QStringList r;
    auto rs = archivio.db().OpenRecordset(
        "SELECT RisorsaID, Desc, Ent, Usc, sal, Giroconto, GruppoID, SottogruppoID, SoggettoID, "
        "DestinazioneID, ModalitaID, [check], Rif, ScadenzaID FROM T_Mov ORDER BY MovID",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        QStringList campi;
        for (int i = 0; i < 8; ++i) {
            const QVariant v = rs->Fields(i).Value();
            campi << (v.isNull() ? QString("null") : v.toString());
        }
        // These six columns appear by name and only when not null, so a row with just a reference
        // ends in "|+Rif".
        for (int i = 8; i < 14; ++i)
            if (!rs->Fields(i).Value().isNull()) campi << "+" + rs->Fields(i).Name();
        r << campi.join('|');
    }
    return r;
}

QStringList Carte::Ricordati() {
    QStringList r;
    // The escape makes the underscore literal; unescaped, it would match any character and let a
    // key such as CREDITO through.
    auto rs = archivio.db().OpenRecordset(
        "SELECT dsc, nVal, sVal FROM CFG WHERE dsc LIKE 'CRED!_%' ESCAPE '!' ORDER BY dsc",
        jet::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant s = rs->Fields(2).Value();
        r << rs->Fields(0).Value().toString() + '=' + rs->Fields(1).Value().toString() + '|' +
                 (s.isNull() ? QString("null") : s.toString());
    }
    return r;
}

}  // namespace zoqtest
