#pragma once

#include <QDate>
#include <QImage>
#include <QVariant>
#include <concepts>
#include <functional>
#include <memory>
#include <vector>

#include "platform/printing/style.h"

namespace meldrux::print {

class Box;
// A band made for the page it lands on, so that it can show that page's number.
using PageBox = std::function<Box(int page_number)>;

// Anything that is printed: a text, a number, a date, a picture, or an arrangement of other boxes.
// Texts, numbers and dates convert to a box by themselves, and an empty Box() is a spacer:
//
//   Down({Text("Izziņa").Size(14).Bold().Centre(),
//         Gap(4),
//         Across({Text("Summa:").Width(30), Number(sum, kMoney).Fit(), Box(), issued})})
class Box : public Styled<Box> {
 public:
  enum class Kind { Value, Picture, Gap, Across, Down, Canvas };

  Box() = default;
  Box(const char* text) : value_(QString::fromUtf8(text)) {}
  Box(const QString& text) : value_(text) {}
  Box(double number) : value_(number) {}
  Box(std::integral auto number) : value_(static_cast<double>(number)) {}
  Box(QDate date) : value_(date) {}
  // A database value of any type; NULL prints nothing.
  explicit Box(const QVariant& value);
  Box(Kind kind, std::vector<Box> children) : kind_(kind), children_(std::move(children)) {}

  // The place of the box within a Canvas.
  Box& At(double x, double y);
  // The number of columns the box takes in a Grid.
  Box& Span(int columns) { return Set(shape().span, columns); }
  // Lets a page end between the children of this Down, which otherwise moves to a new page whole.
  Box& MayBreak() { return Set(shape().may_break, true); }
  // Adds a child to an arrangement.
  Box& Add(Box child);

  Kind kind() const { return kind_; }
  // A QString, double, QDate or QImage, or nothing.
  const QVariant& value() const { return value_; }
  bool is_number() const { return value_.typeId() == QMetaType::Double; }
  // Made by OnPage: a whole band, which the printout makes once it knows the page.
  bool is_per_page() const { return per_page_ != nullptr; }
  // What such a band is on the page; with the width given to it, where it sets none itself.
  Box ForPage(int page_number) const;
  const std::vector<Box>& children() const { return children_; }
  const Style& style() const { return style_; }
  Style& style() { return style_; }

 private:
  friend Box Picture(const QImage& image, double width, double height);
  friend Box OnPage(PageBox make);

  Kind kind_ = Kind::Value;
  QVariant value_;
  std::vector<Box> children_;
  Style style_;
  std::shared_ptr<const PageBox> per_page_;
};

// A "\n" starts a new line.
Box Text(const QString& text);
Box Number(double number, const QString& mask = {});
Box Date(QDate date);
// Scaled to fit width x height without distortion. A null image takes no room.
Box Picture(const QImage& image, double width, double height);

// A band that is made on the page where it is printed, as the page's header and footer are, and
// made again for the next page when it moves there. It stands for a whole band: one given to
// Printout::Add, or a band of a table's row or group, never a part of an arrangement.
Box OnPage(PageBox make);

// Empty room, downwards or across.
Box Gap(double length);
// A horizontal line. An upright one is an empty box with Frame(kLeft), a rectangle one with
// Frame().
Box Rule(Pen pen = {});

// Side by side, all equally high.
Box Across(std::vector<Box> children = {});
// One under another, all equally wide unless a child has a Width or Fits.
Box Down(std::vector<Box> children = {});
// Each child where its At() says, as wide as its Width() or else up to the right edge.
Box Canvas(std::vector<Box> children = {});
// Side by side, each no wider than its content, as the words of a sentence.
Box Phrase(std::vector<Box> children);

// Fixed rows of cells in common columns. Columns of width 0 share what the others leave.
Box Grid(const std::vector<double>& widths, std::vector<std::vector<Box>> rows);
// The same with a frame around every cell, as on an official form.
Box FramedGrid(const std::vector<double>& widths, std::vector<std::vector<Box>> rows);

}  // namespace meldrux::print
