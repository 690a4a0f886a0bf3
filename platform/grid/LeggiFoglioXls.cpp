// Old .xls workbooks through freexl. The compound file's directory and
// every record of the workbook stream, each sheet's included, are checked
// before freexl reads them (LeggiCelleXls, ControllaRecordXls). The sheet
// read is the one
// the workbook opens on; its declared size is checked on the library's
// metadata-only open, before it allocates the cells. The cells freexl reads
// as empty or misreads (a formula's stored result, never evaluated, a rich
// text, a boolean, an error, a record it cannot read) come from the
// workbook's records.
#include <freexl.h>

#include <QFile>
#include <cmath>

#include "platform/grid/LeggiFoglioInterno.h"

namespace grid::interno {

namespace {

class Maniglia {
public:
    ~Maniglia() {
        if (h_) freexl_close(h_);
    }
    const void** operator&() { return &h_; }
    const void* get() const { return h_; }

private:
    const void* h_ = nullptr;
};

// The sheet named nome, else the first: its position.
unsigned short Foglio(const void* h, const QString& nome) {
    unsigned int fogli = 0;
    freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &fogli);
    for (unsigned int i = 0; i < fogli && i < 65536; ++i) {
        const char* n = nullptr;
        if (freexl_get_worksheet_name(h, unsigned(i), &n) == FREEXL_OK && n &&
            QString::fromUtf8(n) == nome)
            return (unsigned short)(i);
    }
    return 0;
}

// The declared rows and columns of the sheet at that position; false when
// the library cannot tell.
bool Dimensioni(const void* h, unsigned short foglio, unsigned int& righe,
                unsigned short& colonne) {
    return freexl_select_active_worksheet(h, foglio) == FREEXL_OK &&
           freexl_worksheet_dimensions(h, &righe, &colonne) == FREEXL_OK;
}

void ControllaCifratura(const void* h) {
    unsigned int protetto = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &protetto) == FREEXL_OK &&
        protetto == FREEXL_BIFF_OBFUSCATED)
        throw ErroreLettura(MotivoDanneggiato());
}

}  // namespace

FoglioLetto LeggiXls(const QString& percorso, Avanzamento& avanzamento) {
    const QByteArray nome = QFile::encodeName(percorso);
    unsigned int righe = 0;
    unsigned short colonne = 0, foglio = 0;
    // The records read by us, then by freexl, make the first half of the
    // progress; the cells, row by row, the second.
    const CelleXls proprie = LeggiCelleXls(percorso);
    avanzamento.Porta(250, 1000);
    {
        Maniglia info;
        if (freexl_open_info(nome.constData(), &info) != FREEXL_OK)
            throw ErroreLettura(MotivoDanneggiato());
        ControllaCifratura(info.get());
        unsigned int fogli = 0;
        if (freexl_get_info(info.get(), FREEXL_BIFF_SHEET_COUNT, &fogli) != FREEXL_OK || fogli == 0)
            throw ErroreLettura(MotivoDanneggiato());
        foglio = Foglio(info.get(), proprie.foglio);
        if (!Dimensioni(info.get(), foglio, righe, colonne))
            throw ErroreLettura(MotivoDanneggiato());
        if (qint64(righe) * qint64(colonne) > kMassimoCelleXls)
            throw ErroreLettura(MotivoTroppoGrande());
    }

    Maniglia h;
    if (freexl_open(nome.constData(), &h) != FREEXL_OK) throw ErroreLettura(MotivoDanneggiato());
    avanzamento.Porta(500, 1000);
    ControllaCifratura(h.get());
    if (!Dimensioni(h.get(), foglio, righe, colonne)) throw ErroreLettura(MotivoDanneggiato());
    // freexl refuses a value of its own outside the sheet's declared size:
    // so are the others, never dropped.
    for (auto k = proprie.celle.cbegin(); k != proprie.celle.cend(); ++k)
        if (k.key() / kColonneLette >= righe || k.key() % kColonneLette >= colonne)
            throw ErroreLettura(MotivoDanneggiato());

    RaccoltaRighe f;
    const unsigned short ultima = qMin<unsigned short>(colonne, kColonneLette);
    for (unsigned int r = 0; r < righe; ++r) {
        for (unsigned short c = 0; c < ultima; ++c) {
            const auto k = proprie.celle.constFind(qint64(r) * kColonneLette + c);
            if (k != proprie.celle.constEnd()) {
                *f.Cella(c) = *k;
                continue;
            }
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h.get(), r, c, &v) != FREEXL_OK)
                throw ErroreLettura(MotivoDanneggiato());
            switch (v.type) {
                case FREEXL_CELL_INT:
                    f.Numero(c, v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    f.Numero(c, v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_TIME:
                    f.Testo(c, QString::fromUtf8(v.value.text_value));
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME: {
                    // "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss": the date part only.
                    const QDate d = DataIsoIniziale(QString::fromLatin1(v.value.text_value));
                    if (d.isValid())
                        *f.Cella(c) = CellaData(d);
                    else
                        f.Testo(c, QString::fromUtf8(v.value.text_value));
                    break;
                }
                default:
                    break;
            }
        }
        f.FineRiga(r);
        avanzamento.Porta(qint64(righe) + r + 1, 2 * qint64(righe));
    }
    return f.Foglio();
}

}  // namespace grid::interno
