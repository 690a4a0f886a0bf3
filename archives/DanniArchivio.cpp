// What the user is told of an archive that its repair cannot mend, or that
// it would mend only by leaving rows behind: the tables in the program's own
// words, and for the transactions their numbers and dates; and of a file
// that is no archive of the program.
#include <QFileInfo>
#include <QHash>
#include <algorithm>

#include "archives/DanniArchivio.h"
#include "startup/modGenerale.h"

namespace {

// The phrase opens with its article, which DiArticolo needs to join "di" to it, and closes with
// the table's real name: "T_Mov" gives "i movimenti (T_Mov)".
QString NomeInParole(const QString& tabella) {
    // Keys must be written in lower case, since the name is lowered before the lookup; a key with
    // a capital would never be found.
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
        {QStringLiteral("sqlite_master"), QStringLiteral("l'elenco delle tabelle e degli indici")},
    };
    const QString parole = nomi.value(tabella.toLower());
    // A table not listed is still named, as "la tabella X", so a new table without an entry here
    // loses only its friendly words.
    return parole.isEmpty() ? QStringLiteral("la tabella ") + tabella
                            : parole + QStringLiteral(" (") + tabella + QLatin1Char(')');
}

// "di" joined to the article of the words: "dei movimenti", "delle valute".
QString DiArticolo(const QString& parole) {
    // The space after an article is part of the match: with a bare "i", the words "il contatore
    // dei giroconti" would be taken for the plural. Only "l'" has none, because it is written
    // joined to its noun.
    static const std::pair<const char*, const char*> articoli[] = {
        {"i ", "dei "},     {"le ", "delle "}, {"il ", "del "},
        {"gli ", "degli "}, {"la ", "della "}, {"l'", "dell'"}};
    // The article is cut off and the joined form put in its place: "gli investimenti finanziari"
    // loses four characters and becomes "degli investimenti finanziari".
    for (const auto& [articolo, unito] : articoli)
        if (parole.startsWith(QLatin1String(articolo)))
            return QLatin1String(unito) + parole.mid(int(qstrlen(articolo)));
    // Reached only by words without a listed article; what NomeInParole returns always has one,
    // "la tabella " included.
    return QStringLiteral("di ") + parole;
}

// "a, b e c".
QString ElencoParole(const QStringList& voci) {
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    QString elenco = voci.value(0);
    // Only the last item is preceded by " e ", so two items give "a e b" and a single one is
    // returned bare.
    for (int i = 1; i < voci.size(); ++i)
        elenco += (i == voci.size() - 1 ? QStringLiteral(" e ") : QStringLiteral(", ")) + voci[i];
    return elenco;
}

// Zero takes the plural, as in "0 righe".
QString QuanteRighe(qsizetype n) {
    return n == 1 ? QStringLiteral("1 riga") : QString::number(n) + QStringLiteral(" righe");
}

// The transactions named one by one, up to this many.
constexpr int kMovimentiNominati = 30;

// A lost transaction as its indexes still hold it: "MovID 1050 del 10/04/2024".
QString MovimentoPerso(qint64 id, const QVariantMap& valori) {
    QString testo = QStringLiteral("MovID ") + QString::number(id);
    // The map is walked instead of looked up because its keys are case-sensitive and the column's
    // name may come in another case. Without a usable date the row is still named, by its number
    // alone.
    for (auto i = valori.cbegin(); i != valori.cend(); ++i)
        if (i.key().compare(QLatin1String("dtA"), Qt::CaseInsensitive) == 0 &&
            i.value().isValid()) {
            const QDate d = jet::DataDaSeriale(i.value().toDouble()).date();
            // A serial that makes no valid date is passed over, so the message never ends in an
            // empty " del ".
            if (d.isValid())
                testo += QStringLiteral(" del ") + d.toString(QStringLiteral("dd/MM/yyyy"));
        }
    return testo;
}

