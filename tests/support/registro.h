#pragma once
// Test classes register themselves; one executable per folder runs them all,
// or the one named as its first argument.

#include <QObject>
#include <functional>
#include <memory>

namespace zoqtest {

using Fabbrica = std::function<std::unique_ptr<QObject>()>;
bool Registra(const char* nome, Fabbrica fabbrica);
int Esegui(int argc, char** argv);

}  // namespace zoqtest

#define ZOQ_TEST(Classe)                                                             \
    static const bool zoq_registrato_##Classe =                                      \
        zoqtest::Registra(#Classe, [] { return std::unique_ptr<QObject>(new Classe); });
