#pragma once

#include <functional>

#include "platform/printing/text_metrics.h"

class QTextDocument;

namespace meldrux::print {

// Breaks rich text into lines, each a band of its own, so that it can flow over pages. Text that
// names no font or size gets those of `standard`. Each paragraph's lines go to `put` as soon as
// they are made, so that a long document is not held as lines besides its pages.
void LayProse(const QTextDocument& document, const Typeface& standard, double left, double width,
              TextMetrics& metrics, const std::function<void(Band line)>& put);

}  // namespace meldrux::print
