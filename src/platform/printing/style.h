#pragma once

#include <QRgb>
#include <QString>
#include <optional>

// Lengths are millimetres and font sizes are points throughout the printing layer.
namespace meldrux::print {

inline constexpr char kSerif[] = "Times New Roman";
inline constexpr char kSansSerif[] = "Arial";

inline constexpr char kMoney[] = "#,##0.00";

inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kNavy = qRgb(0, 0, 128);
inline constexpr QRgb kGrey = qRgb(128, 128, 128);
inline constexpr QRgb kLightGrey = qRgb(242, 242, 242);

enum class Align { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// How much of the spare room goes before what is aligned.
double AlignedOffset(double spare, Align align);
double AlignedOffset(double spare, VerticalAlign align);

// Sides of a frame, to be joined with |.
enum Side : unsigned { kNoSide = 0, kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAllSides = 15 };

struct Pen {
  double width = 0.2;
  QRgb colour = kBlack;
};

// How values are written. Whatever a box leaves unset, it takes from the box around it.
struct Look {
  std::optional<QString> family;
  std::optional<double> size;
  std::optional<bool> bold, italic, underline;
  std::optional<QRgb> colour;
  std::optional<Align> align;
  std::optional<VerticalAlign> vertical_align;
  std::optional<bool> wrap;
  std::optional<QString> mask;
  std::optional<bool> blank_zero;

  Look Within(const Look& outer) const;
};

// The room a box takes and what is drawn around it. None of this is inherited.
struct Shape {
  double width = 0;
  double share = 1;
  bool fit = false;
  double height = 0;
  double indent = 0;
  double x = 0, y = 0;
  int span = 1;
  int open_columns = 0;  // grid columns without a width that come on top of `width`
  std::optional<QRgb> fill;
  unsigned sides = kNoSide;
  Pen pen;
  bool hidden = false;
  bool may_break = false;
};

struct Style {
  Look look;
  Shape shape;
};

// The chainable settings shared by boxes, tables, columns and rows. `Self` supplies style().
template <class Self>
class Styled {
 public:
  Self& Font(const QString& family) { return Set(look().family, family); }
  Self& Size(double points) { return Set(look().size, points); }
  Self& Bold(bool on = true) { return Set(look().bold, on); }
  Self& Italic(bool on = true) { return Set(look().italic, on); }
  Self& Underline(bool on = true) { return Set(look().underline, on); }
  Self& Colour(QRgb colour) { return Set(look().colour, colour); }

  // Unless told otherwise, numbers stand at the right and all else at the left, at the top.
  Self& Left() { return Set(look().align, Align::Left); }
  Self& Centre() { return Set(look().align, Align::Centre); }
  Self& Right() { return Set(look().align, Align::Right); }
  Self& Middle() { return Set(look().vertical_align, VerticalAlign::Middle); }
  Self& Bottom() { return Set(look().vertical_align, VerticalAlign::Bottom); }

  // Texts wrap at blanks. Numbers, dates and NoWrap texts get a smaller font: nothing is cut off.
  Self& NoWrap() { return Set(look().wrap, false); }
  // A FormatMask pattern for numbers, such as kMoney.
  Self& Mask(const QString& mask) { return Set(look().mask, mask); }
  Self& BlankZero(bool on = true) { return Set(look().blank_zero, on); }

  // Side by side, a box has a fixed Width, Fits its content, or takes a Share of what is left.
  Self& Width(double width) { return Set(shape().width, width); }
  Self& Fit() { return Set(shape().fit, true); }
  Self& Share(double share) { return Set(shape().share, share); }
  // The least height: a box grows with its content.
  Self& Height(double height) { return Set(shape().height, height); }
  // Room between the left edge of a box and its content.
  Self& Indent(double indent) { return Set(shape().indent, indent); }

  Self& Fill(QRgb colour) { return Set(shape().fill, colour); }
  Self& Frame(unsigned sides = kAllSides, Pen pen = {}) {
    shape().pen = pen;
    return Set(shape().sides, sides);
  }

  // What is hidden takes no height, but keeps its width beside its neighbours.
  Self& Hide(bool hidden = true) { return Set(shape().hidden, hidden); }

 protected:
  Look& look() { return static_cast<Self&>(*this).style().look; }
  Shape& shape() { return static_cast<Self&>(*this).style().shape; }

  template <class Member, class Value>
  Self& Set(Member& member, const Value& value) {
    member = value;
    return static_cast<Self&>(*this);
  }
};

}  // namespace meldrux::print
