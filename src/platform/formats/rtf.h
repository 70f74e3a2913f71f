#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text as documents, templates and notes are stored: fonts, sizes, bold, italic, underline,
// and paragraphs with their alignment, indents and tab stops.

namespace meldrux {

bool IsRtf(QByteArrayView content);

// Bounds of what a document may hold that its makers share: its runs of their own look, and the
// size of its file.
inline constexpr int kMostDocumentRuns = 100'000;
inline constexpr int kMostDocumentMegabytes = 32;

// Replaces the document's text. What is unknown is skipped, of damaged content it takes what can be
// read, and content that is not RTF is plain text in UTF-8 or Windows-1257. Content past a bound of
// what a document may hold (paragraphs and line breaks, characters, the characters of a paragraph,
// runs of their own look, distinct looks of characters and of paragraphs, fonts in use) is an Error
// that names the bound, and leaves the document as it was.
void ReadRtf(QByteArrayView content, QTextDocument& document);

// Counts content as ReadRtf takes it, without making a document: the same Error past a bound, at a
// small part of the cost of reading it.
void CheckRtf(QByteArrayView content);

// A document that comes in as a file, as ReadRtf takes it: an Error when it is no plain file or is
// larger than any document, pictures and all.
QByteArray ReadRtfFile(const QString& path);

// The text alone, with "\n" between paragraphs.
QString RtfPlainText(QByteArrayView content);

// In ASCII. A name in braces, as templates have them, is written in one piece, in the look of its
// opening brace, so that it can be found in the stored bytes. A document that ReadRtf would not
// take back, or larger than a document file may be, is an Error that names the bound.
QByteArray WriteRtf(const QTextDocument& document);

// Text made fit to stand in RTF where "\uc1" holds.
QByteArray EscapeRtf(QStringView text);

}  // namespace meldrux
