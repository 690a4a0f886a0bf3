#pragma once
// The video lessons: the lessons listed in the installation settings
// (section "GuidaVideo"), found in the configured folder or on a mounted
// medium, played in the window by the player of LettoreVideo.h. Help topic
// 1206.

#include <QDialog>
#include <QStringList>
#include <memory>

#include "platform/win/IstanzaUnica.h"

class LettoreVideo;
class QComboBox;
class QPushButton;

class frmGuidaVideo : public QDialog {
public:
    // Builds the list, finds the lessons' folder and shows the window
    // (stile 0 modeless, 1 modal). Not found: the question whether to open
    // the lessons' web page, and no window.
    static void Mostra(short stile);
    static frmGuidaVideo* Attuale();

    QComboBox* cboFiles;
    QPushButton* cmdEsci;
    LettoreVideo& Lettore() { return *lettore_; }
    QStringList FileLezioni;
    QString CartellaLezioni;

    void cboFiles_Click();
    void ResizeWindow();
    // Esc: as the close box.
    void reject() override;

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class win::IstanzaUnica<frmGuidaVideo>;
    explicit frmGuidaVideo(QWidget* parent);
    ~frmGuidaVideo() override;
    // The folder of the first lesson, after asking for the medium once; the
    // root it was found on goes to LocationDrive. False when not found.
    bool CercaCartella(const QString& radice, const QString& cartella);

    std::unique_ptr<LettoreVideo> lettore_;
    bool bAttivata_ = false;
};
