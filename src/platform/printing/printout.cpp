#include "platform/printing/printout.h"

#include <QTextDocument>

#include "platform/printing/prose.h"
#include "platform/printing/table_layout.h"
#include "platform/printing/typesetter.h"

namespace meldrux {

using print::Band;
using print::Box;
using print::Role;

namespace {

constexpr double kSlack = 0.01;

QSizeF PaperSize(print::Paper paper) {
  using enum print::Paper;
  const QSizeF upright = paper == A4 || paper == A4Landscape ? QSizeF(210, 297) : QSizeF(297, 420);
  return paper == A4 || paper == A3 ? upright : upright.transposed();
}

// The lowest place within `room` at which a band can be cut between the lines of its texts.
double CutPosition(const Band& band, double room) {
  double cut = room;
  for (const print::Item& item : band.items) {
    for (const print::TextLine& line : item.lines) {
      if (line.rect.bottom() > room && line.rect.top() > 0) cut = std::min(cut, line.rect.top());
    }
  }
  return cut;
}

print::Item ItemPart(print::Item item, std::vector<print::TextLine> lines, QRectF rect) {
  if (lines.size() != item.lines.size()) {
    QStringList texts;
    for (const print::TextLine& line : lines) texts << line.text;
    item.text = texts.join(u' ');
  }
  item.lines = std::move(lines);
  item.rect = rect;
  return item;
}

// Takes what fits into `room` off the top of `band`.
Band CutOff(Band& band, double room) {
  const double cut = CutPosition(band, room);
  Band upper{.role = band.role, .height = room};
  std::vector<print::Item> lower;
  for (const print::Item& item : band.items) {
    std::vector<print::TextLine> above, below;
    for (const print::TextLine& line : item.lines) {
      if (line.rect.bottom() <= room || line.rect.top() < cut) {
        above.push_back(line);
      } else {
        below.push_back({line.text, line.rect.translated(0, -cut), line.baseline - cut});
      }
    }
    const QRectF& rect = item.rect;
    const bool starts_above = rect.top() < cut || !above.empty();
    const bool ends_below = rect.bottom() > room || !below.empty() || !starts_above;
    if (starts_above) {
      const QRectF page(rect.left(), 0, rect.width(), room);
      const bool clipped = ends_below && !item.is_picture();
      upper.items.push_back(ItemPart(item, std::move(above), clipped ? rect & page : rect));
    }
    if (ends_below && !(starts_above && item.is_picture())) {
      QRectF moved = rect.translated(0, -cut);
      moved.setTop(std::max(moved.top(), 0.0));
      lower.push_back(ItemPart(item, std::move(below), moved));
    }
  }
  band.items = std::move(lower);
  band.height -= cut;
  return upper;
}

}  // namespace

Printout::Printout(print::Setup setup)
    : setup_(std::move(setup)),
      look_{.family = setup_.font, .size = setup_.size},
      paper_(PaperSize(setup_.paper)),
      body_(QRectF(QPointF(), paper_) - setup_.margins),
      typesetter_(std::make_unique<print::Typesetter>()) {}

Printout::Printout(Printout&&) noexcept = default;
Printout& Printout::operator=(Printout&&) noexcept = default;
Printout::~Printout() = default;

void Printout::Add(const Box& band) { Add(band, look_); }

void Printout::Add(const Box& box, const print::Look& outer) {
  Laid laid = Lay(box, outer, Role::Body);
  const double height = laid.band.height;
  if (height <= 0) return;
  if (!page_open_) StartPage();
  const bool breaks = box.style().shape.may_break || height > bottom_ - top_;
  if (box.kind() == Box::Kind::Down && breaks && y_ + height > bottom_) {
    for (const Box& child : box.children()) Add(child, box.style().look.Within(outer));
  } else if (box.kind() == Box::Kind::Gap) {
    y_ = std::min(y_ + height, bottom_);
  } else {
    Put(std::move(laid));
  }
}

void Printout::Add(const print::TablePlan& table) {
  const print::Look look = table.style().look.Within(look_);
  print::TableLayout layout(table, look, width(), *typesetter_);
  std::vector<Laid> together;
  layout.ForEachBand([&](const Box& box, const print::TableLayout::Placement& placement) {
    if (placement.new_page) NewPage();
    together.push_back(Lay(box, look, placement.role));
    if (placement.keep_with_next) return;
    AddTogether(std::exchange(together, {}));
    if (!table.repeats_captions) column_header_.reset();
  });
  AddTogether(std::move(together));
  column_header_.reset();
}

void Printout::AddRichText(const QTextDocument& document) {
  const print::Typeface standard{setup_.font, setup_.size};
  LayProse(document, standard, body_.left(), width(), typesetter_->metrics(),
           [this](Band line) { Put({.band = std::move(line)}); });
}

void Printout::NewPage() {
  if (y_ > top_) page_open_ = false;
}

void Printout::Append(Printout other) {
  other.pages();
  std::ranges::move(other.pages_, std::back_inserter(pages_));
  page_open_ = false;
}

const print::Pages& Printout::pages() {
  if (pages_.empty()) StartPage();
  return pages_;
}

// A band made OnPage is laid for the page that is open, or else for the one that comes next.
Printout::Laid Printout::Lay(const Box& box, const print::Look& outer, Role role) {
  Laid laid{.look = outer};
  if (box.is_per_page()) {
    laid.per_page = box;
    laid.page = page_open_ ? page_number_ : page_number_ + 1;
  }
  laid.band =
      typesetter_->Lay(laid.per_page ? box.ForPage(laid.page) : box, outer, body_.left(), width());
  laid.band.role = role;
  return laid;
}

void Printout::AddTogether(std::vector<Laid> bands) {
  if (bands.empty()) return;
  double height = 0;
  for (const Laid& laid : bands) {
    height += laid.band.height;
    if (laid.band.role == Role::ColumnHeader) column_header_.reset();
  }
  MakeRoom(height);
  for (Laid& laid : bands) {
    std::optional<Band> header;
    if (laid.band.role == Role::ColumnHeader) header = laid.band;
    Put(std::move(laid));
    if (!header) continue;
    header->role = Role::RepeatedColumnHeader;
    column_header_ = std::move(header);
  }
}

void Printout::Put(Laid laid) {
  MakeRoom(laid.band.height);
  // Moved on to another page than it was made for, it is made again for that one.
  if (laid.per_page && laid.page != page_number_) {
    laid = Lay(*laid.per_page, laid.look, laid.band.role);
    MakeRoom(laid.band.height);
  }
  Band& band = laid.band;
  while (y_ + band.height > bottom_ + kSlack) {
    // Even headers that leave no room on a page must not keep a band from ever ending.
    constexpr double kLeastCut = 20;
    PutWhole(CutOff(band, std::max(bottom_ - y_, kLeastCut)));
    if (band.items.empty()) return;
    StartPage();
  }
  PutWhole(std::move(band));
}

void Printout::PutWhole(Band band) {
  band.top = y_;
  y_ += band.height;
  auto& bands = pages_.back().bands;
  bands.insert(bands.end() - (page_has_footer_ ? 1 : 0), std::move(band));
}

// What no page could hold starts where it is, if a few lines of it have room there.
void Printout::MakeRoom(double height) {
  constexpr double kFewLines = 40;
  if (!page_open_) StartPage();
  const double needed = height > bottom_ - top_ + kSlack ? kFewLines : height;
  if (y_ + needed > bottom_ + kSlack && y_ > top_) StartPage();
}

void Printout::StartPage() {
  pages_.push_back({.size = paper_, .body = body_});
  ++page_number_;
  page_open_ = true;
  y_ = body_.top();
  bottom_ = body_.bottom();
  page_has_footer_ = page_footer_ != nullptr;
  if (page_footer_) {
    Band footer = Lay(page_footer_(page_number_), look_, Role::PageFooter).band;
    footer.top = bottom_ -= footer.height;
    pages_.back().bands.push_back(std::move(footer));
  }
  if (page_header_) PutWhole(Lay(page_header_(page_number_), look_, Role::PageHeader).band);
  if (column_header_) PutWhole(*column_header_);
  top_ = y_;
}

}  // namespace meldrux
