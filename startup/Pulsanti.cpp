#include "startup/Pulsanti.h"

#include <QHBoxLayout>
#include <QPushButton>

QPushButton* PulsanteEditor(QWidget* genitore, const char* nome, const QString& testo,
                            const QString& suggerimento) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setToolTip(suggerimento);
    return p;
}

QPushButton* PulsantePredefinito(QWidget* genitore, const char* nome, const QString& testo) {
    auto* p = new QPushButton(testo, genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setDefault(true);
    return p;
}

QHBoxLayout* RigaPulsanti(std::initializer_list<QPushButton*> sinistra,
                          std::initializer_list<QPushButton*> destra) {
    auto* riga = new QHBoxLayout;
    for (QPushButton* p : sinistra) riga->addWidget(p);
    riga->addStretch();
    for (QPushButton* p : destra) riga->addWidget(p);
    return riga;
}
