#pragma once
// The folder of the earlier product's archives.

#include <QString>

// Installation folder of the earlier product, "" when unknown.
QString CartellaKTV();
