#pragma once

#include "platform/printing/box.h"
#include "platform/printing/page.h"
#include "platform/printing/text_metrics.h"

namespace meldrux::print {

struct WidthRange {
  double least = 0;    // with every text wrapped at its blanks
  double natural = 0;  // with no text wrapped
};

// Turns boxes into the positioned items of a band.
class Typesetter {
 public:
  WidthRange Measure(const Box& box, const Look& outer);
  Band Lay(const Box& box, const Look& outer, double left, double width);

  TextMetrics& metrics() { return metrics_; }

 private:
  struct Node;

  Node Resolve(const Box& box, const Look& outer);
  WidthRange Measure(const Node& node);
  WidthRange MeasureText(const Item& item, bool wrap);
  std::vector<double> WidthsAcross(const Node& node);
  double OwnWidth(const Node& node, double room);
  void Arrange(Node& node, double width);
  void BreakLines(Node& node);
  void Place(Node& node, const QRectF& rect, std::vector<Item>& items);
  void PlaceLines(Node& node);

  TextMetrics metrics_;
};

}  // namespace meldrux::print
