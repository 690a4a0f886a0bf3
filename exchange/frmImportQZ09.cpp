/*
 * Imports cash-journal entries through one checkable list. ElencaCandidati loads the period's
 * entries into rsDocumenti and lists the candidates, each item holding its index there;
 * RigheDaRegistrare turns the ticked indexes into piano_ and returns one row per planned row;
 * CompletaRiga then adds account, payment mode, payee and transfer number to the record of a given
 * row. The three share rsDocumenti, piano_ and numeri_ by position, so they must run in that order
 * and the entries must not be reloaded in between.
 */
#include "exchange/frmImportQZ09.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/TestiPrimaNota.h"
#include "platform/jet/jet.h"
#include "register/ScritturaMovimenti.h"
#include "startup/basRegistry.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

VarianteQuarzeo VarianteQZ09() {
    VarianteQuarzeo v;
    v.Nome = QStringLiteral("frmImportQZ09");
    v.Titolo = QStringLiteral("Importazione dati Quarzeo");
    v.EtichettaFile = QStringLiteral("Nome archivio Quarzeo");
    v.Informazioni = QStringLiteral("Importazione dei dati di prima nota inseriti in Quarzeo");
    v.TestoPeriodo = QStringLiteral("Indicare l'intervallo di date per i movimenti da importare");
    v.TestoSoloNuovi = QStringLiteral("Importare solo movimenti mai importati in precedenza");
    v.TestoParametri = QStringLiteral(
        "Specificare quale gruppo e sottogruppo attribuire a ciascun movimento di prima nota "
        "importato. La risorsa qui specificata verrà attribuita solo a movimenti privi di una "
        "propria risorsa.");
    // "Quarzeo20xx" is the key's own name.
    v.RadiceCartella = HKEY_CURRENT_USER;
    v.ChiaveCartella = QStringLiteral("Software\\Vobra\\Quarzeo20xx");
    v.ValoreCartella = QStringLiteral("ManArc.DbPath");
    v.ChiaveNome = v.ChiaveCartella;
    v.ValoreNome = QStringLiteral("ManArc.LatestDbpathName");
    v.Generazione = 2009;
    // Makes 2009 the lowest generation admitted instead of the only one.
    v.GenerazioneMinima = true;
    v.RevisioneMinima = 600;
    v.TestoGenerazione = QStringLiteral(
        "L'importazione è in grado di gestire archivi Quarzeo 2009 rev. 06 o successive.");
    v.Motivo3343 = QStringLiteral("Il file non è un archivio di di una versione Quarzeo "
                                  "supportata, oppure è un archivio danneggiato!");
    // Part of the import key: import 7 and entry 152 give "7-152". With another separator, keys
    // already stored would no longer match.
    v.SeparatoreChiave = QStringLiteral("-");
    v.PrefissoCFG = QStringLiteral("ImpQZ09_");
    v.Aiuto = 3;
    return v;
}

frmImportQZ09::frmImportQZ09(QWidget* genitore) : ImportazioneQuarzeo(VarianteQZ09(), genitore) {
    // The base constructor has already built the panels, the check box and the selection buttons;
    // only the list is added here.
    lst = new QListWidget(frmPan[2]);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setUniformItemSizes(true);
    AreaCandidati->addWidget(lst);
    setTabOrder(chkOnlyNotImported, lst);
    setTabOrder(lst, cmdSeleziona[0]);
}

bool frmImportQZ09::ElencaCandidati(const QDate& dal, const QDate& al) {
    lst->clear();
    // The list items keep indexes into this vector, so the list and the vector are always refilled
    // together.
    rsDocumenti = LeggiPrimaNota(*dbOrigine, dal, al);
    const QVector<int> elenco =
        primanota::Candidati(rsDocumenti, IDImportazione, chkOnlyNotImported->isChecked());
    // Spares a repaint per item. It has to be switched on again before the empty-list return
    // below.
    lst->setUpdatesEnabled(false);
    for (int i : elenco) {
        auto* voce = new QListWidgetItem(primanota::TestoElenco(rsDocumenti[i]));
        voce->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        voce->setCheckState(Qt::Checked);
        voce->setData(Qt::UserRole, rsDocumenti[i].IDPrimaNota);
        // RigheDaRegistrare reads this index, not the entry's id stored just above.
        voce->setData(Qt::UserRole + 1, i);
        lst->addItem(voce);
    }
    lst->setUpdatesEnabled(true);
    if (lst->count() == 0) {
        Avviso(QStringLiteral("Nessun movimento trovato!"));
        return false;
    }
    return true;
}

