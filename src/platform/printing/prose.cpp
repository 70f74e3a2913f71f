#include "platform/printing/prose.h"

#include <QTextBlock>
#include <QTextDocument>

namespace meldrux::print {
namespace {

constexpr double kTabStep = 12.7;
constexpr double kMillimetresPerPixel = kMillimetresPerInch / 96;
constexpr double kLargestSize = 200;

// A word or part of one, a blank, a tab or a line break, in one typeface.
struct Piece {
  QString text;
  Typeface typeface;

  bool is_tab() const { return text == u'\t'; }
  bool is_break() const { return text == QChar::LineSeparator; }
  bool is_word() const { return text != u' ' && !is_tab() && !is_break(); }
};

Typeface TypefaceOf(const QTextCharFormat& format, const Typeface& standard) {
  const double size = format.fontPointSize();
  return {.family = format.fontFamilies().toStringList().value(0, standard.family),
          .size = size > 0 ? std::min(size, kLargestSize) : standard.size,
          .bold = format.fontWeight() > QFont::Medium,
          .italic = format.fontItalic(),
          .underline = format.fontUnderline()};
}

std::vector<Piece> PiecesOf(const QTextBlock& block, const Typeface& standard) {
  static const QRegularExpression kPiece("[ \\t\\x{2028}]|[^ \\t\\x{2028}]+");
  std::vector<Piece> pieces;
  for (auto part = block.begin(); !part.atEnd(); ++part) {
    const Typeface typeface = TypefaceOf(part.fragment().charFormat(), standard);
    for (const auto& match : kPiece.globalMatch(part.fragment().text())) {
      pieces.push_back({match.captured(), typeface});
    }
  }
  return pieces;
}

// However it is indented, a paragraph keeps room for its text.
double Indent(double pixels, double width) {
  return std::clamp(pixels * kMillimetresPerPixel, 0.0, width * 0.9);
}

class Paragraph {
 public:
  Paragraph(const QTextBlock& block, const Typeface& standard, double left, double width,
            TextMetrics& metrics)
      : format_(block.blockFormat()),
        pieces_(PiecesOf(block, standard)),
        blank_line_typeface_(TypefaceOf(block.charFormat(), standard)),
        left_(left),
        width_(width - Indent(format_.rightMargin(), width / 2)),
        margin_(Indent(format_.leftMargin(), width_)),
        metrics_(metrics),
        x_(Indent(format_.leftMargin() + format_.textIndent(), width_)) {}

  std::vector<Band> Lines() && {
    for (size_t i = 0; i < pieces_.size(); ++i) {
      const Piece& piece = pieces_[i];
      if (piece.is_break()) {
        EndLine(Role::ProseLastLine);
      } else if (!piece.is_word()) {
        AddRun(piece.text, piece.typeface);
      } else {
        const bool starts_word = i > 0 && !pieces_[i - 1].is_word();
        if (starts_word && !runs_.empty() && x_ + WordWidth(i) > width_) EndLine(Role::ProseLine);
        AddLetters(piece);
      }
    }
    EndLine(Role::ProseLastLine);
    return std::move(lines_);
  }

 private:
  // A word may change its typeface midway.
  double WordWidth(size_t first) {
    double width = 0;
    for (size_t i = first; i < pieces_.size() && pieces_[i].is_word(); ++i) {
      width += metrics_.Width(pieces_[i].typeface, pieces_[i].text);
    }
    return width;
  }

  // Only a word longer than a whole line is broken, also where its look changes: a part that
  // begins where not one of its letters has room goes on the next line, not past the margin.
  void AddLetters(const Piece& piece) {
    constexpr double kSlack = 1e-6;
    for (QStringView rest = piece.text;; EndLine(Role::ProseLine)) {
      const double room = width_ - x_;
      const qsizetype count = metrics_.LettersWithin(piece.typeface, rest, room);
      if (!runs_.empty() && metrics_.Width(piece.typeface, rest.first(count)) > room + kSlack) {
        continue;
      }
      AddRun(rest.first(count).toString(), piece.typeface);
      rest = rest.sliced(count);
      if (rest.isEmpty()) return;
    }
  }

  double NextTabStop() const {
    for (const QTextOption::Tab& tab : format_.tabPositions()) {
      if (const double stop = tab.position * kMillimetresPerPixel; stop > x_) return stop;
    }
    return (std::floor(x_ / kTabStep + 1e-6) + 1) * kTabStep;
  }

  void AddRun(const QString& text, const Typeface& typeface) {
    const bool tab = text == u'\t';
    if (runs_.empty() || tab || runs_.back().lines.empty() || runs_.back().typeface != typeface) {
      runs_.push_back({.rect = {x_, 0, 0, 0}, .typeface = typeface, .align = Alignment()});
      if (!tab) runs_.back().lines.emplace_back();
    }
    x_ = tab ? NextTabStop() : x_ + metrics_.Width(typeface, text);
    if (text != u' ') ink_end_ = x_;
    runs_.back().text += text;
    runs_.back().rect.setRight(x_);
  }

  Align Alignment() const {
    if (format_.alignment() & Qt::AlignHCenter) return Align::Centre;
    return format_.alignment() & Qt::AlignRight ? Align::Right : Align::Left;
  }

  void EndLine(Role role) {
    double ascent = 0, height = runs_.empty() ? metrics_.LineHeight(blank_line_typeface_) : 0;
    for (const Item& run : runs_) {
      ascent = std::max(ascent, metrics_.Ascent(run.typeface));
      height = std::max(height, metrics_.LineHeight(run.typeface));
    }
    const double shift = left_ + AlignedOffset(std::max(width_ - ink_end_, 0.0), Alignment());
    for (Item& run : runs_) {
      run.rect = {run.rect.left() + shift, 0, run.rect.width(), height};
      if (!run.lines.empty()) run.lines.front() = {run.text, run.rect, ascent};
    }
    // The line is kept for as long as its pages are, with no room for runs it will never get.
    runs_.shrink_to_fit();
    lines_.push_back({.role = role, .height = height, .items = std::exchange(runs_, {})});
    x_ = ink_end_ = margin_;
  }

  const QTextBlockFormat format_;
  const std::vector<Piece> pieces_;
  const Typeface blank_line_typeface_;
  const double left_, width_, margin_;
  TextMetrics& metrics_;

  std::vector<Band> lines_;
  std::vector<Item> runs_;
  double x_;
  double ink_end_ = 0;  // blanks at the end of a line do not count when it is aligned
};

}  // namespace

void LayProse(const QTextDocument& document, const Typeface& standard, double left, double width,
              TextMetrics& metrics, const std::function<void(Band line)>& put) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (Band& line : Paragraph(block, standard, left, width, metrics).Lines()) {
      put(std::move(line));
    }
  }
}

}  // namespace meldrux::print
