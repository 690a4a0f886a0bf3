/*
 * Connects the openings declared in register/Aperture.h to the export and import windows, so that
 * callers can use them without knowing the window classes. RiempiApertureScambio has to run before
 * those openings are used.
 */
#include "exchange/AperturaScambio.h"

#include <QApplication>
#include <QVariant>

#include "exchange/EsportaMovimenti.h"
#include "exchange/ScrittoreEsportazione.h"
#include "exchange/frmEsportazioni.h"
#include "exchange/frmImportExcel.h"
#include "exchange/frmImportQZ02.h"
#include "exchange/frmImportQZ06.h"
#include "exchange/frmImportQZ09.h"
#include "exchange/frmImportaKTV.h"
#include "register/Aperture.h"

// The format crosses over as a plain number, so the two constants must stay equal.
static_assert(aperture::kEsportaFoglio == esportazione::Excel,
              "the register's export of the month is a sheet");

void RiempiApertureScambio() {
    // A null date stands for no period.
    aperture::EsportaMovimenti.Imposta(
        [](const QDate& dal, const QDate& al, short tipo, const QString& file, bool apri) {
            // Each end is converted separately, so a period may be open on one side.
            EsportaMovimenti(tipo, dal.isNull() ? QVariant() : QVariant(dal),
                             al.isNull() ? QVariant() : QVariant(al), file, apri);
        });
    aperture::frmEsportazioni.Imposta([]() -> QDialog* { return &frmEsportazioni::Istanza(); });
    // A window of its own for each import, gone when it returns.
    aperture::frmImportExcel.Imposta([] {
        frmImportExcel finestra(QApplication::activeWindow());
        finestra.Carica();
    });
    // A new window at each call, owned by the active window if there is one.
    aperture::frmImportQZ06.Imposta(
        []() -> QDialog* { return new frmImportQZ06(QApplication::activeWindow()); });
    aperture::frmImportQZ02.Imposta(
        []() -> QDialog* { return new frmImportQZ02(QApplication::activeWindow()); });
    aperture::frmImportQZ09.Imposta(
        []() -> QDialog* { return new frmImportQZ09(QApplication::activeWindow()); });
    aperture::frmImportaKTV.Imposta([]() -> QString {
        frmImportaKTV& f = frmImportaKTV::Istanza();
        f.exec();
        // The result is copied before Scarica, and f is not touched after it. The text is returned
        // however the dialog was closed.
        const QString creato = f.ArchivioCreato;
        frmImportaKTV::Scarica();
        return creato;
    });
}
