/*
 * Sets Qt's default locale to Italian and C number formatting to "C".
 */
#include "platform/win/FormatiItaliani.h"

#include <QLocale>
#include <clocale>

namespace win {

void ImpostaFormatiItaliani() {
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace win
