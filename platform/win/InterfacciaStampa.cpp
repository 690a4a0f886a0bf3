// Printing through the real interface: the system's default printer on its
// own default paper, Qt's printer set-up and print preview dialogs. A system
// without any printer gets a PDF printer in its place (StampaDocumento.h).
#include "platform/win/Interfaccia.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"
#include "platform/win/StampaDocumento.h"

namespace win {

namespace {
std::unique_ptr<QPrinter>& stampante() {
    static std::unique_ptr<QPrinter> p;
    return p;
}

std::unique_ptr<QPrinter> stampantePdf() {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    RendiStampantePdf(*p);
    return p;
}

bool nessunaStampante() { return QPrinterInfo::availablePrinterNames().isEmpty(); }

// A system printer on the paper its queue starts with (Qt's printer starts
// on A4 whatever the queue says).
std::unique_ptr<QPrinter> stampanteDi(const QPrinterInfo& info) {
    auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    const QPageSize carta = info.defaultPageSize();
    if (carta.isValid()) p->setPageSize(carta);
    return p;
}

// The paper sizes offered for a file, which has no queue of its own.
const QPageSize::PageSizeId CarteDelFile[] = {QPageSize::A4, QPageSize::A3, QPageSize::A5,
                                              QPageSize::Letter, QPageSize::Legal};

// The paper of the print, in the set-up dialog's "Opzioni": the sizes of the
// printer the dialog shows, starting on the current printer's paper (its
// queue's default, or the one picked before) and moving to a printer's own
// default when the dialog shows another. Qt's dialog keeps its paper behind
// "Proprietà", with margins and an orientation that the print windows set
// themselves, so that button stays hidden.
class SceltaCarta : public QObject {
public:
    SceltaCarta(QPrintDialog& d, const QPrinter& p)
        : QObject(&d), iniziale_(nomeStampante(p)), cartaIniziale_(p.pageLayout().pageSize()) {
        stampanti_ = d.findChild<QComboBox*>(QStringLiteral("printers"));
        QWidget* opzioni = d.findChild<QWidget*>(QStringLiteral("optionsTab"));
        auto* griglia = opzioni ? qobject_cast<QGridLayout*>(opzioni->layout()) : nullptr;
        if (!stampanti_ || !griglia) return;
        auto* riquadro = new QGroupBox(QStringLiteral("&Carta"));
        riquadro->setObjectName(QStringLiteral("grpCarta"));
        carta_ = new QComboBox;
        carta_->setObjectName(QStringLiteral("cboCarta"));
        (new QVBoxLayout(riquadro))->addWidget(carta_);
        griglia->addWidget(riquadro, griglia->rowCount(), 0, 1,
                           std::max(1, griglia->columnCount()));
        riempi();
        QObject::connect(stampanti_, &QComboBox::currentIndexChanged, this, [this] { riempi(); });
    }

    // The paper chosen; invalid when the dialog offered none.
    QPageSize Scelta() const {
        return carta_ && carta_->currentIndex() >= 0 ? carte_.value(carta_->currentIndex())
                                                     : QPageSize();
    }

private:
    // A system printer's name; empty for the file.
    static QString nomeStampante(const QPrinter& p) {
        return p.outputFormat() == QPrinter::PdfFormat ? QString() : p.printerName();
    }

    void riempi() {
        const QPrinterInfo info = QPrinterInfo::printerInfo(stampanti_->currentText());
        const QString nome = info.isNull() ? QString() : info.printerName();
        carte_ = info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
        if (carte_.isEmpty())
            for (const QPageSize::PageSizeId id : CarteDelFile) carte_.append(QPageSize(id));
        QPageSize scelta = nome == iniziale_ ? cartaIniziale_ : info.defaultPageSize();
        if (!scelta.isValid()) scelta = carte_.front();
        qsizetype indice = -1;
        for (qsizetype i = 0; i < carte_.size() && indice < 0; ++i)
            if (carte_[i].isEquivalentTo(scelta)) indice = i;
        if (indice < 0) {
            carte_.append(scelta);
            indice = carte_.size() - 1;
        }
        const QSignalBlocker blocco(carta_);
        carta_->clear();
        for (const QPageSize& c : carte_) carta_->addItem(c.name());
        carta_->setCurrentIndex(int(indice));
    }

