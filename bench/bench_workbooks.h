#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace meldrux {

// The workbooks that the reading of an import is measured on: a real sheet, and files that no
// spreadsheet program saves but that a user may still be given.
//
// "real": 10,000 rows of closed months' pay lines in the long format, every one of its 58 columns
//   filled, as the program's own workbook writer saves them.
// "bomb": a sheet of 2 GB packed into some megabytes.
// "strings": a table of 22 million different texts.
// "far-column": a cell named ZZZZZZ2.
// "far-row": a cell in row 2,000,000,000.
// "right-column": 200,000 rows with one value each, in the last column, XFD.
// "entities": a text of shared strings that uses an entity of 4,000 letters 300,000 times.
// "inline-entities": the same in a text of a cell's own.
// "defaults": 200,000 attributes that a sheet of 20,000 rows of five cells gives by default to an
//   element it never uses.
// "empty-cells": 17 million cells without references, a value in every 25th.
// "long-text": one shared text of 247 MB.
// "texts": 990,000 shared texts of 236 letters.
// "xls-unknown", "xls-empty": a binary workbook of four million records of a kind that no reader
//   knows, of one byte each, or empty.
// "xls-rewritten": a binary workbook whose two cells of one row are written in turn 1.2 million
//   times.
QStringList BenchWorkbookKinds();

// Writes the workbook of that kind; false for a kind there is none of.
bool WriteBenchWorkbook(const QString& kind, const QString& path);

// A record of a binary workbook's stream.
QByteArray BiffRecord(quint16 type, const QByteArray& data);
// The workbook stream of one sheet that holds these records after its own.
QByteArray BiffStream(const QByteArray& cells);
// A compound document that holds the stream as "Workbook", and nothing else.
void WriteCompoundDocument(const QString& path, const QByteArray& stream);

}  // namespace meldrux
