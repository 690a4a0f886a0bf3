/*
 * Opens a zip package, refuses it if its directory fails the checks, and reads its XML entries
 * token by token. XmlZip gives the Qt reader a piece of up to 64 KiB whenever it runs dry, and
 * reports each piece to its Zip, so letti_ adds up over all entries of one package. An XmlZip
 * keeps a reference to its Zip, which must outlive it.
 */
#include "platform/grid/LeggiFoglioZip.h"

#include <QFile>
#include <QRegularExpression>

namespace grid::interno {

void Danneggiato() { throw ErroreLettura(MotivoDanneggiato()); }

void TroppoGrande() { throw ErroreLettura(MotivoTroppoGrande()); }

Zip::Zip(const QString& percorso) {
    int errore = 0;
    z_ = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &errore);
    if (!z_) Danneggiato();
    static const QRegularExpression separatori(QStringLiteral("[/\\\\]"));
    bool grande = false, guasto = false;
    quint64 totale = 0;
    const zip_int64_t n = zip_get_num_entries(z_, 0);
    for (zip_int64_t i = 0; i < n && !guasto; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z_, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            guasto = true;
            break;
        }
        const QString nome = QString::fromUtf8(st.name);
        // Only a whole path step of ".." is refused, with either separator: "xl/../a" and
        // "xl\..\a" fail, "a..b" passes.
        guasto = nome.startsWith('/') || nome.startsWith('\\') ||
                 nome.split(separatori).contains(QStringLiteral("..")) ||
                 ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE);
        if (st.valid & ZIP_STAT_SIZE) {
            // Each size is cut to one past the bound before it is added: an entry declaring 2^64-1
            // still makes the total too large, where a raw sum could wrap to a small one.
            totale += qMin<quint64>(st.size, quint64(kMassimoXml) + 1);
            grande = grande || totale > quint64(kMassimoXml);
        }
    }
    if (guasto || grande) {
        // The destructor does not run for a constructor that throws, so the archive is released
        // here.
        zip_discard(z_);
        z_ = nullptr;
        if (guasto) Danneggiato();
        TroppoGrande();
    }
}

Zip::~Zip() {
    if (z_) zip_discard(z_);
}

bool Zip::Contiene(const QString& nome) const {
    return zip_name_locate(z_, nome.toUtf8().constData(), 0) >= 0;
}

qint64 Zip::Dimensione(const QString& nome) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z_, nome.toUtf8().constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return 0;
    // The cap also keeps a huge declared size from turning negative in the cast.
    return qint64(qMin<quint64>(st.size, quint64(kMassimoXml)));
}

void Zip::Conta(qint64 n) {
    letti_ += n;
    if (letti_ > kMassimoXml) TroppoGrande();
    if (avanzamento_) avanzamento_->Porta(letti_ - inizio_, attesi_);
}

XmlZip::XmlZip(Zip& z, const QString& nome) : z_(z) {
    f_ = zip_fopen(z.get(), nome.toUtf8().constData(), 0);
    if (!f_) Danneggiato();
}

XmlZip::~XmlZip() { zip_fclose(f_); }

QXmlStreamReader::TokenType XmlZip::Prossimo() {
    for (;;) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t != QXmlStreamReader::Invalid) {
            inAttesa_ = 0;
            // The reader keeps every open element: the depth is bounded
            // before it grows.
            if (t == QXmlStreamReader::StartElement && ++profondita_ > kMassimoProfondita)
                Danneggiato();
            if (t == QXmlStreamReader::EndElement) --profondita_;
            // The start tags were looked at in the units the first bytes
            // tell; a declaration of other units would read them otherwise.
            if (t == QXmlStreamReader::StartDocument && !vaglio_.StesseUnita(x.documentEncoding()))
                Danneggiato();
            return t;
        }
        // Running out of data is the one error the reader recovers from, by addData. Once fine_ is
        // set it means the entry was cut short.
        if (x.error() != QXmlStreamReader::PrematureEndOfDocumentError || fine_) Danneggiato();
        // The reader keeps a token whole until it ends: one that does not
        // end within the bound is refused before it is given more.
        if (inAttesa_ > kMassimoGettone) TroppoGrande();
        const zip_int64_t n = zip_fread(f_, pezzo_, sizeof pezzo_);
        if (n < 0) Danneggiato();
        if (n == 0) {
            fine_ = true;
            continue;
        }
        // The piece is counted and examined before the reader gets it, so one past the bound never
        // reaches the parser.
        z_.Conta(n);
        inAttesa_ += n;
        vaglio_.Esamina(QByteArrayView(pezzo_, qsizetype(n)));
        x.addData(QByteArray(pezzo_, qsizetype(n)));
    }
}

void XmlZip::Salta() {
    // Starts at 1 for the element already open: in <a><b/></a>, called after <a>, the level goes
    // 2, 1, 0.
    for (int livello = 1; livello > 0;) {
        const QXmlStreamReader::TokenType t = Prossimo();
        if (t == QXmlStreamReader::StartElement) ++livello;
        if (t == QXmlStreamReader::EndElement) --livello;
    }
}

void ElementiXml(Zip& z, const QString& nome, const QSet<QString>& cercati,
                 const std::function<void(QStringView nome, const QXmlStreamAttributes&)>& trovato) {
    // The loop runs on to EndDocument, so damage near the end still throws, after trovato has had
    // the earlier elements.
    XmlZip x(z, nome);
    for (QXmlStreamReader::TokenType t; (t = x.Prossimo()) != QXmlStreamReader::EndDocument;)
        if (t == QXmlStreamReader::StartElement && cercati.contains(x.x.name().toString()))
            trovato(x.x.name(), x.x.attributes());
}

}  // namespace grid::interno
