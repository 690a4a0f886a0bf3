// The default lists of categories and sub-categories, as the program's
// vocabulary has them (spelling included). A sector's list runs after the
// business list: a name in both is one category, keeping the business
// list's kind, with the sector's sub-categories after the common ones.
#include "masterdata/CreaGruppi.h"
#include "masterdata/ListeCategorie.h"

// clang-format off
namespace {

// Household use ("F" and "P").
constexpr CategoriaPredefinita kFamiglia[] = {
    {0, "Stipendio", ""},
    {0, "Entrate varie", "Interessi attivi,Regali,Rimborsi"},
    {1, "Abbigliamento", "Calzature,Sportivo,Vestiario,Intimo"},
    {1, "Alimentari", "Macelleria,Pasticceria,Gastronomia,Supermarket"},
    {1, "Auto", "Acquisto,Rate leasing,Assicurazione,Benzina,Bollo,Manutenzione,Pneumatici,Multe,Autostrada"},
    {1, "Beni durevoli", "Computer e periferiche,Elettrodomestici,Video HiFi,Telefonino,Arredamento,Manutenzioni"},
    {1, "Utenze", "Affitto,Acqua,Gas,Luce,Telefono fisso,Cellulare,Abbonamento internet"},
    {1, "Cultura", "Giornali e riviste,Libri,Mostre e musei,Scuola,Corsi"},
    {1, "Intrattenimento", "Videocassette,DVD,CD,Videogiochi,Giochi,Satellite"},
    {1, "Tempo libero", "Luna Park,Ristorante,Pizzeria,Paninoteca,Cinema,Teatro"},
    {1, "Salute", "Medicinali,Visite specialistiche,Ospedale,Attrezzature mediche"},
    {1, "Sport", "Palestra,Piscina,Tennis,Sci e snowboard"},
    {1, "Tasse", "Unico,Bonifica,ICI,Imposta bollo,Rifiuti,Tosap,Canone RAI,Varie"},
    {1, "Trasporti e viaggi", "Aereo,Autobus,Nave,Taxi,Treno,Alloggio,Pacchetto all-inclusive"},
    {1, "Abitazione", "Mutuo,Trasloco,Tingeggiatura,Riparazioni,Manutenzione ordinaria"},
    {1, "Uscite varie", "Commissioni banca,Interessi passivi,Regali"},
};

// Business use ("A"), before the sector's list.
constexpr CategoriaPredefinita kAttivita[] = {
    {0, "Entrate varie", "Interessi attivi,Vendita beni usati"},
    {1, "Automezzi", "Autovetture,Assicurazione,Carburanti e lubrif.,Bollo,Canone leasing,Manutenzione / Riparaz.,Multe,Telepass"},
    {1, "Beni ammortizz.", "Terreni e fabbricati,Mobili e arredi ufficio,Macchine uff./computer,Software,Impianto telefonico,Telefoni cellulari"},
    {1, "Spese banca", "Canone carta di credito,Commissioni,Imposta di bollo,Interessi passivi,Spese tenuta c/c,Spese incasso,Spese gestione fido"},
    {1, "Consulenti", "Avvocato / Notaio"},
    {1, "Imposte e tasse", "Camera di commercio,Irap,Irpeg,Tassa rifiuti,ICI"},
    {1, "Tributi e contributi", "Inail,Inps,Irpef,IVA,Ritenuta d'acconto profess."},
    {1, "Spese generali", "Posta,Materiale di consumo,Assicurazioni,Cancelleria e stampati,Materiali di pulizia,Manutenzioni varie,Spese di vigilanza"},
    {2, "Trasferimento soci", "Ordinario,Straordinario"},
};

// Sector 0, "Industria / Artigianato".
constexpr CategoriaPredefinita kSettore0[] = {
    {0, "Entrate varie", "Recupero insoluti,Cessione brevetti"},
    {0, "Vendite", "Prodotti finiti,Prodotti semilavorati"},
    {1, "Utenze ufficio/locali prod.", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Automezzi", "Autocarri"},
    {1, "Beni ammortizz.", "Scaffali magazzino,Carrelli elevatori,Impianto allarme"},
    {1, "Consulenti", "Agenzia immobiliare,Commercialista,Consulente del lavoro,Contributo associativo"},
    {1, "Imposte e tasse", "Vidimazioni"},
    {1, "Pubblicità", "Sponsorizzazioni,Riviste di settore"},
    {1, "Rappresentanze", "Meeting / Fiere,Omaggi a clienti,Pranzi / Viaggi"},
    {1, "Mutui e finanziamenti", "Leasing locali produzione,Finanziamento soci"},
    {1, "Spese di trasporto", "Corriere espresso"},
    {1, "Spese di produzione", "Materie prime,Prodotti finiti,Semilavorati,Prestazioni di terzi"},
    {1, "Spese varie", "Abbonamenti giornali e riviste,Valori bollati,Sanzioni,Rimborsi clienti"},
    {1, "Stipendi", "Dipendenti produzione,Dipendenti amministrazione,Compensi amministratori"},
    {1, "Spese generali", "Costi sicur. amb. di lavoro,Spese di magazzinaggio"},
};

// Sector 1, "Commercio al dettaglio".
constexpr CategoriaPredefinita kSettore1[] = {
    {0, "Vendite", "Corrispettivi,Fatture"},
    {1, "Utenze negozio/ufficio", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Beni ammortizz.", "Scaffalature,Impianto allarme,Registratore di cassa"},
    {1, "Consulenti", "Agenzia immobiliare,Commercialista,Consulente del lavoro"},
    {1, "Imposte e tasse", "Vidimazioni,Tassa pubblicità / insegne"},
    {1, "Pubblicità", "Sponsorizzazioni,Affissioni,Riviste,Radio,Agenzia grafica"},
    {1, "Mutui e finanziamenti", "Leasing negozio"},
    {1, "Spese di trasporto", "Corriere espresso"},
    {1, "Spese varie", "Giornali e riviste,Valori bollati"},
    {1, "Stipendi", "Dipendenti rep. vendite,Dipendenti magazzino,Dipendenti amministrazione,Compensi amministratori"},
    {1, "Spese generali", "Costi sicur. amb. di lavoro"},
    {1, "Merci c/acquisti", ""},
};

// Sector 2, "Commercio all'ingrosso".
constexpr CategoriaPredefinita kSettore2[] = {
    {0, "Vendite", "Prodotti x la casa,Prodotti x l'ufficio,Prodotti x il tempo libero"},
    {1, "Utenze ufficio/magazzino", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Automezzi", "Autocarri"},
    {1, "Beni ammortizz.", "Scaffali magazzino,Carrelli elevatori,Impianto allarme"},
    {1, "Consulenti", "Agenzia immobiliare,Commercialista,Consulente del lavoro,Contributo associativo"},
    {1, "Imposte e tasse", "Vidimazioni"},
    {1, "Pubblicità", "Sponsorizzazioni"},
    {1, "Rappresentanze", "Meeting / Fiere,Omaggi a clienti,Pranzi / Viaggi"},
    {1, "Mutui e finanziamenti", "Leasing capannone,Finanziamento soci"},
    {1, "Spese di trasporto", "Corriere espresso"},
    {1, "Spese varie", "Abbonamenti giornali e riviste,Valori bollati,Sanzioni,Rimborsi clienti"},
    {1, "Stipendi", "Dipendenti sett. commerciale,Dipendenti magazzino,Compensi amministratori"},
    {1, "Tributi e contributi", "Enasarco"},
    {1, "Spese generali", "Costi sicur. amb. di lavoro,Spese di magazzinaggio,Spese doganali"},
    {1, "Merci c/Acquisti", "Prodotti x la casa,Prodotti x l'ufficio,Prodotti x il tempo libero"},
    {1, "Spese di vendita", "Provvigioni rappresentanti,Premi a clienti"},
};

// Sector 3, "Agricoltura / Allevamento".
constexpr CategoriaPredefinita kSettore3[] = {
    {0, "Entrate varie", "Contributi UE"},
    {0, "Vendite", "Prodotti agricoli,Bestiame,Animali da cortile,Latte"},
    {1, "Utenze", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Automezzi", "Mezzi agricoli,Autocarri"},
    {1, "Beni ammortizz.", "Scaffalature,Impianto riscaltamento serra"},
    {1, "Consulenti", "Contributo associativo"},
    {1, "Imposte e tasse", "Vidimazioni"},
    {1, "Rappresentanze", "Meeting / Fiere,Pranzi / Viaggi"},
    {1, "Mutui e finanziamenti", "Leasing trebbiatrice"},
    {1, "Spese di trasporto", "Corriere espresso"},
    {1, "Stipendi", ""},
    {1, "Acquisti", "Mangimi,Sementi,Concimi,Diserbanti,Lavorazioni di terzi,Bestiame"},
};

// Sector 4, "Consulenza / Studio professionale".
constexpr CategoriaPredefinita kSettore4[] = {
    {0, "Entrate varie", "Rimborso spese"},
    {0, "Prestazioni", "Compensi soggetti a R.A.,Compensi non soggetti a R.A."},
    {1, "Utenze ufficio", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Beni ammortizz.", "Impianto allarme"},
    {1, "Consulenti", "Agenzia immobiliare,Commercialista,Consulente del lavoro"},
    {1, "Imposte e tasse", "Vidimazioni"},
    {1, "Rappresentanze", "Meeting / Fiere,Omaggi a clienti,Pranzi / Viaggi"},
    {1, "Spese di trasporto", "Pony Express"},
    {1, "Spese varie", "Abbonamenti giornali e riviste,Valori bollati,Quota ordine e associazioni"},
    {1, "Stipendi", "Dipendenti,Collaboratori coord. e cont."},
    {1, "Spese generali", "Cablaggi,Pubblicità,Convegni / Corsi aggiorn.,Compensi occasionali"},
    {1, "Movimentazioni c/terzi", "Spese anticipate c/clienti,Anticip. vidimazioni,Antici. valori bollati,Contributo integrativo 2%,Ritenuta Enpam,Altre ritenute"},
};

// Sector 5, "Associazione / Club".
constexpr CategoriaPredefinita kSettore5[] = {
    {0, "Incassi", "Tessere soci,Prestazioni a NON soci,Abbonamenti,Iscrizioni,Vendita gadget"},
    {1, "Utenze locali", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Consulenti", "Commercialista,Consulente del lavoro"},
    {1, "Pubblicità", "Sponsorizzazioni,Radio,Studio grafico"},
    {1, "Rappresentanze", "Meeting / Fiere,Omaggi a clienti,Pranzi / Viaggi,Gadget"},
    {1, "Spese varie", "Giornali e riviste,Rimborsi ad associati"},
    {1, "Stipendi", "Dipendenti,Collaboratori coord. e cont."},
};

// Sector 6, "Altro".
constexpr CategoriaPredefinita kSettore6[] = {
    {0, "Vendite", "Prodotti,Servizi"},
    {1, "Utenze", "Acqua,Affitto,Canone internet,Energia elettrica,Gas,Telefono"},
    {1, "Consulenti", "Commercialista"},
    {1, "Stipendi", ""},
};
}  // namespace
// clang-format on

std::span<const CategoriaPredefinita> ListaFamiglia() { return kFamiglia; }

// Hands out kAttivita as a view, not a copy: the array is constexpr at namespace scope, so it
// lives as long as the program and a caller may keep the span. The length comes from the array, so
// a row added to the table needs no change here. Rows run by kind: 0 first, then 1, with the one
// row of kind 2, "Trasferimento soci", at the end. The numbers agree with those frmTabGruppi keeps
// in tpo: income, expense and both.
std::span<const CategoriaPredefinita> ListaAttivita() { return kAttivita; }

// Gives the sector's own rows and nothing from kAttivita, which the caller has to take first. A
// name shared with kAttivita is spelt alike in both tables, as "Beni ammortizz." is, and carries
// the same kind; it must stay so when either table is edited, or the sector would bring a second
// category instead of adding to the common one.
std::span<const CategoriaPredefinita> ListaSettore(int settore) {
    // The numbers are fixed by these cases, so another sector needs both its array and a case
    // here. The arrays differ in length, from 4 rows to 16; a span without a fixed extent lets one
    // return type serve them.
    switch (settore) {
        // 15 rows, six of them named as in kAttivita, so its 9 rows and these make 9 + 15 - 6 = 18
        // categories. "Entrate varie", for one, has "Interessi attivi" and "Vendita beni usati"
        // from the common list, then "Recupero insoluti" and "Cessione brevetti".
        case 0: return kSettore0;
        // 12 rows with four shared names, hence 9 + 12 - 4 = 17 categories. "Automezzi" is not
        // repeated here, so it has just the common sub-categories.
        case 1: return kSettore1;
        // 16 rows with six shared names, hence 19 categories; the one sector list that extends
        // "Tributi e contributi". "Vendite" and "Merci c/Acquisti" hold the same three
        // sub-category names, so a sub-category is told apart by its parent and name together, the
        // pair ScriviVoceFiglia checks.
        case 2: return kSettore2;
        // 12 rows with five shared names, hence 16 categories. "Bestiame" stands under "Vendite"
        // as income and under "Acquisti" as expense: two sub-categories, not a repeated row.
        case 3: return kSettore3;
        // 12 rows with five shared names, hence 16 categories. "Pubblicità" is a sub-category of
        // "Spese generali" here, while sectors 0, 1, 2 and 5 have it as a category of its own.
        case 4: return kSettore4;
        // 7 rows, of which just "Consulenti" is shared, hence 15 categories. Its own income goes
        // under "Incassi"; "Entrate varie" comes from the common list alone.
        case 5: return kSettore5;
        // 4 rows, the shortest list; "Consulenti" is shared, hence 12 categories.
        case 6: return kSettore6;
        // A negative number or one above 6 gives a span of size 0, so a loop over it does nothing
        // and the business list stands alone. No error is raised: a caller that must tell a wrong
        // number from a valid sector has to check the range itself.
        default: return {};
    }
}
