/*
 * Builds a column of two buttons through one local lambda, so the arrows differ only in name
 * suffix, direction, tooltip and action.
 */
#include "startup/FrecceSuGiu.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

QWidget* FrecceSuGiu(QWidget* genitore, const QString& nome, const QString& suggerimentoSu,
                     const QString& suggerimentoGiu, std::function<void()> su,
                     std::function<void()> giu) {
    auto* box = new QWidget(genitore);
    box->setObjectName(nome);
    auto* frecce = new QVBoxLayout(box);
    frecce->setContentsMargins(0, 0, 0, 0);
    frecce->setSpacing(0);
    const auto freccia = [&](const QString& coda, Qt::ArrowType tipo, const QString& suggerimento,
                             std::function<void()> azione) {
        auto* b = new QToolButton(box);
        b->setObjectName(nome + coda);
        b->setArrowType(tipo);
        b->setToolTip(suggerimento);
        // With Qt::TabFocus a mouse click leaves the keyboard focus where it is, so pressing an
        // arrow does not take it from a field being edited.
        b->setFocusPolicy(Qt::TabFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // With box as context object the connection ends when the box is destroyed; the action,
        // moved in, lives as long as the connection.
        QObject::connect(b, &QToolButton::clicked, box, std::move(azione));
        frecce->addWidget(b);
    };
    freccia(QStringLiteral("_Su"), Qt::UpArrow, suggerimentoSu, std::move(su));
    freccia(QStringLiteral("_Giu"), Qt::DownArrow, suggerimentoGiu, std::move(giu));
    return box;
}
