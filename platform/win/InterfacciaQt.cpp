/*
 * Carries out the program's requests to the user and the desktop with Qt dialogs, the clipboard
 * and the xdg tools. Corrente chooses between the pointer set through Installa and one real
 * object, both held in function statics. Message and file dialogs take the active window as parent
 * and block until they are closed, after ACapo and FiltriQt have put texts and filters into Qt's
 * forms. Documents and addresses are handed to QDesktopServices only after a check for xdg-open
 * and, where it applies, a question to xdg-mime about the associated program.
 */
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"

namespace win {

namespace {

InterfacciaQt& reale() {
    static InterfacciaQt r;
    return r;
}

// Returns a reference to the pointer itself, so that Installa can assign through it. Null means
// that Corrente falls back to reale().
Interfaccia*& installata() {
    static Interfaccia* i = nullptr;
    return i;
}

QMessageBox::Icon iconaQt(Icona i) {
    switch (i) {
        case Icona::Critica:
            return QMessageBox::Critical;
        case Icona::Domanda:
            return QMessageBox::Question;
        case Icona::Esclamazione:
            return QMessageBox::Warning;
        case Icona::Informazione:
            return QMessageBox::Information;
        case Icona::Nessuna:
            break;
    }
    return QMessageBox::NoIcon;
}

// The program whose desktop entry opens files of this type (or addresses of
// the type "x-scheme-handler/<scheme>"), "" when none.
QString programmaPerTipo(const QString& xdgMime, const QString& tipo) {
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    // This blocks the caller for up to 5 seconds. A tool that cannot start or takes longer counts
    // as "no program"; the wait after kill gives the process time to end before QProcess is
    // destroyed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return QString();
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

}  // namespace

Interfaccia& Interfaccia::Corrente() {
    Interfaccia* i = installata();
    return i ? *i : reale();
}

Interfaccia* Interfaccia::Installa(Interfaccia* nuova) {
    Interfaccia* prima = installata();
    installata() = nuova;
    return prima;
}

QString ACapo(const QString& testo) {
    QString t = testo;
    // The pair must go first: replacing lone CRs before it would turn "a\r\nb" into two line
    // breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

// Takes the parts two by two, description then patterns, and drops a last description that has no
// patterns. Each pair gives one entry in the same order, which dialogoFile relies on when it
// applies IndiceFiltro. An empty text gives an empty list.
QStringList FiltriQt(const QString& filtri) {
    QStringList risultato;
    const QStringList parti = filtri.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parti.size(); i += 2) {
        QStringList modelli = parti[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& m : modelli) m = m.trimmed();
        // A description that already shows its patterns ("Archivi (*.zoz)")
        // gets them once: the toolkit's own list takes their place.
        QString descrizione = parti[i].trimmed();
        const QString mostrati = QStringLiteral("(") + modelli.join(QLatin1Char(';')) + ")";
        const QString mostratiSpazio = QStringLiteral("(") + modelli.join(QLatin1Char(' ')) + ")";
        // Both forms have the same length, since only the separator differs, so one chop serves
        // either.
        if (descrizione.endsWith(mostrati) || descrizione.endsWith(mostratiSpazio))
            descrizione.chop(mostrati.size());
        // Done after the comparison above, which needs the patterns as written: "Tutti (*.*)|*.*"
        // first loses its "(*.*)" and then comes out as "Tutti (*)".
        for (QString& m : modelli)
            if (m == QLatin1String("*.*")) m = QStringLiteral("*");  // names without a dot too
        risultato << descrizione.trimmed() + QStringLiteral(" (") + modelli.join(QLatin1Char(' ')) +
                         QStringLiteral(")");
    }
    return risultato;
}

Pulsante InterfacciaQt::MsgBox(const QString& testo, const QString& titolo, Icona icona,
                               Pulsanti pulsanti) {
    QMessageBox box(iconaQt(icona), titolo, ACapo(testo), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Without this Qt guesses the format and could read a text containing tags as rich text.
    box.setTextFormat(Qt::PlainText);
    // Buttons that the chosen set does not add stay null; the default button and the final answer
    // are worked out from that.
    QAbstractButton* si = nullptr;
    QAbstractButton* no = nullptr;
    QAbstractButton* annulla = nullptr;
    QAbstractButton* ok = nullptr;
    switch (pulsanti) {
        case Pulsanti::OK:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            box.setEscapeButton(ok);
            break;
        case Pulsanti::OKAnnulla:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            annulla = box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
            box.setEscapeButton(annulla);
            break;
        // No escape button is named here, so Qt picks the only one with the No role and Esc
        // answers No; the default button remains "Sì".
        case Pulsanti::SiNo:
            si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
            break;
        case Pulsanti::SiNoPredefinitoNo:
            si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
            box.setEscapeButton(no);
            break;
        case Pulsanti::SiNoAnnulla:
            si = box.addButton(QStringLiteral("Sì"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
            annulla = box.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
            box.setEscapeButton(annulla);
            break;
    }
    box.setDefaultButton(qobject_cast<QPushButton*>(
        pulsanti == Pulsanti::SiNoPredefinitoNo ? no : si ? si : ok));
    // Raising and activating act on a window already shown, so show comes before exec, which then
    // waits for the answer.
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    QAbstractButton* premuto = box.clickedButton();
    // The null check matters: with no button clicked, premuto would equal any button that was
    // never added, and an OK box would answer Si.
    if (premuto && premuto == si) return Pulsante::Si;
    if (premuto && premuto == no) return Pulsante::No;
    if (premuto && premuto == ok) return Pulsante::OK;
    // Reached when "Annulla" was pressed or no button was clicked. The answer is then the most
    // cautious one the box offers: Annulla, else No, else OK.
    if (annulla) return Pulsante::Annulla;
    return no ? Pulsante::No : Pulsante::OK;
}

QString InterfacciaQt::ChiediTesto(const QString&, const QString&, int,
                                   const std::function<QString()>& finestra) {
    // Calling an empty std::function would throw, so a missing window gives an empty text.
    return finestra ? finestra() : QString();
}

// The dialog names each listed file's type by its extension alone. Guessing
// it from the contents opens and closes every file of the folder, the open
// archive's too, and closing any descriptor of a file drops every lock this
// process holds on it.
class TipoDaEstensione : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override {
        // Folders and anything else that is not a regular file keep the base class's description.
        if (!info.isFile()) return QFileIconProvider::type(info);
        const QMimeType t = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return t.comment().isEmpty() ? t.name() : t.comment();
    }
};

static QString dialogoFile(const DialogoFile& d, bool salva) {
    const QStringList filtri = FiltriQt(d.Filtri);
    QString inizio = d.Cartella;
    // The proposed name travels inside the starting path: folder "/dati" and name "a.zoq" become
    // "/dati/a.zoq". Without a folder the name goes alone.
    if (!d.NomeFile.isEmpty())
        inizio = inizio.isEmpty() ? d.NomeFile : QDir(inizio).filePath(d.NomeFile);
    QFileDialog dialogo(QApplication::activeWindow(), d.Titolo, inizio,
                        filtri.join(QStringLiteral(";;")));
    // The desktop's own dialog may read the files it lists, in this process.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    TipoDaEstensione tipi;
    dialogo.setIconProvider(&tipi);
    dialogo.setAcceptMode(salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet; opening requires an existing file.
    dialogo.setFileMode(salva ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // IndiceFiltro counts from 1, so 2 selects filtri[1]. An index out of range leaves the
    // dialog's own initial choice.
    if (d.IndiceFiltro >= 1 && d.IndiceFiltro <= filtri.size())
        dialogo.selectNameFilter(filtri[d.IndiceFiltro - 1]);
    if (dialogo.exec() != QDialog::Accepted) return QString();
    // value(0) returns an empty string if the list is empty, where indexing would not be allowed.
    return dialogo.selectedFiles().value(0);
}

QString InterfacciaQt::ApriFile(const DialogoFile& dialogo) { return dialogoFile(dialogo, false); }

QString InterfacciaQt::SalvaFile(const DialogoFile& dialogo) { return dialogoFile(dialogo, true); }

int InterfacciaQt::ApriDocumento(const QString& percorso) {
    const QFileInfo info(percorso);
    // openUrl reports only true or false, so these checks run first to give the caller a specific
    // failure code.
    if (percorso.isEmpty() || !info.exists()) return apertura::FileNonTrovato;
    if (!info.isReadable()) return apertura::AccessoNegato;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return apertura::NessunaAssociazione;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // When xdg-mime is not installed the association cannot be checked, and the document goes
    // straight to openUrl.
    if (!xdgMime.isEmpty()) {
        const QString tipo = QMimeDatabase().mimeTypeForFile(info).name();
        if (programmaPerTipo(xdgMime, tipo).isEmpty()) return apertura::NessunaAssociazione;
    }
    // The path is made absolute because a file URL has no current folder to resolve a relative one
    // against.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()))
               ? apertura::Riuscita
               : apertura::Fallita;
}

EsitoIndirizzo InterfacciaQt::ApriIndirizzo(const QUrl& indirizzo) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return EsitoIndirizzo::NessunProgramma;
    // An address other than a web page's ("tel:", "mailto:") that no program
    // of the desktop takes would go to a browser, which may show nothing of
    // it: the desktop is asked first, as for a document.
    const QString schema = indirizzo.scheme().toLower();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    // The conditions run left to right, so the external query is made only for other schemes and
    // only when the tool exists. "tel:" asks for "x-scheme-handler/tel".
    if (schema != QLatin1String("http") && schema != QLatin1String("https") && !xdgMime.isEmpty() &&
        programmaPerTipo(xdgMime, QStringLiteral("x-scheme-handler/") + schema).isEmpty())
        return EsitoIndirizzo::NessunProgramma;
    return QDesktopServices::openUrl(indirizzo) ? EsitoIndirizzo::Aperto : EsitoIndirizzo::Fallito;
}

QDateTime InterfacciaQt::Adesso() { return QDateTime::currentDateTime(); }

void InterfacciaQt::Beep() { QApplication::beep(); }

const QMimeData* InterfacciaQt::Appunti() {
    QClipboard* c = QGuiApplication::clipboard();
    // The data still belongs to the clipboard and may go away when its content changes, so callers
    // should use it at once and never delete it.
    return c ? c->mimeData() : nullptr;
}

void InterfacciaQt::ImpostaAppunti(QMimeData* dati) {
    // Ownership of dati passes on in both cases: the clipboard takes it, or it is deleted here
    // when there is none. The caller must not use it afterwards.
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setMimeData(dati);
    else
        delete dati;
}

}  // namespace win
