#include "platform/help/cHtmlHelp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/win/Cartelle.h"

namespace {

// The viewer window: a browser that opens nothing by itself. Esc and Ctrl+W
// (Ctrl+F4 too) close it.
class Visualizzatore : public QWidget {
public:
    Visualizzatore() : QWidget(nullptr, Qt::Window) {
        setObjectName(QStringLiteral("frmGuida"));
        setWindowTitle(QStringLiteral("Guida di Vobra Fintello 5"));
        browser = new QTextBrowser(this);
        browser->setObjectName(QStringLiteral("txtGuida"));
        browser->setOpenLinks(false);
        browser->setOpenExternalLinks(false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        resize(720, 560);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                         [this](const QUrl& u) { segui(u); });
        for (const QKeySequence& tasto :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W),
              QKeySequence(Qt::CTRL | Qt::Key_F4)})
            QObject::connect(new QShortcut(tasto, this), &QShortcut::activated, this,
                             &QWidget::close);
    }

    // In front of the window that asked (a window of its own, kept above
    // it), and usable while that window is open: a modal window blocks every
    // window but its own, so the viewer becomes one of them. Without an
    // asking window it stands alone.
    void mostra(const QString& file, QWidget* davanti) {
        QWidget* proprietario = davanti ? davanti->window() : nullptr;
        if (proprietario == this) proprietario = parentWidget();
        if (parentWidget() != proprietario) {
            if (parentWidget()) parentWidget()->removeEventFilter(this);
            const QSize misura = size();
            setParent(proprietario, Qt::Window);
            resize(misura);
            if (proprietario) proprietario->installEventFilter(this);
        }
        cartella = QFileInfo(file).absolutePath();
        browser->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
        show();
        raise();
        activateWindow();
    }

    QTextBrowser* browser;
    QString cartella;

protected:
    // The window that asked goes (a message closed after "Maggiori
    // informazioni"): the page stands alone, still shown while another
    // window of the program is, never deleted with it.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == parentWidget() && e->type() == QEvent::Hide) {
            QWidget* proprietario = parentWidget();
            bool altre = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                altre |= w->isVisible() && w != this && w != proprietario &&
                         !proprietario->isAncestorOf(w) && !isAncestorOf(w) &&
                         !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip);
            const bool mostrato = isVisible() && altre;
            proprietario->removeEventFilter(this);
            const QRect dove = geometry();
            setParent(nullptr, Qt::Window);
            setGeometry(dove);
            if (mostrato) show();
        }
        return QWidget::eventFilter(o, e);
    }

private:
    void segui(const QUrl& u) {
        const QString schema = u.scheme().toLower();
        if (schema == QLatin1String("http") || schema == QLatin1String("https") ||
            schema == QLatin1String("mailto") || schema == QLatin1String("tel")) {
            if (GuidaHtml().ApriIndirizzo) GuidaHtml().ApriIndirizzo(u.toString());
            return;
        }
        if (!u.scheme().isEmpty() && !u.isLocalFile()) return;
        if (u.path().isEmpty() && u.hasFragment()) {
            browser->scrollToAnchor(u.fragment());
            return;
        }
        const QUrl destinazione = browser->source().resolved(u);
        const QString file = QFileInfo(destinazione.toLocalFile()).canonicalFilePath();
        const QString radice = QFileInfo(cartella).canonicalFilePath();
        if (file.isEmpty() || !file.startsWith(radice + '/')) return;  // pages of the help only
        browser->setSource(destinazione);
    }
};

// Guarded: closing or destroying the viewer window leaves no dangling pointer.
QPointer<Visualizzatore>& visualizzatore() {
    static QPointer<Visualizzatore> v;
    return v;
}

}  // namespace

QString cHtmlHelp::BaseHelpFile() const {
    if (HelpFilePath.trimmed().isEmpty())  // until start-up binds it
        return win::CartellaProgramma() + QStringLiteral("/help/index.html");
    const qsizetype fine = HelpFilePath.indexOf(QLatin1String("::/"));
    return (fine < 0 ? HelpFilePath : HelpFilePath.left(fine)).trimmed();
}

qint32 cHtmlHelp::mostra(const QString& file) {
    const QString indice = BaseHelpFile();
    const QString pagina = QFileInfo(file).isFile() ? file : indice;
    if (pagina.isEmpty()) return 0;
    // The window it opens in front of: the one help was asked from while it
    // is shown, else the active one; an open modal window always, since it
    // leaves no other window usable.
    QWidget* davanti = OwnerHwnd;
    if (!davanti || !davanti->isVisible()) davanti = QApplication::activeWindow();
    QWidget* modale = QApplication::activeModalWidget();
    if (modale && davanti != modale && !modale->isAncestorOf(davanti)) davanti = modale;
    if (!visualizzatore()) visualizzatore() = new Visualizzatore;
    visualizzatore()->mostra(pagina, davanti);
    return 1;
}

qint32 cHtmlHelp::DisplayContext(qint32 argomento) {
    const QString cartella = QFileInfo(BaseHelpFile()).absolutePath();
    return mostra(QDir(cartella).filePath(QString::number(argomento) + QStringLiteral(".html")));
}

qint32 cHtmlHelp::DisplayTopic(const QString& pagina) {
    if (pagina.isEmpty() || pagina.contains(QLatin1String(".."))) return mostra(BaseHelpFile());
    const QString cartella = QFileInfo(BaseHelpFile()).absolutePath();
    return mostra(QDir(cartella).filePath(pagina));
}

qint32 cHtmlHelp::DisplayTOC() { return mostra(BaseHelpFile()); }

QWidget* cHtmlHelp::Finestra() const { return visualizzatore(); }

QTextBrowser* cHtmlHelp::Browser() const {
    return visualizzatore() ? visualizzatore()->browser : nullptr;
}

cHtmlHelp& GuidaHtml() {
    static cHtmlHelp g;
    return g;
}
