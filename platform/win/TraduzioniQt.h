#pragma once
// Qt's own windows (the file, print and preview dialogs, their buttons) in
// Italian whatever the system's language: the toolkit's catalogue qtbase_it
// from its translations folder (Debian package qt6-translations-l10n).
// Header only, so that zoqcalc, which links nothing of zoq5, loads it the same
// way.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace win {

// Installs the catalogue in the running application; the translator (owned
// by the application), nullptr when the catalogue is not installed.
inline QTranslator* CaricaTraduzioniQt() {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

}  // namespace win
