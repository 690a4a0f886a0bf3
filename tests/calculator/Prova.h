#pragma once
// The calculator's test executable: test classes register themselves and run
// all, or the one named as the first argument, in a process with its own
// temporary home and configuration folders, Italian number formats and the
// offscreen platform.

#include <QObject>
#include <functional>
#include <memory>

namespace calctest {

using Fabbrica = std::function<std::unique_ptr<QObject>()>;
bool Registra(const char* nome, Fabbrica fabbrica);

}  // namespace calctest

#define CALC_TEST(Classe)                        \
    static const bool calc_registrato_##Classe = \
        calctest::Registra(#Classe, [] { return std::unique_ptr<QObject>(new Classe); });