// "1 riga dei movimenti (T_Mov): MovID 1050 del 10/04/2024".
QString RigheDiTabella(const jet::RighePerdute& p) {
    QString testo =
        QuanteRighe(p.Rowid.size()) + QLatin1Char(' ') + DiArticolo(NomeInParole(p.Tabella));
    // Only transactions are listed one by one; for the other tables the count and the name are the
    // whole text, as in "2 righe delle valute (T_Valute)".
    if (p.Tabella.compare(QLatin1String("T_Mov"), Qt::CaseInsensitive) != 0) return testo;
    QStringList movimenti;
    // Valori runs parallel to Rowid. Its value(i) gives an empty map when it is the shorter of the
    // two, and the transaction is then named without a date.
    for (int i = 0; i < p.Rowid.size() && i < kMovimentiNominati; ++i)
        movimenti << MovimentoPerso(p.Rowid[i], p.Valori.value(i));
    testo += QStringLiteral(": ") + movimenti.join(QStringLiteral(", "));
    // With 35 lost transactions, 30 are named and the text ends in " e altri 5", which keeps the
    // message box to a bounded length.
    if (p.Rowid.size() > kMovimentiNominati)
        testo += QStringLiteral(" e altri ") + QString::number(p.Rowid.size() - kMovimentiNominati);
    return testo;
}

// Starts in lower case and has no final period, because it continues the sentence opened by
// kArchivioDanneggiato and each caller adds its own ending.
QString TestoPerdite(const QVector<jet::RighePerdute>& perdite) {
    QStringList tabelle;
    for (const jet::RighePerdute& p : perdite) tabelle << RigheDiTabella(p);
    return QStringLiteral("la riparazione non può recuperare ") +
           tabelle.join(QStringLiteral("; "));
}

// "più righe delle valute (T_Valute) hanno lo stesso valore in Desc".
QString TestoDuplicati(const QStringList& tabelle, const QList<QStringList>& colonne) {
    // The two lists go in step: colonne[i] holds the key columns of tabelle[i]. The number of
    // columns picks singular or plural, so a key on A and B gives "hanno gli stessi valori in A e
    // B, che non possono ripetersi".
    QStringList parti;
    for (int i = 0; i < tabelle.size(); ++i) {
        const QStringList chiave = colonne.value(i);
        parti << QStringLiteral("più righe ") + DiArticolo(NomeInParole(tabelle[i])) +
                     (chiave.size() > 1 ? QStringLiteral(" hanno gli stessi valori in ")
                                        : QStringLiteral(" hanno lo stesso valore in ")) +
                     ElencoParole(chiave) +
                     (chiave.size() > 1 ? QStringLiteral(", che non possono ripetersi")
                                        : QStringLiteral(", che non può ripetersi"));
    }
    return parti.join(QStringLiteral("; "));
}

// Both constants are pieces of one sentence: this one ends in a colon and a space, the next starts
// with the period that closes what stands between them.
const QString kArchivioDanneggiato = QStringLiteral("L'archivio è danneggiato: ");
const QString kRiparazioneImpossibile = QStringLiteral(
    ". La riparazione non è possibile e l'archivio è stato lasciato com'era: ripristinare una "
    "copia di sicurezza.");

}  // namespace

