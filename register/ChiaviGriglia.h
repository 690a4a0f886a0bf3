#pragma once
// The keys of the register's columns, as the rows of T_GRID name them: every
// routine finds a column, or tells which one it is in, by one of these. A
// hidden column ending in "ID" holds the row's ID of the column before it.

namespace ChiaviGriglia {
constexpr char Giorno[] = "GIORNO";
constexpr char Gruppo[] = "GRUPPO";
constexpr char GruppoID[] = "GRUPPOID";
constexpr char Sottogruppo[] = "SOTTOGRUPPO";
constexpr char SottogruppoID[] = "SOTTOGRUPPOID";
constexpr char Risorsa[] = "RISORSA";
constexpr char RisorsaID[] = "RISORSAID";
constexpr char Valuta[] = "VALUTA";
constexpr char Entrata[] = "ENTRATA";
constexpr char Uscita[] = "USCITA";
constexpr char Saldo[] = "SALDO";
constexpr char Destinazione[] = "DESTINAZIONE";
constexpr char DestinazioneID[] = "DESTINAZIONEID";
constexpr char Descrizione[] = "DESCRIZIONE";
constexpr char Soggetto[] = "SOGGETTO";
constexpr char SoggettoID[] = "SOGGETTOID";
constexpr char Modalita[] = "MODALITA";
constexpr char ModalitaID[] = "MODALITAID";
constexpr char Rif[] = "RIF";
constexpr char Check[] = "CHECK";
constexpr char Giroconto[] = "GIROCONTO";
constexpr char ID[] = "ID";
}  // namespace ChiaviGriglia
