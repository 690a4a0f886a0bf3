// What the user is told of an archive whose repair could not read every row
// of some tables: the tables in the program's own words.
#include <QHash>

#include "archives/modManArc.h"

namespace {

// The table's phrase with its real name in brackets, or the bare name after "la tabella" when the
// map has no entry: "T_Mov" gives "i movimenti (T_Mov)", a table "Prova" gives "la tabella Prova".
QString NomeInParole(const QString& tabella) {
    // Keys must be written in lower case, because the lookup lowers the name first and a key with
    // a capital would never match. Each phrase carries its own article, since it follows "leggere"
    // directly in the message.
    static const QHash<QString, QString> nomi = {
        {QStringLiteral("t_valute"), QStringLiteral("le valute")},
        {QStringLiteral("t_risorse"), QStringLiteral("le risorse")},
        {QStringLiteral("t_gruppi"), QStringLiteral("i gruppi")},
        {QStringLiteral("t_sottogruppi"), QStringLiteral("i sottogruppi")},
        {QStringLiteral("t_soggetti"), QStringLiteral("i soggetti")},
        {QStringLiteral("t_destinazioni"), QStringLiteral("le destinazioni")},
        {QStringLiteral("t_modalita"), QStringLiteral("le modalità di pagamento")},
        {QStringLiteral("t_modalitapredefinite"),
         QStringLiteral("le modalità di pagamento predefinite")},
        {QStringLiteral("t_descrizioni"), QStringLiteral("le descrizioni")},
        {QStringLiteral("t_raggruppamenti"), QStringLiteral("i raggruppamenti")},
        {QStringLiteral("t_raggruppamentirighe"), QStringLiteral("le righe dei raggruppamenti")},
        {QStringLiteral("t_scadenze"), QStringLiteral("le voci dello scadenzario")},
        {QStringLiteral("t_mov"), QStringLiteral("i movimenti")},
        {QStringLiteral("t_movbuffer"), QStringLiteral("i movimenti copiati o tagliati")},
        {QStringLiteral("t_rubrica"), QStringLiteral("i nominativi della rubrica")},
        {QStringLiteral("t_agenda"), QStringLiteral("le note dell'agenda")},
        {QStringLiteral("t_note"), QStringLiteral("le annotazioni mensili")},
        {QStringLiteral("t_schedelibere"), QStringLiteral("le schede libere")},
        {QStringLiteral("t_schedelibererighe"), QStringLiteral("le righe delle schede libere")},
        {QStringLiteral("t_investimenti"), QStringLiteral("gli investimenti finanziari")},
        {QStringLiteral("t_ricerche"), QStringLiteral("le ricerche salvate")},
        {QStringLiteral("t_totali"), QStringLiteral("i totali mensili e annuali")},
        {QStringLiteral("t_cont"), QStringLiteral("il contatore dei giroconti")},
        {QStringLiteral("t_grid"), QStringLiteral("le colonne della griglia dei movimenti")},
        {QStringLiteral("t_importqz"), QStringLiteral("gli archivi di fatturazione importati")},
        {QStringLiteral("cfg"), QStringLiteral("le impostazioni dell'archivio")},
        {QStringLiteral("z_queryazioni"), QStringLiteral("le procedure di aggiornamento")},
        {QStringLiteral("sqlite_sequence"), QStringLiteral("i contatori dei codici")},
    };
    // A missing key yields an empty string, which the next step takes as unknown; an entry with an
    // empty phrase would be treated the same way.
    const QString parole = nomi.value(tabella.toLower());
    return parole.isEmpty() ? QStringLiteral("la tabella ") + tabella
                            : parole + QStringLiteral(" (") + tabella + QLatin1Char(')');
}

}  // namespace

// Names the tables in the order given, without removing duplicates. The text tells the user that
// the archive was left as it was, so it fits only a repair that gave up without changing the file.
QString TestoTabelleDanneggiate(const QStringList& tabelle) {
    QStringList parole;
    for (const QString& t : tabelle) parole << NomeInParole(t);
    // value(0) gives an empty string for an empty list, where indexing would go out of range.
    QString elenco = parole.value(0);
    // The last name is joined with " e ", the ones before it with a comma: three tables read "A, B
    // e C", two read "A e B", and a single one skips the loop.
    for (int i = 1; i < parole.size(); ++i)
        elenco += (i == parole.size() - 1 ? QStringLiteral(" e ") : QStringLiteral(", ")) + parole[i];
    return QStringLiteral("L'archivio è danneggiato: non è possibile leggere ") + elenco +
           QStringLiteral(". La riparazione non è possibile e l'archivio è stato lasciato com'era: "
                          "ripristinare una copia di sicurezza.");
}
