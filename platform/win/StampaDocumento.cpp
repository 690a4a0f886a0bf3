#include "platform/win/StampaDocumento.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cerrno>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/win/Cartelle.h"
#include "platform/win/Interfaccia.h"

namespace win {

bool StampantePdf(const QPrinter& p) {
    return p.outputFormat() == QPrinter::PdfFormat && p.outputFileName().isEmpty();
}

void RendiStampantePdf(QPrinter& p) {
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::PdfFormat);  // an empty name alone turns it native
}

QString DescrizioneStampante(const QPrinter& p) {
    if (StampantePdf(p)) return QStringLiteral("File PDF (nessuna stampante installata)");
    const QString nome = p.printerName();
    const QString posto = QPrinterInfo::printerInfo(nome).location();
    return posto.isEmpty() ? nome : nome + QStringLiteral(" su ") + posto;
}

namespace {

// The last bytes of a PDF: its writer ends every complete file with %%EOF.
constexpr qint64 kCodaPdf = 64;

// Whether the file the PDF writer filled is whole: a write that the disk
// refused leaves it short of its end, and the writer tells nobody.
bool PdfCompleto(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    const qint64 da = std::max<qint64>(0, qint64(st.st_size) - kCodaPdf);
    QByteArray coda(int(qint64(st.st_size) - da), '\0');
    return ::pread(fd, coda.data(), size_t(coda.size()), off_t(da)) == coda.size() &&
           coda.contains("%%EOF");
}

// Why a short PDF is short: a disk without room, else the device.
int CausaPdfIncompleto(const QString& percorso) {
    constexpr qint64 kSpazioMinimo = 64 * 1024;
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(QFileInfo(percorso).absolutePath()).constData(), &v) == 0 &&
        qint64(v.f_bavail) * qint64(v.f_frsize) < kSpazioMinimo)
        return ENOSPC;
    return EIO;
}

}  // namespace

QString NomeFileStampa(const QString& nomeDocumento) {
    QString nome;
    for (const QChar c : nomeDocumento)
        nome += c == QLatin1Char('/') || c.isNull() ? QLatin1Char('-') : c;
    nome = nome.simplified();
    while (nome.startsWith(QLatin1Char('.'))) nome.remove(0, 1);
    return (nome.isEmpty() ? QStringLiteral("Stampa") : nome) + QStringLiteral(".pdf");
}

int StampaSuFile(QPrinter& p, const QString& percorso,
                 const std::function<int(QPrinter&)>& disegna) {
    FileSostitutivo file(percorso,
                         QLatin1Char('.') + QFileInfo(percorso).fileName() + QLatin1Char('.'));
    if (file.fd() < 0) SollevaErroreFile(file.ErroreCreazione(), percorso);
    // The writer opens its file by name: this very file, whatever is put
    // under its name meanwhile.
    p.setOutputFileName(file.PercorsoDescrittore());
    const int pagine = disegna(p);
    p.setOutputFileName(QString());
    p.setOutputFormat(QPrinter::PdfFormat);
    if (pagine <= 0) return pagine;
    if (!PdfCompleto(file.fd())) SollevaErroreFile(CausaPdfIncompleto(percorso), percorso);
    int e = file.Concludi(ModoFileUtente(percorso));
    if (!e) e = file.Sostituisci();
    if (e) SollevaErroreFile(e, percorso);
    return pagine;
}

int StampaDocumento(QPrinter& p, const QString& nomeDocumento,
                    const std::function<int(QPrinter&)>& disegna) {
    if (!StampantePdf(p)) return disegna(p);
    DialogoFile d;
    d.Titolo = QStringLiteral("Stampa su file PDF");
    d.Cartella = CartellaDiSistema(5);
    d.NomeFile = NomeFileStampa(nomeDocumento);
    d.Filtri = QStringLiteral("File PDF|*.pdf");
    const QString percorso = Interfaccia::Corrente().SalvaFile(d);
    if (percorso.isEmpty()) return StampaAnnullata;
    // The file is this print's only: the printer goes back to asking, also
    // when drawing fails.
    struct Dimentica {
        QPrinter& p;
        ~Dimentica() { RendiStampantePdf(p); }
    } dimentica{p};
    return StampaSuFile(p, percorso, disegna);
}

}  // namespace win
