// Saved searches of the filtered list: the filters stored by name as rows
// of T_Ricerche, recalled, overwritten and deleted from the strip panSave.
// A search holds fixed dates; the states of the filter check boxes are not
// stored: a filter is on in a recalled search when its stored ID selects an
// entry of its list. Fields of filters whose register column is hidden are
// neither written nor read.
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>

#include "analyses/frmAnaElencoMov.h"
#include "startup/Liste.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

QString TestoData(const QVariant& v) {
    return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd-MM-yyyy"));
}

qint32 Id(const QVariant& v) { return NzNum(v).toInt(); }

// A write that failed: the pending row is dropped and the error reported.
void Fallita(const jet::RecordsetPtr& rs, const QString& procedura) {
    if (rs) rs->AnnullaModifica();
    GestioneErrore(QStringLiteral("frmAnaElencoMov!") + procedura);
}

}  // namespace

void frmAnaElencoMov::CaricaRicerca() {
    if (!TrovaID(rsRicerche, LeggiID(cboRicerche))) return;
    jet::Recordset& r = *rsRicerche;
    struct Filtro {
        QCheckBox* chk;
        QComboBox* lista;
        const char* campo;
        bool offerto;
    };
    const Filtro filtri[] = {
        {chkRaggruppamento, cboRaggruppamento, "RaggruppamentoID", true},
        {chkGruppo, cboGruppo, "GruppoID", true},
        {chkSottogruppo, cboSottogruppo, "SottogruppoID", true},
        {chkRisorsa, cboRisorsa, "RisorsaID", true},
        {chkModalita, cboModalita, "ModalitaID", colModalita_},
        {chkDestinazione, cboDestinazione, "DestinazioneID", colDestinazione_},
        {chkSoggetto, cboSoggetto, "SoggettoID", colSoggetto_}};
    // The row is read whole first: the list refills read the archive too.
    qint32 ids[std::size(filtri)];
    for (size_t i = 0; i < std::size(filtri); ++i) ids[i] = Id(r[filtri[i].campo].Value());
    const QString dal = TestoData(r["Dal"].Value()), al = TestoData(r["al"].Value());
    const QString tipoElenco = NzStr(r["TipoElenco"].Value());
    const QVariant saldo = r["Saldo"].Value(), tpo = r["tpo"].Value();
    const QString descrizione = NzStr(r["Descrizione"].Value());
    const QString rif = NzStr(r["Rif"].Value()), check = NzStr(r["check"].Value());

    bCaricamentoRicerca = true;
    struct Fine {
        bool& flag;
        ~Fine() { flag = false; }
    } fine{bCaricamentoRicerca};
    for (const Filtro& f : filtri) {
        SelezionaID(f.lista, -1);
        f.chk->setChecked(false);
    }
    txt_Da->setText(dal);
    txt_A->setText(al);
    (tipoElenco == QLatin1String("S") ? optSintetico : optEsteso)->setChecked(true);
    if (!saldo.isNull()) {
        QRadioButton* const opzioni[] = {optSal3, optSal1, optSal2};
        const int s = saldo.toInt();
        if (s >= 0 && s <= 2) opzioni[s]->setChecked(true);
    }
    if (!tpo.isNull()) {
        QRadioButton* const opzioni[] = {optEnt, optUsc, optEntUsc};
        const int t = tpo.toInt();
        if (t >= 0 && t <= 2) opzioni[t]->setChecked(true);
    }
    // In this order: a chosen category or account refills the list after it.
    for (size_t i = 0; i < std::size(filtri); ++i) {
        const Filtro& f = filtri[i];
        if (!f.offerto) continue;
        SelezionaID(f.lista, ids[i]);
        if (f.lista->currentIndex() >= 0) f.chk->setChecked(true);
    }
    if (colDescrizione_) txtDescrizione->setText(descrizione);
    if (colRif_) txtRif->setText(rif);
    if (colCheck_) txtCheck->setText(check);
    AbilitaControlli();
}

