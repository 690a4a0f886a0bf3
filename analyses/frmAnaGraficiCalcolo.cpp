// The chart window's computations: the breakdown of a period's settled rows
// by a name column, and the availability after each settled transaction.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "analyses/RigheDisponibilita.h"
#include "analyses/frmAnaGrafici.h"
#include "platform/chart/VtChart.h"
#include "platform/grid/F1Book.h"
#include "register/LettoriSaldi.h"
#include "register/MovimentoSaldato.h"
#include "startup/ControllaData.h"
#include "startup/DatiArchivio.h"
#include "startup/Grafici.h"
#include "startup/Griglie.h"
#include "startup/IntervalloMovimenti.h"
#include "startup/Liste.h"
#include "startup/Progresso.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"
#include "startup/modUtilKTV.h"

namespace {

// The key column of T_Mov, the table of its names and the title word of
// each breakdown kind.
struct Ripartizione {
    const char* chiave;
    const char* tabella;
    const char* parola;
};
Ripartizione RipartizioneDi(qint32 tipo) {
    switch (tipo) {
        case frmAnaGrafici::Sottogruppi:
            return {"SottogruppoID", "T_Sottogruppi", ""};
        case frmAnaGrafici::Soggetti:
            return {"SoggettoID", "T_Soggetti", "Soggetto"};
        case frmAnaGrafici::Destinazioni:
            return {"DestinazioneID", "T_Destinazioni", "Destinazione"};
        case frmAnaGrafici::Risorse:
            return {"RisorsaID", "T_Risorse", "Risorsa"};
        default:
            return {"GruppoID", "T_Gruppi", "Gruppo"};
    }
}

// One slice of a breakdown: a name (Null for rows without one) and its sum.
struct Fetta {
    QVariant voce;
    double somma = 0;
};

// What a breakdown sums: the settled rows from da to a (both included, at
// midnight) of one account in its currency, or of all accounts without
// transfers in the main currency; of one category (gruppo, for
// sub-categories); income only (segno 1), expense only (-1) or both (0),
// by the sign of the amount as charted (converted, over all accounts).
struct DomandaRipartizione {
    Ripartizione rip{};
    qint32 risorsa = 0;
    QDate da, a;
    std::optional<qint32> gruppo;
    int segno = 0;
};

// A tuple of SOMMEPER's keys as one hash key.
QString ChiaveTupla(const QVariantList& k) {
    QString t;
    for (const QVariant& v : k) t += v.isNull() ? QStringLiteral("N;") : v.toString() + u';';
    return t;
}

// The names' order of the archive's NOCASE columns: the bytes of the text
// with the ASCII capitals as small letters; Null before every text.
QByteArray ChiaveNome(const QVariant& nome) {
    QByteArray b = nome.toString().toUtf8();
    for (char& c : b)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return b;
}

// The breakdown's slices in the order of their names, one per name as the
// names' column compares them. The rows are summed by the engine per key,
// account and sign in one pass (SOMMEPER), never sorted: over a period
// longer than a year by ranges of the table's own order, which a scan reads
// once (the unary + keeps the indexes out), with `avanza` called after
// each range; a shorter period through the date or account index. Each
// account's sum is then converted at its currency's rate, and the keys
// take their names.
QVector<Fetta> SommePerVoce(const DomandaRipartizione& d,
                            const std::function<void(int, int)>& avanza) {
    jet::Database& db = *DatiArchivio().DbArchivio;
    const bool lungo = d.da.daysTo(d.a) > 366;
    const QString piu = lungo ? QStringLiteral("+") : QString();
    const QString valore = QStringLiteral("(ifnull(Ent,0)-ifnull(Usc,0))");
    QString sql = QStringLiteral(
                      "SELECT SOMMEPER(%1, %2, RisorsaID, (%1 > 0) - (%1 < 0)) FROM T_Mov "
                      "WHERE %3 AND ")
                      .arg(valore, QLatin1String(d.rip.chiave), SqlMovimentoSaldato());
    QVariantList valori;
    if (d.risorsa != 0) {
        sql += piu + QStringLiteral("RisorsaID = ?");
        valori << d.risorsa;
    } else {
        sql += QStringLiteral("ifnull(") + piu + QStringLiteral("Giroconto, 0) = 0");
    }
    // The last day whole: a row whose date carries a time of day is in it.
    sql += QStringLiteral(" AND ") + piu + QStringLiteral("dtA >= ? AND ") + piu +
           QStringLiteral("dtA < ?");
    valori << d.da << d.a.addDays(1);
    if (d.gruppo) {
        sql += QStringLiteral(" AND ") + piu + QStringLiteral("GruppoID = ?");
        valori << *d.gruppo;
    }

    // The sums of each (key, account, sign), over every range.
    QHash<QString, jet::SommaPer> somme;
    QStringList ordine;
    const auto aggiungi = [&](const QVariantList& v) {
        jet::RecordsetPtr rs = db.OpenRecordset(sql, jet::dbOpenSnapshot, v);
        for (const jet::SommaPer& s : jet::SommePer(rs->Fields(0).Value())) {
            const QString k = ChiaveTupla(s.chiavi);
            auto it = somme.find(k);
            if (it == somme.end()) {
                somme.insert(k, s);
                ordine << k;
            } else {
                it->righe += s.righe;
                it->somma += s.somma;
            }
        }
        rs->Close();
    };
    if (!lungo) {
        aggiungi(valori);
    } else {
        const auto [primo, ultimo] = IntervalloMovimenti(db);
        constexpr qint64 passo = 50000;
        const int parti = int((ultimo - primo) / passo + 1);
        sql += QStringLiteral(" AND MovID >= ? AND MovID < ?");
        for (int i = 0; i < parti; ++i) {
            aggiungi(QVariantList(valori) << primo + i * passo << primo + (i + 1) * passo);
            if (avanza) avanza(i + 1, parti);
        }
    }

    // The rates of the accounts' currencies: Null where there is none.
    QHash<qint64, QVariant> cambi;
    if (d.risorsa == 0) {
        jet::RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("SELECT R.RisorsaID, V.cambio FROM T_Risorse AS R "
                                            "LEFT JOIN T_Valute AS V ON V.ValutaID = R.ValutaID"),
                             jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            cambi.insert(rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value());
        rs->Close();
    }
    QHash<qint64, QVariant> nomi;
    {
        jet::RecordsetPtr rs =
            db.OpenRecordset(QStringLiteral("SELECT %1, \"Desc\" FROM %2")
                                 .arg(QLatin1String(d.rip.chiave), QLatin1String(d.rip.tabella)),
                             jet::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext())
            nomi.insert(rs->Fields(0).Value().toLongLong(), rs->Fields(1).Value());
        rs->Close();
    }

    // Null names first, then the texts; a name met again adds to its slice.
    std::map<std::pair<bool, QByteArray>, Fetta> fette;
    for (const QString& k : std::as_const(ordine)) {
        const jet::SommaPer& s = somme[k];
        const qint64 segno = s.chiavi[2].toLongLong();
        QVariant cambio = 1.0;
        if (d.risorsa == 0)
            cambio = s.chiavi[1].isNull() ? QVariant() : cambi.value(s.chiavi[1].toLongLong());
        // The sign of the charted amount: the row's, turned by a negative rate;
        // a row without a rate has none.
        const double c = cambio.isNull() ? 0 : cambio.toDouble();
        const int segnoCambiato = c > 0 ? int(segno) : c < 0 ? -int(segno) : 0;
        if (d.segno != 0 && segnoCambiato != d.segno) continue;
        const QVariant nome =
            s.chiavi[0].isNull() ? QVariant() : nomi.value(s.chiavi[0].toLongLong());
        Fetta& f = fette[{!nome.isNull(), nome.isNull() ? QByteArray() : ChiaveNome(nome)}];
        if (f.voce.isNull()) f.voce = nome;
        if (!cambio.isNull()) f.somma += s.somma * c;
    }
    QVector<Fetta> r;
    r.reserve(int(fette.size()));
    for (const auto& [k, f] : fette) r.push_back(f);
    return r;
}

// The most points an availability chart draws: the widest screen's pixel
// columns. More rows than that are drawn a point for each run of rows, the
// point of the run whose balance is farthest from 0 (the bar a pixel column
// would show of them all).
qint32 PuntiSchermo() {
    qint32 pixel = 0;
    for (const QScreen* s : QGuiApplication::screens())
        pixel = std::max(pixel, qint32(std::ceil(s->geometry().width() * s->devicePixelRatio())));
    return std::max(pixel, 1);
}

}  // namespace

