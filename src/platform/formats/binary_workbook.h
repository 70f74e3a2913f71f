#pragma once

#include <QByteArray>

#include "platform/formats/workbook_reader.h"

// The parts of the workbook reader that its two formats share. Only the reader includes this.

namespace meldrux::workbook {

// The binary workbook: a compound document that holds the stream "Workbook" of records.
bool IsCompoundDocument(const QByteArray& content);
SheetRows ReadBinaryWorkbook(const QByteArray& content, const QString& path);

// Whether a number format shows a date. `code` is the format's text, empty for a built-in one.
bool IsDateFormat(int format_id, const QString& code);

// A cell of a number with this format: a date when the format shows one.
SheetCell NumberCell(double value, bool is_date, bool from_1904);

// Puts the cell into its row (from 0), in place of the one just before it in that place.
void PlaceCell(SheetRows& sheet, int row, SheetCell cell);

// Puts each row's cells in the order of their columns, the later of two in one place standing,
// once all are placed: a row put in order cell by cell would take time in the square of its cells
// when a file writes them from right to left.
void OrderCells(SheetRows& sheet);

// "B7", for the row and the column from 0.
QString CellName(int row, int column);

// Why a cell at that address cannot be in a sheet of that many columns and rows.
QString OutsideTheGrid(const QString& cell, int columns, int rows);

}  // namespace meldrux::workbook
