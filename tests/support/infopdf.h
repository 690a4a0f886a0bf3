#pragma once
// What a PDF file says of itself, read by poppler's pdfinfo: its title (the
// print's name), its pages and the size of its first page.

#include <QSizeF>
#include <QString>

namespace zoqtest {

struct InfoPdf {
    bool letto = false;  // pdfinfo read the file
    QString titolo;
    int pagine = 0;
    QSizeF pagina;  // points
};

InfoPdf LeggiInfoPdf(const QString& percorso);

}  // namespace zoqtest