void frmAnaGrafici::cmdRicalcola_Click() {
    const QVariant da = DataDaTesto(txt_Da->text()), a = DataDaTesto(txt_A->text());
    if (!da.isValid() || !a.isValid()) {
        RifiutaValore(QStringLiteral("Date non corrette!"), da.isValid() ? txt_A : txt_Da);
        return;
    }
    if (da.toDate() > a.toDate()) {
        RifiutaValore(TestoPeriodoInvertito, txt_Da);
        return;
    }
    Ricalcola();
}

void frmAnaGrafici::AzzeraDati() {
    grd->SelezionaArea(-1, -1, -1, -1);
    grd->CancellaArea(F1Book::Cancellazione::Tutto);
    grd->SelezionaArea(1, 1, 1, 1);
    grd->PrimaRigaVisibile(1);
    grd->PrimaColonnaVisibile(1);
}

void frmAnaGrafici::Ricalcola() {
    // While the availability rows are read, events run: the guard refuses
    // commands and closing meanwhile.
    Elaborazione occupata(this);
    if (!occupata) return;
    Clessidra clessidra;
    try {
        if (Ricalcola_()) MostraElab(true);
    } catch (...) {
        grf->RidisegnoGrafico(true);
        Progress->setVisible(false);
        GestioneErrore(QStringLiteral("frmAnaGrafici!Ricalcola"));
    }
}

