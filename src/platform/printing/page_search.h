#pragma once

#include "platform/printing/page.h"

namespace meldrux::print {

struct Match {
  int page = 0;
  QRectF area;  // in millimetres from the corner of the paper
};

// Where the pages show `text`, in any case and in reading order.
std::vector<Match> FindText(const Pages& pages, const QString& text);

}  // namespace meldrux::print
