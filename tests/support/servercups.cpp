/*
 * Runs a private cupsd in a temporary folder, with queues that discard their output, and reads
 * back what was printed from its page log and spool. The constructor writes the PPDs and
 * configuration, starts the daemon, waits until its socket accepts a connection and only then
 * points CUPS_SERVER at it. When a step fails, motivo_ holds the reason and the daemon is stopped.
 * Lavori depends on the log format and kept job files set up in avvia.
 */
#include "tests/support/servercups.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstring>

namespace zoqtest {

namespace {

constexpr int kAttesaAvvioCupsMs = 5000;
constexpr int kAttesaLavoriCupsMs = 10000;

// The paper sizes of every queue's PPD: name, width and height in points.
struct CartaPpd {
    const char* nome;
    int larghezza, altezza;
};
constexpr CartaPpd CartePpd[] = {
    {"A4", 595, 842}, {"A5", 420, 595}, {"Letter", 612, 792}, {"Legal", 612, 1008}};

// A PDF printer's PPD: it takes PDF as it is, on paper whose default is
// `predefinita`.
QByteArray PpdDiProva(const QString& nome, const QString& predefinita) {
    // The default paper is not checked against CartePpd, so callers must pass one of its names.
    QByteArray p =
        "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
        "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
        "*PCFileName: \"PROVA.PPD\"\n*Manufacturer: \"Prova\"\n*Product: \"(Prova)\"\n"
        "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
        "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
        "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
        "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n";
    p += "*ModelName: \"" + nome.toLatin1() + "\"\n*ShortNickName: \"" + nome.toLatin1() +
         "\"\n*NickName: \"" + nome.toLatin1() + "\"\n";
    const QByteArray d = predefinita.toLatin1();
    // Both options list the same sizes; for A4 the entry's code is <</PageSize[595
    // 842]>>setpagedevice.
    for (const char* opzione : {"PageSize", "PageRegion"}) {
        const QByteArray o(opzione);
        p += "*OpenUI *" + o + ": PickOne\n*OrderDependency: 10 AnySetup *" + o + "\n";
        p += "*Default" + o + ": " + d + "\n";
        for (const CartaPpd& c : CartePpd)
            p += "*" + o + " " + c.nome + "/" + c.nome + ": \"<</PageSize[" +
                 QByteArray::number(c.larghezza) + " " + QByteArray::number(c.altezza) +
                 "]>>setpagedevice\"\n";
        p += "*CloseUI: *" + o + "\n";
    }
    p += "*DefaultImageableArea: " + d + "\n*DefaultPaperDimension: " + d + "\n";
    for (const CartaPpd& c : CartePpd) {
        const QByteArray l = QByteArray::number(c.larghezza), a = QByteArray::number(c.altezza);
        // The printable area is the whole sheet, 0 0 595 842 for A4, so the queue has no margins
        // of its own.
        p += QByteArray("*ImageableArea ") + c.nome + ": \"0 0 " + l + " " + a + "\"\n";
        p += QByteArray("*PaperDimension ") + c.nome + ": \"" + l + " " + a + "\"\n";
    }
    return p;
}

bool ScriviFileCups(const QString& percorso, const QByteArray& testo) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(testo) == testo.size();
}

// Whether a server answers on the socket.
bool CupsRisponde(const QString& socket) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(socket);
    // Copies at most one byte less than the field holds; the structure was zeroed, so the path
    // stays terminated.
    std::memcpy(a.sun_path, p.constData(), std::min<size_t>(p.size(), sizeof a.sun_path - 1));
    // Connecting is the whole test: nothing is sent, and the socket is closed at once.
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

}  // namespace

ServerCups::ServerCups(const std::vector<CodaCups>& code) {
    avviato_ = avvia(code);
    // avvia can fail with the daemon already running, for instance when it does not answer in
    // time, so it is killed here.
    if (!avviato_ && cupsd_.state() != QProcess::NotRunning) {
        cupsd_.kill();
        cupsd_.waitForFinished(2000);
    }
}

ServerCups::~ServerCups() {
    if (cupsd_.state() == QProcess::NotRunning) return;
    // Asks politely first, so that cupsd can shut down by itself, and kills it only after 3
    // seconds.
    cupsd_.terminate();
    if (!cupsd_.waitForFinished(3000)) {
        cupsd_.kill();
        cupsd_.waitForFinished(2000);
    }
}

