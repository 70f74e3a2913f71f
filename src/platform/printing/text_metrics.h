#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <map>
#include <memory>
#include <tuple>

#include "platform/printing/page.h"

namespace meldrux::print {

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kMillimetresPerPoint = kMillimetresPerInch / 72;

// Text is measured and drawn in one large, unhinted size and then scaled, so that lines break and
// align alike on the screen, on paper and in a PDF.
QFont ReferenceFont(const Typeface& typeface);
// Millimetres on the page for one pixel of the reference font.
double ReferenceScale(const Typeface& typeface);

// Measures text in millimetres, remembering the width of every letter it has met.
class TextMetrics {
 public:
  double Width(const Typeface& typeface, QStringView text);
  double Ascent(const Typeface& typeface);
  double LineHeight(const Typeface& typeface);
  // The length of the longest start of `text` that is no wider than `width`; at least one letter.
  qsizetype LettersWithin(const Typeface& typeface, QStringView text, double width);

 private:
  struct Face {
    explicit Face(const QFont& font);
    double Advance(char16_t letter);

    QFontMetricsF metrics;
    double ascent, line_height;
    std::vector<float> advances;  // by letter; negative until measured
  };

  Face& FaceOf(const Typeface& typeface);

  std::map<std::tuple<bool, bool, QString>, Face> faces_;
  Typeface last_typeface_;
  Face* last_face_ = nullptr;
};

}  // namespace meldrux::print