    const QString iniziale_;
    const QPageSize cartaIniziale_;
    QComboBox* stampanti_ = nullptr;
    QComboBox* carta_ = nullptr;
    QList<QPageSize> carte_;
};

// The preview's toolbar pictures, made once for the program: a new dialog's
// own icons would each put their pictures into Qt's pixmap cache under keys
// of their own (tens of KB a preview, kept until the cache is full). Every
// preview after the first gets the first one's icons, by its actions' texts.
class IconeAnteprima : public QObject {
public:
    static void Condividi(QPrintPreviewDialog& d) {
        static QPointer<IconeAnteprima> icone;
        if (!icone) icone = new IconeAnteprima(QCoreApplication::instance());
        for (QAction* a : d.findChildren<QAction*>()) {
            if (a->icon().isNull()) continue;
            const auto trovata = icone->icone_.constFind(a->text());
            if (trovata == icone->icone_.cend())
                icone->icone_.insert(a->text(), a->icon());
            else
                a->setIcon(*trovata);
        }
    }

private:
    using QObject::QObject;
    QHash<QString, QIcon> icone_;
};

// The preview's own size is narrower than its toolbar, whose last commands,
// print among them, would wait behind the toolbar's extension: it is never
// narrower than the toolbar (with the main window's margins), within the
// screen. Its height stays its own, which it takes as it shows.
void AllargaPerLaBarra(QPrintPreviewDialog& d) {
    const QToolBar* barra = d.findChild<QToolBar*>();
    const QScreen* schermo = d.screen();
    if (!barra || !schermo) return;
    d.setMinimumWidth(std::min(barra->sizeHint().width() + 24, schermo->availableSize().width()));
}

// The preview's keys go to its pages: Page Up and Page Down turn them, Home
// and End go to the first and the last (but for the zoom box's own text,
// where Home and End move the cursor). The keyboard starts on the pages.
// However a page was turned (a key, the page box, the dialog's arrows, the
// wheel), the page box and the arrows follow it: the dialog updates them
// when its preview says it changed.
class TastiPagine : public QObject {
public:
    explicit TastiPagine(QPrintPreviewDialog& d) : QObject(&d) {
        for (QWidget* w : d.findChildren<QWidget*>()) w->installEventFilter(this);
        if (!(anteprima_ = d.findChild<QPrintPreviewWidget*>())) return;
        QTimer::singleShot(0, anteprima_, [this] {
            QWidget* pagine = anteprima_->focusProxy() ? anteprima_->focusProxy() : anteprima_;
            for (QWidget* w : anteprima_->findChildren<QWidget*>())
                if (w->focusPolicy() != Qt::NoFocus) pagine = w;
            pagine->setFocus(Qt::OtherFocusReason);
        });
        // The page box (the line edit that is no combo's, as the zoom's is)
        // turns the page without updating the arrows.
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            if (!qobject_cast<QComboBox*>(e->parentWidget()))
                QObject::connect(e, &QLineEdit::editingFinished, this, [this] { annuncia(); });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !anteprima_) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() & ~Qt::KeypadModifier) return false;
        const int pagina = anteprima_->currentPage(), pagine = anteprima_->pageCount();
        switch (k->key()) {
            case Qt::Key_PageDown:
                vai(std::min(pagina + 1, pagine));
                return true;
            case Qt::Key_PageUp:
                vai(std::max(pagina - 1, 1));
                return true;
            case Qt::Key_Home:
            case Qt::Key_End:
                if (qobject_cast<QLineEdit*>(o)) return false;
                vai(k->key() == Qt::Key_Home ? 1 : pagine);
                return true;
            default:
                return false;
        }
    }

private:
    void vai(int pagina) {
        anteprima_->setCurrentPage(pagina);
        annuncia();
    }
    void annuncia() {
        if (anteprima_) emit anteprima_->previewChanged();
    }

    QPrintPreviewWidget* anteprima_ = nullptr;
};

