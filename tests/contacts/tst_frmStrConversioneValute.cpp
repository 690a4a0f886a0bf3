// The currency converter through its grid: conversions, refused input, the
// decimals, the active cell kept in the amount column, the currency table's
// reload, a failing read, help and the menu slot.
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "contacts/frmStrConversioneValute.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/help/cHtmlHelp.h"
#include "register/Aperture.h"
#include "tests/contacts/Rubrica.h"
#include "tests/support/ambiente.h"
#include "tests/support/archivio.h"
#include "tests/support/copione.h"
#include "tests/support/registro.h"

using zoqtest::ArchivioAperto;

namespace {

using F = frmStrConversioneValute;

// An archive with the main currency at 1 and the currencies A at 2 and B at
// 4 (symbols "AAA" and "BBB": main first, then by symbol), and the
// converter shown on it.
struct Convertitore {
    ArchivioAperto a;
    explicit Convertitore(bool altre = true) {
        if (altre)
            a.db().Execute("INSERT INTO T_Valute (Desc, Valuta, cambio, Principale) VALUES "
                           "('Valuta B', 'BBB', 4, 0), ('Valuta A', 'AAA', 2, 0)");
    }
    ~Convertitore() {
        if (auto* f = win::IstanzaUnica<F>::Stacca()) delete f;
    }
    F& Apri() {
        F& f = F::Istanza();
        f.show();
        if (!QTest::qWaitForWindowExposed(&f)) qWarning("convertitore non esposto");
        return f;
    }
};

// Types the text into the amount of the row, as Enter ends it.
void digita(F& f, int riga, const QString& testo) {
    f.grd->RigaAttiva(riga);
    f.grd->IniziaModifica();
    QVERIFY(f.grd->Editor());
    f.grd->Editor()->setText(testo);
    QTest::keyClick(f.grd->Editor(), Qt::Key_Return);
}

QStringList importi(F& f) {
    QStringList r;
    for (int i = 1; i <= f.grd->UltimaRiga(); ++i) r << f.grd->TestoCella(i, 3);
    return r;
}

QPoint centroCella(F1Book* g, int r, int c) {
    long x, y, w, h;
    bool v;
    g->RettangoloSchermo(c - 1, r - 1, c, r, x, y, w, h, v);
    return QPoint(int((x + w / 2) / 15), int((y + h / 2) / 15)) - g->viewport()->pos();
}

}  // namespace

class tst_frmStrConversioneValute : public QObject {
    Q_OBJECT

private slots:
    void caricamento() {
        Convertitore cv;
        F& f = cv.Apri();
        QCOMPARE(f.windowTitle(), QString("Conversione valute"));
        QCOMPARE(f.grd->UltimaRiga(), 3);
        QStringList righe;
        for (int i = 1; i <= 3; ++i)
            righe << f.grd->TestoCella(i, 1) + "|" + f.grd->TestoCella(i, 2) + "|" +
                         f.grd->TestoCella(i, 3) + "|" + f.grd->TestoCella(i, 4);
        QCOMPARE(righe, QStringList({"Euro|EUR|0,00|1", "Valuta A|AAA|0,00|2", "Valuta B|BBB|0,00|4"}));
        QCOMPARE(f.grd->TitoloColonna(3), QString("Importo"));
        QCOMPARE(f.cboDec->currentText(), QString("2"));
        QCOMPARE(f.grd->RigaAttiva(), 1);
        QCOMPARE(f.grd->ColonnaAttiva(), 3);
    }

