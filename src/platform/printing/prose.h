#pragma once

#include "platform/printing/text_metrics.h"

class QTextDocument;

namespace meldrux::print {

// Breaks rich text into lines, each a band of its own, so that it can flow over pages. Text that
// names no font or size gets those of `standard`.
std::vector<Band> LayProse(const QTextDocument& document, const Typeface& standard, double left,
                           double width, TextMetrics& metrics);

}  // namespace meldrux::print
