#pragma once
// A scripted Interfaccia for tests. While a Copione lives it is the program's
// interface: every box, dialog and opening is recorded with its arguments and
// answered from the answers queued for that operation, in order. A call with
// no answer queued fails the running test at once and gets a neutral answer
// (Annulla, No, OK, "" or failure), so no modal box can hang a run.
//
//   zoqtest::Copione c;
//   c.Rispondi("MsgBox", win::Pulsante::Si);
//   ... code under test ...
//   QCOMPARE(c.Ultima("MsgBox").Argomenti["testo"].toString(), "Vuoi ...");
//
// Operations and their arguments:
//   MsgBox         testo, titolo, icona (int of win::Icona), pulsanti (int of win::Pulsanti)
//                  answer: a win::Pulsante, or Copione::FinestraVera() to show the
//                  real box (the test answers it by keys) and return its button
//   ChiediTesto    domanda, proposta, lunghezza; answer: the text, or
//                  Copione::FinestraVera() to show the program's own window
//   ApriFile, SalvaFile  titolo, cartella, nome, filtri, indice; answer: the path
//   ApriDocumento  percorso; answer: an apertura code (int)
//   ApriIndirizzo  indirizzo; answer: a win::EsitoIndirizzo
//   Beep           recorded, no answer needed
//   ImpostaAppunti testo (the plain text), formati; recorded, no answer
//                  needed, and put on the real clipboard
//   ImpostaStampante     titolo; answer: true when a printer was chosen
//   StampanteCorrente    recorded; the printer is Stampante (a PDF printer
//                        into the test folder), none when it is nullptr, with
//                        MotivoNessunaStampante
//   AnteprimaStampa      recorded; the pages are drawn on the printer (on the
//                        PDF printer without a file, into a scratch file) and,
//                        on a PDF printer, their count kept in PagineAnteprima
// The clock reads Ora when it is set, else the real time; the clipboard is
// the application's own (QClipboard): tests put on it what other programs
// would and read what the program put there.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTest>
#include <QVariant>
#include <QVector>
#include <deque>
#include <functional>
#include <type_traits>

#include "platform/win/Interfaccia.h"
#include "platform/win/InterfacciaQt.h"

namespace zoqtest {

struct Chiamata {
    QString Operazione;
    QVariantMap Argomenti;
};

struct MostraFinestraVera {};

}  // namespace zoqtest

Q_DECLARE_METATYPE(zoqtest::MostraFinestraVera)

namespace zoqtest {

class Copione : public win::Interfaccia {
public:
    using Risponditore = std::function<QVariant(const QVariantMap& argomenti)>;

    Copione() { prima_ = win::Interfaccia::Installa(this); }
    ~Copione() override { win::Interfaccia::Installa(prima_); }
    Copione(const Copione&) = delete;
    Copione& operator=(const Copione&) = delete;

    // Queues one answer for the next call of the operation.
    template <class T>
    void Rispondi(const QString& operazione, const T& risposta) {
        QVariant v;
        if constexpr (std::is_enum_v<T>)
            v = static_cast<int>(risposta);
        else
            v = QVariant::fromValue(risposta);
        risposte_[operazione].push_back([v](const QVariantMap&) { return v; });
    }
    void Rispondi(const QString& operazione, const char* risposta) {
        Rispondi(operazione, QString::fromUtf8(risposta));
    }
    // Queues an answer computed from the call's arguments (it may also act,
    // for example write the file a save dialog names).
    void RispondiCon(const QString& operazione, Risponditore risponditore) {
        risposte_[operazione].push_back(std::move(risponditore));
    }
    static QVariant FinestraVera() { return QVariant::fromValue(MostraFinestraVera{}); }

    // What was asked, in order.
    const QVector<Chiamata>& Chiamate() const { return chiamate_; }
    QVector<Chiamata> Chiamate(const QString& operazione) const {
        QVector<Chiamata> r;
        for (const auto& c : chiamate_)
            if (c.Operazione == operazione) r.push_back(c);
        return r;
    }
    int Conta(const QString& operazione) const { return int(Chiamate(operazione).size()); }
    Chiamata Ultima(const QString& operazione) const {
        const auto r = Chiamate(operazione);
        return r.isEmpty() ? Chiamata{} : r.back();
    }
    // Answers still queued, over every operation.
    int RisposteRimaste() const {
        int n = 0;
        for (const auto& q : risposte_) n += int(q.size());
        return n;
    }
    void Azzera() {
        chiamate_.clear();
        risposte_.clear();
    }

    QDateTime Ora;

    // Records the call and takes its queued answer; none: the test fails.
    QVariant Risposta(const QString& operazione, const QVariantMap& argomenti) {
        Registra(operazione, argomenti);
        auto& coda = risposte_[operazione];
        if (coda.empty()) {
            const QByteArray m = "Nessuna risposta preparata per " + operazione.toUtf8() + " " +
                                 descrivi(argomenti).toUtf8();
            QTest::qFail(m.constData(), __FILE__, __LINE__);
            return QVariant();
        }
        Risponditore r = std::move(coda.front());
        coda.pop_front();
        return r(argomenti);
    }
    void Registra(const QString& operazione, const QVariantMap& argomenti) {
        chiamate_.push_back({operazione, argomenti});
    }

