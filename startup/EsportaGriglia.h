#pragma once
// A grid exported as a spreadsheet file and opened.

#include <QString>

class F1Book;

void EsportaGrigliaExcel(F1Book* grd);
void ApriInExcel(const QString& percorso, bool sfondoBianco);
