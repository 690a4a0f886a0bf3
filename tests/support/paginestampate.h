#pragma once
// The pages of a grid's print read back as a reader sees them: the print
// laid out as the print service lays it out on A4 paper with the settings
// last applied to the grid (frmStampaGrid's PreparaStampa, or the grid's own
// print properties), drawn by the same code as on the printer onto a device
// that keeps every text it is given with its place and whether all of it
// fell inside what was shown, and every line drawn. A picture of a page is
// the same drawing on an image.

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class F1Book;
class QWidget;
class frmStampaGrid;

namespace zoqtest {

struct TestoStampato {
    QString testo;  // one line of a cell, heading, header or footer
    QRectF dove;    // in twips from the paper's top-left corner
    bool intero;    // none of it cut off by its cell or the page
    bool glifi = true;  // every character drawn by a font that has it (no empty box)
};

struct PaginaStampata {
    std::vector<TestoStampato> testi;
    std::vector<QLineF> linee;  // in twips
    // The texts shown whole, in drawing order.
    QStringList Testi() const;
    // The text shown whole that holds parte, else nullptr.
    const TestoStampato* Trova(const QString& parte) const;
    // Texts of which something was cut off.
    QStringList Tagliati() const;
    // Texts with a character that no font has (drawn as an empty box).
    QStringList SenzaGlifi() const;
    // Texts drawn over one another ("a|b"), and texts a line crosses.
    QStringList Sovrapposti() const;
    QStringList Attraversati() const;
    // The whole texts of the line of text at the height of t (its row), in
    // drawing order.
    QStringList Accanto(const TestoStampato& t) const;
};

std::vector<PaginaStampata> PagineStampate(const F1Book& g);
// The pages of the print that avvia starts: when the print window comes up
// (answered through m), prima may change its boxes, its settings go to g,
// g's pages are read and the window is left.
class Modali;
std::vector<PaginaStampata> PagineDellaStampa(
    Modali& m, const F1Book& g, const std::function<void()>& avvia,
    const std::function<void(frmStampaGrid&)>& prima = {});
// The same of a window as the screen draws it (places in its pixels).
PaginaStampata TestiDisegnati(QWidget& w);
QImage ImmaginePagina(const F1Book& g, int pagina, double dpi = 100);

}  // namespace zoqtest