bool frmAnaGrafici::Ricalcola_() {
    AzzeraDati();
    bCambioLista = true;
    bTorta = optTorta->isChecked() ? 1 : 0;
    b3D = bTorta == 1;
    (b3D ? cmd3D : cmd2D)->setChecked(true);
    bCambioLista = false;
    TipoAnalisi = short(LeggiID(cboTipo));
    MostraEtichettaPunto(grf, false, 0, 0, 0);
    // A chart computed from the data view is shown, not left behind the grid.
    MostraDati(false);

    if (TipoAnalisi == Disponibilita) {
        ImpostaAbilitato(cmdDati, false);
        ImpostaAbilitato(chkLegenda, false);
        RicalcolaDispRisorse();
        return true;
    }
    ImpostaAbilitato(chkLegenda, true);
    ImpostaAbilitato(cmdDati, true);

    DomandaRipartizione domanda;
    domanda.rip = RipartizioneDi(TipoAnalisi);
    const qint32 risorsa = domanda.risorsa = LeggiID(cboRisorsa);
    const Ripartizione& rip = domanda.rip;
    domanda.da = DataDaTesto(txt_Da->text()).toDate();
    domanda.a = DataDaTesto(txt_A->text()).toDate();
    if (TipoAnalisi == Sottogruppi) domanda.gruppo = LeggiID(cboGruppo);
    domanda.segno = optEnt->isChecked() ? 1 : optUsc->isChecked() ? -1 : 0;

    QApplication::processEvents();
    grf->RidisegnoGrafico(false);
    grf->NumRigheGrafico(1);
    grf->RigaGrafico(1);
    grf->EtichettaRigaGrafico(QString());
    grf->NumColonneGrafico(0);
    grf->LegendaGrafico(chkLegenda->isChecked());
    chart::Tracciato t = grf->AreaTracciato();
    t.Axis(0).AxisScale.Hide = false;
    grf->AreaTracciato(t);

    QString titolo = optEnt->isChecked()   ? QStringLiteral("Ripartizione delle entrate")
                     : optUsc->isChecked() ? QStringLiteral("Ripartizione delle uscite")
                                           : QStringLiteral("Ripartizione dei movimenti");
    if (TipoAnalisi == Sottogruppi)
        titolo += QStringLiteral(" del gruppo ") + cboGruppo->currentText().mid(2);
    else
        titolo += QStringLiteral(" per ") + QString::fromLatin1(rip.parola);
    titolo += QStringLiteral("\r\nDal ") + txt_Da->text().trimmed() + QStringLiteral(" al ") +
              txt_A->text().trimmed();
    if (cboRisorsa->currentIndex() >= 1)
        titolo += QStringLiteral(" - Risorsa ") + cboRisorsa->currentText();
    grf->TitoloGrafico(titolo);
    DimGrafico();

    // Over a long period the bar moves with the ranges of rows read.
    const QVector<Fetta> fette = SommePerVoce(domanda, [this](int fatte, int parti) {
        if (fatte == 1) ImpostaProgresso(Progress, parti);
        AvanzaProgresso(Progress);
    });
    Progress->setVisible(false);
    double totale = 0;
    qint32 n = 0;
    grd->SelezionaArea(-1, 2, -1, 2);
    grd->FormatoNumeroSelezione(DatiArchivio().FormatoNumeri);
    for (const Fetta& f : fette) {
        ++n;
        grf->NumColonneGrafico(n);
        grf->ColonnaGrafico(n);
        grf->DatoGrafico(f.somma);
        QString voce = f.voce.toString();
        if (voce.isEmpty()) voce = QStringLiteral("< Nessuna desc. >");
        grf->EtichettaColonnaGrafico(voce);
        grd->TestoCella(n, 1, TestoFormulaSicuro(voce));
        grd->NumeroCella(n, 2, grf->DatoGrafico());
        totale += f.somma;
    }
    grd->SelezionaArea(1, 1, 1, 1);
    AutoLarghezzaColonne(grd);
    grf->NotaGrafico(QStringLiteral("Totale ") + DescValutaRisorsa(risorsa) +
                     QStringLiteral(" = ") + FormattaNumero(totale));
    grf->RidisegnoGrafico(true);
    return true;
}

