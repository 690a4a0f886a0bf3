#pragma once
// "Importazione dati Quarzeo": the cash-journal entries of an invoicing
// archive of generation 2009 or later (revision 600 on) as transactions of
// the open archive. One list lst of the period's entries, a transfer once;
// an entry's account, payment mode and payee are found or created by name
// (an entry naming no account takes the column's account and no payment
// mode); a transfer becomes two rows under one new transfer number, without
// category, both on the listed row's date; an ordinary entry's description
// comes from its document. The import key is IDImportazione "-"
// IDPrimaNota.

#include "exchange/AnagrafichePerNome.h"
#include "exchange/ElencoPrimaNota.h"
#include "exchange/ImportazioneQuarzeo.h"
#include "exchange/PrimaNotaQuarzeo.h"

#include <QHash>

class QListWidget;

VarianteQuarzeo VarianteQZ09();

class frmImportQZ09 : public ImportazioneQuarzeo {
public:
    explicit frmImportQZ09(QWidget* genitore = nullptr);

    QListWidget* lst;
    // The name lookups of this window, reset at load.
    AnagrafichePerNome Anagrafiche;

protected:
    bool ElencaCandidati(const QDate& dal, const QDate& al) override;
    bool ControllaPasso3() override;
    QVector<RigaQuarzeo> RigheDaRegistrare() override;
    void CompletaRiga(int riga, jet::Recordset& mov) override;
    void Seleziona(bool spunta) override;

private:
    QVector<VocePrimaNota> rsDocumenti;
    primanota::PianoPrimaNota piano_;
    QHash<int, qint32> numeri_;  // transfer of the plan -> its transfer number
};
