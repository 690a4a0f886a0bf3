#pragma once
// The columns of a transaction export and of the rows the register's copy
// puts on the clipboard: those the register shows, in its order and with its
// headings, and the values of one row of Q_Mov for them.

#include <QString>
#include <QVariant>
#include <QVector>

#include "platform/jet/jet.h"

struct ColonnaEsportata {
    QString Intestazione;
    QString Campo;        // the query field, upper case
    int Indice = -1;      // its position in the query's rows
    jet::FieldInfo Info;  // its type and size in the query
    bool Data = false;     // the day column, exported as the full date
    bool Entrata = false;  // the income column
    bool Uscita = false;   // the expense column
    bool Gruppo = false;   // the category name, where transfers get their marker
};

// The visible descriptors of ColonneGriglia, in index order; the day column
// ("GIORNO") with the heading "Data" and the field "DTA". Each field is
// found in the rows of rs: one that Q_Mov lacks raises Errore 3265.
QVector<ColonnaEsportata> ColonneEsportazione(const jet::Recordset& rs);

// The transfer marker of a category cell.
inline const QString kMarcaGiroconto = QStringLiteral("<giroconto>");

// The values of the current row of rs for the columns: the query's values
// (Null included), with "<giroconto>" in the category of a transfer's first
// leg and "" in its other legs. giroPrecedente is the previous row's
// transfer number (0 before the first row) and becomes this row's.
// serialeData: the date as its whole day number (days since 30/12/1899).
void ValoriRiga(jet::Recordset& rs, const QVector<ColonnaEsportata>& colonne, int indiceGiroconto,
                qint64& giroPrecedente, bool serialeData, QVector<QVariant>& valori);
