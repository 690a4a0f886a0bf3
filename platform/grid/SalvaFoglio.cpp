// The sheet as an .xlsx file: texts as strings (never formulas), numbers with
// their formats, fonts, colours, fills, borders, widths and hidden columns.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstdio>

#include "platform/ErroriSistema.h"
#include "platform/FileSostitutivo.h"
#include "platform/errore.h"
#include "platform/grid/F1Book.h"
#include "platform/win/Cartelle.h"

namespace {

// 20011, with the failure behind it: the errno of the writer's last system
// call, or the cause already known.
[[noreturn]] void nonScrivibile(const QString& percorso, GuastoSistema guasto, int sistema = 0) {
    QString nominato = percorso;
    // Nessuno means the cause is still to be found from the errno in sistema; with a cause already
    // given, the file named stays percorso.
    if (guasto == GuastoSistema::Nessuno) guasto = GuastoScrittura(sistema, percorso, &nominato);
    throw Errore(20011, QStringLiteral("Impossibile scrivere il file ") + percorso, guasto,
                 nominato);
}

// Swaps the outer bytes: the sheet's colours hold red in the low byte, the library wants it in the
// high one. 0xFF8040 gives r = 0x40, g = 0x80, b = 0xFF and so 0x4080FF.
lxw_color_t rgb(long colore) {
    const long r = colore & 0xFF, g = (colore >> 8) & 0xFF, b = (colore >> 16) & 0xFF;
    return lxw_color_t((r << 16) | (g << 8) | b);
}

// A style number without a case of its own, such as 1 or 3, comes out as a thin line rather than
// none.
uint8_t stileBordo(short s) {
    switch (s) {
    case 0: return LXW_BORDER_NONE;
    case 2: return LXW_BORDER_MEDIUM;
    case 5: return LXW_BORDER_THICK;
    case 6: return LXW_BORDER_DOUBLE;
    default: return LXW_BORDER_THIN;
    }
}

// Makes a new format in wb at each call, even for equal input, so callers should go through the
// cache in SalvaFoglio. The workbook owns the result and frees it when closed. Attributes that are
// off or zero are left at the library's defaults.
lxw_format* formatoXlsx(lxw_workbook* wb, const grid::Formato& f, bool bianco) {
    lxw_format* x = workbook_add_format(wb);
    if (!f.numero.isEmpty()) format_set_num_format(x, f.numero.toUtf8().constData());
    format_set_font_name(x, f.carattere.toUtf8().constData());
    format_set_font_size(x, f.dimensione);
    if (f.grassetto) format_set_bold(x);
    if (f.corsivo) format_set_italic(x);
    if (f.colore != 0) format_set_font_color(x, rgb(f.colore));
    // Any pattern number above 0 becomes a solid fill in coloreMotivo. The white background is
    // only for cells without a pattern, so it never hides a cell's own fill.
    if (f.motivo > 0) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, rgb(f.coloreMotivo));
    } else if (bianco) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, LXW_COLOR_WHITE);
    }
    if (f.sinistro.stile) {
        format_set_left(x, stileBordo(f.sinistro.stile));
        format_set_left_color(x, rgb(f.sinistro.colore));
    }
    if (f.destro.stile) {
        format_set_right(x, stileBordo(f.destro.stile));
        format_set_right_color(x, rgb(f.destro.colore));
    }
    if (f.sopra.stile) {
        format_set_top(x, stileBordo(f.sopra.stile));
        format_set_top_color(x, rgb(f.sopra.colore));
    }
    if (f.sotto.stile) {
        format_set_bottom(x, stileBordo(f.sotto.stile));
        format_set_bottom_color(x, rgb(f.sotto.colore));
    }
    // Other values keep the default of the file format, where numbers go right and texts left.
    switch (f.orizzontale) {
    case 2: format_set_align(x, LXW_ALIGN_LEFT); break;
    case 3: format_set_align(x, LXW_ALIGN_CENTER); break;
    case 4: format_set_align(x, LXW_ALIGN_RIGHT); break;
    default: break;
    }
    switch (f.verticale) {
    case 1: format_set_align(x, LXW_ALIGN_VERTICAL_TOP); break;
    case 2: format_set_align(x, LXW_ALIGN_VERTICAL_CENTER); break;
    default: break;
    }
    if (f.aCapo) format_set_text_wrap(x);
    return x;
}

}  // namespace

