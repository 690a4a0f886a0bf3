/*
 * Builds the document-selection panel of an import and holds the rows behind it. LeggiDocumenti
 * fills rsDocumenti and its index posizione_; AggiungiVoce then adds ticked entries that carry
 * only a document's id, MostraSchede sets the tabs from the list counts, and DocumentiSpuntati
 * turns the ticks left by the user back into rows through the index. The list number is the shared
 * thread: the same 0 to 2 picks a type's category, its tab, its list and its caption. The static
 * functions at the end only compose texts and signs and touch no state.
 */
#include "exchange/ImportazioneDocumenti.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "startup/Griglie.h"
#include "startup/Pulsanti.h"
#include "startup/TestiUtili.h"
#include "startup/modGenerale.h"
#include "startup/modUtil.h"

namespace {

// The letter is compared case-sensitively as stored, and categoria is used directly as an index
// into lst, cmdTipo and kSchede, so it must stay within 0 to 2.
struct TipoDocumento {
    const char* tipo;
    const char* etichetta;
    int categoria;
};

// Labels are not unique: "I" and "U" both read "Fatt.", and only the list they stand in tells a
// sale from a purchase. Segno names the types of category 1 again by letter, so a purchase type
// added here must be added there too.
constexpr TipoDocumento kTipi[] = {
    {"F", "Fatt. acc.", 0},  {"I", "Fatt.", 0},       {"P", "Parc.", 0},
    {"L", "Fatt. pro-f.", 0}, {"A", "Avv. parc.", 0}, {"R", "Ric. fisc.", 0},
    {"N", "Nota accr.", 0},  {"O", "Nota addeb.", 0}, {"U", "Fatt.", 1},
    {"V", "Nota accr.", 1},  {"W", "Fuori c. Iva", 1}, {"T", "Corrispettivi", 2},
};

// Left open on purpose: MostraSchede appends the count and the bracket, so 12 sales give "Vendite
// (12)".
const char* const kSchede[] = {"Vendite (", "Acquisti (", "Corrispettivi ("};

}  // namespace

VarianteQuarzeo VarianteDocumenti() {
    VarianteQuarzeo v;
    v.TestoPeriodo = QStringLiteral("Indicare l'intervallo di tempo entro il quale si sono creati i "
                                    "documenti e le registrazioni che si desidera importare.");
    v.TestoSoloNuovi =
        QStringLiteral("Importare solo documenti  e registrazioni mai importati in precedenza");
    v.TestoParametri = QStringLiteral(
        "Specificare quale gruppo, sottogruppo e risorsa attribuire ai movimenti di entrata e di "
        "uscita creati dall'importazione. Il sottogruppo è facoltativo.");
    v.Motivo3343 =
        QStringLiteral("Il file non è un archivio di Quarzeo oppure è un archivio danneggiato!");
    v.SeparatoreChiave = QStringLiteral("/");
    v.Aiuto = 1115;
    return v;
}

ImportazioneDocumenti::ImportazioneDocumenti(const VarianteQuarzeo& variante, bool conProForma,
                                             QWidget* genitore)
    : ImportazioneQuarzeo(variante, genitore), proForma_(conProForma) {
    QWidget* p = frmPan[2];
    // Placeholder captions, replaced with the real counts by MostraSchede.
    const char* const design[] = {"Doc. di vendita (12)", "Reg. di acquisto (12)",
                                  "Corrispettivi (12)"};
    auto* gruppo = new QButtonGroup(this);
    gruppo->setExclusive(true);
    auto* schede = new QHBoxLayout;
    auto* liste = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i);
        cmdTipo[i] = PulsanteEditor(p, "cmdTipo", QString::fromUtf8(design[i]));
        cmdTipo[i]->setObjectName(QStringLiteral("cmdTipo(") + n + QLatin1Char(')'));
        cmdTipo[i]->setCheckable(true);
        gruppo->addButton(cmdTipo[i], i);
        schede->addWidget(cmdTipo[i]);
        lst[i] = new QListWidget(p);
        lst[i]->setObjectName(QStringLiteral("lst(") + n + QLatin1Char(')'));
        lst[i]->setMinimumSize(540, 200);
        // The three lists stand in one place.
        liste->addWidget(lst[i], 0, 0);
        // No tab is pressed yet, so the first list is shown by hand; otherwise all three would lie
        // on top of each other in the same grid cell.
        lst[i]->setVisible(i == 0);
        connect(cmdTipo[i], &QPushButton::toggled, this,
                [this, i](bool premuto) { cmdTipo_Click(i, premuto); });
    }
    schede->addStretch();
    AreaCandidati->addLayout(schede);
    AreaCandidati->addLayout(liste, 1);
    QWidget* ordine[] = {chkOnlyNotImported, cmdTipo[0], cmdTipo[1], cmdTipo[2],
                         lst[0],             lst[1],     lst[2],     cmdSeleziona[0]};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);
}

