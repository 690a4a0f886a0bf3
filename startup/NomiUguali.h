#pragma once
// When two names are the same name: equal by full Unicode case folding, as
// QString::compare(a, b, Qt::CaseInsensitive) compares them ("Caffè Nerò"
// and "CAFFÈ NERÒ", "àlfa" and "Àlfa"), in their composed forms (an "è"
// written as "e" and its accent, as some files bring it, is that "è").
// Every check that a name is free and every lookup of a row by its name
// keeps this one rule.
//
// The archive's unique indexes on names compare without regard to case only
// for ASCII letters (NOCASE, which the sqlcipher tool reads as well); what
// they let through, the program refuses itself before it stores a row. In
// SQL the rule is the collation NOMI of every connection ("Desc"=? COLLATE
// NOMI), for queries only: no index of the archive names it.

#include <QString>
#include <QVariant>
#include <QtGlobal>

bool StessoNome(const QString& a, const QString& b);

// Where a table keeps its names: the table, the name's field and, for names
// unique under a parent row (a sub-category under its category), the
// parent's field and value.
struct CampoNome {
    CampoNome(const QString& tabella_, const QString& campo_ = QStringLiteral("Desc"),
              const QString& campoPadre_ = QString(), const QVariant& padre_ = QVariant())
        : tabella(tabella_), campo(campo_), campoPadre(campoPadre_), padre(padre_) {}
    QString tabella;
    QString campo;
    QString campoPadre;
    QVariant padre;
};

// The ID of the first row (by ID) whose name is the same name as nome, the
// row escluso left out (0: none left out); 0 when there is none. Rows found
// by the archive's own index come first; the rest are read only when it
// finds none.
qint32 IDStessoNome(const CampoNome& dove, const QString& nome, qint32 escluso = 0);

// Throws the archive's duplicate-key error (3022), as its unique index
// does, when a row other than escluso has the same name: the callers'
// refusal of a duplicate name covers both.
void ControllaNomeLibero(const CampoNome& dove, const QString& nome, qint32 escluso);