// Builds the workbook from foglio_, has the library write it to a temporary file, then puts that
// in place of percorso. The replacement comes last, after workbook_close and Concludi have both
// succeeded, so a failure before it leaves an existing target as it was.
void F1Book::SalvaFoglio(const QString& percorso, short tipo, bool sfondoBianco) {
    if (tipo != 4) throw Errore(380, QStringLiteral("Tipo di file non supportato"));
    const QFileInfo info(percorso);
    // Both checks come before anything is created. A target that does not exist yet passes the
    // second one.
    if (win::BloccatoDaProgrammaUfficio(percorso))
        nonScrivibile(percorso, GuastoSistema::FileInUso);
    if (info.exists() && !info.isWritable())
        nonScrivibile(percorso, GuastoSistema::FileNonScrivibile);

    // The sheet is written into a new private file of a name nobody can
    // guess, never through a link planted beside the target, which takes the
    // target's place once synced (platform/FileSostitutivo.h).
    FileSostitutivo nuovo(percorso, QLatin1Char('.') + info.fileName() + QLatin1Char('.'));
    if (nuovo.fd() < 0) nonScrivibile(percorso, GuastoSistema::Nessuno, nuovo.ErroreCreazione());
    const QByteArray tmp = QFile::encodeName(nuovo.Percorso());
    lxw_workbook* wb = workbook_new(tmp.constData());
    if (!wb) nonScrivibile(percorso, GuastoSistema::Nessuno, errno);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    worksheet_gridlines(ws, LXW_SHOW_SCREEN_GRIDLINES);

    const grid::Foglio& f = foglio_;
    QHash<uint32_t, lxw_format*> formati;
    // One lxw_format for each format index, made at its first use and shared by the columns and
    // cells that have it.
    auto formatoDi = [&](uint32_t i) {
        auto it = formati.find(i);
        if (it == formati.end()) it = formati.insert(i, formatoXlsx(wb, f.formato(i), sfondoBianco));
        return *it;
    };
    const double cifra = f.larghezzaTesto(f.standard(), "0");
    for (int c = 1; c <= f.colonne(); ++c) {
        // Twips to pixels at 96 dpi, 1440 / 96 = 15 to the pixel.
        const double px = f.larghezzaImpostata(c) / 15.0;
        // The file wants widths in characters, less 5 pixels of padding. A column of 1050 twips is
        // 70 pixels; with a digit of 105 twips, or 7 pixels, that gives (70 - 5) / 7, about 9.29.
        // Columns under 5 pixels give 0, and the digit counts as at least 1 pixel, which avoids a
        // division by zero.
        const double caratteri = std::max(0.0, (px - 5) / std::max(1.0, cifra / 15.0));
        lxw_row_col_options opz{};
        // Hidden is told by larghezza, but the width above comes from larghezzaImpostata, so a
        // hidden column can still carry its width into the file.
        opz.hidden = f.larghezza(c) == 0;
        const uint32_t fc = f.colonna(c).formato;
        worksheet_set_column_opt(ws, lxw_col_t(c - 1), lxw_col_t(c - 1), caratteri,
                                 fc ? formatoDi(fc) : nullptr, &opz);
    }
    // Only rows that differ from the standard height are set. Heights go from twips to points: 300
    // / 20 = 15.
    for (int r = 1; r <= f.righe(); ++r)
        if (f.altezza(r) != f.altezzaStandard())
            worksheet_set_row(ws, lxw_row_t(r - 1), f.altezza(r) / 20.0, nullptr);
    const auto& righe = f.righeCelle();
    auto scrivi = [&](int r, int c, const grid::Cella& x) {
        const uint32_t fi = f.indiceFormatoCella(r, c);
        // A format equal to the default needs no entry of its own, except with sfondoBianco, when
        // it has to carry the white fill.
        lxw_format* fx = (fi == 0 || (f.formato(fi) == grid::Formato() && !sfondoBianco))
                             ? nullptr
                             : formatoDi(fi);
        // A cell that is neither number nor text is written only for its format; without one it
        // leaves nothing in the file.
        if (x.tipo == grid::Cella::Numero)
            worksheet_write_number(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), x.numero, fx);
        else if (x.tipo == grid::Cella::Testo)
            worksheet_write_string(ws, lxw_row_t(r - 1), lxw_col_t(c - 1),
                                   x.testo.toUtf8().constData(), fx);
        else if (fx)
            worksheet_write_blank(ws, lxw_row_t(r - 1), lxw_col_t(c - 1), fx);
    };
    // The stored rows and the declared size can differ, so both bound the loops. Rows and columns
    // count from 1 here, from 0 in righe and in the library.
    for (int r = 1; r <= int(righe.size()) && r <= f.righe(); ++r) {
        const auto& riga = righe[r - 1];
        for (int c = 1; c <= int(riga.size()) && c <= f.colonne(); ++c)
            scrivi(r, c, *f.cellaVista(r, c));
    }
    // Formulas within the row count where no cell stands: their values.
    for (const auto& [indirizzo, formula] : f.formule()) {
        const auto [r, c] = indirizzo;
        // True for cells the loops above have dealt with. If row 3 stores 2 cells, a formula at
        // (3, 2) is covered and one at (3, 5) is written here. The row test must come first, as it
        // guards righe[r - 1].
        const bool coperta = r <= int(righe.size()) && c <= int(righe[r - 1].size());
        if (r <= f.righe() && c <= f.colonne() && !coperta) scrivi(r, c, *f.cellaVista(r, c));
    }
    // The close can fail without a failed system call; cleared first, errno cannot blame an older
    // error. The close also frees the workbook, so wb, ws and the cached formats must not be used
    // after it.
    errno = 0;
    if (workbook_close(wb) != LXW_NO_ERROR) nonScrivibile(percorso, GuastoSistema::Nessuno, errno);
    // The mode the writer would have given a file of its own.
    int e = nuovo.Concludi(win::ModoFileNuovo());
    // The target is replaced only if Concludi returned 0; an error from either step ends in the
    // same report.
    if (!e) e = nuovo.Sostituisci();
    if (e) nonScrivibile(percorso, GuastoSistema::Nessuno, e);
}