void ImportazioneDocumenti::GetInfoTipoDoc(const QString& TipoDoc, QString& descrizione,
                                           int& categoria) const {
    descrizione.clear();
    for (const TipoDocumento& t : kTipi) {
        if (TipoDoc != QLatin1String(t.tipo)) continue;
        // Without pro-forma support these two letters end like an unknown one, with an empty label
        // and categoria untouched, so a caller must test the label before using the category.
        if (!proForma_ && (TipoDoc == QLatin1String("L") || TipoDoc == QLatin1String("A"))) return;
        descrizione = QString::fromUtf8(t.etichetta);
        categoria = t.categoria;
        return;
    }
}

void ImportazioneDocumenti::cmdTipo_Click(int i, bool premuto) {
    // In an exclusive group one press toggles two buttons. Acting on the release as well would
    // bring back the list being left.
    if (!premuto) return;
    for (int j = 0; j < 3; ++j) lst[j]->setVisible(j == i);
}

void ImportazioneDocumenti::Seleziona(bool spunta) {
    for (QListWidget* l : lst) {
        // Visibility is asked relative to the panel, so the current tab's list is found even while
        // the panel itself is not on screen. Ticks in the other two lists stay as they are.
        if (!l->isVisibleTo(frmPan[2])) continue;
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setCheckState(spunta ? Qt::Checked : Qt::Unchecked);
        l->viewport()->update();
    }
}

void ImportazioneDocumenti::LeggiDocumenti(const QStringList& campi, const QDate& dal,
                                           const QDate& al) {
    // Both are emptied before the read, so if it throws, no index entry is left pointing into old
    // rows.
    rsDocumenti.clear();
    posizione_.clear();
    rsDocumenti = LeggiRigheEstere(*dbOrigine, QStringLiteral("TDocTestate"), campi,
                                   [&](const RigaEstera& r) {
                                       // A row without a date belongs to no period and is left
                                       // out. Both ends count, and toDate drops the time of day:
                                       // with al 31 January, a document of 31 January 18:30 is
                                       // still read.
                                       if (r[2].isNull() || !r[2].isValid()) return false;
                                       const QDate d = r[2].toDate();
                                       return d >= dal && d <= al;
                                   });
    for (int i = 0; i < rsDocumenti.size(); ++i) {
        const qint32 id = rsDocumenti[i][0].toInt();
        // If an id occurs twice, the first row read keeps it.
        if (!posizione_.contains(id)) posizione_.insert(id, i);
    }
}

// The pointer leads into rsDocumenti and holds only until the next LeggiDocumenti; nullptr when
// the id was not read.
const RigaEstera* ImportazioneDocumenti::TrovaDocumento(qint32 iddoc) const {
    const auto i = posizione_.constFind(iddoc);
    return i == posizione_.constEnd() ? nullptr : &rsDocumenti[*i];
}

void ImportazioneDocumenti::SvuotaListe() {
    for (QListWidget* l : lst) l->clear();
}

