#pragma once

#include "platform/db/record.h"

// Turns a template's rich text into a document's: each {NAME} becomes its value.

namespace meldrux {

// All that a template can say about a document and its employee, with the template's own name and
// text. The "no row" when the document is not there.
Row TemplateValuesOf(int document);

// A column's value comes after a blank, a computed one as it is, and an unknown name gives "???".
// Throws when a name has no closing brace.
QByteArray FillTemplatePlaceholders(const QByteArray& template_text, const Row& values);

}  // namespace meldrux
