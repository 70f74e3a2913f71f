#include "platform/printing/box.h"

namespace meldrux::print {
namespace {

QVariant Printable(const QVariant& value) {
  if (value.isNull()) return {};
  switch (value.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
      return value.toDouble();
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return value.toDate();
    default:
      return value.toString();
  }
}

// A cell keeps the fixed widths of the columns it spans, and a share for each open one.
Box GridRow(const std::vector<double>& widths, std::vector<Box> cells, bool framed) {
  Box row = Across();
  size_t next_cell = 0;
  for (size_t column = 0; column < widths.size();) {
    Box cell = next_cell < cells.size() ? std::move(cells[next_cell++]) : Box();
    Shape& shape = cell.style().shape;
    const size_t end = std::min(widths.size(), column + std::max(shape.span, 1));
    shape.width = 0;
    shape.open_columns = 0;
    for (; column < end; ++column) {
      shape.width += widths[column];
      if (widths[column] == 0) ++shape.open_columns;
    }
    if (framed && shape.sides == kNoSide) shape.sides = kAllSides;
    row.Add(std::move(cell));
  }
  return row;
}

Box MakeGrid(const std::vector<double>& widths, std::vector<std::vector<Box>> rows, bool framed) {
  Box grid = Down();
  for (auto& cells : rows) grid.Add(GridRow(widths, std::move(cells), framed));
  return grid;
}

}  // namespace

Box::Box(const QVariant& value) : value_(Printable(value)) {}

Box& Box::At(double x, double y) {
  shape().x = x;
  return Set(shape().y, y);
}

Box& Box::Add(Box child) {
  Q_ASSERT(kind_ != Kind::Value && kind_ != Kind::Picture);
  children_.push_back(std::move(child));
  return *this;
}

Box Text(const QString& text) { return text; }

Box Number(double number, const QString& mask) {
  Box box(number);
  if (!mask.isEmpty()) box.Mask(mask);
  return box;
}

Box Date(QDate date) { return date; }

Box Picture(const QImage& image, double width, double height) {
  Box box;
  box.kind_ = Box::Kind::Picture;
  if (image.isNull()) return box.Fit();
  box.value_ = image;
  const QSizeF size = QSizeF(image.size()).scaled(width, height, Qt::KeepAspectRatio);
  return box.Width(size.width()).Height(size.height());
}

Box OnPage(PageBox make) {
  Box box;
  box.per_page_ = std::make_shared<const PageBox>(std::move(make));
  return box;
}

Box Box::ForPage(int page_number) const {
  Q_ASSERT(per_page_);
  Box made = (*per_page_)(page_number);
  Q_ASSERT(!made.is_per_page());
  if (made.style().shape.width == 0) made.style().shape.width = style_.shape.width;
  return made;
}

Box Gap(double length) {
  Box gap(Box::Kind::Gap, {});
  gap.style().shape.height = length;
  return gap;
}

Box Rule(Pen pen) { return Box().Frame(kTop, pen).Height(pen.width); }

Box Across(std::vector<Box> children) { return {Box::Kind::Across, std::move(children)}; }

Box Down(std::vector<Box> children) { return {Box::Kind::Down, std::move(children)}; }

Box Canvas(std::vector<Box> children) { return {Box::Kind::Canvas, std::move(children)}; }

Box Phrase(std::vector<Box> children) {
  for (Box& child : children) child.Fit();
  return Across(std::move(children));
}

Box Grid(const std::vector<double>& widths, std::vector<std::vector<Box>> rows) {
  return MakeGrid(widths, std::move(rows), false);
}

Box FramedGrid(const std::vector<double>& widths, std::vector<std::vector<Box>> rows) {
  return MakeGrid(widths, std::move(rows), true);
}

}  // namespace meldrux::print
