#pragma once
// "Importazione dati Quarzeo 2006": the documents and registrations of a
// 2006 invoicing archive, one transaction per payment due date of each
// ticked document (TDocPagamenti, by date), one for the whole document when
// it has none. Documents another one includes or pays (pro-forma and fee
// advices no longer includable, terms of the categories
// "PagatoInDocInclusi" and "PagamInDocIncludente") are not listed. Help
// topic 1115.

#include "exchange/ImportazioneDocumenti.h"

class frmImportQZ06 : public ImportazioneDocumenti {
public:
    explicit frmImportQZ06(QWidget* genitore = nullptr);

protected:
    bool ElencaCandidati(const QDate& dal, const QDate& al) override;
    QVector<RigaQuarzeo> RigheDaRegistrare() override;
};
