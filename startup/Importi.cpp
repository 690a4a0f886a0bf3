// Amounts in cells, labels and boxes, in the archive's number format, and
// the check of the amounts typed.
#include "startup/Importi.h"

#include "platform/Valori.h"
#include "platform/grid/F1Book.h"
#include "platform/grid/FormatoNumero.h"
#include "platform/win/CasellaMascherata.h"
#include "platform/win/Numeri.h"
#include "startup/ColoreTesto.h"
#include "startup/DatiArchivio.h"
#include "startup/Griglie.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>

namespace {

// A number, a Bool as the archive counts it (-1 and 0), or a text that
// reads as a number in the user's locale.
std::optional<double> comeNumero(const QVariant& v) {
    if (ValoreNumerico(v)) return v.toDouble();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? -1.0 : 0.0;
    case QMetaType::QString: {
        double d = 0;
        if (win::TestoNumerico(v.toString(), &d)) return d;
        return std::nullopt;
    }
    // With no number to give, ScriviCella writes the value as text, while FormattaNumero shows it
    // as 0.
    default: return std::nullopt;
    }
}

// The red of negative amounts, as chosen for light backgrounds.
const QColor kRossoImporto(255, 0, 0);

}  // namespace

void ColoraImporto(QWidget* ctl, bool rosso) {
    ColoraTesto(ctl, rosso ? std::optional<QColor>(kRossoImporto) : std::nullopt);
}

QString FormattaNumero(const QVariant& valore) {
    const double v = comeNumero(valore).value_or(0);
    return grid::FormattaNumeroCella(v, DatiArchivio().FormatoNumeri).trimmed();
}

void ScriviCella(F1Book* grd, const QVariant& valore, int riga, int colonna, short allineamento,
                 const StileCella& stile) {
    const auto numero = comeNumero(valore);
    long colore = stile.colore;
    // A value that is not a number takes 0, black, like a number of 0 or more.
    if (stile.rossoSeNegativo) colore = numero && *numero < 0 ? 255 : 0;
    // The format, font and alignment calls below name no cell and act on the selection, so it must
    // be this one cell first. It is not put back afterwards.
    grd->SelezionaArea(riga, colonna, riga, colonna);
    if (numero) {
        grd->NumeroCella(riga, colonna, *numero);
        grd->FormatoNumeroSelezione(DatiArchivio().FormatoNumeri);
    } else {
        grd->TestoCella(riga, colonna, valore.toString());
    }
    grd->Grassetto(stile.grassetto);
    grd->Corsivo(stile.corsivo);
    grd->ColoreCarattere(colore);
    short h, v, o;
    bool aCapo;
    // Read first and passed back, so that only the horizontal alignment changes and wrapping and
    // the vertical setting stay.
    grd->LeggiAllineamento(h, aCapo, v, o);
    grd->ImpostaAllineamento(allineamento, aCapo, v, o);
}

void MostraImportoLabel(QLabel* lbl, double importo) {
    lbl->setText(FormattaNumero(importo));
    // Zero is red here, unlike in ScriviCella, where only numbers below 0 are.
    ColoraImporto(lbl, importo <= 0);
}

void MostraMotivoLabel(QLabel* lbl, const QString& motivo) {
    lbl->setText(motivo);
    ColoraImporto(lbl, true);
}

void MostraImportoCtl(QWidget* ctl, double importo, std::optional<short> decimali) {
    QString formato = DatiArchivio().FormatoNumeri;
    if (decimali) {
        formato = QStringLiteral("#,##0");
        // With decimali 2 the format becomes "#,##0.00"; with 0 it stays "#,##0".
        if (*decimali > 0) formato += '.' + QString(*decimali, '0');
    }
    const QString t = grid::FormattaNumeroCella(importo, formato).trimmed();
    // A widget of another kind keeps its text and only takes the colour.
    if (auto* l = qobject_cast<QLabel*>(ctl))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(ctl))
        e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(ctl))
        b->setText(t);
    ColoraImporto(ctl, importo <= 0);
}

bool ImportoDigitato(const QString& testo, double* valore, std::optional<int> decimali) {
    double v = 0;
    if (!NumeroMascherato(testo, &v) || !win::ImportoNeiLimiti(v)) return false;
    // Too many decimals refuse the text instead of rounding it. On a refusal valore is left as it
    // was; a null valore asks for the check alone.
    if (DecimaliScritti(testo) > decimali.value_or(DatiArchivio().NumDecimali)) return false;
    if (valore) *valore = v;
    return true;
}

bool ImportoDigitato(const CasellaMascherata* casella, double* valore,
                     std::optional<int> decimali) {
    // A box nobody typed in gives its own amount, so the limit on decimals is not applied to it.
    if (!casella->Digitato()) return casella->Importo(valore);
    return ImportoDigitato(casella->TestoLetto(), valore, decimali);
}

bool ImportoCellaDigitato(F1Book* grd, const QString& testo, double* valore,
                          std::optional<int> decimali) {
    const double prima = grd->NumeroCella(grd->RigaAttiva(), grd->ColonnaAttiva());
    double v = prima;
    // Text equal to the cell's number in general form counts as unchanged: the stored value is
    // kept in full and skips the check on decimals. With 2 decimals allowed, a cell holding 1.255
    // can be left as it is, but typing 1.256 is refused. A stored number outside the limits goes
    // through the check even when unchanged.
    if (testo.trimmed() != grid::NumeroGenerale(prima) || !win::ImportoNeiLimiti(prima)) {
        if (!ImportoDigitato(testo, &v, decimali)) return false;
    }
    // Reached only with an accepted amount: after a refusal neither the grid's edit nor valore has
    // been touched.
    grd->NumeroModifica(v);
    if (valore) *valore = v;
    return true;
}
