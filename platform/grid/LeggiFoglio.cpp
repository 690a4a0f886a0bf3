// The sheet reader's front: the checks of size and zip directory made before
// any library reads the file, the choice of reader by content, the formula
// check and the reasons shown to the user.
#include "platform/grid/LeggiFoglio.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <orcus/format_detection.hpp>
#include <orcus/types.hpp>

#include "platform/grid/LeggiFoglioInterno.h"

namespace grid {

QString MotivoFormatoSconosciuto() {
    return QStringLiteral(
        "Formato del file non riconosciuto: sono accettati file .xlsx, .xls, .ods e .csv.");
}

QString MotivoDanneggiato() {
    return QStringLiteral("Il file è danneggiato oppure non è un foglio di calcolo leggibile.");
}

QString MotivoTroppoGrande() {
    return QStringLiteral("Il file è troppo grande per essere importato.");
}

QString MotivoCarattereNullo(int riga, int colonna) {
    return QStringLiteral(
               "Il file contiene un carattere nullo (cella %1): non è un foglio di "
               "calcolo leggibile.")
        .arg(RiferimentoCella(riga, colonna));
}

const CellaLetta& FoglioLetto::Cella(int r, int c) const {
    static const CellaLetta vuota;
    if (r < 1 || r > righe.size() || c < 1 || c > righe[r - 1].size()) return vuota;
    return righe[r - 1][c - 1];
}

bool FoglioLetto::RigaVuota(int r) const {
    if (r < 1 || r > righe.size()) return true;
    for (const CellaLetta& c : righe[r - 1])
        if (!c.Vuoto()) return false;
    return true;
}

QString RiferimentoCella(int riga, int colonna) {
    QString lettere;
    for (int c = colonna; c > 0; c = (c - 1) / 26) lettere.prepend(QChar('A' + (c - 1) % 26));
    return lettere + QString::number(riga);
}

void ControllaFormule(const FoglioLetto& foglio, int ultimaRiga) {
    const int fine = qMin<int>(ultimaRiga, foglio.righe.size());
    for (int r = 1; r <= fine; ++r)
        for (int c = 1; c <= foglio.righe[r - 1].size(); ++c)
            if (foglio.Cella(r, c).formula)
                throw ErroreLettura(
                    QStringLiteral("Il foglio contiene formule (cella %1): salvarlo con i soli "
                                   "valori e ripetere l'importazione.")
                        .arg(RiferimentoCella(r, c)));
}

namespace interno {

CellaLetta* RaccoltaRighe::Cella(int c) {
    if (c < 0 || c >= kColonneLette) return nullptr;
    ultima_ = qMax(ultima_, c);
    return &riga_[size_t(c)];
}

void RaccoltaRighe::Testo(int c, const QString& testo) {
    if (testo.isEmpty()) return;
    if (CellaLetta* cella = Cella(c)) {
        cella->tipo = CellaLetta::Testo;
        cella->testo = testo;
    }
}

void RaccoltaRighe::Numero(int c, double numero) {
    if (!std::isfinite(numero)) {
        Testo(c, std::isnan(numero) ? QStringLiteral("nan")
                 : numero > 0       ? QStringLiteral("inf")
                                    : QStringLiteral("-inf"));
        return;
    }
    if (CellaLetta* cella = Cella(c)) {
        cella->tipo = CellaLetta::Numero;
        cella->numero = numero;
    }
}

void RaccoltaRighe::FineRiga(qint64 r, qint64 volte) {
    int n = ultima_ + 1;
    while (n > 0 && riga_[size_t(n - 1)].Vuoto()) --n;
    ultima_ = -1;
    if (n == 0) return;
    if (r < f_.righe.size() || volte < 1) throw ErroreLettura(MotivoDanneggiato());
    if (r >= kMassimoRighe || volte > kMassimoRighe - r) throw ErroreLettura(MotivoTroppoGrande());
    RigaLetta riga;
    riga.reserve(n);
    for (int c = 0; c < n; ++c) {
        CellaLetta& cella = riga_[size_t(c)];
        if (cella.tipo == CellaLetta::Testo) {
            if (cella.testo.contains(QChar(0)))
                throw ErroreLettura(MotivoCarattereNullo(int(r) + 1, c + 1));
            const auto t = testi_.constFind(cella.testo);
            if (t != testi_.constEnd())
                cella.testo = *t;
            else
                testi_.insert(cella.testo);
        }
        riga.append(std::move(cella));
        cella = CellaLetta();
    }
    f_.righe.resize(qsizetype(r));
    for (qint64 i = 0; i < volte; ++i) f_.righe.append(riga);
}

FoglioLetto RaccoltaRighe::Foglio() {
    testi_.clear();
    f_.righe.squeeze();
    return std::move(f_);
}

CellaLetta CellaData(const QDate& data) {
    CellaLetta c;
    c.tipo = CellaLetta::Data;
    c.numero = double(data.toJulianDay());
    return c;
}

}  // namespace interno

namespace {

// The zip's directory, before any library unpacks it: readable, no entry
// that climbs out of its folder or starts at the root, nothing encrypted,
// at most kMassimoByte once unpacked.
void ControllaZip(const QString& percorso) {
    int errore = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
    if (!z) throw ErroreLettura(MotivoDanneggiato());
    QString motivo;
    quint64 totale = 0;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && motivo.isEmpty(); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            motivo = MotivoDanneggiato();
            break;
        }
        const QString nome = QString::fromUtf8(st.name);
        if (nome.startsWith('/') || nome.startsWith('\\') ||
            nome.split(QRegularExpression(QStringLiteral("[/\\\\]")))
                .contains(QStringLiteral("..")) ||
            ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)) {
            motivo = MotivoDanneggiato();
            break;
        }
        if (st.valid & ZIP_STAT_SIZE) {
            totale += st.size;
            if (st.size > quint64(kMassimoByte) || totale > quint64(kMassimoByte))
                motivo = MotivoTroppoGrande();
        }
    }
    zip_discard(z);
    if (!motivo.isEmpty()) throw ErroreLettura(motivo);
}

