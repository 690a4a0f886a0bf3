#pragma once
// The part the two documents-and-registrations imports share: the period's
// documents of TDocTestate kept in memory (rsDocumenti, found by iddoc), the
// three checkable lists lst(0) sales, lst(1) purchases, lst(2) receipts with
// the exclusive tab buttons cmdTipo(0)-(2) that show one of them, the
// document types, and the texts of entries and transactions. A document
// gives income or expense by its type's sign; its import key is
// IDImportazione "/" iddoc.

#include <QHash>

#include "exchange/ImportazioneQuarzeo.h"
#include "exchange/RigheEstere.h"

class QListWidget;

// The values the two variants share (texts of panels 1 and 3, the 3343
// reason, the key separator, the help topic); each adds its own.
VarianteQuarzeo VarianteDocumenti();

class ImportazioneDocumenti : public ImportazioneQuarzeo {
public:
    // conProForma: the types "L" and "A" are known (the 2006 archives).
    ImportazioneDocumenti(const VarianteQuarzeo& variante, bool conProForma,
                          QWidget* genitore = nullptr);

    QListWidget* lst[3];
    QPushButton* cmdTipo[3];

    // The type's label ("" for a letter not known) and its list (0 sales,
    // 1 purchases, 2 receipts; left as it was for an unknown letter).
    void GetInfoTipoDoc(const QString& TipoDoc, QString& descrizione, int& categoria) const;
    // A pressed tab shows its list alone; a release does nothing.
    void cmdTipo_Click(int i, bool premuto);

protected:
    void Seleziona(bool spunta) override;

    // Reads the TDocTestate rows whose Data lies in the period, with the
    // fields given; campi[0] must be the identifier, campi[2] the date.
    void LeggiDocumenti(const QStringList& campi, const QDate& dal, const QDate& al);
    QVector<RigaEstera> rsDocumenti;
    const RigaEstera* TrovaDocumento(qint32 iddoc) const;

    void SvuotaListe();
    // An entry at the end of lst(categoria), ticked, for the document.
    void AggiungiVoce(int categoria, const QString& testo, qint32 iddoc);
    // Tab captions and enabling, the first enabled tab pressed; without any
    // entry the message and false.
    bool MostraSchede();
    // The documents of the ticked entries, lst(0) to lst(2), each top down.
    QVector<const RigaEstera*> DocumentiSpuntati() const;

    // -1 for the purchase types U, V and W, else +1.
    static int Segno(const QString& tipo);
    // label " nr. " number " del " date (amount) ...: the list entry.
    static QString TestoVoce(const QString& etichetta, int categoria, const QVariant& numero,
                             const QVariant& data, const QVariant& importo,
                             const QVariant& causale, const QVariant& nome);
    // The description of the document's transactions.
    static QString Descrizione(const QString& etichetta, int categoria, const QString& tipo,
                               const QString& numero, const QVariant& data,
                               const QVariant& causale, const QVariant& nome);
    // prefisso and as much of the description as 80 characters hold.
    static QString ConPrefisso(const QString& prefisso, const QString& descrizione);
    static QString TestoData(const QVariant& data);
    static bool Vero(const QVariant& v);

private:
    bool proForma_;
    QHash<qint32, int> posizione_;
};
