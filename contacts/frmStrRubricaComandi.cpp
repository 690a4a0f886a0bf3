// The address book's commands: the payee filter, the letter buttons, search
// and find next, export, print and the dial buttons.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "contacts/EsportaRubrica.h"
#include "contacts/frmStrRubrica.h"
#include "contacts/frmStrRubricaCerca.h"
#include "contacts/frmStrRubricaStampa.h"
#include "platform/win/Clessidra.h"
#include "platform/win/Interfaccia.h"
#include "register/Aperture.h"
#include "startup/FileCartelle.h"
#include "startup/Liste.h"
#include "startup/TestiUtili.h"
#include "startup/modGenerale.h"

void frmStrRubrica::cboSoggetto_Click() {
    if (bCambioLista) return;
    try {
        RicaricaLista();
        SelezionaPrimo(lstLst);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cboSoggetto_Click"));
    }
}

// The next name, after the selected one and round from the top, whose first
// letter is on the button (an accented one on its plain letter's: "Àlfa"
// under "A"); the selected name itself is not tested. The entry found stands
// third from the top of the list.
void frmStrRubrica::cmdLettera_click(int indice) {
    const QString chiave = cmdLettera[size_t(indice)]->text().trimmed();
    const int voci = lstLst->count();
    if (voci == 0) return;
    const int selezionata = lstLst->currentRow();
    const int passi = selezionata < 0 ? voci : voci - 1;
    for (int passo = 1; passo <= passi; ++passo) {
        const int i = (selezionata + passo) % voci;
        const QString nome = lstLst->item(i)->text();
        if (nome.isEmpty()) continue;
        const QChar lettera = LetteraBase(nome.at(0));
        const QChar primo = lettera.isNull() ? nome.at(0).toUpper() : lettera;
        const bool trovato =
            chiave == QLatin1String("#") ? primo >= '!' && primo < 'A' : chiave.contains(primo);
        if (!trovato) continue;
        lstLst->setCurrentRow(i);
        lstLst->verticalScrollBar()->setValue(std::max(0, i - 2));
        return;
    }
}

void frmStrRubrica::cmdCerca_Click() {
    frmStrRubricaCerca::Istanza().exec();
    cmdSucc->setEnabled(frmStrRubricaCerca::Attiva());
}

void frmStrRubrica::cmdSucc_Click() {
    if (frmStrRubricaCerca::Caricata()) frmStrRubricaCerca::Istanza().Cerca(false);
}

// The whole address book, whatever the filter, to a text file.
void frmStrRubrica::cmdEsporta_Click() {
    win::DialogoFile d;
    d.Cartella = CartellaSpeciale(5);
    d.NomeFile = QStringLiteral("Rubrica.txt");
    d.Filtri = QStringLiteral("Tutti i file (*.*)|*.*|File di testo|*.txt");
    d.IndiceFiltro = 2;
    const QString file = win::Interfaccia::Corrente().SalvaFile(d).trimmed();
    if (file.isEmpty()) return;
    try {
        {
            win::Clessidra clessidra;
            EsportaRubrica(file);
        }
        Avviso(QStringLiteral("Esportazione completata!"));
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdEsporta"));
    }
}

void frmStrRubrica::cmdStampe_Click() {
    try {
        frmStrRubricaStampa stampa(this);
        stampa.exec();
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdStampe_Click"));
    }
}

// The number as it stands in the box, also while the entry is being edited.
void frmStrRubrica::cmdTel_Click(int numero) {
    const QLineEdit* casella = numero == 1 ? txt_sTel1 : numero == 2 ? txt_sTel2 : txt_sTel3;
    const QString testo = casella->text().trimmed();
    if (testo.isEmpty() || !aperture::frmStrDial.Disponibile()) return;
    try {
        aperture::frmStrDial(testo);
    } catch (...) {
        GestioneErrore(objectName() + QStringLiteral("!cmdTel%1_Click").arg(numero));
    }
}
