// Printing through the real interface: the system's default printer, Qt's
// printer set-up and print preview dialogs.
#include "platform/win/Interfaccia.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

namespace win {

namespace {
std::unique_ptr<QPrinter>& stampante() {
    static std::unique_ptr<QPrinter> p;
    return p;
}
}  // namespace

QPrinter* InterfacciaQt::StampanteCorrente(QString& motivo) {
    if (!stampante()) {
        const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
        if (predefinita.isNull()) {
            motivo = QStringLiteral("Nessuna stampante predefinita");
            return nullptr;
        }
        stampante() = std::make_unique<QPrinter>(predefinita, QPrinter::HighResolution);
    }
    if (!stampante()->isValid()) {
        motivo = QStringLiteral("Stampante non disponibile");
        return nullptr;
    }
    return stampante().get();
}

bool InterfacciaQt::ImpostaStampante() {
    QString motivo;
    QPrinter* p = StampanteCorrente(motivo);
    std::unique_ptr<QPrinter> nuova;
    if (!p) {
        nuova = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p = nuova.get();
    }
    QPrintDialog d(p);
    d.setOptions(QAbstractPrintDialog::PrintDialogOptions());
    if (d.exec() != QDialog::Accepted) return false;
    if (nuova) stampante() = std::move(nuova);
    return true;
}

void InterfacciaQt::AnteprimaStampa(QPrinter& p, const std::function<void(QPrinter*)>& disegna) {
    QPrintPreviewDialog d(&p);
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d,
                     [&disegna](QPrinter* q) { disegna(q); });
    d.exec();
}

}  // namespace win
