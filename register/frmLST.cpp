#include "register/frmLST.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

#include "platform/grid/F1Book.h"
#include "platform/grid/TastiVB.h"
#include "register/Aperture.h"
#include "register/CelleRegistro.h"
#include "register/ChiaviGriglia.h"
#include "register/MostraStop.h"
#include "register/frmMain.h"
#include "startup/Icone.h"
#include "startup/Liste.h"
#include "startup/PosizioneForm.h"
#include "startup/SupportoEditor.h"
#include "startup/modGenerale.h"

namespace {

using Unica = win::IstanzaUnica<frmLST>;

bool TipoValido(TipoLista tipo) { return tipo >= 0 && tipo < frmLST::NrListe && tipo != 5; }

// The register's active row: its cell under the key, as a whole number.
qint32 CellaRigaAttiva(const char* chiave) {
    if (!frmMain::Caricata()) return 0;
    F1Book* g = frmMain::Istanza().grd;
    return qint32(NumeroColonna(g, g->RigaAttiva(), QString::fromLatin1(chiave)));
}

}  // namespace

frmLST& frmLST::Istanza() { return Unica::Istanza(); }

bool frmLST::Caricata() { return Unica::Caricata(); }

frmLST::frmLST() : QWidget(frmMain::Caricata() ? &frmMain::Istanza() : nullptr) {
    setObjectName(QStringLiteral("frmLST"));
    setWindowTitle(QStringLiteral("Lista"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    pan = new QWidget(this);
    pan->setObjectName(QStringLiteral("pan"));
    lblParola = new QLabel(pan);
    lblParola->setObjectName(QStringLiteral("lblParola"));
    lblParola->setFrameShape(QFrame::StyledPanel);
    cmdTabelle = new QPushButton(pan);
    cmdTabelle->setObjectName(QStringLiteral("cmdTabelle"));
    cmdTabelle->setIcon(IconaStandard(QStyle::SP_FileDialogDetailedView));
    cmdTabelle->setToolTip(QStringLiteral("Aggiungi, modifica, cancella voci in elenco"));
    cmdAnnulla = new QPushButton(pan);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setIcon(IconaStandard(QStyle::SP_DialogCancelButton));
    cmdAnnulla->setToolTip(QStringLiteral("Esci"));

    auto* testa = new QHBoxLayout;
    testa->setSpacing(2);
    testa->addWidget(lblParola, 1);
    testa->addWidget(cmdTabelle);
    testa->addWidget(cmdAnnulla);
    auto* colonna = new QVBoxLayout(pan);
    colonna->setContentsMargins(2, 2, 2, 2);
    colonna->setSpacing(2);
    colonna->addLayout(testa);
    for (short i = 0; i < NrListe; ++i) {
        auto* l = new QListWidget(pan);
        l->setObjectName(QStringLiteral("lst_") + QString::number(i));
        l->setFixedHeight(220);
        l->hide();
        lst[i] = l;
        colonna->addWidget(l);
        l->installEventFilter(this);
        connect(l, &QListWidget::itemClicked, this,
                [this, i, l](QListWidgetItem* voce) { lst_Click(i, l->row(voce)); });
    }
    for (QPushButton* b : {cmdTabelle, cmdAnnulla}) b->installEventFilter(this);
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdTabelle, &QPushButton::clicked, this, [this] { cmdTabelle_Click(); });

    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(0, 0, 0, 0);
    tutto->addWidget(pan);
    // The window takes the height of its panel.
    lst[0]->show();
    setFixedSize(280, pan->sizeHint().height());
    lst[0]->hide();
}

void frmLST::Carica(TipoLista tipo, qint32 parentID) {
    const QString inUso = QStringLiteral("InUso=-1");
    switch (tipo) {
        case ListaGruppi:
            CaricaCTR(QStringLiteral("T_GRUPPI"), lst[tipo], QString(), inUso);
            break;
        case ListaSottogruppi:
            CaricaCTR(QStringLiteral("T_SOTTOGRUPPI"), lst[tipo], QString(),
                      QStringLiteral("[GruppoID]=") + QString::number(parentID) +
                          QStringLiteral(" and ") + inUso);
            break;
        case ListaRisorse:
            CaricaCTR(QStringLiteral("T_RISORSE"), lst[tipo], QString(), inUso);
            break;
        case ListaSoggetti:
            CaricaCTR(QStringLiteral("T_SOGGETTI"), lst[tipo], QString(), inUso);
            break;
        case ListaDescrizioni:
            CaricaCTR(QStringLiteral("T_DESCRIZIONI"), lst[tipo], QString(), QString());
            break;
        case ListaDestinazioni:
            CaricaCTR(QStringLiteral("T_DESTINAZIONI"), lst[tipo], QString(), inUso);
            break;
        case ListaModalita:
            CaricaCTR(QStringLiteral("T_MODALITA"), lst[tipo], QString(),
                      QStringLiteral("[RisorsaID]=") + QString::number(parentID));
            break;
        default:
            break;
    }
}

bool frmLST::EditorDisponibile(TipoLista tipo) const {
    switch (tipo) {
        case ListaGruppi:
        case ListaSottogruppi:
            return aperture::frmTabGruppi.Disponibile();
        case ListaRisorse:
            return aperture::frmTabRisorse.Disponibile();
        case ListaSoggetti:
            return aperture::frmTabSoggetti.Disponibile();
        case ListaDescrizioni:
            return aperture::frmTabDescrizioni.Disponibile();
        case ListaDestinazioni:
            return aperture::frmTabDestinazioni.Disponibile();
        case ListaModalita:
            return aperture::frmTabModalita.Disponibile();
        default:
            return false;
    }
}

qint32 frmLST::IDSelezionatoLista() const { return LeggiID(Lista(lst[TipoListaCorrente])); }

qint32 frmLST::Mostra(TipoLista tipo, qint32 ID, int KeyAscii) {
    if (sceltaInCorso_ || !TipoValido(tipo)) return ID;
    sceltaInCorso_ = true;
    // Every key typed from here on is the pick's, also one that still
    // reaches the window the list opens from (eventFilter).
    QWidget* attiva = QApplication::activeWindow();
    proprietario_ = attiva && attiva != this ? attiva
                    : parentWidget()         ? parentWidget()->window()
                                             : nullptr;
    qApp->installEventFilter(this);
    QPointer<frmLST> questa(this);
    try {
        TipoListaCorrente = tipo;
        IDScelto = ID;
        for (short i = 0; i < NrListe; ++i) lst[i]->setVisible(i == tipo);
        cmdTabelle->setEnabled(EditorDisponibile(tipo));

        Lista lista(lst[tipo]);
        if (ID != 0) {
            SelezionaID(lista, ID);
            if (lista.ListIndex() < 0) SelezionaPrimo(lista);
        } else {
            SelezionaPrimo(lista);
        }

        MostraStop(false, QString());
        bCambioLista = false;
        bFineScelta = false;
        UscitaConTab = false;
        lblParola->clear();
        // The character that opened the list first, then those typed after
        // it, in their order; an Enter among them may end the pick before
        // the list is seen.
        if (KeyAscii != 0 && KeyAscii != ' ') Form_KeyPress(KeyAscii);
        QCoreApplication::processEvents();
        if (!questa) return ID;

        if (!bFineScelta) {
            show();
            raise();
            activateWindow();
            lst[tipo]->setFocus();
        }
        if (!bFineScelta) {
            QEventLoop ciclo;
            ciclo_ = &ciclo;
            ciclo.exec();
            if (!questa) return ID;
            ciclo_ = nullptr;
        }
    } catch (...) {
        ciclo_ = nullptr;
        GestioneErrore(QStringLiteral("frmLST!Mostra"));
    }
    if (!questa) return ID;
    qApp->removeEventFilter(this);
    bCambioLista = false;
    bFineScelta = true;
    sceltaInCorso_ = false;
    hide();
    if (frmMain::Caricata()) RiattivaForm(&frmMain::Istanza());
    // The keys typed after the pick's end, once the caller has its choice.
    for (auto& [dove, tasto] : rinviati_)
        if (dove) QCoreApplication::postEvent(dove, tasto.release());
    rinviati_.clear();
    return IDScelto;
}

void frmLST::SottoLaCella(const QRect& cella) {
    const QScreen* s = QGuiApplication::screenAt(cella.center());
    if (!s) s = QGuiApplication::primaryScreen();
    const QRect schermo = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    // Never shown yet: the frame is not known, a title bar is.
    QSize fuori = frameGeometry().size();
    if (fuori == size()) fuori.rheight() += style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int x =
        std::max(schermo.left(), std::min(cella.left(), schermo.right() + 1 - fuori.width()));
    int y = cella.bottom() + 1;
    if (y + fuori.height() > schermo.bottom() + 1) {
        // Above the cell; on a screen too short for either, where more of
        // the list is seen.
        const int sopra = cella.top() - fuori.height();
        if (sopra >= schermo.top() ||
            cella.top() - schermo.top() > schermo.bottom() - cella.bottom())
            y = std::max(sopra, schermo.top());
        else
            y = schermo.bottom() + 1 - fuori.height();
    }
    move(x, y);
}

void frmLST::FineScelta() {
    bFineScelta = true;
    if (ciclo_) ciclo_->quit();
}

void frmLST::lst_Click(short indice, int riga) {
    if (bCambioLista || !sceltaInCorso_ || indice != TipoListaCorrente) return;
    IDScelto = Lista(lst[indice]).ItemData(riga);
    FineScelta();
}

void frmLST::cmdAnnulla_Click() {
    if (sceltaInCorso_) FineScelta();
}

void frmLST::cmdTabelle_Click() {
    if (!sceltaInCorso_ || editorAperto_ || !EditorDisponibile(TipoListaCorrente)) return;
    try {
        const qint32 id = IDSelezionatoLista();
        qint32 nuovo = 0;
        bool aperto = true;
        editorAperto_ = true;
        switch (TipoListaCorrente) {
            case ListaGruppi:
                nuovo = aperture::frmTabGruppi(id).IDSelezionato;
                break;
            case ListaSottogruppi: {
                const qint32 gruppo = CellaRigaAttiva(ChiaviGriglia::GruppoID);
                if (gruppo == 0) {
                    aperto = false;
                    break;
                }
                nuovo = aperture::frmTabGruppi(gruppo).IDSottogruppoSelezionato;
                Carica(ListaSottogruppi, gruppo);
                break;
            }
            case ListaRisorse:
                nuovo = aperture::frmTabRisorse(id);
                break;
            case ListaSoggetti:
                nuovo = aperture::frmTabSoggetti(id);
                break;
            case ListaDescrizioni:
                nuovo = aperture::frmTabDescrizioni(id);
                break;
            case ListaDestinazioni:
                nuovo = aperture::frmTabDestinazioni(id);
                break;
            case ListaModalita: {
                const qint32 risorsa = CellaRigaAttiva(ChiaviGriglia::RisorsaID);
                if (risorsa == 0) {
                    aperto = false;
                    break;
                }
                nuovo = aperture::frmTabModalita(id, risorsa);
                break;
            }
            default:
                aperto = false;
                break;
        }
        editorAperto_ = false;
        if (!aperto) return;
        // An editor left with Escape chose nothing: the entry selected stays.
        SelezionaID(Lista(lst[TipoListaCorrente]), nuovo != 0 ? nuovo : id);
        // The pick goes on here.
        activateWindow();
        lst[TipoListaCorrente]->setFocus();
    } catch (...) {
        editorAperto_ = false;
        GestioneErrore(QStringLiteral("frmLST!cmdTabelle_Click"));
    }
}

bool frmLST::Form_KeyDown(int KeyCode) {
    switch (KeyCode) {
        case grid::TastoCanc:
            lblParola->clear();
            return true;
        case grid::TastoF2:
        case grid::TastoF4:
            if (cmdTabelle->isEnabled()) cmdTabelle_Click();
            bCambioLista = false;
            return true;
        case grid::TastoInvio: {
            // Only a selected entry ends the pick.
            const qint32 id = IDSelezionatoLista();
            if (id != 0) {
                IDScelto = id;
                FineScelta();
            }
            return true;
        }
        case grid::TastoTab:
            IDScelto = IDSelezionatoLista();
            UscitaConTab = true;
            FineScelta();
            return true;
        case grid::TastoEsc:
            cmdAnnulla_Click();
            return true;
        default:
            return false;
    }
}

void frmLST::Form_KeyPress(int KeyAscii) {
    if (KeyAscii == grid::TastoInvio) return;
    QString parola = lblParola->text();
    if (KeyAscii >= 32)
        parola += QChar(char16_t(KeyAscii));
    else if (KeyAscii == 8 && !parola.isEmpty())
        parola.chop(1);

    Lista lista(lst[TipoListaCorrente]);
    bool trovata = false;
    for (int i = 0; i < lista.ListCount(); ++i) {
        // Categories are matched past their sign.
        const QString voce = lista.List(i);
        const int inizio = TipoListaCorrente == ListaGruppi ? LunghezzaSegno(voce) : 0;
        if (QStringView(voce).mid(inizio).startsWith(parola, Qt::CaseInsensitive)) {
            bCambioLista = true;
            lista.setListIndex(i);
            bCambioLista = false;
            trovata = true;
            break;
        }
    }
    if (!trovata && !parola.isEmpty()) parola.chop(1);
    lblParola->setText(parola);
}

// Keys as they are typed, not as the windows come and go. While a pick
// runs every key of the application comes here first (the master-data
// editor it opened aside): a key for this window is the pick's; a key for
// the window the list opens from was typed while the list was coming up,
// before the window system gave it the keyboard, and goes to the list in
// its turn, so that no letter is lost and none opens another pick there.
// A key for that window typed after the pick's end (an Enter after the one
// that chose) waits until the choice is in its cell. After a pick, keys the
// window system still sends to this hidden window go back to that window.
bool frmLST::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type tipo = e->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
        return QWidget::eventFilter(o, e);
    // The native window's turn comes before its widget's: the widget's is the one.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return false;
    const bool qui = w->window() == this;
    if (!sceltaInCorso_) {
        if (!qui || isVisible() || !proprietario_ || tipo == QEvent::ShortcutOverride) return false;
        QWidget* fuoco =
            proprietario_->focusWidget() ? proprietario_->focusWidget() : proprietario_.data();
        const std::unique_ptr<QEvent> copia(e->clone());
        QCoreApplication::sendEvent(fuoco, copia.get());
        e->accept();
        return true;
    }
    if (editorAperto_) return false;
    if (!qui) {
        if (!proprietario_ || w->window() != proprietario_) return false;
        if (bFineScelta) {
            if (tipo == QEvent::ShortcutOverride) return false;
            rinviati_.emplace_back(w, e->clone());
        } else if (tipo != QEvent::ShortcutOverride) {
            const std::unique_ptr<QEvent> copia(e->clone());
            QCoreApplication::sendEvent(lst[TipoListaCorrente], copia.get());
        }
        // Not a shortcut of that window either.
        e->accept();
        return true;
    }
    if (tipo != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Tab ends the pick here, before Qt moves the focus.
    if (Form_KeyDown(grid::CodiceTasto(k))) return true;
    const int carattere = grid::CarattereTasto(k);
    if (carattere >= 32 || carattere == 8) {
        Form_KeyPress(carattere);
        return true;
    }
    return false;
}

bool frmLST::event(QEvent* e) {
    // Window managers that draw every button of a tool window, whatever its
    // hints, leave minimise and maximise out of a menu's. The type goes on
    // the native window as it is made, before it is mapped.
    if (e->type() == QEvent::WinIdChange) {
        setAttribute(Qt::WA_X11NetWmWindowTypeMenu, false);
        setAttribute(Qt::WA_X11NetWmWindowTypeMenu, true);
    }
    // Another window became active: the pick is over.
    if (e->type() == QEvent::WindowDeactivate && sceltaInCorso_ && !editorAperto_ && !bFineScelta)
        FineScelta();
    return QWidget::event(e);
}

void frmLST::closeEvent(QCloseEvent* e) {
    // The close box cancels the pick; a close by the program hides the window.
    if (e->spontaneous()) {
        e->ignore();
        cmdAnnulla_Click();
        return;
    }
    if (sceltaInCorso_) FineScelta();
    e->accept();
}