bool ServerCups::avvia(const std::vector<CodaCups>& code) {
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty()) {
        motivo_ = QStringLiteral("cupsd missing: scripts/setup installs cups-daemon");
        return false;
    }
    if (::geteuid() != 0) {
        motivo_ = QStringLiteral("cupsd of a test's own needs root");
        return false;
    }
    if (!cartella_.isValid()) {
        motivo_ = QStringLiteral("no temporary folder");
        return false;
    }
    // The socket's path must fit a Unix address: a short folder of /tmp.
    const QString r = cartella_.path();
    // Mode 755: cupsd starts as root but runs its helpers as the user lp, who must be able to
    // enter the folder.
    QFile::setPermissions(r, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                 QFileDevice::ExeOther);
    for (const char* d : {"etc/ppd", "spool/tmp", "cache", "state", "log"}) QDir(r).mkpath(d);
    const QString socket = r + QStringLiteral("/cups.sock");
    // Lavori relies on two of these settings: PreserveJobFiles keeps the spooled documents it
    // points to, and PageLogFormat writes job number, name and paper separated by tabs.
    QByteArray conf = "Listen " + QFile::encodeName(socket) +
                      "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                      "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                      "PageLogFormat %j\t%{job-name}\t%{media}\n"
                      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                      "<Policy default>\nJobPrivateAccess all\nJobPrivateValues none\n"
                      "<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    const QByteArray cartella = QFile::encodeName(r);
    // FileDevice Yes is needed because the queues below print to a file: address, which cupsd
    // refuses by default.
    QByteArray file = "ServerRoot " + cartella + "/etc\nRequestRoot " + cartella +
                      "/spool\nTempDir " + cartella + "/spool/tmp\nCacheDir " + cartella +
                      "/cache\nStateDir " + cartella + "/state\nErrorLog " + cartella +
                      "/log/error_log\nAccessLog " + cartella + "/log/access_log\nPageLog " +
                      cartella + "/log/page_log\nFileDevice Yes\nUser lp\nGroup lp\n";
    QByteArray stampanti;
    for (size_t i = 0; i < code.size(); ++i) {
        const QByteArray nome = code[i].nome.toLatin1();
        // The first queue in the list becomes the server's default printer, so the order of code
        // matters.
        stampanti += (i == 0 ? "<DefaultPrinter " : "<Printer ") + nome + ">\nInfo " + nome +
                     "\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\nShared No\n" +
                     (i == 0 ? "</DefaultPrinter>\n" : "</Printer>\n");
        // cupsd finds a queue's PPD by name, so the file must be called exactly like the queue and
        // exist before the start.
        if (!ScriviFileCups(r + QStringLiteral("/etc/ppd/") + code[i].nome + QStringLiteral(".ppd"),
                            PpdDiProva(code[i].nome, code[i].carta))) {
            motivo_ = QStringLiteral("PPD not written");
            return false;
        }
    }
    if (!ScriviFileCups(r + QStringLiteral("/etc/cupsd.conf"), conf) ||
        !ScriviFileCups(r + QStringLiteral("/etc/cups-files.conf"), file) ||
        !ScriviFileCups(r + QStringLiteral("/etc/printers.conf"), stampanti)) {
        motivo_ = QStringLiteral("configuration not written");
        return false;
    }
    cupsd_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -f the daemon stays in the foreground, so cupsd_ remains its process and the destructor
    // can stop it.
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), r + "/etc/cupsd.conf",
                         QStringLiteral("-s"), r + "/etc/cups-files.conf"});
    if (!cupsd_.waitForStarted(kAttesaAvvioCupsMs)) {
        motivo_ = QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        return false;
    }
    const QDeadlineTimer scadenza(kAttesaAvvioCupsMs);
    // A started process may not be listening yet, so the socket is tried every 20 ms. The wait
    // ends early if cupsd exits, and its error log becomes part of the reason.
    while (!CupsRisponde(socket)) {
        if (cupsd_.state() == QProcess::NotRunning || scadenza.hasExpired()) {
            QFile log(r + QStringLiteral("/log/error_log"));
            motivo_ =
                QStringLiteral("cupsd did not answer: ") +
                (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
            return false;
        }
        QThread::msleep(20);
    }
    // Set last, so a failed start leaves the variable alone. It holds for the whole process and
    // for children started later.
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    return true;
}

// Waits up to 10 seconds for at least almeno entries, then returns what it has, which may be
// fewer. With 0 it reads the log once and returns.
std::vector<LavoroCups> ServerCups::Lavori(int almeno) const {
    std::vector<LavoroCups> lavori;
    const QString r = cartella_.path();
    const QDeadlineTimer scadenza(kAttesaLavoriCupsMs);
    do {
        // Each pass reads the whole log again, so the earlier entries must go or they would be
        // counted twice.
        lavori.clear();
        QFile log(r + QStringLiteral("/log/page_log"));
        if (log.open(QIODevice::ReadOnly))
            for (const QByteArray& riga : log.readAll().split('\n')) {
                const QList<QByteArray> campi = riga.split('\t');
                // Drops incomplete lines, such as the empty piece after the final newline.
                if (campi.size() < 3) continue;
                // The path is that of the job's first document in the spool: job 7 gives
                // d00007-001.
                lavori.push_back({QString::fromUtf8(campi[1]), QString::fromUtf8(campi[2]),
                                  r + QStringLiteral("/spool/d%1-001")
                                          .arg(campi[0].toInt(), 5, 10, QLatin1Char('0'))});
            }
        if (int(lavori.size()) >= almeno) break;
        QTest::qWait(50);
    } while (!scadenza.hasExpired());
    return lavori;
}

}  // namespace zoqtest
