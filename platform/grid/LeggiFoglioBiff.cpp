// What freexl does not give of a .xls, read from the workbook's records
// (the compound file opened by libgsf): the sheet the workbook opens on
// (WINDOW1's current tab, a position among the BOUNDSHEET records) and the
// results its FORMULA records store (a number, a text in the STRING record
// that follows, a boolean, an error), which freexl reads as empty cells.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <QFile>
#include <QtEndian>

#include "platform/grid/LeggiFoglioInterno.h"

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
// (characters of one byte or two), BIFF5 of one byte in the code page.
QString Stringa(const QByteArray& d, int i, int n, bool biff8) {
    if (!biff8) return DaWindows1252(d.mid(i, n));
    const bool larga = i < d.size() && (quint8(d[i]) & 1);
    ++i;
    if (!larga) return QString::fromLatin1(d.mid(i, n));
    QString s;
    for (int k = 0; k < n && i + 2 * k + 2 <= d.size(); ++k)
        s += QChar(qFromLittleEndian<quint16>(d.constData() + i + 2 * k));
    return s;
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

FormuleXls LeggiFormuleXls(const QString& percorso) {
    FormuleXls f;
    Rif<GsfInput> file;
    Rif<GsfInfile> ole;
    Rif<GsfInput> flusso;
    file.p = gsf_input_stdio_new(QFile::encodeName(percorso).constData(), nullptr);
    if (file.p) ole.p = gsf_infile_msole_new(file.p, nullptr);
    if (ole.p) flusso.p = gsf_infile_child_by_name(ole.p, "Workbook");
    if (ole.p && !flusso.p) flusso.p = gsf_infile_child_by_name(ole.p, "Book");
    if (!flusso.p) return f;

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
    if (fogli.isEmpty()) return f;
    if (attivo >= fogli.size()) attivo = 0;
    f.foglio = fogli[attivo].nome;
    const QDate giornoZero = data1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const auto data = [&](quint16 xf) {
        return FormatoData(xf < formatiXf.size() ? formatiXf[xf] : 0, codici);
    };

    // The sheet's records up to its end (an embedded chart has a BOF and
    // an EOF of its own).
    if (!r.Vai(fogli[attivo].posizione)) return f;
    qint64 attesa = -1;  // the cell whose text result the next STRING holds
    for (int livello = 0; r.Prossimo();) {
        if (r.tipo == 0x0809) ++livello;
        if (r.tipo == 0x000A && --livello <= 0) break;
        if (r.tipo == 0x0207 && attesa >= 0) {
            const int n = r.U16(0);
            f.risultati[attesa] = CellaTesto(Stringa(r.dati, 2, n, biff8));
            attesa = -1;
        }
        if (r.tipo != 0x0006 || r.dati.size() < 20) continue;
        attesa = -1;
        const quint16 riga = r.U16(0), colonna = r.U16(2);
        if (colonna >= kColonneLette) continue;
        const qint64 chiave = qint64(riga) * kColonneLette + colonna;
        if (r.U16(12) != 0xFFFF) {
            const double n = qFromLittleEndian<double>(r.dati.constData() + 6);
            f.risultati[chiave] = data(r.U16(4)) ? CellaGiorno(n, giornoZero) : CellaNumero(n);
            continue;
        }
        switch (r.U8(6)) {
            case 0:
                attesa = chiave;
                break;
            case 1:
                f.risultati[chiave] =
                    CellaTesto(r.U8(8) ? QStringLiteral("Vero") : QStringLiteral("Falso"));
                break;
            case 2:
                f.risultati[chiave] = CellaTesto(Errore(r.U8(8)));
                break;
        }
    }
    return f;
}

}  // namespace grid::interno
