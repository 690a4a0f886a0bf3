// The spreadsheet kind: an .xlsx workbook of one sheet written in constant
// memory (rows go to scratch files in the private temporary folder as they
// are finished). Bold headings, the expense column in red under a black
// heading, whole day numbers in the date column shown in the built-in
// short-date format 14 (each program shows it in its user's own order, an
// Italian one 01/03/2024), texts always as strings (never formulas), each
// column as wide as its longest shown text.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "exchange/ScrittoreEsportazione.h"
#include "platform/ErroriSistema.h"
#include "platform/Valori.h"
#include "startup/FileCartelle.h"
#include "startup/modUtil.h"

namespace {

// A write of the probe's size at the end of the workbook, undone at once.
constexpr size_t kProvaScrittura = 64 * 1024;

// Why the package could not be written into `percorso`. The library tells
// the errno its last system call left, and after a failed write that is
// the one of its cleanup (a full disk told as a missing file): unless it
// is a write's own, the disk under the workbook is asked with a write of
// the same kind, which a full disk or a quota refuses in its own words.
int CausaScritturaPacchetto(const QString& percorso, int lasciato) {
    switch (lasciato) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
        case EROFS:
            return lasciato;
        default:
            break;
    }
    const int fd = ::open(QFile::encodeName(percorso).constData(),
                          O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return lasciato;
    int causa = 0;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        static const char zeri[kProvaScrittura] = {};
        ssize_t n;
        do {
            n = ::write(fd, zeri, sizeof zeri);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            causa = errno;
        else if (size_t(n) < sizeof zeri)
            causa = ENOSPC;  // what was left of the disk, and no more
        if (::ftruncate(fd, st.st_size) != 0 && causa == 0) causa = errno;
    }
    ::close(fd);
    if (causa != 0) return causa;
    // The disk takes bytes again: the write failed for a cause no longer
    // seen. A file that is there is not missing.
    return lasciato == 0 || lasciato == ENOENT ? EIO : lasciato;
}

// The failure of the writer, with the errno behind it (the library leaves
// it as its last system call set it; for the package's writes the disk is
// asked, CausaScritturaPacchetto); its scratch files are in `temporanei`.
[[noreturn]] void ErroreFoglio(lxw_error e, int lasciato, const QString& percorso,
                               const QString& temporanei) {
    const bool pacchetto = e == LXW_ERROR_ZIP_FILE_OPERATION || e == LXW_ERROR_ZIP_FILE_ADD ||
                           e == LXW_ERROR_ZIP_CLOSE;
    const int sistema = pacchetto ? CausaScritturaPacchetto(percorso, lasciato) : lasciato;
    QString nominato;
    const QString file =
        e == LXW_ERROR_CREATING_TMPFILE && !temporanei.isEmpty() ? temporanei : percorso;
    const GuastoSistema g = GuastoFoglio(e, sistema, file, &nominato);
    throw Errore(20011,
                 QStringLiteral("Errore di scrittura del foglio di calcolo ") + percorso +
                     QStringLiteral(" (n. ") + QString::number(int(e)) + QLatin1Char(')'),
                 g, nominato);
}

// Above this many rows the zip entries may pass 4 GB: the file then takes
// the zip64 form.
constexpr qint64 kRigheZip64 = 500000;

class ScrittoreExcel : public ScrittoreEsportazione {
public:
    ScrittoreExcel(const QString& percorso, const QVector<ColonnaEsportata>& colonne,
                   qint64 righe)
        : percorso_(percorso), colonne_(colonne), larghezze_(colonne.size(), 0) {
        temporanei_ = QFile::encodeName(CartellaTemp());
        lxw_workbook_options o{};
        o.constant_memory = LXW_TRUE;
        o.tmpdir = temporanei_.isEmpty() ? nullptr : temporanei_.data();
        o.use_zip64 = righe > kRigheZip64 ? LXW_TRUE : LXW_FALSE;
        wb_ = workbook_new_opt(QFile::encodeName(percorso).constData(), &o);
        if (!wb_) Fallito(LXW_ERROR_MEMORY_MALLOC_FAILED);
        ws_ = workbook_add_worksheet(wb_, nullptr);
        if (!ws_) Fallito(LXW_ERROR_MEMORY_MALLOC_FAILED);
        grassetto_ = workbook_add_format(wb_);
        format_set_bold(grassetto_);
        grassettoNero_ = workbook_add_format(wb_);
        format_set_bold(grassettoNero_);
        format_set_font_color(grassettoNero_, LXW_COLOR_BLACK);
        rosso_ = workbook_add_format(wb_);
        format_set_font_color(rosso_, 0xFF0000);
        data_ = workbook_add_format(wb_);
        format_set_num_format_index(data_, 14);
    }
    ~ScrittoreExcel() override {
        // A workbook left unfinished is dropped unwritten; its scratch files
        // have no name on disk.
        if (wb_) lxw_workbook_free(wb_);
    }

