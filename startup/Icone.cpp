#include "startup/Icone.h"

#include <QApplication>
#include <QHash>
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