namespace {

// Follows a verb ("contiene", "ha") and carries its own final period, so what is appended after it
// must start with a space and a new sentence.
const QString kNonCreati =
    QStringLiteral("tabelle, viste, indici o comandi che il programma non crea.");

// "la vista Mia", "la tabella T_Mov definita in un altro modo".
QString VoceInParole(const jet::VoceEstranea& v) {
    using Motivo = jet::VoceEstranea::Motivo;
    // The keys are the type names SQLite writes in its catalogue, in lower case; each phrase ends
    // with the space that precedes the entry's name.
    static const QHash<QString, QString> tipi = {
        {QStringLiteral("table"), QStringLiteral("la tabella ")},
        {QStringLiteral("view"), QStringLiteral("la vista ")},
        {QStringLiteral("index"), QStringLiteral("l'indice ")},
        {QStringLiteral("trigger"), QStringLiteral("il comando automatico (trigger) ")},
    };
    // A type outside the table is called "la voce", so an entry is named even when its kind is not
    // recognised.
    QString testo = tipi.value(v.Tipo, QStringLiteral("la voce ")) + v.Nome;
    // An unknown entry needs no more than its name. The other reasons are added because the name
    // alone would look like one of the program's own.
    switch (v.Perche) {
        case Motivo::Sconosciuta:
            break;
        case Motivo::Diversa:
            testo += QStringLiteral(" definita in un altro modo");
            break;
        case Motivo::Ripetuta:
            testo += QStringLiteral(" ripetuta");
            break;
        case Motivo::Pagine:
            testo += QStringLiteral(" con pagine che non sono le sue");
            break;
    }
    return testo;
}

// The rows named one by one, up to this many.
constexpr int kVociNominate = 5;

// What a catalogue holds that the program does not make, in words.
// The program's own entries made otherwise come first; the indexes the
// engine makes for a table's keys go unnamed, with their table.
QString VociInParole(const QVector<jet::VoceEstranea>& tutte) {
    // A filtered copy, so the reordering below does not touch the caller's list.
    QVector<jet::VoceEstranea> voci;
    for (const jet::VoceEstranea& v : tutte)
        if (!v.Nome.startsWith(QLatin1String("sqlite_autoindex_"), Qt::CaseInsensitive))
            voci.push_back(v);
    // Happens for an empty list, and for one with nothing but engine-made indexes: the general
    // words replace a list that would be empty.
    if (voci.isEmpty()) return kNonCreati;
    // Order matters because only the first kVociNominate entries are named: an altered T_Mov
    // listed after ten foreign views would otherwise vanish into the count. The stable form keeps
    // the catalogue's order within both groups.
    std::stable_partition(voci.begin(), voci.end(), [](const jet::VoceEstranea& v) {
        return v.Perche != jet::VoceEstranea::Motivo::Sconosciuta;
    });
    QStringList parole;
    for (int i = 0; i < voci.size() && i < kVociNominate; ++i) parole << VoceInParole(voci[i]);
    // The remainder is added as one more item, so ElencoParole joins it with " e ": seven entries
    // give five names and "e altre 2 voci".
    if (voci.size() > kVociNominate)
        parole << QStringLiteral("altre ") + QString::number(voci.size() - kVociNominate) +
                      QStringLiteral(" voci");
    return ElencoParole(parole) + QStringLiteral(", che il programma non crea.");
}

// Starts with a space because it follows a finished sentence. ConfermaRicostruzione removes
// exactly this text from what TestoAltrui returns, so it must be appended there unchanged, not
// retyped.
const QString kNonModificato = QStringLiteral(" Il file non viene aperto né modificato.");

// The words of an archive the program does not open, without what a repair
// can do with it.
QString TestoAltrui(const jet::ArchivioAltrui& e) {
    using Forma = jet::ArchivioAltrui::Forma;
    const QString file = QStringLiteral("Il file ") + e.Percorso;
    // The first two forms have a complete message of their own and return; a foreign catalogue
    // leaves the switch for the text below, the only one that uses e.Voci.
    switch (e.Come) {
        case Forma::Wal:
            // Says in its own words that nothing is modified, since that also covers the files
            // beside the archive; kNonModificato speaks of the file alone.
            return file +
                   QStringLiteral(
                       " è un archivio SQLite in modalità WAL (o ha accanto un file "
                       "-wal di quella modalità), che ") +
                   TitoloProgramma +
                   QStringLiteral(
                       " non usa: il file non viene aperto né modificato, e nemmeno "
                       "ciò che gli sta accanto. Il programma che l'ha scritto può "
                       "riportarlo alla modalità consueta (journal_mode=DELETE).");
        case Forma::Utf16:
            return file + QStringLiteral(" è un archivio SQLite con i testi in UTF-16, che ") +
                   TitoloProgramma + QStringLiteral(" non usa.") + kNonModificato;
        case Forma::Catalogo:
            break;
    }
    return file + QStringLiteral(" non è un archivio di ") + TitoloProgramma +
           QStringLiteral(": contiene ") + VociInParole(e.Voci) + kNonModificato;
}

}  // namespace