    void Intestazioni() override {
        for (int c = 0; c < colonne_.size(); ++c) {
            const QString& t = colonne_[c].Intestazione;
            Verifica(worksheet_write_string(ws_, 0, lxw_col_t(c), t.toUtf8().constData(),
                                            colonne_[c].Uscita ? grassettoNero_ : grassetto_));
            Misura(c, t.size());
        }
    }

    void Riga(const QVector<QVariant>& valori) override {
        ++riga_;
        for (int c = 0; c < valori.size(); ++c) {
            const QVariant& v = valori[c];
            if (jet::IsNull(v)) continue;
            const ColonnaEsportata& col = colonne_[c];
            lxw_format* f = col.Uscita ? rosso_ : nullptr;
            const lxw_col_t x = lxw_col_t(c);
            if (ValoreNumerico(v)) {
                const double d = v.toDouble();
                if (col.Data) {
                    Verifica(worksheet_write_number(ws_, riga_, x, d, data_));
                    Misura(c, 10);
                } else {
                    Verifica(worksheet_write_number(ws_, riga_, x, d, f));
                    Misura(c, jet::TestoNumero(d).size());
                }
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool:
                    Verifica(worksheet_write_boolean(ws_, riga_, x, v.toBool(), f));
                    Misura(c, 5);
                    break;
                case QMetaType::QDate:
                case QMetaType::QDateTime:
                    Verifica(worksheet_write_number(
                        ws_, riga_, x, jet::SerialeDaData(jet::ComeData(v).toDateTime()), data_));
                    Misura(c, 10);
                    break;
                default: {
                    const QString t = NzStr(v);
                    if (t.isEmpty()) continue;
                    Verifica(worksheet_write_string(ws_, riga_, x, t.toUtf8().constData(), f));
                    Misura(c, t.size());
                    break;
                }
            }
        }
    }

