/*
 * Sets up an address book for tests: rows go into the archive copy by SQL, then Apri shows the
 * single window instance on the entry asked for, and static helpers read or change its list
 * selection. The Rubrica object owns the archive, while the window is a global instance that its
 * destructor has to remove as well.
 */
#include "tests/contacts/Rubrica.h"

#include <QListWidget>
#include <QTest>

#include "contacts/frmStrRubrica.h"
#include "contacts/AperturaRubrica.h"
#include "contacts/frmStrRubricaCerca.h"
#include "register/Aperture.h"

namespace zoqtest {

void SvuotaApertureRubrica() {
    aperture::frmStrRubrica.Svuota();
    aperture::frmStrDial.Svuota();
    aperture::frmStrConversioneValute.Svuota();
    aperture::frmStrCalcoloRendimenti.Svuota();
}

ApertureRubrica::ApertureRubrica() { RiempiApertureRubrica(); }

Rubrica::Rubrica() : archivio_(std::make_unique<ArchivioAperto>()) {}

Rubrica::~Rubrica() {
    // This body runs before archivio_ is destroyed, so the window goes while its archive is still
    // open.
    if (frmStrRubrica::Caricata()) {
        frmStrRubrica::Istanza().close();
        delete &frmStrRubrica::Istanza();
    }
    QTest::qWait(1);  // the search dialog's deferred unload
}

qint32 Rubrica::Voce(const QString& nome, const QVariantMap& campi) {
    QStringList colonne{"Desc"};
    QVariantList valori{nome};
    for (auto i = campi.begin(); i != campi.end(); ++i) {
        colonne << i.key();
        valori << i.value();
    }
    // One placeholder per column: with cap and tel1 given, the statement reads (Desc,cap,tel1)
    // VALUES (?,?,?), and valori follows the same order.
    db().Execute(QString("INSERT INTO T_Rubrica (%1) VALUES (%2)")
                     .arg(colonne.join(','), QStringList(colonne.size(), "?").join(',')),
                 valori);
    return Valore("SELECT max(RubricaID) FROM T_Rubrica").toInt();
}

qint32 Rubrica::Soggetto(const QString& nome, bool inUso) {
    db().Execute("INSERT INTO T_Soggetti (Desc, InUso) VALUES (?, ?)", {nome, inUso ? -1 : 0});
    return Valore("SELECT max(SoggettoID) FROM T_Soggetti").toInt();
}

frmStrRubrica& Rubrica::Apri(qint32 id) {
    frmStrRubrica& f = frmStrRubrica::Istanza();
    f.Prepara(id);
    f.show();
    f.activateWindow();
    if (!QTest::qWaitForWindowActive(&f)) qWarning("la rubrica non è attiva");
    return f;
}

QStringList Rubrica::Nomi(frmStrRubrica& f) {
    QStringList n;
    for (int i = 0; i < f.lstLst->count(); ++i) n << f.lstLst->item(i)->text();
    return n;
}

QString Rubrica::Selezionata(frmStrRubrica& f) {
    return f.lstLst->currentItem() ? f.lstLst->currentItem()->text() : QString();
}

void Rubrica::Seleziona(frmStrRubrica& f, const QString& nome) {
    // A missing name aborts the whole test program; of several equal names the first is selected.
    const auto trovati = f.lstLst->findItems(nome, Qt::MatchExactly);
    if (trovati.isEmpty()) qFatal("voce assente: %s", qPrintable(nome));
    f.lstLst->setCurrentItem(trovati.front());
}

}  // namespace zoqtest
