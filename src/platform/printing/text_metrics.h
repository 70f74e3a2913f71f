#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <array>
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

    // A text keeps to a few scripts, and the letters of each lie together: the widths are kept
    // in blocks of letters, each made when one of its letters is first measured, so that a face
    // costs a few kilobytes and not a table of every letter there is.
    static constexpr int kBlockBits = 8;
    using Block = std::array<float, 1 << kBlockBits>;  // negative until measured

    QFontMetricsF metrics;
    double ascent, line_height;
    std::array<std::unique_ptr<Block>, (0x10000 >> kBlockBits)> advances;
  };

  Face& FaceOf(const Typeface& typeface);

  std::map<std::tuple<bool, bool, QString>, Face> faces_;
  Typeface last_typeface_;
  Face* last_face_ = nullptr;
};

}  // namespace meldrux::print
