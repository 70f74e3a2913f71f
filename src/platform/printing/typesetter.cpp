#include "platform/printing/typesetter.h"

#include "platform/formats/latvian.h"

namespace meldrux::print {
namespace {

// The room between a text and the edges of its box.
constexpr double kSidePadding = 0.8;
constexpr double kTopPadding = 0.35;
// A word too long for its box is first made this much smaller, and only then broken.
constexpr double kLeastWordScale = 0.75;
constexpr double kLeastRoom = 0.5;
// A text that was measured to fit must still fit after the sums of its layout.
constexpr double kRoundingSlack = 1e-4;

QString NumberText(double number, const Look& look) {
  const QString text = look.mask ? FormatMask(number, *look.mask) : FormatNumber(number);
  const auto significant = [](QChar c) { return c >= u'1' && c <= u'9'; };
  const bool blank = look.blank_zero.value_or(false) && std::ranges::none_of(text, significant);
  return blank ? QString() : text;
}

// Stored texts come with any kind of line end, and with tabs that no font can draw.
QString PlainText(QString text) {
  const auto is_control = [](char16_t c) { return c < u' ' && c != u'\n'; };
  const char16_t* letters = QStringView(text).utf16();
  if (std::none_of(letters, letters + text.size(), is_control)) return text;
  text.replace("\r\n", "\n").replace(u'\r', u'\n');
  for (QChar& c : text) {
    if (is_control(c.unicode())) c = u' ';
  }
  return text;
}

// Where to end a line of which `fitting` letters have room: at a blank, else after a hyphen.
qsizetype LineEnd(QStringView text, qsizetype fitting) {
  if (fitting == text.size()) return fitting;
  if (const auto blank = text.lastIndexOf(u' ', fitting); blank > 0) return blank;
  if (const auto hyphen = text.lastIndexOf(u'-', fitting - 1); hyphen > 0) return hyphen + 1;
  return fitting;
}

}  // namespace

// A box with its inherited look applied and, once arranged, its size.
struct Typesetter::Node {
  Box::Kind kind;
  const Shape* shape;
  Item item;
  VerticalAlign vertical_align = VerticalAlign::Top;
  bool wrap = true;
  std::vector<Node> children;
  double width = 0, height = 0;

  double inner_width() const { return std::max(width - shape->indent, 0.0); }
};

WidthRange Typesetter::Measure(const Box& box, const Look& outer) {
  return Measure(Resolve(box, outer));
}

Band Typesetter::Lay(const Box& box, const Look& outer, double left, double width) {
  Node node = Resolve(box, outer);
  Arrange(node, OwnWidth(node, width));
  Band band{.height = node.height};
  band.items.reserve(node.children.size() + 1);
  Place(node, {left, 0, node.width, node.height}, band.items);
  return band;
}

Typesetter::Node Typesetter::Resolve(const Box& box, const Look& outer) {
  const Look look = box.style().look.Within(outer);
  Node node{.kind = box.kind(), .shape = &box.style().shape};
  node.children.reserve(box.children().size());
  for (const Box& child : box.children()) node.children.push_back(Resolve(child, look));

  Item& item = node.item;
  item.fill = node.shape->fill;
  item.sides = node.shape->sides;
  item.pen = node.shape->pen;
  item.align = look.align.value_or(box.is_number() ? Align::Right : Align::Left);
  node.vertical_align = look.vertical_align.value_or(VerticalAlign::Top);
  if (node.kind == Box::Kind::Picture) item.value = box.value();
  if (node.kind != Box::Kind::Value) return node;

  item.typeface = {*look.family, *look.size, look.bold.value_or(false), look.italic.value_or(false),
                   look.underline.value_or(false)};
  item.colour = look.colour.value_or(kBlack);
  if (box.value().typeId() == QMetaType::QString) {
    item.text = PlainText(box.value().toString());
    node.wrap = look.wrap.value_or(true);
  } else if (box.value().isValid()) {
    item.value = box.value();
    item.mask = look.mask.value_or(QString());
    item.text =
        box.is_number() ? NumberText(item.value.toDouble(), look) : FormatDate(item.value.toDate());
    node.wrap = false;
  }
  return node;
}

WidthRange Typesetter::Measure(const Node& node) {
  if (node.shape->width > 0) return {node.shape->width, node.shape->width};

  WidthRange range = MeasureText(node.item, node.wrap);
  for (const Node& child : node.children) {
    WidthRange own = Measure(child);
    if (node.kind == Box::Kind::Across) {
      if (child.kind == Box::Kind::Gap) own = {child.shape->height, child.shape->height};
      range = {range.least + own.least, range.natural + own.natural};
    } else {
      range = {std::max(range.least, child.shape->x + own.least),
               std::max(range.natural, child.shape->x + own.natural)};
    }
  }
  return {range.least + node.shape->indent, range.natural + node.shape->indent};
}

WidthRange Typesetter::MeasureText(const Item& item, bool wrap) {
  const QStringView text = item.text;
  if (text.isEmpty()) return {};
  const char16_t* letters = text.utf16();
  WidthRange range;
  double line = 0;
  for (qsizetype start = 0, end = 0, size = text.size(); end <= size; ++end) {
    const char16_t letter = end < size ? letters[end] : u'\n';
    if (letter != u'\n' && (letter != u' ' || !wrap)) continue;
    const double word = metrics_.Width(item.typeface, QStringView(letters + start, end - start));
    range = {std::max(range.least, word), std::max(range.natural, line + word)};
    line = letter == u' ' ? line + word + metrics_.Width(item.typeface, u" ") : 0;
    start = end + 1;
  }
  return {range.least + 2 * kSidePadding, range.natural + 2 * kSidePadding};
}

std::vector<double> Typesetter::WidthsAcross(const Node& node) {
  std::vector<double> widths, shares;
  double all_widths = 0, all_shares = 0;
  for (const Node& child : node.children) {
    const Shape& shape = *child.shape;
    const bool gap = child.kind == Box::Kind::Gap;
    const bool own = gap || shape.fit || shape.width > 0;
    widths.push_back(shape.width > 0 ? shape.width
                     : gap           ? shape.height
                     : shape.fit     ? Measure(child).natural
                                     : 0);
    shares.push_back(shape.open_columns > 0 ? shape.open_columns : own ? 0 : shape.share);
    all_widths += widths.back();
    all_shares += shares.back();
  }
  const double spare = node.inner_width() - all_widths;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (spare < 0) {
      widths[i] *= node.inner_width() / all_widths;
    } else if (shares[i] > 0) {
      widths[i] += spare * shares[i] / all_shares;
    }
  }
  return widths;
}

