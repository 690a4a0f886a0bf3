/*
 * Adds categories and their sub-categories to the archive's shared recordsets, passing over names
 * that are already there. The list overload and CreaCategorieUso both end in the single-category
 * CreaGruppi. That one finds or stores the category first, because the sub-categories are looked
 * up and stored under its ID. No transaction is opened here, so undoing earlier rows after an
 * error is up to the caller.
 */
#include "masterdata/CreaGruppi.h"

#include <QStringList>

#include "masterdata/ListeCategorie.h"
#include "startup/DatiArchivio.h"
#include "startup/NomiUguali.h"

namespace {

QStringList NomiLista(const QString& lista) {
    QStringList nomi;
    if (lista.isEmpty()) return nomi;
    // The first empty piece ends the list: "Casa, Auto,,Varie" gives Casa and Auto, and Varie is
    // not reached.
    for (const QString& pezzo : (lista + QLatin1Char(',')).split(QLatin1Char(','))) {
        const QString nome = pezzo.trimmed();
        if (nome.isEmpty()) break;
        nomi << nome;
    }
    return nomi;
}

}  // namespace

void CreaGruppi(short tipo, const QString& nome, const QString& lista) {
    TDatiArchivio& d = DatiArchivio();
    const QStringList nomi = NomiLista(lista);

    // Names compare by the rule of StessoNome.
    qint32 gruppoID = IDStessoNome({QStringLiteral("T_Gruppi")}, nome);
    if (gruppoID == 0) {
        jet::Recordset& g = *d.rsGruppi;
        try {
            g.AddNew();
            g.Fields("Desc") = nome;
            g.Fields("tpo") = tipo;
            g.Update();
        } catch (...) {
            g.AnnullaModifica();
            throw;
        }
        // Moves the cursor onto the row just stored, so that the GruppoID read next is the new
        // one.
        g.setBookmark(g.LastModified());
        gruppoID = g.Fields("GruppoID").Value().toInt();
    }

    jet::Recordset& s = *d.rsSottogruppi;
    for (const QString& sotto : nomi) {
        // The search is limited to this gruppoID, so the same sub-category name may stand under
        // two categories.
        if (IDStessoNome({QStringLiteral("T_Sottogruppi"), QStringLiteral("Desc"),
                          QStringLiteral("GruppoID"), gruppoID},
                         sotto) != 0)
            continue;
        try {
            s.AddNew();
            s.Fields("Desc") = sotto;
            s.Fields("GruppoID") = gruppoID;
            s.Update();
        } catch (...) {
            s.AnnullaModifica();
            throw;
        }
    }
}

void CreaGruppi(std::span<const CategoriaPredefinita> lista) {
    for (const CategoriaPredefinita& c : lista)
        CreaGruppi(c.Tipo, QString::fromUtf8(c.Nome), QString::fromUtf8(c.Sottocategorie));
}

void CreaCategorieUso(QChar uso, int settore) {
    if (uso == QLatin1Char('A')) {
        CreaGruppi(ListaAttivita());
        CreaGruppi(ListaSettore(settore));
    } else {
        CreaGruppi(ListaFamiglia());
    }
}