// Takes the base class so that a caller with only an Errore can use it. ComprimiRipara hands its
// error back by assigning it to an Errore, which drops the derived part: the cast then fails and
// the general words are used, with the path but no entries.
QString TestoArchivioEstraneo(const Errore& e) {
    const auto* altrui = dynamic_cast<const jet::ArchivioAltrui*>(&e);
    if (!altrui)
        return QStringLiteral("Il file ") + e.Percorso + QStringLiteral(" non è un archivio di ") +
               TitoloProgramma + QStringLiteral(": contiene ") + kNonCreati + kNonModificato;
    QString testo = TestoAltrui(*altrui);
    // The advice is given only where a rebuild can be tried; for the other archives it would send
    // the user to a command that refuses them again.
    if (altrui->Ricostruibile)
        testo += QStringLiteral(
            " \"Ottimizza / Ripara\" della gestione archivi può tentare di ricostruirlo dalle "
            "sole tabelle del programma, conservando accanto il file così com'è.");
    return testo;
}

void AvvisoArchivio(const QString& parole) {
    MostraMessaggio(parole, {.icona = win::Icona::Esclamazione});
}

// The sentence saying that the file is not modified is taken out, because it would contradict the
// question that follows. ComprimiRipara asks this from the callback it gives to
// jet::RicostruisciDalleProprie, and ends without a message when nothing was rebuilt.
bool ConfermaRicostruzione(const jet::ArchivioAltrui& e, const QString& conservato) {
    return Messaggio(TestoAltrui(e).replace(kNonModificato, QString()) +
                         QStringLiteral("\r\n\r\nRicostruire l'archivio dalle sole tabelle del "
                                        "programma? Ciò che il programma non crea non sarà "
                                        "copiato; l'archivio così com'è sarà conservato accanto a "
                                        "quello ricostruito, con il nome ") +
                         conservato + QStringLiteral(". Rispondendo No il file resta com'era."),
                     TipoMessaggio::Domanda) == RispostaMessaggio::Si;
}

// Gives both the journal's old name and the one it is kept under, so the user can find it. It asks
// nothing: ComprimiRipara shows it and starts its attempt again.
QString TestoGiornaleAccantonato(const jet::GiornaleAccantonato& e) {
    return QStringLiteral("Accanto all'archivio ") + e.Percorso +
           QStringLiteral(" c'era il giornale ") + e.Giornale +
           QStringLiteral(
               " di una scrittura interrotta che non appartiene all'archivio così com'è ora (per "
               "esempio perché al suo posto è stata messa una copia dopo l'interruzione). Il "
               "giornale non è stato applicato: l'archivio è rimasto com'era e il giornale è "
               "stato conservato con il nome ") +
           e.Accantonato + QLatin1Char('.');
}

// True means that the journal is to be applied. giornaleAccantonato is the name it will be kept
// under after a No, so it has to be chosen before the question is put.
bool ConfermaGiornaleIncerto(const jet::GiornaleIncerto& e, const QString& giornaleAccantonato) {
    const QString testo =
        QStringLiteral("Accanto all'archivio ") + e.Percorso +
        QStringLiteral(" c'è il giornale ") + e.Giornale +
        QStringLiteral(
            " di una scrittura interrotta, lasciato da un altro programma o da una versione "
            "precedente, da cui non si può stabilire se appartenga all'archivio così com'è ora. "
            "Se appartiene, applicarlo completa l'archivio; se al posto dell'archivio è stata "
            "messa una copia dopo l'interruzione, applicarlo lo rovinerebbe.\r\n\r\nApplicare "
            "il giornale all'archivio? Rispondendo No l'archivio resta com'è e il giornale "
            "viene conservato con il nome ") +
        giornaleAccantonato + QLatin1Char('.');
    // No is the default button because a wrong Yes can ruin the archive, while a No keeps both
    // files. Only an explicit Yes counts; whatever else the box returns is taken as No.
    return MostraMessaggio(testo, {.icona = win::Icona::Domanda,
                                   .pulsanti = win::Pulsanti::SiNoPredefinitoNo,
                                   .titolo = QStringLiteral("Attenzione!")}) == win::Pulsante::Si;
}

// e.Cosa is set into the sentence right after "c'è", so it has to be a phrase with its article, in
// Italian.
QString TestoGiornaleNonFile(const jet::GiornaleNonFile& e) {
    return QStringLiteral("L'archivio ") + e.Percorso +
           QStringLiteral(" non può essere aperto: dove va il suo giornale, ") + e.Giornale +
           QStringLiteral(", c'è ") + e.Cosa +
           QStringLiteral(
               " invece di un file. Spostare o rinominare ciò che ha quel nome e riprovare.");
}

