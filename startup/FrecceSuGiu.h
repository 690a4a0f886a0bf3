#pragma once
// Up-down arrows: a small box of two arrow buttons, one over the other, named
// after the box with "_Su" and "_Giu", each with its tooltip and action.

#include <QString>
#include <functional>

class QWidget;

QWidget* FrecceSuGiu(QWidget* genitore, const QString& nome, const QString& suggerimentoSu,
                     const QString& suggerimentoGiu, std::function<void()> su,
                     std::function<void()> giu);
