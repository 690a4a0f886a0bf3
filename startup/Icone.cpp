#include "startup/Icone.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "startup/CaricaImmagine.h"

namespace {

// The icons kept, emptied with the application (a pixmap outlives no
// application) and whenever the application's style is another one.
struct IconeTenute {
    QHash<QString, QIcon> icone;
    QPointer<QStyle> stile;
};

IconeTenute& Tenute() {
    static IconeTenute t;
    static const bool svuotate = [] {
        qAddPostRoutine([] { Tenute().icone.clear(); });
        return true;
    }();
    (void)svuotate;
    return t;
}

}  // namespace

QIcon IconaCondivisa(const QString& chiave, const std::function<QIcon()>& crea) {
    IconeTenute& t = Tenute();
    if (t.stile != QApplication::style()) {
        t.icone.clear();
        t.stile = QApplication::style();
    }
    const auto trovata = t.icone.constFind(chiave);
    if (trovata != t.icone.constEnd()) return *trovata;
    return *t.icone.insert(chiave, crea());
}

QIcon IconaStandard(QStyle::StandardPixmap immagine) {
    return IconaCondivisa(QStringLiteral("stile:") + QString::number(int(immagine)),
                          [immagine] { return QApplication::style()->standardIcon(immagine); });
}

QIcon IconaProgramma(const QString& nomeFile) {
    return IconaCondivisa(QStringLiteral("img:") + nomeFile, [&nomeFile] {
        const QPixmap immagine = ImmagineProgramma(nomeFile);
        return immagine.isNull() ? QIcon() : QIcon(immagine);
    });
}

// A white sheet ruled in cells, its column and row heads green, drawn for
// the small size of toolbars and buttons and for twice it.
QIcon IconaFoglio() {
    return IconaCondivisa(QStringLiteral("disegno:foglio"), [] {
        QIcon icona;
        for (const int lato : {16, 32}) {
            QPixmap p(lato, lato);
            p.fill(Qt::transparent);
            QPainter g(&p);
            g.scale(lato / 16.0, lato / 16.0);
            const QColor bordo(90, 90, 90), righe(160, 160, 160), testate(48, 150, 80);
            g.fillRect(QRectF(1, 1, 14, 14), bordo);
            g.fillRect(QRectF(2, 2, 12, 12), Qt::white);
            g.fillRect(QRectF(2, 2, 12, 3), testate);
            g.fillRect(QRectF(2, 2, 3, 12), testate);
            g.setPen(QPen(righe, 1));
            for (const double riga : {8.5, 11.5}) {
                g.drawLine(QPointF(2, riga), QPointF(14, riga));
                g.drawLine(QPointF(riga, 2), QPointF(riga, 14));
            }
            g.end();
            icona.addPixmap(p);
        }
        return icona;
    });
}