    void conversioni() {
        Convertitore cv;
        F& f = cv.Apri();
        digita(f, 2, " 100 ");
        QCOMPARE(importi(f), QStringList({"200,00", "100,00", "50,00"}));
        QCOMPARE(f.grd->NumeroCella(2, 3), 100.0);
        // Unrounded: a third of a unit stays a third.
        digita(f, 3, "1");
        QCOMPARE(f.grd->NumeroCella(2, 3), 2.0);
        digita(f, 1, "1");
        QCOMPARE(f.grd->NumeroCella(3, 3), 0.25);
        // A cell left empty keeps its value; a text that is no number is
        // refused with the message and stays in the cell, selected, to be
        // corrected: every cell as it was.
        digita(f, 2, "  ");
        QVERIFY(!f.grd->Editor());
        QCOMPARE(importi(f), QStringList({"1,00", "0,50", "0,25"}));
        {
            zoqtest::Copione c;
            c.Rispondi("MsgBox", win::Pulsante::OK);
            digita(f, 2, "abc");
            QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(),
                     QString("Importo non valido!"));
            QVERIFY(f.grd->Editor());
            QCOMPARE(f.grd->Editor()->selectedText(), QString("abc"));
            QTest::keyClick(f.grd->Editor(), Qt::Key_Escape);
            QVERIFY(!f.grd->Editor());
            QCOMPARE(importi(f), QStringList({"1,00", "0,50", "0,25"}));
        }
        // "." and "," typed are the decimal separator, as in every amount
        // box: "1.000" is 1.
        f.grd->RigaAttiva(2);
        f.grd->setFocus();
        QTest::keyClicks(f.grd, "1");
        QVERIFY(f.grd->Editor());
        QTest::keyClicks(f.grd->Editor(), ".000");
        QCOMPARE(f.grd->Editor()->text(), QString("1,000"));
        QTest::keyClick(f.grd->Editor(), Qt::Key_Return);
        QCOMPARE(f.grd->NumeroCella(2, 3), 1.0);
        QCOMPARE(f.grd->NumeroCella(1, 3), 2.0);
        // Into a currency without a rate 0; beyond a Double "Errore".
        cv.a.db().Execute("UPDATE T_Valute SET cambio = NULL WHERE Valuta = 'BBB'");
        f.CaricaValute();
        digita(f, 1, "5");
        QCOMPARE(f.grd->NumeroCella(3, 3), 0.0);
        cv.a.db().Execute("UPDATE T_Valute SET cambio = 1e300 WHERE Valuta = 'BBB'");
        cv.a.db().Execute("UPDATE T_Valute SET cambio = 1e-300 WHERE Valuta = 'AAA'");
        f.CaricaValute();
        digita(f, 3, "1e10");
        QCOMPARE(f.grd->TestoCella(2, 3), QString("Errore"));
    }

    void unaSolaValuta() {
        Convertitore cv(false);
        F& f = cv.Apri();
        QCOMPARE(f.grd->UltimaRiga(), 1);
        digita(f, 1, "100");
        QCOMPARE(importi(f), QStringList({"100,00"}));
    }

    // The decimals change what is shown, never what is stored; negatives in
    // red with their sign.
    void decimali() {
        Convertitore cv;
        F& f = cv.Apri();
        digita(f, 2, "-5,5");
        f.cboDec->setCurrentIndex(0);
        QCOMPARE(importi(f), QStringList({"-11", "-6", "-3"}));
        QCOMPARE(f.grd->NumeroCella(3, 3), -2.75);
        f.grd->SelezionaArea(2, 3, 2, 3);
        const QString formato = f.grd->FormatoNumeroSelezione();
        QCOMPARE(formato, QString("#,##0;[RED]-#,##0"));
        long colore = -1;
        grid::FormattaNumeroCella(-5, formato, &colore);
        QCOMPARE(colore, 255L);
        f.cboDec->setCurrentIndex(8);
        QCOMPARE(f.grd->TestoCella(3, 3), QString("-2,75000000"));
        // The archive's decimals, clamped into the combo's items.
        f.hide();
        DatiArchivio().NumDecimali = 12;
        cv.Apri();
        QCOMPARE(f.cboDec->currentText(), QString("8"));
        QCOMPARE(importi(f), QStringList({"0,00000000", "0,00000000", "0,00000000"}));
    }

    // A click anywhere in a row makes its amount the active cell; only the
    // amount starts an edit.
    void cellaAttiva() {
        Convertitore cv;
        F& f = cv.Apri();
        for (int c : {1, 2, 4}) {
            f.grd->RigaAttiva(1);
            QTest::mouseClick(f.grd->viewport(), Qt::LeftButton, {}, centroCella(f.grd, 3, c));
            QCOMPARE(f.grd->RigaAttiva(), 3);
            QCOMPARE(f.grd->ColonnaAttiva(), 3);
        }
        QTest::mouseClick(f.grd->viewport(), Qt::LeftButton, {}, centroCella(f.grd, 2, 1));
        QCOMPARE(f.grd->RigaAttiva(), 2);
        emit f.grd->DblClick(2, 1);
        QVERIFY(f.grd->Editor());
        QCOMPARE(f.grd->Editor()->text(), QString("0"));
        f.grd->AnnullaModifica();
        QString testo;
        bool annulla = false;
        f.grd->ColonnaAttiva(1);  // moved back at once
        QCOMPARE(f.grd->ColonnaAttiva(), 3);
        emit f.grd->StartEdit(testo, annulla);
        QVERIFY(!annulla);
    }

    // "Valute ..." opens the currency table; the grid then follows the
    // table, every amount 0 again.
    void tabellaValute() {
        Convertitore cv;
        aperture::frmTabValute.Imposta([&cv](qint32 id) {
            cv.a.db().Execute("UPDATE T_Valute SET Valuta = 'ZZZ' WHERE Valuta = 'AAA'");
            return id;
        });
        F& f = cv.Apri();
        QVERIFY(f.cmdValute->isEnabled());
        digita(f, 2, "100");
        f.cmdValute->click();
        aperture::frmTabValute.Svuota();
        QCOMPARE(f.grd->TestoCella(2, 2), QString("BBB"));
        QCOMPARE(f.grd->TestoCella(3, 2), QString("ZZZ"));
        QCOMPARE(importi(f), QStringList({"0,00", "0,00", "0,00"}));
        f.hide();
        cv.Apri();
        QVERIFY(!f.cmdValute->isEnabled());
    }

    void letturaFallita() {
        zoqtest::Copione c;
        c.Rispondi("MsgBox", win::Pulsante::OK);
        Convertitore cv;
        cv.a.db().Execute("ALTER TABLE T_Valute RENAME TO T_Valute2");
        F& f = cv.Apri();
        QCOMPARE(f.grd->UltimaRiga(), 0);
        QVERIFY(c.Ultima("MsgBox").Argomenti["testo"].toString().contains(
            "Procedura: frmStrConversioneValute!CaricaValute"));
        cv.a.db().Execute("ALTER TABLE T_Valute2 RENAME TO T_Valute");
    }

    void menuEGuida() {
        Convertitore cv;
        zoqtest::ApertureRubrica riempite;
        QVERIFY(aperture::frmStrConversioneValute.Disponibile());
        QCOMPARE(aperture::frmStrConversioneValute(), &F::Istanza());
        GuidaHtml().HelpFilePath = zoqtest::CartellaProgramma() + "help/index.html";
        F& f = cv.Apri();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyPress(f.grd, Qt::Key_F1);
        QTest::keyRelease(f.grd, Qt::Key_F1);
        QCOMPARE(QFileInfo(GuidaHtml().Browser()->source().toLocalFile()).fileName(),
                 QString("1202.html"));
        GuidaHtml().Finestra()->close();
    }
};

ZOQ_TEST(tst_frmStrConversioneValute)
#include "tst_frmStrConversioneValute.moc"