// The folder is worked out from the archive's path; absolutePath resolves a relative one against
// the current directory, so the user reads a full folder name.
QString TestoCartellaSolaLettura(const QString& archivio) {
    return QStringLiteral("L'archivio ") + archivio +
           QStringLiteral(" non può essere aperto: la cartella ") +
           QFileInfo(archivio).absolutePath() +
           QStringLiteral(
               " si trova su un disco di sola lettura, e all'apertura nell'archivio si "
               "registrano alcuni dati. Copiare l'archivio in una cartella scrivibile, oppure "
               "rendere scrivibile il disco, e riprovare.");
}

// Only the copy's path is known here, so the content is described by the general words of
// kNonCreati and not entry by entry.
QString TestoCopiaEstranea(const QString& copia) {
    return QStringLiteral("Il file ") + copia +
           QStringLiteral(" non è una copia di sicurezza di un archivio di ") + TitoloProgramma +
           QStringLiteral(": l'archivio che contiene ha ") + kNonCreati +
           QStringLiteral(" L'archivio non viene recuperato.");
}

// Each cause reads only its own fields of e: Tabelle for unreadable tables, Tabelle with Colonne
// for duplicates, Perdite for lost rows. ComprimiRipara shows the result or, when its caller
// passed danno, stores it there as the error's description.
QString TestoArchivioIrreparabile(const jet::ArchivioIrreparabile& e) {
    using Causa = jet::ArchivioIrreparabile::Causa;
    switch (e.Perche) {
        case Causa::Tabelle: {
            QStringList parole;
            for (const QString& t : e.Tabelle) parole << NomeInParole(t);
            return kArchivioDanneggiato + QStringLiteral("non è possibile leggere ") +
                   ElencoParole(parole) + kRiparazioneImpossibile;
        }
        // Borrows the catalogue's entry in NomeInParole, giving "l'elenco delle tabelle e degli
        // indici (sqlite_master)".
        case Causa::Catalogo:
            return kArchivioDanneggiato + QStringLiteral("non è possibile leggere ") +
                   NomeInParole(QStringLiteral("sqlite_master")) + kRiparazioneImpossibile;
        case Causa::Troncato:
            return kArchivioDanneggiato +
                   QStringLiteral("il file è più corto del dovuto, ne mancano le ultime pagine") +
                   kRiparazioneImpossibile;
        case Causa::DimensionePagine:
            return kArchivioDanneggiato +
                   QStringLiteral(
                       "l'intestazione del file indica una dimensione delle pagine "
                       "che il file non ha") +
                   kRiparazioneImpossibile;
        case Causa::Duplicati:
            return kArchivioDanneggiato + TestoDuplicati(e.Tabelle, e.Colonne) +
                   kRiparazioneImpossibile;
        // Has its own ending instead of kRiparazioneImpossibile: the repair could have gone on
        // without these rows, so it is described as not carried out, not as impossible.
        // ComprimiRipara does not show this text itself, as the user has just answered No; it only
        // hands it back through danno.
        case Causa::RighePerdute:
            return kArchivioDanneggiato + TestoPerdite(e.Perdite) +
                   QStringLiteral(
                       ". La riparazione non è stata eseguita e l'archivio è stato "
                       "lasciato com'era.");
    }
    // The switch has no default; a cause without a case of its own falls through to the
    // description the error came with.
    return e.Description;
}

// Lists the losses with the same TestoPerdite used when the repair is given up, so both messages
// name the same rows. conservato is the name the damaged file will get, known before the answer;
// ComprimiRipara returns that answer to jet::RiparaECompatta through its conferma callback.
bool ConfermaRighePerdute(const QVector<jet::RighePerdute>& perdite, const QString& conservato) {
    return Messaggio(kArchivioDanneggiato + TestoPerdite(perdite) +
                         QStringLiteral(".\r\n\r\nContinuare la riparazione senza queste righe? "
                                        "L'archivio danneggiato sarà conservato così com'è "
                                        "accanto a quello riparato, con il nome ") +
                         conservato + QStringLiteral(". Rispondendo No l'archivio resta com'era."),
                     TipoMessaggio::Domanda) == RispostaMessaggio::Si;
}