// The preview's print command: its action (the one the dialog names
// "Print", in the program's language) is taken from the dialog and given the
// print of StampaDocumento; the preview closes after it, as after its own.
void StampaSuFileDallAnteprima(QPrintPreviewDialog& d, QPrinter& p,
                               const std::function<void(QPrinter*)>& disegna,
                               std::exception_ptr& errore) {
    const QString testo = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : d.findChildren<QAction*>()) {
        if (a->text() != testo) continue;
        QObject::disconnect(a, nullptr, &d, nullptr);
        QObject::connect(a, &QAction::triggered, &d, [&d, &p, &disegna, &errore] {
            try {
                const int esito = StampaDocumento(p, p.docName(), [&disegna](QPrinter& q) {
                    disegna(&q);
                    return 1;
                });
                if (esito == StampaAnnullata) return;
            } catch (...) {
                errore = std::current_exception();
            }
            d.accept();
        });
    }
}
}  // namespace

QPrinter* InterfacciaQt::StampanteCorrente(QString& motivo) {
    if (!stampante()) {
        const QPrinterInfo predefinita = QPrinterInfo::defaultPrinter();
        if (!predefinita.isNull()) {
            stampante() = stampanteDi(predefinita);
        } else if (nessunaStampante()) {
            stampante() = stampantePdf();
        } else {
            motivo = QStringLiteral("Nessuna stampante predefinita");
            return nullptr;
        }
    }
    if (!stampante()->isValid()) {
        motivo = QStringLiteral("Stampante non disponibile");
        return nullptr;
    }
    return stampante().get();
}

bool InterfacciaQt::ImpostaStampante(const QString& titolo) {
    QString motivo;
    QPrinter* p = StampanteCorrente(motivo);
    std::unique_ptr<QPrinter> nuova;
    if (!p) {
        nuova = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p = nuova.get();
    }
    QPrintDialog d(p);
    // The dialog chooses the printer and prints nothing: its title and its
    // button say so, not "Stampa".
    d.setWindowTitle(titolo.isEmpty() ? QStringLiteral("Selezione stampante") : titolo);
    const auto pulsante = [&d] {
        if (auto* b = d.findChild<QDialogButtonBox*>())
            if (QPushButton* ok = b->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("&Seleziona"));
    };
    pulsante();
    QTimer::singleShot(0, &d, pulsante);  // once shown, after the dialog's own set-up
    // Without a printer the dialog's only choice is the PDF file; its name is
    // asked at print time, as for the stand-in printer.
    const bool soloPdf = nessunaStampante();
    d.setOptions(soloPdf ? QAbstractPrintDialog::PrintToFile
                         : QAbstractPrintDialog::PrintDialogOptions());
    const SceltaCarta* carta = new SceltaCarta(d, *p);
    if (d.exec() != QDialog::Accepted) return false;
    if (soloPdf && p->outputFormat() == QPrinter::PdfFormat) RendiStampantePdf(*p);
    if (const QPageSize scelta = carta->Scelta(); scelta.isValid()) p->setPageSize(scelta);
    if (nuova) stampante() = std::move(nuova);
    return true;
}

void InterfacciaQt::DimenticaStampante() { stampante().reset(); }

void InterfacciaQt::AnteprimaStampa(QPrinter& p, const std::function<void(QPrinter*)>& disegna) {
    const bool pdf = StampantePdf(p);
    QPrintPreviewDialog d(&p);
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d,
                     [&disegna](QPrinter* q) { disegna(q); });
    IconeAnteprima::Condividi(d);
    AllargaPerLaBarra(d);
    new TastiPagine(d);
    // On the stand-in printer the preview's own print button asks for the
    // file as every print does, and writes it as StampaDocumento does (the
    // dialog's own would write through whatever the chosen name holds); a
    // failure is the caller's, once the preview is closed.
    std::exception_ptr errore;
    if (pdf) StampaSuFileDallAnteprima(d, p, disegna, errore);
    d.exec();
    if (pdf) RendiStampantePdf(p);
    if (errore) std::rethrow_exception(errore);
}

}  // namespace win