// Both columns, whatever the entries' signs.
bool frmImportQZ09::ControllaPasso3() { return ControllaColonne(true, true); }

void frmImportQZ09::Seleziona(bool spunta) {
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setCheckState(spunta ? Qt::Checked : Qt::Unchecked);
}

QVector<RigaQuarzeo> frmImportQZ09::RigheDaRegistrare() {
    QVector<int> spuntate;
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->checkState() == Qt::Checked)
            spuntate << lst->item(i)->data(Qt::UserRole + 1).toInt();
    // The plan can hold more rows than there are ticks, since a transfer becomes two.
    piano_ = primanota::Pianifica(rsDocumenti, spuntate);
    // Numbers drawn for an earlier plan must go, or its transfers would share them with the new
    // ones.
    numeri_.clear();

    QVector<RigaQuarzeo> righe;
    righe.reserve(piano_.righe.size());
    // One output row per planned row, in the same order: CompletaRiga uses the row number as an
    // index into piano_.righe, so skipping a row here would shift the rest.
    for (const primanota::RigaDaScrivere& r : piano_.righe) {
        const VocePrimaNota& v = rsDocumenti[r.voce];
        RigaQuarzeo riga;
        // The date comes from the plan and not from the entry, so that both halves of a transfer
        // carry the same one.
        riga.Data = r.data.toDateTime().date();
        riga.Desc = r.giroconto != 0 ? NzStr(v.Desc) : primanota::GETMovimentoDesc(v);
        riga.Importo = v.Importo;
        riga.Saldato = v.Saldato;
        riga.Chiave = Chiave(v.IDPrimaNota);
        righe << riga;
    }
    if (piano_.GirocontiIncompleti > 0)
        NoteRisultato << QStringLiteral("Giroconti non importati perché incompleti: ") +
                             QString::number(piano_.GirocontiIncompleti);
    return righe;
}

// The entry's own account, payment mode, payee, reference and transfer.
void frmImportQZ09::CompletaRiga(int riga, jet::Recordset& mov) {
    const primanota::RigaDaScrivere& r = piano_.righe[riga];
    const VocePrimaNota& v = rsDocumenti[r.voce];
    QString risorsa = NzStr(v.risorsa);
    // With a blank account neither field is touched, and the record keeps what it already holds.
    if (!risorsa.trimmed().isEmpty()) {
        const QVariant id = Anagrafiche.IDRisorsa(risorsa);
        mov["RisorsaID"] = id;
        QString modalita = NzStr(v.CategPagamento);
        // The payment mode is looked up within the account just found, so the account must come
        // first.
        mov["ModalitaID"] = Anagrafiche.IDModalita(modalita, id.toInt());
    }
    QString nome = NzStr(v.Nome);
    mov["SoggettoID"] = Anagrafiche.IDSoggetto(nome);
    mov["Rif"] = NzStr(v.rifPagam).left(30);
    if (r.giroconto != 0) {
        // The first half of a transfer draws a number and the second finds it here: two rows with
        // giroconto 1 cause one call to NuovoNumeroGiroconto.
        auto n = numeri_.find(r.giroconto);
        if (n == numeri_.end()) n = numeri_.insert(r.giroconto, NuovoNumeroGiroconto());
        mov["Giroconto"] = *n;
        // A transfer has no category, so empty values replace whatever the record was given
        // before.
        mov["GruppoID"] = QVariant();
        mov["SottogruppoID"] = QVariant();
    }
}