void frmAnaGrafici::RicalcolaDispRisorse() {
    const qint32 risorsa = LeggiID(cboRisorsa);
    const bool tutte = risorsa == 0;
    const QDate da = DataDaTesto(txt_Da->text()).toDate(), a = DataDaTesto(txt_A->text()).toDate();
    const QDate inizioMese(da.year(), da.month(), 1);
    const double primoGiorno = jet::SerialeDaData(da);
    double saldo = SaldiRead(inizioMese.addDays(-1), risorsa);

    QApplication::processEvents();
    grf->RidisegnoGrafico(false);
    grf->NumRigheGrafico(0);
    grf->RigaGrafico(0);
    grf->NumColonneGrafico(1);
    grf->ColonnaGrafico(1);
    grf->EtichettaColonnaGrafico(QString());
    grf->LegendaGrafico(false);
    chart::Tracciato t = grf->AreaTracciato();
    t.Axis(0).AxisScale.Hide = true;
    grf->AreaTracciato(t);
    grf->TitoloGrafico(QStringLiteral("Disponibilità risorsa ") + cboRisorsa->currentText() +
                       QStringLiteral(" dal ") + txt_Da->text() + QStringLiteral(" al ") +
                       txt_A->text());
    DimGrafico();

    // The bar moves, and events run, every 20 ms rather than at every step.
    QElapsedTimer orologio;
    orologio.start();
    long passi = 0;
    RigheDisponibilita righe(risorsa, inizioMese, a, [&](long fatto, long totale) {
        if (totale != passi) {
            ImpostaProgresso(Progress, totale);
            passi = totale;
        }
        if (orologio.elapsed() < 20) return;
        Progress->setValue(int(std::min<long>(fatto - 1, Progress->maximum())));
        AvanzaProgresso(Progress);
        orologio.restart();
    });
    // A point for each run of this many rows at most, as many as the screen
    // has pixel columns.
    const long corsa = std::max(1L, (righe.Numero() + PuntiSchermo() - 1) / PuntiSchermo());
    struct Punto {
        double saldo = 0, dta = 0;
        qint32 movID = 0;
        bool giroconto = false;
    };
    QVector<Punto> punti;
    std::optional<Punto> migliore;  // of the current run
    long candidati = 0;
    double iniziale = 0, minimo = 0, massimo = 0;
    // A transfer's legs follow one another: the merge reads ahead.
    RigaDisponibilita riga, avanti;
    bool altra = righe.Leggi(avanti);
    while (altra) {
        riga = avanti;
        altra = righe.Leggi(avanti);
        const double prima = saldo;
        saldo += riga.importo;
        const bool giroconto = riga.giroconto != 0;
        if (tutte && giroconto) {
            while (altra && avanti.giroconto == riga.giroconto) {
                saldo += avanti.importo;
                altra = righe.Leggi(avanti);
            }
        }
        if (riga.dta < primoGiorno) continue;
        if (tutte && giroconto && std::abs(saldo - prima) < 0.2) continue;
        if (candidati == 0) {
            // The balance before the rows of the first point.
            iniziale = prima;
            minimo = massimo = iniziale;
        }
        massimo = std::max(massimo, saldo);
        minimo = std::min(minimo, saldo);
        if (candidati % corsa == 0 && migliore) {
            punti.push_back(*migliore);
            migliore.reset();
        }
        ++candidati;
        if (!migliore || std::abs(saldo) > std::abs(migliore->saldo))
            migliore = Punto{saldo, riga.dta, riga.movID, giroconto};
    }
    if (migliore) punti.push_back(*migliore);

    QVector<qint32> ordinari;
    for (const Punto& p : std::as_const(punti))
        if (!p.giroconto) ordinari << p.movID;
    const QHash<qint32, QString> gruppi = GruppiDiMovimenti(ordinari);
    grf->NumRigheGrafico(qint32(punti.size()));
    for (qint32 i = 0; i < qint32(punti.size()); ++i) {
        const Punto& p = punti[i];
        grf->RigaGrafico(i + 1);
        grf->DatoGrafico(p.saldo);
        const QString nome = !p.giroconto ? gruppi.value(p.movID)
                             : tutte      ? QStringLiteral("Scompenso giroconto")
                                          : QStringLiteral("Giroconto");
        grf->EtichettaRigaGrafico(
            nome + QLatin1Char(' ') +
            jet::DataDaSeriale(p.dta).date().toString(QStringLiteral("dd/MM/yyyy")));
    }
    grf->NotaGrafico(QStringLiteral("Disponibilità ") + DescValutaRisorsa(risorsa) +
                     QStringLiteral("   iniz. ") + FormattaNumero(iniziale) +
                     QStringLiteral("  min ") + FormattaNumero(minimo) + QStringLiteral("  max ") +
                     FormattaNumero(massimo) + QStringLiteral("  fin. ") + FormattaNumero(saldo));
    grf->RidisegnoGrafico(true);
    Progress->setVisible(false);
}
