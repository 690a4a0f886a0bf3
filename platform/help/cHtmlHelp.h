#pragma once
// The help viewer: the program's help is a folder of HTML pages, "index.html"
// (the contents) and "N.html" for topic N. Pages show in one modeless viewer
// window, in front of the window that asked and usable while that window is
// open (a modal one included); Esc closes it. Links between pages stay inside the help folder, web
// and mail links go to the desktop's programs.

#include <QPointer>
#include <QString>
#include <functional>

class QTextBrowser;
class QWidget;

class cHtmlHelp {
public:
    // The window help was last asked from; the viewer opens in front of it.
    QPointer<QWidget> OwnerHwnd;
    // The path of "index.html", possibly followed by "::/" and a page;
    // empty: "help/index.html" in the program folder.
    QString HelpFilePath;
    // Opens a web, mail or telephone link of a page with the desktop's
    // program and tells the user when it cannot; set at start (until then
    // such links do nothing).
    std::function<void(const QString& indirizzo)> ApriIndirizzo;

    // Each shows a page and returns 1 (0 when there is no page to show).
    // The page of a topic number; the contents when that page is missing.
    qint32 DisplayContext(qint32 argomento);
    // A page by its path inside the help folder; the contents when empty
    // or missing.
    qint32 DisplayTopic(const QString& pagina);
    qint32 DisplayTOC();

    // The viewer (created on first display), for windows and tests.
    QWidget* Finestra() const;
    QTextBrowser* Browser() const;

private:
    QString BaseHelpFile() const;
    qint32 mostra(const QString& file);
};

// The program's one help object.
cHtmlHelp& GuidaHtml();
