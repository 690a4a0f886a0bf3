// The date box normaliser, run when a date box loses the focus, and its
// reading of a typed date.
#include <QLineEdit>
#include <QStringList>

#include "platform/win/Interfaccia.h"
#include "startup/ControllaData.h"
#include "startup/TestiUtili.h"
#include "startup/modUtil.h"

namespace {

bool soloCifre(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

QString senzaSpazi(const QString& t) {
    qsizetype inizio = 0, fine = t.size();
    while (inizio < fine && t[inizio] == ' ') ++inizio;
    while (fine > inizio && t[fine - 1] == ' ') --fine;
    return t.mid(inizio, fine - inizio);
}

// A year of one to four digits in four digits; longer texts stay as they are
// (they make no date).
QString annoIntero(const QString& t) {
    if (!soloCifre(t) || t.size() > 4) return t;
    return QString::number(AnnoQuattroCifre(short(t.toInt())));
}

// Day, month and year, all numbers, making a real date.
bool dataValida(const QString& t) {
    const QStringList p = t.split('-');
    if (p.size() != 3) return false;
    for (const auto& s : p)
        if (!soloCifre(s) || s.size() > 4) return false;
    return QDate(p[2].toInt(), p[1].toInt(), p[0].toInt()).isValid();
}

}  // namespace

QString DataDigitata(const QString& testo) {
    QString t = senzaSpazi(testo);
    for (QChar c : {QChar('/'), QChar('\\'), QChar('.')}) t = SostituisciCarattere(t, c, '-');
    if (t.contains('-')) {
        const qsizetype ultimo = t.lastIndexOf('-');
        t = t.left(ultimo + 1) + annoIntero(t.mid(ultimo + 1));
    } else if (t.size() == 8) {
        t = t.left(2) + '-' + t.mid(2, 2) + '-' + t.mid(4);
    } else if (t.size() == 6) {
        t = t.left(2) + '-' + t.mid(2, 2) + '-' + annoIntero(t.mid(4));
    }
    return dataValida(t) ? t : QString();
}

void ControllaData(QLineEdit* casella) {
    if (!casella || senzaSpazi(casella->text()).isEmpty()) return;
    const QString t = DataDigitata(casella->text());
    if (!t.isEmpty()) {
        casella->setText(t);
    } else {
        win::Interfaccia::Corrente().Beep();
        casella->setFocus();
    }
}