    win::Pulsante MsgBox(const QString& testo, const QString& titolo, win::Icona icona,
                         win::Pulsanti pulsanti) override {
        const QVariant r = Risposta("MsgBox", {{"testo", testo},
                                               {"titolo", titolo},
                                               {"icona", int(icona)},
                                               {"pulsanti", int(pulsanti)}});
        if (r.userType() == qMetaTypeId<MostraFinestraVera>())
            return win::InterfacciaQt().MsgBox(testo, titolo, icona, pulsanti);
        if (r.isValid()) return static_cast<win::Pulsante>(r.toInt());
        switch (pulsanti) {
            case win::Pulsanti::OK:
                return win::Pulsante::OK;
            case win::Pulsanti::SiNo:
                return win::Pulsante::No;
            default:
                return win::Pulsante::Annulla;
        }
    }
    QString ChiediTesto(const QString& domanda, const QString& proposta, int lunghezza,
                        const std::function<QString()>& finestra) override {
        const QVariant r =
            Risposta("ChiediTesto",
                     {{"domanda", domanda}, {"proposta", proposta}, {"lunghezza", lunghezza}});
        if (r.userType() == qMetaTypeId<MostraFinestraVera>())
            return finestra ? finestra() : QString();
        return r.toString();
    }
    QString ApriFile(const win::DialogoFile& d) override {
        return Risposta("ApriFile", argomentiFile(d)).toString();
    }
    QString SalvaFile(const win::DialogoFile& d) override {
        return Risposta("SalvaFile", argomentiFile(d)).toString();
    }
    int ApriDocumento(const QString& percorso) override {
        const QVariant r = Risposta("ApriDocumento", {{"percorso", percorso}});
        return r.isValid() ? r.toInt() : win::apertura::Fallita;
    }
    win::EsitoIndirizzo ApriIndirizzo(const QUrl& indirizzo) override {
        const QVariant r = Risposta("ApriIndirizzo", {{"indirizzo", indirizzo.toString()}});
        return r.isValid() ? static_cast<win::EsitoIndirizzo>(r.toInt())
                           : win::EsitoIndirizzo::Fallito;
    }
    QDateTime Adesso() override { return Ora.isValid() ? Ora : QDateTime::currentDateTime(); }
    void Beep() override { Registra("Beep", {}); }
    const QMimeData* Appunti() override { return win::InterfacciaQt().Appunti(); }
    void ImpostaAppunti(QMimeData* dati) override {
        Registra("ImpostaAppunti", {{"testo", dati ? dati->text() : QString()},
                                    {"formati", dati ? dati->formats() : QStringList()}});
        win::InterfacciaQt().ImpostaAppunti(dati);
    }

    QPrinter* Stampante = nullptr;
    QString MotivoNessunaStampante = QStringLiteral("Nessuna stampante predefinita");
    int PagineAnteprima = 0;

    QPrinter* StampanteCorrente(QString& motivo) override {
        Registra("StampanteCorrente", {});
        if (!Stampante) motivo = MotivoNessunaStampante;
        return Stampante;
    }
    bool ImpostaStampante(const QString& titolo) override {
        return Risposta("ImpostaStampante", {{"titolo", titolo}}).toBool();
    }
    void AnteprimaStampa(QPrinter& stampante,
                         const std::function<void(QPrinter*)>& disegna) override {
        Registra("AnteprimaStampa", {});
        PagineAnteprima = 0;
        if (!disegna) return;
        // A real preview draws on pictures of the pages, never into the
        // printer's file: the PDF printer without one draws into a scratch file.
        if (stampante.outputFormat() == QPrinter::PdfFormat &&
            stampante.outputFileName().isEmpty()) {
            QTemporaryFile bozza(QDir::tempPath() + QStringLiteral("/anteprima-XXXXXX.pdf"));
            if (!bozza.open()) return;
            QPrinter pagine(QPrinter::HighResolution);
            pagine.setOutputFileName(bozza.fileName());
            disegna(&pagine);
            PagineAnteprima = PaginePdf(bozza.fileName());
            return;
        }
        disegna(&stampante);
        if (stampante.outputFormat() == QPrinter::PdfFormat)
            PagineAnteprima = PaginePdf(stampante.outputFileName());
    }

    // The pages of a PDF file as Qt writes it: one page object each.
    static int PaginePdf(const QString& percorso) {
        QFile f(percorso);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        const QByteArray pdf = f.readAll();
        int n = 0;
        for (qsizetype i = pdf.indexOf("/Type /Page"); i >= 0;
             i = pdf.indexOf("/Type /Page", i + 1))
            if (pdf.mid(i + 11, 1) != "s") ++n;
        return n;
    }

private:
    static QVariantMap argomentiFile(const win::DialogoFile& d) {
        return {{"titolo", d.Titolo},
                {"cartella", d.Cartella},
                {"nome", d.NomeFile},
                {"filtri", d.Filtri},
                {"indice", d.IndiceFiltro}};
    }
    static QString descrivi(const QVariantMap& a) {
        QStringList parti;
        for (auto it = a.begin(); it != a.end(); ++it)
            parti << it.key() + "=" + it.value().toString();
        return parti.join(", ");
    }

    win::Interfaccia* prima_ = nullptr;
    QVector<Chiamata> chiamate_;
    QMap<QString, std::deque<Risponditore>> risposte_;
};

}  // namespace zoqtest
