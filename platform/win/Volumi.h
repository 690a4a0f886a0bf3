#pragma once
// The root folders of the mounted volumes, where a removable medium with
// the program's files may be found. Tests put folders of their own in
// their place.

#include <QStringList>
#include <functional>

namespace win {

// The roots ("/", "/media/cd/", each with a final "/") in name order.
QStringList RadiciVolumi();
// Replaces the list (tests); empty goes back to the system's volumes.
void ImpostaRadiciVolumi(std::function<QStringList()> radici);

}  // namespace win
