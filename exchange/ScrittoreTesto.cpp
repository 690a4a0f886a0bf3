// The text kinds: tab-separated UTF-8 lines (AggiungiRigaTabulata, the
// lines the register's copy puts on the clipboard too), and an HTML page of
// one table in plain ASCII. Both end every line with CR LF and write each
// value as NzStr gives it; a text that a spreadsheet program would take for
// a formula with a leading apostrophe (TestoSenzaFormula), amounts and dates
// as they are. In the lines every text is quoted.
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "exchange/ScrittoreEsportazione.h"
#include "platform/ErroriSistema.h"
#include "platform/grid/TestiSenzaFormule.h"
#include "startup/RigheTabulate.h"
#include "startup/modUtil.h"

namespace {

// The file written through a buffer of its own; write errors raise the file
// error of their errno value.
class FileTesto {
public:
    explicit FileTesto(const QString& percorso) : percorso_(percorso) {
        fd_ = ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) SollevaErroreFile(errno, percorso_);
        buffer_.reserve(kBlocco + 4096);
    }
    ~FileTesto() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileTesto(const FileTesto&) = delete;
    FileTesto& operator=(const FileTesto&) = delete;

    QByteArray& buffer() { return buffer_; }
    // Writes the buffer out once it is full.
    void Avanti() {
        if (buffer_.size() >= kBlocco) Svuota();
    }
    void Chiudi() {
        Svuota();
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) SollevaErroreFile(errno, percorso_);
    }

private:
    static constexpr qsizetype kBlocco = 1 << 20;

    void Svuota() {
        const char* p = buffer_.constData();
        qsizetype resto = buffer_.size();
        while (resto > 0) {
            const ssize_t n = ::write(fd_, p, size_t(resto));
            if (n < 0) {
                if (errno == EINTR) continue;
                SollevaErroreFile(errno, percorso_);
            }
            p += n;
            resto -= n;
        }
        buffer_.clear();
    }

    QString percorso_;
    int fd_ = -1;
    QByteArray buffer_;
};

// The text of a value: a text kept from becoming a formula, anything else
// (an amount, a date) as NzStr gives it.
QString TestoValore(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? TestoSenzaFormula(v.toString()) : NzStr(v);
}

class ScrittoreTesto : public ScrittoreEsportazione {
public:
    ScrittoreTesto(const QString& percorso, const QVector<ColonnaEsportata>& colonne)
        : file_(percorso), colonne_(colonne) {}

    void Intestazioni() override {
        QVector<QVariant> intestazioni;
        for (const ColonnaEsportata& c : colonne_) intestazioni << c.Intestazione;
        AggiungiRigaTabulata(file_.buffer(), intestazioni);
    }
    void Riga(const QVector<QVariant>& valori) override {
        AggiungiRigaTabulata(file_.buffer(), valori);
        file_.Avanti();
    }
    void Termina() override { file_.Chiudi(); }

private:
    FileTesto file_;
    QVector<ColonnaEsportata> colonne_;
};

// The text as ASCII HTML: the markup characters escaped, every character
// outside printable ASCII as a numeric reference (&#232;), so that the page
// reads the same in any browser and its lines stay whole.
void AggiungiHtml(QByteArray& riga, const QString& testo) {
    for (const char32_t c : testo.toUcs4()) {
        switch (c) {
            case '&': riga += "&amp;"; break;
            case '<': riga += "&lt;"; break;
            case '>': riga += "&gt;"; break;
            case '"': riga += "&quot;"; break;
            default:
                if (c >= 32 && c < 127) {
                    riga += char(c);
                } else {
                    riga += "&#";
                    riga += QByteArray::number(uint(c));
                    riga += ';';
                }
        }
    }
}

class ScrittoreHtml : public ScrittoreEsportazione {
public:
    ScrittoreHtml(const QString& percorso, const QVector<ColonnaEsportata>& colonne)
        : file_(percorso), colonne_(colonne) {}

    void Intestazioni() override {
        QByteArray& b = file_.buffer();
        b += "<HTML><BODY><TABLE border=\"1\">\r\n\r\n<TR>";
        for (const ColonnaEsportata& c : colonne_) {
            b += "<TD><B>";
            AggiungiHtml(b, TestoSenzaFormula(c.Intestazione));
            b += "</B></TD>";
        }
        b += "</TR>\r\n";
    }
    void Riga(const QVector<QVariant>& valori) override {
        QByteArray& b = file_.buffer();
        b += "<TR>";
        for (int i = 0; i < valori.size(); ++i) {
            const ColonnaEsportata& c = colonne_[i];
            b += c.Entrata || c.Uscita ? "<TD align=\"right\">" : "<TD>";
            if (c.Uscita) b += "<font color=\"#FF0000\">";
            const QString testo = TestoValore(valori[i]);
            if (testo.isEmpty())
                b += "&nbsp;";
            else
                AggiungiHtml(b, testo);
            if (c.Uscita) b += "</font>";
            b += "</TD>";
        }
        b += "</TR>\r\n\r\n";
        file_.Avanti();
    }
    void Termina() override {
        file_.buffer() += "</TABLE></BODY></HTML>\r\n";
        file_.Chiudi();
    }

private:
    FileTesto file_;
    QVector<ColonnaEsportata> colonne_;
};

}  // namespace

std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreTesto(const QString& percorso,
                                                           const QVector<ColonnaEsportata>& colonne) {
    return std::make_unique<ScrittoreTesto>(percorso, colonne);
}

std::unique_ptr<ScrittoreEsportazione> NuovoScrittoreHtml(const QString& percorso,
                                                          const QVector<ColonnaEsportata>& colonne) {
    return std::make_unique<ScrittoreHtml>(percorso, colonne);
}
