#pragma once
// Qt's own windows (the file, print and preview dialogs, their buttons) in
// Italian whatever the system's language: the toolkit's catalogue qtbase_it
// from its translations folder (Debian package qt6-translations-l10n), and
// the few texts of the print dialog that the catalogue lacks (Qt renamed
// or added them after it was made: "Double Sided Printing", the "Pages"
// choice of the page ranges ...).
// Header only, so that zoqcalc, which links nothing of zoq5, loads it the same
// way.

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace win {

// The print dialog's texts missing from the catalogue, whatever their
// context within the print dialogs.
class TraduzioniStampaMancanti : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contesto, const char* testo, const char* = nullptr,
                      int = -1) const override {
        if (!contesto || !testo ||
            (std::strncmp(contesto, "QPrint", 6) != 0 &&
             std::strncmp(contesto, "QPageSetup", 10) != 0 &&
             std::strncmp(contesto, "QUnixPrint", 10) != 0))
            return QString();
        static const char* const testi[][2] = {
            {"Pages", "Pagine"},
            {"Specify pages or ranges separated by commas. Ranges are specified by two numbers "
             "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "Pagine o intervalli separati da virgole; un intervallo è dato da due numeri "
             "separati da un trattino. Per esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
            {"Off", "No"},
            {"Double Sided Printing", "Stampa fronte/retro"},
            {"Long side binding", "Rilegatura sul lato lungo"},
            {"Short side binding", "Rilegatura sul lato corto"},
            {"Advanced", "Avanzate"},
            {"Invalid Pages Definition", "Pagine non valide"},
            {"Duplex Settings Conflicts", "Impostazioni fronte/retro in conflitto"},
            {"Page Setup Conflicts", "Impostazioni di pagina in conflitto"},
            {"Advanced Option Conflicts", "Opzioni avanzate in conflitto"},
            {"There are conflicts in some options. Please fix them.",
             "Alcune opzioni sono in conflitto: correggerle."},
            {"There are conflicts in duplex settings. Do you want to fix them?",
             "Le impostazioni fronte/retro sono in conflitto. Correggerle?"},
            {"There are conflicts in page setup options. Do you want to fix them?",
             "Le impostazioni di pagina sono in conflitto. Correggerle?"},
            {"There are conflicts in some advanced options. Do you want to fix them?",
             "Alcune opzioni avanzate sono in conflitto. Correggerle?"},
            {"%1 does not follow the correct syntax. Please use ',' to separate ranges and "
             "pages, '-' to define ranges and make sure ranges do not intersect with each other.",
             "%1 non è scritto correttamente: separare intervalli e pagine con ',', indicare "
             "gli intervalli con '-' e fare in modo che non si sovrappongano."},
        };
        for (const auto& [inglese, italiano] : testi)
            if (std::strcmp(testo, inglese) == 0) return QString::fromUtf8(italiano);
        return QString();
    }
};

// Installs the catalogue in the running application; the translator (owned
// by the application; the print dialog's missing texts go with it), nullptr
// when the catalogue is not installed.
inline QTranslator* CaricaTraduzioniQt() {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    QCoreApplication::installTranslator(new TraduzioniStampaMancanti(t));
    return t;
}

}  // namespace win
