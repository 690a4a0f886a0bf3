/*
 * Makes the labels of a month calendar once, then rewrites only their texts for each month drawn.
 * The caller keeps the arrays that creation fills and drawing writes to, so creation must come
 * first.
 */
#include "startup/GiorniMese.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>

#include "startup/modUtil.h"

void CreaGiorniMese(QWidget* genitore, QGridLayout* griglia, QLabel* (&intestazioni)[7],
                    QLabel* (&giorni)[37], QObject* filtro) {
    static const char* const iniziali[] = {"L", "M", "M", "G", "V", "S", "D"};
    for (short i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromLatin1(iniziali[i]), genitore);
        l->setObjectName(QStringLiteral("Label1_") + QString::number(i));
        l->setAlignment(Qt::AlignCenter);
        intestazioni[i] = l;
        griglia->addWidget(l, 0, i);
    }
    // A month needs at most 37 cells: 6 empty ones before a day 1 on Sunday, plus 31 days.
    for (short i = 0; i < 37; ++i) {
        auto* l = new QLabel(genitore);
        l->setObjectName(QStringLiteral("cmdGiorno_") + QString::number(i));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(26, 20);
        l->installEventFilter(filtro);
        giorni[i] = l;
        griglia->addWidget(l, 1 + i / 7, i % 7);
    }
}

short DisegnaGiorniMese(QLabel* const (&giorni)[37], short mese, short anno) {
    // Qt counts Monday as 1, so a month starting on Wednesday gives 3 - 1 = 2: cells 0 and 1 stay
    // empty.
    const short primo = short(QDate(anno, mese, 1).dayOfWeek() - 1);
    const int n = UltimoGiornoMese(mese, anno);
    int g = 0;
    for (short i = 0; i < 37; ++i) {
        if (i >= primo && g < n)
            giorni[i]->setText(QString::number(++g));
        else
            giorni[i]->clear();
    }
    return primo;
}