double Typesetter::OwnWidth(const Node& node, double room) {
  const bool own = node.shape->width > 0 || node.shape->fit;
  return own ? std::min(room, Measure(node).natural) : room;
}

void Typesetter::Arrange(Node& node, double width) {
  node.width = width;
  if (node.shape->hidden) return;
  if (node.kind == Box::Kind::Value && !node.item.text.isEmpty()) {
    BreakLines(node);
  } else if (node.kind == Box::Kind::Across) {
    const std::vector<double> widths = WidthsAcross(node);
    for (size_t i = 0; i < widths.size(); ++i) {
      Node& child = node.children[i];
      Arrange(child, widths[i]);
      if (child.kind != Box::Kind::Gap) node.height = std::max(node.height, child.height);
    }
  } else {
    for (Node& child : node.children) {
      Arrange(child, OwnWidth(child, node.inner_width() - child.shape->x));
      node.height = node.kind == Box::Kind::Down
                        ? node.height + child.height
                        : std::max(node.height, child.shape->y + child.height);
    }
  }
  node.height = std::max(node.height, node.shape->height);
}

void Typesetter::BreakLines(Node& node) {
  Item& item = node.item;
  const double room = std::max(node.inner_width() - 2 * kSidePadding, kLeastRoom) + kRoundingSlack;
  const double whole = metrics_.Width(item.typeface, item.text);
  if (whole <= room && !item.text.contains(u'\n')) {
    item.lines.push_back({item.text, {0, 0, whole, 0}});
  } else {
    const double longest = MeasureText(item, node.wrap).least - 2 * kSidePadding;
    if (longest > room) {
      item.typeface.size *=
          std::max((room - kRoundingSlack) / longest, node.wrap ? kLeastWordScale : 0);
    }
    for (QStringView rest : QStringView(item.text).split(u'\n')) {
      do {
        const auto line =
            rest.first(LineEnd(rest, metrics_.LettersWithin(item.typeface, rest, room)));
        item.lines.push_back({line.toString(), {0, 0, metrics_.Width(item.typeface, line), 0}});
        rest = rest.sliced(line.size()).trimmed();
      } while (!rest.isEmpty());
    }
  }
  node.height = item.lines.size() * metrics_.LineHeight(item.typeface) + 2 * kTopPadding;
}

void Typesetter::Place(Node& node, const QRectF& rect, std::vector<Item>& items) {
  if (node.shape->hidden) return;
  Item& item = node.item;
  item.rect = rect;
  if (item.is_picture()) {
    const double height = std::min(node.shape->height, rect.height());
    const QSizeF size =
        QSizeF(item.value.value<QImage>().size()).scaled(rect.width(), height, Qt::KeepAspectRatio);
    item.rect = {
        rect.topLeft() + QPointF(AlignedOffset(rect.width() - size.width(), item.align),
                                 AlignedOffset(rect.height() - height, node.vertical_align)),
        size};
  }
  if (!item.lines.empty()) PlaceLines(node);
  const Align align = item.align;
  if (!item.lines.empty() || item.is_picture() || item.fill || item.sides != kNoSide) {
    items.push_back(std::move(item));
  }

  QPointF next = rect.topLeft() + QPointF(node.shape->indent, 0);
  if (node.kind == Box::Kind::Across) {
    double spare = node.inner_width();
    for (const Node& child : node.children) spare -= child.width;
    next.rx() += AlignedOffset(spare, align);
  }
  for (Node& child : node.children) {
    QRectF place(next, QSizeF(child.width, child.height));
    if (node.kind == Box::Kind::Across) {
      place.setHeight(rect.height());
      next.rx() += child.width;
    } else if (node.kind == Box::Kind::Down) {
      // The last child reaches the bottom, so that its frame closes with those of its neighbours.
      if (&child == &node.children.back()) place.setBottom(rect.bottom());
      next.ry() += child.height;
    } else {
      place.translate(child.shape->x, child.shape->y);
    }
    Place(child, place, items);
  }
}

void Typesetter::PlaceLines(Node& node) {
  Item& item = node.item;
  const double height = metrics_.LineHeight(item.typeface);
  const double ascent = metrics_.Ascent(item.typeface);
  const QRectF inner = item.rect.adjusted(node.shape->indent + kSidePadding, kTopPadding,
                                          -kSidePadding, -kTopPadding);
  double top =
      inner.top() + AlignedOffset(inner.height() - item.lines.size() * height, node.vertical_align);
  for (TextLine& line : item.lines) {
    const double width = line.rect.width();
    line.rect = {inner.left() + AlignedOffset(inner.width() - width, item.align), top, width,
                 height};
    line.baseline = top + ascent;
    top += height;
  }
}

}  // namespace meldrux::print
