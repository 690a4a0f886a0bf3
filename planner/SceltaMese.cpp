/*
 * Keeps the chosen month and year in the two lists alone: clicks, code and the spinner all work
 * through them. A changed index reaches the window's handler at once, inside setCurrentIndex,
 * unless bCaricamento is set. Precedente and Successivo rely on this: they look at the month list
 * again after setting it, to see whether the handler put it back.
 */
#include "planner/SceltaMese.h"

#include <QComboBox>
#include <QHBoxLayout>

#include "startup/CaricaMesi.h"
#include "startup/FrecceSuGiu.h"
#include "startup/Liste.h"

SceltaMese::SceltaMese(QWidget* genitore, std::function<void()> cambio)
    : cambio_(std::move(cambio)) {
    cboMese = new QComboBox(genitore);
    cboMese->setObjectName(QStringLiteral("cboMese"));
    cboAnno = new QComboBox(genitore);
    cboAnno->setObjectName(QStringLiteral("cboAnno"));
    bCaricamento = true;
    CaricaMesi(Lista(cboMese));
    CaricaAnni(Lista(cboAnno));
    bCaricamento = false;
    UpDown1 = FrecceSuGiu(genitore, QStringLiteral("UpDown1"), QStringLiteral("Mese successivo"),
                          QStringLiteral("Mese precedente"), [this] { Successivo(); },
                          [this] { Precedente(); });
    UpDown1->setFixedSize(18, cboMese->sizeHint().height());
    riga = new QHBoxLayout;
    riga->setSpacing(2);
    riga->addWidget(cboMese);
    riga->addWidget(UpDown1);
    riga->addWidget(cboAnno);
    for (QComboBox* c : {cboMese, cboAnno})
        QObject::connect(c, &QComboBox::currentIndexChanged, c, [this] {
            if (!bCaricamento && cambio_) cambio_();
        });
}

// A handler may call this to undo a change; the flag keeps that from calling the handler again. A
// month outside 1 to 12 leaves the month list as it is.
void SceltaMese::Imposta(short mese, short anno) {
    bCaricamento = true;
    SelezionaAnno(Lista(cboAnno), anno);
    if (mese >= 1 && mese <= 12) cboMese->setCurrentIndex(mese - 1);
    bCaricamento = false;
}

short SceltaMese::Mese() const {
    const int m = cboMese->currentIndex() + 1;
    return short(m >= 1 && m <= 12 ? m : 1);
}

short SceltaMese::Anno() const { return short(cboAnno->currentText().toInt()); }

QString SceltaMese::Testo() const { return cboMese->currentText() + ' ' + cboAnno->currentText(); }

QList<QWidget*> SceltaMese::OrdineTab() const {
    return {cboMese, UpDown1->findChild<QWidget*>(QStringLiteral("UpDown1_Su")),
            UpDown1->findChild<QWidget*>(QStringLiteral("UpDown1_Giu")), cboAnno};
}

void SceltaMese::Precedente() {
    if (cboMese->currentIndex() != 0) {
        cboMese->setCurrentIndex(cboMese->currentIndex() - 1);
        return;
    }
    // From January 2024 the month moves first, so the handler sees December 2024; the year step
    // then brings December 2023.
    cboMese->setCurrentIndex(11);
    // A window that could not leave its month put the lists back: the year
    // stays too.
    if (cboMese->currentIndex() != 11) return;
    SpostaSelezione(Lista(cboAnno), -1, false);
}

void SceltaMese::Successivo() {
    if (cboMese->currentIndex() != 11) {
        cboMese->setCurrentIndex(cboMese->currentIndex() + 1);
        return;
    }
    cboMese->setCurrentIndex(0);
    if (cboMese->currentIndex() != 0) return;
    SpostaSelezione(Lista(cboAnno), 1, false);
}
