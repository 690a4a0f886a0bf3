// What freexl does not give of a .xls, read from the workbook's records
// (the compound file opened by libgsf, its directory checked first, then
// every record of the workbook stream, ControllaRecordXls): the
// sheet the workbook opens on (WINDOW1's current tab, a position among the
// BOUNDSHEET records) and the cells freexl reads as empty or as another
// value: the results FORMULA records store (a number, a text in the STRING
// record that follows, a boolean, an error), the texts of RSTRING records
// (a text with runs of fonts, as Gnumeric writes one in BIFF7 and BIFF8),
// BOOLERR's booleans and errors (freexl gives 1 or 0). A cell record that
// cannot be read whole (cut short, a text longer than its record, a formula
// whose text result never comes, a record of the older BIFF versions) is
// marked unreadable with what could be read of it, never left empty.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <QFile>
#include <QtEndian>

#include "platform/GiornoZero.h"
#include "platform/grid/LeggiFoglioCartellaXls.h"
#include "platform/grid/LeggiFoglioInterno.h"
#include "platform/grid/LeggiFoglioRecordXls.h"

namespace grid::interno {

namespace {

// A GObject reference, released when it goes.
template <class T>
struct Rif {
    T* p = nullptr;
    ~Rif() {
        if (p) g_object_unref(p);
    }
};

// The records of the workbook stream, one at a time.
class Record {
public:
    explicit Record(GsfInput* in) : in_(in) {}
    bool Prossimo() {
        const guint8* testa = gsf_input_read(in_, 4, nullptr);
        if (!testa) return false;
        tipo = qFromLittleEndian<quint16>(testa);
        const quint16 n = qFromLittleEndian<quint16>(testa + 2);
        dati.clear();
        if (n == 0) return true;
        const guint8* d = gsf_input_read(in_, n, nullptr);
        if (!d) return false;
        dati = QByteArray(reinterpret_cast<const char*>(d), n);
        return true;
    }
    bool Vai(quint32 posizione) { return gsf_input_seek(in_, posizione, G_SEEK_SET) == 0; }
    quint16 U16(int i) const {
        return i + 2 <= dati.size() ? qFromLittleEndian<quint16>(dati.constData() + i) : 0;
    }
    quint32 U32(int i) const {
        return i + 4 <= dati.size() ? qFromLittleEndian<quint32>(dati.constData() + i) : 0;
    }
    quint8 U8(int i) const { return i < dati.size() ? quint8(dati[i]) : 0; }