// The kind of a zip as orcus tells it from its content.
orcus::format_t FormatoZip(const QString& percorso) {
    QFile di(percorso);
    if (!di.open(QIODevice::ReadOnly)) throw ErroreLettura(MotivoDanneggiato());
    const QByteArray tutto = di.readAll();
    try {
        return orcus::detect(reinterpret_cast<const unsigned char*>(tutto.constData()),
                             size_t(tutto.size()));
    } catch (const std::exception&) {
        throw ErroreLettura(MotivoDanneggiato());
    }
}

}  // namespace

FoglioLetto LeggiFoglio(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) throw ErroreLettura(MotivoDanneggiato());
    if (file.size() > kMassimoByte) throw ErroreLettura(MotivoTroppoGrande());
    const QByteArray inizio = file.peek(8);

    if (inizio.startsWith("PK\x03\x04") || inizio.startsWith("PK\x05\x06")) {
        file.close();
        ControllaZip(percorso);
        const orcus::format_t formato = FormatoZip(percorso);
        if (formato == orcus::format_t::xlsx) return interno::LeggiModello(percorso, false);
        if (formato == orcus::format_t::ods) return interno::LeggiModello(percorso, true);
        throw ErroreLettura(MotivoDanneggiato());
    }
    if (inizio.startsWith("\xD0\xCF\x11\xE0")) {
        file.close();
        return interno::LeggiXls(percorso);
    }
    if (QFileInfo(percorso).suffix().compare(QStringLiteral("csv"), Qt::CaseInsensitive) == 0)
        return interno::LeggiCsv(file.readAll());
    throw ErroreLettura(MotivoFormatoSconosciuto());
}

}  // namespace grid
