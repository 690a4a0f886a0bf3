/*
 * Holds the register's column layout, read from T_GRID into a fixed global array, and answers
 * lookups by key or by grid column. CaricaConfigGriglia must run first: until then NrColonne is -1
 * and every lookup finds nothing. An index into the array and a grid column number are different
 * things, and the functions here convert one to the other. Lookups are linear and return the first
 * match, so with duplicate keys or columns the earlier descriptor wins.
 */
#include "register/ColonneGriglia.h"

#include "platform/errore.h"
#include "startup/DatiArchivio.h"
#include "startup/modUtil.h"

ColonnaGriglia ColonneGriglia[MaxColonneGriglia];
short NrColonne = -1;
short UltimaColonnaVisibile = 1;

namespace {

QString TestoObbligatorio(const QVariant& v) {
    if (jet::IsNull(v)) throw Errore(94, QStringLiteral("Uso non valido di Null"));
    return v.toString();
}

// Jet stores True as -1, so the test is for nonzero rather than for 1.
bool Flag(const QVariant& v) { return NzNum(v).toDouble() != 0; }

}  // namespace

void CaricaConfigGriglia() {
    jet::RecordsetPtr rs =
        DatiArchivio().DbArchivio->OpenRecordset(QStringLiteral("T_GRID"), jet::dbOpenTable);
    // Read whole before anything changes: a failing row leaves the layout
    // that was loaded.
    QVector<ColonnaGriglia> lette;
    for (; !rs->Eof(); rs->MoveNext()) {
        // The limit is checked before the next row is added, so a table of exactly
        // MaxColonneGriglia rows loads and one more raises the error.
        if (lette.size() == MaxColonneGriglia)
            throw Errore(9, QStringLiteral("Indice non incluso nell'intervallo"));
        ColonnaGriglia c;
        c.name = TestoObbligatorio(rs->Fields("name").Value());
        c.Caption = NzStr(rs->Fields("Caption").Value());
        c.Field = TestoObbligatorio(rs->Fields("Field").Value());
        const QVariant desc = rs->Fields("Desc").Value();
        // A Null Desc, like a Null LinkID below, becomes the text "0", while a Null name, Field or
        // type stops the load with error 94.
        c.Desc = jet::IsNull(desc) ? QStringLiteral("0") : desc.toString();
        c.type = TestoObbligatorio(rs->Fields("type").Value());
        const QVariant link = rs->Fields("LinkID").Value();
        c.LinkID = jet::IsNull(link) ? QStringLiteral("0") : link.toString();
        c.Column = short(NzNum(rs->Fields("Column").Value()).toInt());
        c.Enabled = Flag(rs->Fields("Enabled").Value());
        c.visible = Flag(rs->Fields("visible").Value());
        c.editallowed = Flag(rs->Fields("editallowed").Value());
        c.obb = Flag(rs->Fields("obb").Value());
        c.userconfig = Flag(rs->Fields("userconfig").Value());
        c.Showbutton = Flag(rs->Fields("Showbutton").Value());
        c.width = NzNum(rs->Fields("width").Value()).toDouble();
        lette.push_back(c);
    }
    rs->Close();
    // A shorter table leaves old descriptors beyond its end, so loops must stop at NrColonne: 20
    // rows set it to 19, an empty table to -1.
    for (int i = 0; i < lette.size(); ++i) ColonneGriglia[i] = lette[i];
    NrColonne = short(lette.size() - 1);
}

short IndiceColonna(const QString& chiave) {
    for (short i = 0; i <= NrColonne; ++i)
        if (ColonneGriglia[i].name.compare(chiave, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

short NumColonna(const QString& chiave) {
    const short i = IndiceColonna(chiave);
    // The result is the descriptor's Column as stored, which may itself be below 1; callers test
    // for < 1, not just for -1.
    return i < 0 ? short(-1) : ColonneGriglia[i].Column;
}

short IndiceDaNumColonna(short colonna) {
    for (short i = 0; i <= NrColonne; ++i)
        if (ColonneGriglia[i].Column == colonna) return i;
    return -1;
}

QString NomeColonna(short colonna) {
    const short i = IndiceDaNumColonna(colonna);
    // Unlike the lookups above, an unknown column raises error 9 here instead of returning a value
    // to test.
    if (i < 0) throw Errore(9, QStringLiteral("Indice non incluso nell'intervallo"));
    return ColonneGriglia[i].name;
}
