/*
 * Reads a sheet's header row into an array of column positions and reports what that array lacks.
 * ColonneImportExcel fills the array through TestoCella, and the two message functions then read
 * it, so it has to be built first and from the same row. An empty message means there is nothing
 * to report.
 */
#include "exchange/ColonneImportExcel.h"

#include <algorithm>

#include "platform/jet/jet.h"

namespace importazione {

namespace {

struct Parole {
    Colonna colonna;
    std::initializer_list<const char*> parole;
};

// Keywords must be in lower case, since the heading is lowered before the exact comparison.
const Parole kParole[] = {
    {Data, {"data", "giorno"}},
    {Gruppo, {"gruppo"}},
    {Sottogruppo, {"sottogruppo"}},
    {Risorsa, {"risorsa"}},
    {Modalita, {"modalità", "modalita", "modalita'", "mod"}},
    {Entrata, {"entrata", "entrate", "ent"}},
    {Uscita, {"uscita", "uscite", "usc"}},
    {Saldato, {"s", "saldo", "sal"}},
    {Descrizione, {"descrizione", "desc", "descr"}},
    {Soggetto, {"soggetto"}},
    {Destinazione, {"destinazione"}},
    {Riferimento, {"rif", "riferimento"}},
    {Controllo, {"c", "controllo", "check"}},
};

}  // namespace

QString TestoCella(const grid::CellaLetta& c) {
    switch (c.tipo) {
        case grid::CellaLetta::Testo:
            return c.testo;
        case grid::CellaLetta::Numero:
            return jet::TestoNumero(c.numero);
        case grid::CellaLetta::Data:
            // In a Qt format MM is the month, while mm would give minutes.
            return c.DataCella().toString(QStringLiteral("dd/MM/yyyy"));
        default:
            return QString();
    }
}

PosizioniColonne ColonneImportExcel(const grid::FoglioLetto& foglio, int rigaIntestazione) {
    // Zero-filled, so a column never matched stays 0; real positions start at 1.
    PosizioniColonne p{};
    for (int c = 1; c <= grid::kColonneLette; ++c) {
        const QString testo = TestoCella(foglio.Cella(rigaIntestazione, c)).trimmed().toLower();
        if (testo.isEmpty()) continue;
        // No early exit: with "Entrate" in column 4 and "Ent" in column 9, the later match
        // overwrites and Entrata ends as 9.
        for (const Parole& k : kParole)
            for (const char* parola : k.parole)
                if (testo == QString::fromUtf8(parola)) p[k.colonna] = c;
    }
    return p;
}

QString ColonneMancanti(const PosizioniColonne& p) {
    QString messaggio;
    if (p[Data] == 0) messaggio += QStringLiteral("Colonna 'DATA' non trovata! ");
    if (p[Gruppo] == 0) messaggio += QStringLiteral("Colonna 'GRUPPO' non trovata! ");
    if (p[Risorsa] == 0) messaggio += QStringLiteral("Colonna 'RISORSA' non trovata! ");
    if (p[Entrata] == 0 && p[Uscita] == 0)
        messaggio += QStringLiteral("Colonne 'ENTRATA' e 'USCITA' non trovate! ");
    return messaggio;
}

QString IntestazioniIlleggibili(const grid::FoglioLetto& foglio, int rigaIntestazione,
                                const PosizioniColonne& p) {
    QString messaggio;
    // An unreadable heading counts only if its column is in p, so one that matched no keyword, or
    // lost to a column further right, is passed over.
    for (int c = 1; c <= grid::kColonneLette; ++c)
        if (foglio.Cella(rigaIntestazione, c).illeggibile && std::count(p.begin(), p.end(), c))
            messaggio += QStringLiteral("Intestazione non leggibile nella cella %1! ")
                             .arg(grid::RiferimentoCella(rigaIntestazione, c));
    return messaggio;
}

}  // namespace importazione
