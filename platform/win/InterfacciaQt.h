#pragma once
// The real interface of the seam: Qt boxes and dialogs, the desktop, the
// system clock (its prints: InterfacciaStampa.cpp); and what its dialogs
// share, texts and file filters in Qt's forms.

#include <QString>
#include <QStringList>

#include "platform/win/Interfaccia.h"

namespace win {

// The real interface: Qt boxes and dialogs, the desktop, the system clock.
class InterfacciaQt : public Interfaccia {
public:
    Pulsante MsgBox(const QString& testo, const QString& titolo, Icona icona,
                    Pulsanti pulsanti) override;
    QString ChiediTesto(const QString& domanda, const QString& proposta, int lunghezza,
                        const std::function<QString()>& finestra) override;
    QString ApriFile(const DialogoFile& dialogo) override;
    QString SalvaFile(const DialogoFile& dialogo) override;
    int ApriDocumento(const QString& percorso) override;
    EsitoIndirizzo ApriIndirizzo(const QUrl& indirizzo) override;
    QDateTime Adesso() override;
    void Beep() override;
    const QMimeData* Appunti() override;
    void ImpostaAppunti(QMimeData* dati) override;
    QPrinter* StampanteCorrente(QString& motivo) override;
    bool ImpostaStampante(const QString& titolo) override;
    void AnteprimaStampa(QPrinter& stampante,
                         const std::function<void(QPrinter*)>& disegna) override;
    // Forgets the current printer: the next print starts again from the
    // system's default printer on its default paper (tests start from it).
    static void DimenticaStampante();
};

// Text as a box shows it: CR LF and lone CR become line breaks.
QString ACapo(const QString& testo);
// "Desc|*.a;*.b|Tutti|*.*" as Qt's filter list ("Desc (*.a *.b)").
QStringList FiltriQt(const QString& filtri);

}  // namespace win
