#pragma once
// A file or folder made read-only for the test, root included.

#include <QString>

namespace zoqtest {

// Makes a file or a folder really read-only for this process while it lives (for root
// too, through the immutable flag); Riuscito() tells whether it could.
class SolaLettura {
public:
    explicit SolaLettura(const QString& percorso);
    ~SolaLettura();
    bool Riuscito() const { return riuscito_; }

private:
    QString percorso_;
    bool immutabile_ = false;
    bool cartella_ = false;
    bool riuscito_ = false;
};

}  // namespace zoqtest
