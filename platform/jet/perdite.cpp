// The rows a repair would lose, and the damaged file kept beside the
// archive when the user lets the repair go on without them.
//
// A page whose header counts fewer cells than it holds, or an interior page
// that forgets a child, reads without error: its table simply gives fewer
// rows. The indexes, on pages of their own, still list those rows, with the
// values of their columns: the rows an index lists and the table no longer
// gives are the ones a copy from the tables would drop.

#include <unistd.h>

#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cerrno>

#include "platform/jet/interno.h"

namespace jet {

namespace {

// The table's rowids read from its own pages, ascending; false when its
// pages cannot all be read.
bool RowidDellaTabella(Connessione& c, const QString& tabella, QVector<qint64>& rowid) {
    try {
        Istruzione s = c.prepara(QStringLiteral("SELECT rowid FROM main.") + Citato(tabella) +
                                     QStringLiteral(" NOT INDEXED ORDER BY rowid"),
                                 false);
        while (s.passo()) rowid.push_back(sqlite3_column_int64(s.get(), 0));
        return true;
    } catch (const Errore&) {
        return false;
    }
}

// The entries of the index whose rowid the table does not give, with the
// values the index holds for them; what can be read of a damaged index.
void MancantiNellIndice(Connessione& c, const QString& tabella, const IndiceSemplice& ix,
                        const QVector<qint64>& righe, QMap<qint64, QVariantMap>& mancanti) {
    try {
        Istruzione s = c.prepara(LetturaIndice(tabella, ix), false);
        const int rowid = int(ix.colonne.size());
        while (s.passo()) {
            const qint64 r = sqlite3_column_int64(s.get(), rowid);
            if (std::binary_search(righe.begin(), righe.end(), r)) continue;
            QVariantMap& valori = mancanti[r];
            for (int k = 0; k < rowid; ++k) valori.insert(ix.colonne[k], s.valore(k));
        }
    } catch (const Errore&) {
    }
}

}  // namespace

QVector<RighePerdute> RighePerduteDi(Connessione& c) {
    QVector<RighePerdute> perdute;
    for (const QString& tabella : TabelleDi(c)) {
        const QVector<IndiceSemplice> indici = IndiciSempliciDi(c, tabella);
        if (indici.isEmpty()) continue;
        QVector<qint64> righe;
        if (!RowidDellaTabella(c, tabella, righe)) continue;
        QMap<qint64, QVariantMap> mancanti;
        for (const IndiceSemplice& ix : indici) MancantiNellIndice(c, tabella, ix, righe, mancanti);
        if (mancanti.isEmpty()) continue;
        RighePerdute p;
        p.Tabella = tabella;
        for (auto i = mancanti.cbegin(); i != mancanti.cend(); ++i) {
            p.Rowid.push_back(i.key());
            p.Valori.push_back(i.value());
        }
        perdute.push_back(std::move(p));
    }
    return perdute;
}

QString NomeConservato(const QString& percorso, const QString& suffisso) {
    const QFileInfo fi(percorso);
    const QString base = fi.absoluteFilePath() + suffisso;
    QString nome = base;
    for (int n = 2; QFileInfo::exists(nome) || QFileInfo(nome).isSymLink(); ++n)
        nome = base + QString::number(n);
    return nome;
}

void ConservaDanneggiato(const QString& percorso, const QString& conservato) {
    const QByteArray p = QFile::encodeName(percorso), k = QFile::encodeName(conservato);
    // A second name of the same file: the path holds the old file until the
    // copy is renamed over it. Where the file system has no such names, the
    // file moves, and the path is empty for that moment.
    if (::link(p.constData(), k.constData()) == 0) return;
    if (errno != EEXIST && ::rename(p.constData(), k.constData()) == 0) return;
    Solleva(err::AccessoNegato, conservato);
}

}  // namespace jet