    quint16 tipo = 0;
    QByteArray dati;

private:
    GsfInput* in_;
};

// A text of n characters from position i: BIFF8 with its flags byte
// (characters of one byte or two; the counts of rich-text runs and of
// phonetic data before the characters), BIFF5 of one byte in the code page.
// The characters the record holds; intera false when it ends first.
QString Stringa(const QByteArray& d, int i, int n, bool biff8, bool& intera) {
    intera = false;
    if (!biff8) {
        intera = i + n <= d.size();
        return DaWindows1252(d.mid(i, n));
    }
    if (i >= d.size()) return QString();
    const quint8 opzioni = quint8(d[i++]);
    if (opzioni & 0x08) i += 2;
    if (opzioni & 0x04) i += 4;
    if (!(opzioni & 1)) {
        intera = qint64(i) + n <= d.size();
        return QString::fromLatin1(d.mid(i, n));
    }
    const int presenti = int(qBound(qint64(0), (qint64(d.size()) - i) / 2, qint64(n)));
    intera = presenti == n;
    QString testo(presenti, Qt::Uninitialized);
    for (int k = 0; k < presenti; ++k)
        testo[k] = QChar(qFromLittleEndian<quint16>(d.constData() + i + 2 * k));
    return testo;
}

QString Stringa(const QByteArray& d, int i, int n, bool biff8) {
    bool intera = false;
    return Stringa(d, i, n, biff8, intera);
}

// A cell whose record is there but cannot be read whole: kept as a
// non-empty cell holding what could be read, which the importer refuses.
CellaLetta Illeggibile(const QString& letto = QString()) {
    CellaLetta c;
    c.tipo = CellaLetta::Testo;
    c.testo = letto;
    c.illeggibile = true;
    return c;
}

// The text of a text record: the text, or what was read of it.
CellaLetta CellaStringa(const QByteArray& d, int i, int n, bool biff8) {
    bool intera = false;
    const QString testo = Stringa(d, i, n, biff8, intera);
    return intera ? CellaTesto(testo) : Illeggibile(testo);
}

QString Errore(quint8 codice) {
    switch (codice) {
        case 0x00: return QStringLiteral("#NULL!");
        case 0x07: return QStringLiteral("#DIV/0!");
        case 0x0F: return QStringLiteral("#VALUE!");
        case 0x17: return QStringLiteral("#REF!");
        case 0x1D: return QStringLiteral("#NAME?");
        case 0x24: return QStringLiteral("#NUM!");
        default: return QStringLiteral("#N/A");
    }
}

}  // namespace

CelleXls LeggiCelleXls(const QString& percorso) {
    CelleXls f;
    Rif<GsfInput> file;
    Rif<GsfInfile> ole;
    Rif<GsfInput> flusso;
    file.p = gsf_input_stdio_new(QFile::encodeName(percorso).constData(), nullptr);
    if (file.p) ole.p = gsf_infile_msole_new(file.p, nullptr);
    if (!ole.p) throw ErroreLettura(MotivoDanneggiato());
    ControllaCartellaXls(file.p);
    flusso.p = gsf_infile_child_by_name(ole.p, "Workbook");
    if (!flusso.p) flusso.p = gsf_infile_child_by_name(ole.p, "Book");
    if (!flusso.p) throw ErroreLettura(MotivoDanneggiato());

    Record r(flusso.p);
    // The globals: the sheets, the current tab, the cell formats that show
    // dates, the date system.
    struct Foglio {
        quint32 posizione;
        QString nome;
    };
    QVector<Foglio> fogli;
    QVector<quint16> formatiXf;
    QHash<int, bool> codici;
    int attivo = 0;
    bool biff8 = true, data1904 = false;
    while (r.Prossimo() && r.tipo != 0x000A) {
        switch (r.tipo) {
            case 0x0809:
                biff8 = r.U16(0) >= 0x0600;
                break;
            case 0x0085:
                fogli.push_back({r.U32(0), Stringa(r.dati, 7, r.U8(6), biff8)});
                break;
            case 0x003D:
                attivo = r.U16(10);
                break;
            case 0x00E0:
                formatiXf << r.U16(2);
                break;
            case 0x041E:
                codici[r.U16(0)] = CodiceData(biff8 ? Stringa(r.dati, 4, r.U16(2), true)
                                                    : Stringa(r.dati, 3, r.U8(2), false));
                break;
            case 0x0022:
                data1904 = r.U16(0) == 1;
                break;
        }
    }
    if (attivo >= fogli.size()) attivo = 0;
    // Every sheet's records, before freexl reads any.
    ControllaRecordXls(flusso.p, attivo);
    if (fogli.isEmpty()) return f;
    f.foglio = fogli[attivo].nome;
    const QDate giornoZero = data1904 ? QDate(1904, 1, 1) : kGiornoZero;
    const auto data = [&](quint16 xf) {
        return FormatoData(xf < formatiXf.size() ? formatiXf[xf] : 0, codici);
    };

    // The sheet's records up to its end (an embedded chart has a BOF and
    // an EOF of its own).
    if (!r.Vai(fogli[attivo].posizione)) return f;
    qint64 attesa = -1;  // the cell whose text result the next STRING holds
    const auto cella = [&](int riga, int colonna) -> CellaLetta* {
        if (colonna >= kColonneLette) return nullptr;
        return &f.celle[qint64(riga) * kColonneLette + colonna];
    };
    for (int livello = 0; r.Prossimo();) {
        if (r.tipo == 0x0809) ++livello;
        if (r.tipo == 0x000A && --livello <= 0) break;
        if (r.tipo == 0x0207 && attesa >= 0) {
            f.celle[attesa] = CellaStringa(r.dati, 2, r.U16(0), biff8);
            attesa = -1;
            continue;
        }
        // A cell record begins with its row and column.
        if (r.dati.size() < 4) continue;
        const quint16 riga = r.U16(0), colonna = r.U16(2);
        switch (r.tipo) {
            case 0x0006: {
                attesa = -1;
                CellaLetta* c = cella(riga, colonna);
                if (!c) break;
                if (r.dati.size() < 20) {
                    *c = Illeggibile();
                } else if (r.U16(12) != 0xFFFF) {
                    const double n = qFromLittleEndian<double>(r.dati.constData() + 6);
                    *c = data(r.U16(4)) ? CellaGiorno(n, giornoZero) : CellaNumero(n);
                } else {
                    switch (r.U8(6)) {
                        case 0:
                            // Until its STRING comes.
                            *c = Illeggibile();
                            attesa = qint64(riga) * kColonneLette + colonna;
                            break;
                        case 1:
                            *c = CellaTesto(r.U8(8) ? QStringLiteral("Vero")
                                                    : QStringLiteral("Falso"));
                            break;
                        case 2:
                            *c = CellaTesto(Errore(r.U8(8)));
                            break;
                        case 3:  // an empty text
                            *c = CellaLetta();
                            break;
                        default:
                            *c = Illeggibile();
                            break;
                    }
                }
                break;
            }
            case 0x00D6:
                if (CellaLetta* c = cella(riga, colonna))
                    *c = CellaStringa(r.dati, 8, r.U16(6), biff8);
                break;
            case 0x0205:
                if (CellaLetta* c = cella(riga, colonna))
                    *c = r.dati.size() < 8 ? Illeggibile()
                         : r.U8(7)         ? CellaTesto(Errore(r.U8(6)))
                                           : CellaTesto(r.U8(6) ? QStringLiteral("Vero")
                                                                : QStringLiteral("Falso"));
                break;
            // INTEGER, NUMBER, LABEL and BOOLERR of BIFF2, FORMULA of BIFF3
            // and BIFF4: no reader of these versions stands behind them.
            case 0x0002:
            case 0x0003:
            case 0x0004:
            case 0x0005:
            case 0x0206:
            case 0x0406:
                if (CellaLetta* c = cella(riga, colonna)) *c = Illeggibile();
                break;
        }
    }
    return f;
}

}  // namespace grid::interno
