#include "platform/win/StampaDocumento.h"

#include <QPrinter>
#include <QPrinterInfo>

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

int StampaDocumento(QPrinter& p, const QString& nomeDocumento,
                    const std::function<int(QPrinter&)>& disegna) {
    if (!StampantePdf(p)) return disegna(p);
    DialogoFile d;
    d.Titolo = QStringLiteral("Stampa su file PDF");
    d.Cartella = CartellaDiSistema(5);
    d.NomeFile = (nomeDocumento.isEmpty() ? QStringLiteral("Stampa") : nomeDocumento) +
                 QStringLiteral(".pdf");
    d.Filtri = QStringLiteral("File PDF|*.pdf");
    const QString percorso = Interfaccia::Corrente().SalvaFile(d);
    if (percorso.isEmpty()) return StampaAnnullata;
    // The file is this print's only: the printer goes back to asking, also
    // when drawing fails.
    struct Dimentica {
        QPrinter& p;
        ~Dimentica() { RendiStampantePdf(p); }
    } dimentica{p};
    p.setOutputFileName(percorso);
    return disegna(p);
}

}  // namespace win
