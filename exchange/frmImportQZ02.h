#pragma once
// "Importazione dati Quarzeo 2002 / 2002 Pro": the documents and
// registrations of a 2002 invoicing archive (revision 3 on), one
// transaction per instalment that the document's header carries (dates
// DataRata1-3, amounts of the second and third, the first the rest of the
// total), one for the whole document without instalments. Documents taken
// into another one (ImportatoInIDDOC) are not listed. The file name is
// remembered in the archive. Help topic 1115.

#include "exchange/ImportazioneDocumenti.h"

class frmImportQZ02 : public ImportazioneDocumenti {
public:
    explicit frmImportQZ02(QWidget* genitore = nullptr);

protected:
    bool ElencaCandidati(const QDate& dal, const QDate& al) override;
    QVector<RigaQuarzeo> RigheDaRegistrare() override;
};