    void Termina() override {
        // The scratch rows are only gathered at the close, so the widths
        // measured on the way still reach the sheet's column list.
        for (int c = 0; c < colonne_.size(); ++c)
            Verifica(worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c),
                                          std::min(255.0, larghezze_[c] + 2.0), nullptr));
        lxw_workbook* wb = wb_;
        wb_ = nullptr;
        if (!AvanzamentoChiusura) {
            errno = 0;
            const lxw_error e = workbook_close(wb);
            if (e != LXW_NO_ERROR) Fallito(e);
            return;
        }
        // The close gathers the scratch rows into the sheet and compresses
        // the package, seconds for a large sheet: it runs on a thread of
        // its own while the package's bytes written so far tell its
        // progress here. A stop asked for meanwhile (AvanzamentoChiusura
        // throws) leaves it to end by itself, detached; it then removes
        // what it wrote.
        struct Chiusura {
            std::mutex m;
            std::condition_variable finita;
            bool fatta = false, abbandonata = false;
            lxw_error e = LXW_NO_ERROR;
            int sistema = 0;
            QByteArray percorso;
        };
        auto c = std::make_shared<Chiusura>();
        c->percorso = QFile::encodeName(percorso_);
        const qint64 attesi = PacchettoAtteso();
        std::thread([c, wb] {
            errno = 0;
            const lxw_error e = workbook_close(wb);
            const int sistema = errno;
            const std::lock_guard<std::mutex> l(c->m);
            c->e = e;
            c->sistema = sistema;
            c->fatta = true;
            if (c->abbandonata) ::unlink(c->percorso.constData());
            c->finita.notify_all();
        }).detach();
        for (;;) {
            {
                std::unique_lock<std::mutex> l(c->m);
                if (c->finita.wait_for(l, std::chrono::milliseconds(50), [&c] { return c->fatta; }))
                    break;
            }
            const qint64 scritti = QFileInfo(percorso_).size();
            try {
                AvanzamentoChiusura(int(std::clamp<qint64>(scritti * 1000 / attesi, 0, 990)));
            } catch (...) {
                const std::lock_guard<std::mutex> l(c->m);
                c->abbandonata = !c->fatta;
                throw;
            }
        }
        if (c->e != LXW_NO_ERROR) {
            errno = c->sistema;
            Fallito(c->e);
        }
        AvanzamentoChiusura(1000);
    }

private:
    [[noreturn]] void Fallito(lxw_error e) const {
        const int sistema = errno;  // before anything else can change it
        ErroreFoglio(e, sistema, percorso_, QFile::decodeName(temporanei_));
    }
    void Verifica(lxw_error e) const {
        if (e != LXW_NO_ERROR) Fallito(e);
    }
    // The size the package will have, about: the scratch rows as their
    // middle megabyte compresses (as the package compresses, zlib's default
    // level). At least 1.
    qint64 PacchettoAtteso() const {
        FILE* f = ws_->optimize_tmpfile;
        struct stat st {};
        if (!f || fflush(f) != 0 || fstat(fileno(f), &st) != 0 || st.st_size <= 0) return 1;
        const qint64 dimensione = st.st_size;
        QByteArray pezzo(qsizetype(std::min<qint64>(dimensione, 1 << 20)), Qt::Uninitialized);
        const ssize_t letti =
            pread(fileno(f), pezzo.data(), size_t(pezzo.size()), (dimensione - pezzo.size()) / 2);
        if (letti <= 0) return 1;
        pezzo.truncate(qsizetype(letti));
        const qint64 compressi = qCompress(pezzo, 6).size();
        return std::max<qint64>(1, dimensione * compressi / pezzo.size());
    }
    void Misura(int c, qsizetype caratteri) {
        larghezze_[c] = std::max(larghezze_[c], double(caratteri));
    }

    QString percorso_;
    QVector<ColonnaEsportata> colonne_;
    QVector<double> larghezze_;
    QByteArray temporanei_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_format *grassetto_ = nullptr, *grassettoNero_ = nullptr, *rosso_ = nullptr,
               *data_ = nullptr;
    lxw_row_t riga_ = 0;
};

}  // namespace

std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreExcel(const QString& percorso,
                                                           const QVector<ColonnaEsportata>& colonne,
                                                           qint64 righe) {
    return std::make_unique<ScrittoreExcel>(percorso, colonne, righe);
}

std::unique_ptr<ScrittoreEsportazione> NuovoScrittore(short tipo, const QString& percorso,
                                                      const QVector<ColonnaEsportata>& colonne,
                                                      qint64 righe) {
    switch (tipo) {
        case esportazione::Excel:
            return NuovoScrittoreExcel(percorso, colonne, righe);
        case esportazione::Database:
            return NuovoScrittoreDatabase(percorso, colonne);
        case esportazione::Testo:
            return NuovoScrittoreTesto(percorso, colonne);
        case esportazione::Html:
            return NuovoScrittoreHtml(percorso, colonne);
        default:
            throw Errore(5, QStringLiteral("Tipo di esportazione non valido"));
    }
}
