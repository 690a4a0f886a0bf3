/*
 * Sorts a QVariant by its type id alone, without reading or converting the value, so a text that
 * holds digits, such as "12", falls to the default and gives false.
 */
#include "platform/Valori.h"

bool ValoreNumerico(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}
