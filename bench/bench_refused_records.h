#pragma once

#include <QString>

namespace meldrux {

// Workbooks of 100,000 records, the most a sheet may bring (20,000 of payments), each of which the
// import refuses or tells of, and whose quoted cell is one text of 32,767 characters, the most a
// cell holds, that every record shares:
//
// "payments-no-amount-20000": payments of the employees in turn whose amount is that text.
// "payments-closed-20000": payments of the employees in turn, whose salaries of the month are
//   closed.
// "payments-20001": one payment more than a sheet may bring.
// "pay-lines-no-code-100000": short pay lines whose pay code is that text.
// "pay-lines-long-no-code-100000": cards of the long format in a database that lacks the code
//   "01", the first of the format's fixed codes.
// "calculations-refused-100000": archive calculations named by that text, which no name fits.
// "units-100000": as many structural units as a sheet may bring, each of a code and name of its
// own. "employees-refused-20000": as many employees, the most a sheet may bring, whose surname is
// that text.
//
// Sheets within the bounds of cells and texts that cost the most to read and import:
// "pay-lines-blank-rows-1490": pay lines of the long format, 1,490 rows of 1,000 cells that each
//   give one shared text of 32,767 blanks. "pay-lines-sort-keys-100000": 100,000 rows in shuffled
//   order whose one cell is a text of a number, its digits apart, of 100 characters.
//   "pay-lines-zero-texts-10000": 10,000 cards whose 57 amounts give one shared text "0 0 0 ..."
//   of 100 characters. "pay-lines-own-texts-1499000": 1,499,000 cells each a text of its own of 13
//   letters. "changes-blank-days-10000": 10,000 changes whose 19 first days give the text of
//   blanks. "cards-repeated-100000": 100,000 archive cards of keys of their own, each of the month
//   and employee of a card there is.

// Writes the workbook of that kind, of the open company; false for a kind there is none of.
bool WriteBenchRefused(const QString& kind, const QString& path);

// Imports the workbook of that kind as its button does on the open company, and prints how many
// message boxes the user was shown and the first line of the last (outcome=...), the time and the
// peak of the import. False for a kind there is none of.
bool ImportBenchRefused(const QString& kind, const QString& path);

}  // namespace meldrux
