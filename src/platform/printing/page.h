#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "platform/printing/style.h"

// Pages as they are stored once laid out. The preview, the printer and every export read these.
namespace meldrux::print {

struct Typeface {
  QString family;
  double size = 0;
  bool bold = false, italic = false, underline = false;

  bool operator==(const Typeface&) const = default;
};

struct TextLine {
  QString text;
  QRectF rect;
  double baseline = 0;
};

// A value, a picture or just a frame. Its x is measured from the edge of the paper, its y from the
// top of its band.
struct Item {
  QRectF rect;
  QString text;    // whole, before wrapping
  QVariant value;  // the double, QDate or QImage that is shown
  QString mask;
  std::vector<TextLine> lines;
  Typeface typeface;
  QRgb colour = kBlack;
  Align align = Align::Left;
  std::optional<QRgb> fill;
  unsigned sides = kNoSide;
  Pen pen;

  bool is_picture() const { return value.typeId() == QMetaType::QImage; }
};

enum class Role {
  Body,  // a title, a group's header or footer, a summary, a form
  PageHeader,
  PageFooter,
  ColumnHeader,
  RepeatedColumnHeader,
  Detail,
  ProseLine,     // a line of rich text whose paragraph goes on
  ProseLastLine  // the line that ends its paragraph
};

struct Band {
  Role role = Role::Body;
  double top = 0;
  double height = 0;
  std::vector<Item> items;

  // The items that hold a text or a picture, in rows from the top, each row from the left.
  std::vector<std::vector<const Item*>> ItemRows() const;
  bool is_prose() const { return role == Role::ProseLine || role == Role::ProseLastLine; }
};

struct Page {
  QSizeF size;
  QRectF body;              // inside the margins
  std::vector<Band> bands;  // from the top; the footer is the last

  // The page's texts in reading order, row by row.
  std::vector<QStringList> TextRows() const;
};

using Pages = std::vector<Page>;

}  // namespace meldrux::print
