#pragma once

#include <QString>
#include <QStringList>

namespace meldrux {

// The files other than workbooks that the imports are measured on, and a user report of wide rows:
// what no program of an employer's makes, but a user may still be given.
//
// "dbf-no-width": a dBASE table of 2,046 fields of width 0 and 100,000 records of two bytes.
// "dbf-no-tab-number": one of 2,046 fields of width 1 and 10 records, without "tabeles".
// "csv-wide": a CSV time sheet whose header line is 50 MB, 25 million cells after its hour
//   columns, with a line for each employee of the company and 100,000 empty cells after each.
// "csv-too-large": a CSV time sheet of 65 MB.
// "booklets-one-line": a tax-booklet file of one line of 60 MB.
// "booklets-too-large": a tax-booklet file of one line of 300 MB.
// "certificates-one-line": a sick-leave certificate file of one line of 60 MB.
// "csv-header-days" and "csv-header-cells": a CSV time sheet of one line of 60 MB, "1;" or "x;"
//   repeated. "csv-widest": one whose header is 16,384 cells, those before the tab number 1,000
//   letters each, and the first employee's lines as wide to 64 MB. "csv-padded": 100,000 of his
//   lines of 640 bytes. "csv-utf16": his lines in UTF-16 to 64 MB, each with a name of 300 letters
//   of three bytes in UTF-8; "csv-utf16-one-line": the header and one line of such letters.
//   "dbf-no-night-hours": a dBASE time sheet of every employee without
//   `nakts_st`. "dbf-records-100000" and "dbf-records-100001": his record that many times.
// Pictures at a bound of their own or just past one, each loaded in the photo window
// ("photo-" and its name) and as the letterhead's logo ("letterhead-" and its name):
// "scans-10000": a progressive grey JPEG of 4000 x 3000 whose one scan of detail comes 10,000
//   times. "cmyk-stray-byte": a progressive CMYK JPEG of 10000 x 10000, a stray byte before its
//   frame. "cmyk-scan-a-colour": a baseline one, each colour in a scan of its own.
//   "png16-4096x4096" and "png16-5000x3000": PNGs of 16 bits a sample with transparency, past
//   and at the bound of their pixels. "padded-8x8": a JPEG of 8 x 8 after comments that fill it to
//   31.9 MB. "pixmap-colours": an X pixmap of one pixel and 1.77 million colours.
QStringList BenchIncomingKinds();

// Writes the file of that kind, of the open company's employees; false for a kind there is none of.
bool WriteBenchIncoming(const QString& kind, const QString& path);

// Imports the file, of that kind, as its button does on the open company, and prints what the user
// was told last (outcome=...), the time and the peak of the import. False for a kind there is none
// of.
bool ImportBenchIncoming(const QString& kind, const QString& path);

// Runs a user report whose every row holds 16,000 letters, and prints how it ended, its time and
// its peak.
void RunWideUserReport();
// Runs a user report of one row whose one value is a text of some 500 MB, and prints the same.
void RunOneValueUserReport();

}  // namespace meldrux