void frmAnaElencoMov::SalvaRicerca() {
    jet::Recordset& r = *rsRicerche;
    r["Dal"] = DataDaTesto(txt_Da->text());
    r["al"] = DataDaTesto(txt_A->text());
    r["TipoElenco"] = optSintetico->isChecked() ? QStringLiteral("S") : QStringLiteral("E");
    r["Saldo"] = optSal1->isChecked() ? 1 : optSal2->isChecked() ? 2 : 0;
    r["tpo"] = optEnt->isChecked() ? 0 : optUsc->isChecked() ? 1 : 2;
    r["RaggruppamentoID"] = LeggiID(cboRaggruppamento);
    r["GruppoID"] = LeggiID(cboGruppo);
    r["SottogruppoID"] = LeggiID(cboSottogruppo);
    r["RisorsaID"] = LeggiID(cboRisorsa);
    if (colModalita_) r["ModalitaID"] = LeggiID(cboModalita);
    if (colDestinazione_) r["DestinazioneID"] = LeggiID(cboDestinazione);
    if (colSoggetto_) r["SoggettoID"] = LeggiID(cboSoggetto);
    if (colDescrizione_) r["Descrizione"] = txtDescrizione->text();
    if (colCheck_) r["check"] = txtCheck->text();
    if (colRif_) r["Rif"] = txtRif->text();
    r.Update();
}

void frmAnaElencoMov::cboRicerche_Click() {
    try {
        CaricaRicerca();
    } catch (...) {
        GestioneErrore(QStringLiteral("frmAnaElencoMov!cboRicerche_Click"));
    }
}

void frmAnaElencoMov::cmdSalva_Click() { mnuSalva->popup(QCursor::pos()); }

void frmAnaElencoMov::mnuSalvaNuova_Click() {
    const QString procedura = QStringLiteral("mnuSalvaNuova_Click");
    try {
        if (!ControlloImmissioni()) return;
        // A name taken is asked again as typed.
        const QString nome = ChiediFinoAPreso(
            QString(),
            [](const QString& testo) {
                return ChiediTesto(QStringLiteral("Nome ricerca"), testo, 30).trimmed();
            },
            [](const QString& risposta) {
                if (CercaIDDesc(QStringLiteral("T_Ricerche"), risposta) == 0) return true;
                Avviso(QStringLiteral("Ricerca già esistente!"));
                return false;
            });
        if (nome.isEmpty()) return;
        try {
            rsRicerche->AddNew();
            (*rsRicerche)["Desc"] = nome;
            SalvaRicerca();
        } catch (...) {
            Fallita(rsRicerche, procedura);
            return;
        }
        rsRicerche->setBookmark(rsRicerche->LastModified());
        const qint32 id = Id((*rsRicerche)["RicercaID"].Value());
        {
            // Put in its sorted place without recalling the entry selected now.
            const QSignalBlocker silenzio(cboRicerche);
            AggiungiVoce(cboRicerche, nome, id);
        }
        SelezionaID(cboRicerche, id);  // recalls the search just stored
    } catch (...) {
        GestioneErrore(QStringLiteral("frmAnaElencoMov!") + procedura);
    }
}

void frmAnaElencoMov::mnuSalvaCorrente_Click() {
    const QString procedura = QStringLiteral("mnuSalvaCorrente_Click");
    try {
        if (!ControlloImmissioni()) return;
        if (cboRicerche->currentIndex() < 0) {
            Avviso(QStringLiteral("Nessuna ricerca corrente!"));
            return;
        }
        if (!TrovaID(rsRicerche, LeggiID(cboRicerche))) return;
        try {
            rsRicerche->Edit();
            SalvaRicerca();
        } catch (...) {
            Fallita(rsRicerche, procedura);
        }
    } catch (...) {
        GestioneErrore(QStringLiteral("frmAnaElencoMov!") + procedura);
    }
}

void frmAnaElencoMov::cmdElimina_Click() {
    const QString procedura = QStringLiteral("cmdElimina_Click");
    try {
        if (cboRicerche->currentIndex() < 0) {
            Avviso(QStringLiteral("Nessuna ricerca corrente!"));
            return;
        }
        if (!TrovaID(rsRicerche, LeggiID(cboRicerche))) return;
        try {
            rsRicerche->Delete();
        } catch (...) {
            Fallita(rsRicerche, procedura);
            return;
        }
        RimuoviSelezionato(cboRicerche);  // the entry taking its place is recalled
    } catch (...) {
        GestioneErrore(QStringLiteral("frmAnaElencoMov!") + procedura);
    }
}
