#include "platform/printing/text_metrics.h"

namespace meldrux::print {
namespace {

constexpr int kReferencePixels = 256;

}  // namespace

QFont ReferenceFont(const Typeface& typeface) {
  QFont font(typeface.family);
  font.setPixelSize(kReferencePixels);
  font.setBold(typeface.bold);
  font.setItalic(typeface.italic);
  font.setUnderline(typeface.underline);
  font.setHintingPreference(QFont::PreferNoHinting);
  // Without kerning and ligatures a line is as wide as the sum of its letters, and every letter
  // can be copied out of a PDF.
  font.setKerning(false);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoSubpixelAntialias));
  return font;
}

double ReferenceScale(const Typeface& typeface) {
  return typeface.size * kMillimetresPerPoint / kReferencePixels;
}

TextMetrics::Face::Face(const QFont& font)
    : metrics(font), ascent(metrics.ascent()), line_height(metrics.lineSpacing()) {}

double TextMetrics::Face::Advance(char16_t letter) {
  std::unique_ptr<Block>& block = advances[letter >> kBlockBits];
  if (!block) {
    block = std::make_unique<Block>();
    block->fill(-1);
  }
  float& advance = (*block)[letter & (block->size() - 1)];
  if (advance < 0) advance = static_cast<float>(metrics.horizontalAdvance(QChar(letter)));
  return advance;
}

TextMetrics::Face& TextMetrics::FaceOf(const Typeface& typeface) {
  if (!last_face_ || typeface.bold != last_typeface_.bold ||
      typeface.italic != last_typeface_.italic || typeface.family != last_typeface_.family) {
    const std::tuple key(typeface.bold, typeface.italic, typeface.family);
    auto found = faces_.find(key);
    if (found == faces_.end()) found = faces_.emplace(key, ReferenceFont(typeface)).first;
    last_face_ = &found->second;
    last_typeface_ = typeface;
  }
  return *last_face_;
}

double TextMetrics::Width(const Typeface& typeface, QStringView text) {
  Face& face = FaceOf(typeface);
  double width = 0;
  for (const char16_t *letter = text.utf16(), *end = letter + text.size(); letter != end;
       ++letter) {
    width += face.Advance(*letter);
  }
  return width * ReferenceScale(typeface);
}

double TextMetrics::Ascent(const Typeface& typeface) {
  return FaceOf(typeface).ascent * ReferenceScale(typeface);
}

double TextMetrics::LineHeight(const Typeface& typeface) {
  return FaceOf(typeface).line_height * ReferenceScale(typeface);
}

qsizetype TextMetrics::LettersWithin(const Typeface& typeface, QStringView text, double width) {
  Face& face = FaceOf(typeface);
  double room = width / ReferenceScale(typeface);
  const char16_t* letters = text.utf16();
  for (qsizetype count = 0, size = text.size(); count < size; ++count) {
    room -= face.Advance(letters[count]);
    if (room < 0 && count > 0 && !QChar::isLowSurrogate(letters[count])) return count;
  }
  return text.size();
}

}  // namespace meldrux::print
