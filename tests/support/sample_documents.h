#pragma once

#include <QByteArray>

// Documents as RTF, for the tests and the bench: a real one, and those made to cost the most.

namespace meldrux {

// A contract of some hundred pages as a word processor stores it: a table of a dozen fonts, styles
// and revision marks the reader skips, numbered headings, paragraphs with bold and italic words,
// addresses of lines broken within their paragraph, and tables of payments.
QByteArray RealContract();

// `groups` groups of one letter, bold and italic in turn: each one a run of its own look, 500 of
// them a paragraph.
QByteArray RtfOfRuns(int groups);
// Paragraphs of a hundred lines, each line a letter and the paragraph's mark ending the last:
// `lines` in all.
QByteArray RtfOfLineBreaks(int lines);
// `fonts` fonts in the table, and a letter in each of them.
QByteArray RtfOfFontsUsed(int fonts);
// Paragraphs of 700 characters, words of one letter, `characters` of them in all.
QByteArray RtfOfProse(int characters);
// `fonts` fonts in the table, and letters in two of them.
QByteArray RtfOfFontTable(int fonts);
// `paragraphs` paragraphs of one letter, each ended by its mark.
QByteArray RtfOfParagraphs(int paragraphs);
// `paragraphs` paragraphs of one letter, in turn of `looks` looks that differ only in the last of
// their `stops` tab stops.
QByteArray RtfOfParagraphLooks(int looks, int paragraphs, int stops = 1);
// `runs` runs of one letter, in turn of `looks` looks of characters, the first the document's
// own: a hundred fonts, each in up to ten sizes and styles. 500 runs a paragraph.
QByteArray RtfOfCharacterLooks(int looks, int runs);

}  // namespace meldrux