void ImportazioneDocumenti::AggiungiVoce(int categoria, const QString& testo, qint32 iddoc) {
    // Constructing the item with its list as parent appends it and gives the list ownership.
    auto* voce = new QListWidgetItem(testo, lst[categoria]);
    voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
    voce->setCheckState(Qt::Checked);
    voce->setData(Qt::UserRole, iddoc);
}

bool ImportazioneDocumenti::MostraSchede() {
    int prima = -1;
    for (int i = 0; i < 3; ++i) {
        const int n = lst[i]->count();
        cmdTipo[i]->setText(QString::fromUtf8(kSchede[i]) + QString::number(n) + QLatin1Char(')'));
        cmdTipo[i]->setEnabled(n > 0);
        if (n > 0 && prima < 0) prima = i;
    }
    // With all lists empty the three tabs are left disabled and the pressed tab is not changed.
    if (prima < 0) {
        Avviso(QStringLiteral("Nessun documento o registrazione trovato!"));
        return false;
    }
    cmdTipo[prima]->setChecked(true);
    // setChecked sends no signal when the tab is already pressed, as on a second load, so the list
    // is shown directly too; doing it twice is harmless.
    cmdTipo_Click(prima, true);
    return true;
}

QVector<const RigaEstera*> ImportazioneDocumenti::DocumentiSpuntati() const {
    QVector<const RigaEstera*> documenti;
    for (const QListWidget* l : lst)
        for (int i = 0; i < l->count(); ++i) {
            const QListWidgetItem* voce = l->item(i);
            if (voce->checkState() != Qt::Checked) continue;
            if (const RigaEstera* d = TrovaDocumento(voce->data(Qt::UserRole).toInt()))
                documenti << d;
        }
    return documenti;
}

int ImportazioneDocumenti::Segno(const QString& tipo) {
    return tipo == QLatin1String("U") || tipo == QLatin1String("V") || tipo == QLatin1String("W")
               ? -1
               : 1;
}

QString ImportazioneDocumenti::TestoData(const QVariant& data) {
    if (!data.isValid() || data.isNull()) return QString();
    return data.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

bool ImportazioneDocumenti::Vero(const QVariant& v) { return v.isValid() && !v.isNull() && v.toBool(); }

QString ImportazioneDocumenti::TestoVoce(const QString& etichetta, int categoria,
                                         const QVariant& numero, const QVariant& data,
                                         const QVariant& importo, const QVariant& causale,
                                         const QVariant& nome) {
    const QString cifra = QStringLiteral(" (") + FormattaNumero(NzNum(importo)) + QLatin1Char(')');
    if (categoria == 2) return etichetta + QStringLiteral(" del ") + TestoData(data) + cifra;
    QString t = etichetta + QStringLiteral(" nr. ") + NzStr(numero) + QStringLiteral(" del ") +
                TestoData(data) + cifra;
    if (categoria == 1) t += AggiungiSeparatore(NzStr(causale), QStringLiteral(" - "), true);
    return t + AggiungiSeparatore(NzStr(nome), QStringLiteral(" - "), true);
}

QString ImportazioneDocumenti::Descrizione(const QString& etichetta, int categoria,
                                           const QString& tipo, const QString& numero,
                                           const QVariant& data, const QVariant& causale,
                                           const QVariant& nome) {
    if (categoria == 2) return etichetta;
    QString d = etichetta + QStringLiteral(" nr. ") + numero;
    // Type "W" gets no date here, although its list entry from TestoVoce shows one.
    if (tipo != QLatin1String("W")) d += QStringLiteral(" del ") + TestoData(data);
    if (categoria == 1) d += AggiungiSeparatore(NzStr(causale), QStringLiteral(" - "), true);
    return d + AggiungiSeparatore(NzStr(nome), QStringLiteral(" - "), true);
}

// The prefix is never cut: one of 12 characters leaves 68 for the description. The floor at 0
// matters because left() with a negative length returns the whole string, so an 85-character
// prefix would otherwise be followed by the full description.
QString ImportazioneDocumenti::ConPrefisso(const QString& prefisso, const QString& descrizione) {
    return prefisso + descrizione.left(qMax(0, 80 - int(prefisso.size())));
}
