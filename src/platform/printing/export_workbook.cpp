#include <set>

#include "platform/formats/workbook.h"
#include "platform/printing/exports.h"

namespace meldrux::print {
namespace {

constexpr double kSameEdge = 1.0;
constexpr double kCharacterWidth = 1.6;

std::vector<const Band*> ContentBands(const Pages& pages) {
  std::vector<const Band*> bands;
  for (const Page& page : pages) {
    for (const Band& band : page.bands) {
      const bool repeated = band.role == Role::PageHeader || band.role == Role::PageFooter ||
                            band.role == Role::RepeatedColumnHeader;
      if (!repeated) bands.push_back(&band);
    }
  }
  return bands;
}

// The left edges of the sheet's columns. A list alone decides them, so that a title or a signature
// never puts an empty column between two of its own.
std::vector<double> ColumnEdges(const std::vector<const Band*>& bands) {
  const auto is_list = [](const Band* band) {
    return band->role == Role::Detail || band->role == Role::ColumnHeader;
  };
  const bool has_list = std::ranges::any_of(bands, is_list);
  std::set<double> all;
  for (const Band* band : bands) {
    if (has_list ? !is_list(band) : band->is_prose()) continue;
    for (const Item& item : band->items) {
      if (!item.text.isEmpty()) all.insert(item.rect.left());
    }
  }
  std::vector<double> edges;
  for (const double edge : all) {
    if (edges.empty() || edge > edges.back() + kSameEdge) edges.push_back(edge);
  }
  return edges;
}

// Those that the printout shows.
int DecimalsOf(const Item& item) {
  static const QRegularExpression kDecimals(",(\\d+)");
  return item.mask.isEmpty() ? CellStyle().decimals
                             : int(kDecimals.match(item.text).capturedLength(1));
}

CellStyle StyleOf(const Item& item, Role role) {
  const bool in_list = role == Role::Detail || role == Role::ColumnHeader;
  const bool is_number = item.value.typeId() == QMetaType::Double;
  CellStyle style{.bold = item.typeface.bold,
                  .italic = item.typeface.italic,
                  .wrap = in_list && item.lines.size() > 1};
  if (is_number) style.decimals = DecimalsOf(item);
  // A title may be wider than its cell, and must be free to run on to the right.
  if (in_list || item.value.isValid()) {
    style.align = item.align == Align::Left     ? CellStyle::Align::Left
                  : item.align == Align::Centre ? CellStyle::Align::Center
                                                : CellStyle::Align::Right;
  }
  return style;
}

class Sheet {
 public:
  Sheet(const QString& title, std::vector<double> edges, double right)
      : workbook_(title), edges_(std::move(edges)) {
    for (size_t i = 0; i < edges_.size(); ++i) {
      const double end = i + 1 < edges_.size() ? edges_[i + 1] : right;
      workbook_.SetColumnWidth(int(i), (end - edges_[i]) / kCharacterWidth);
    }
  }

  void Add(const Band& band) {
    if (band.is_prose()) return AddProse(band);
    for (const auto& items : band.ItemRows()) {
      int free = 0;
      for (const Item* item : items) {
        if (item->is_picture()) continue;
        const int column = std::max(ColumnAt(item->rect.left()), free);
        workbook_.Set(row_, column, item->value.isValid() ? item->value : item->text,
                      StyleOf(*item, band.role));
        free = column + 1;
      }
      if (free > 0) ++row_;
    }
  }

  QByteArray Bytes() const { return workbook_.Bytes(); }

 private:
  int ColumnAt(double x) const {
    return int(std::ranges::upper_bound(edges_, x + kSameEdge) - edges_.begin()) - 1;
  }

  // A paragraph is one cell.
  void AddProse(const Band& line) {
    for (const Item& run : line.items) paragraph_ += run.text;
    if (line.role == Role::ProseLastLine) workbook_.Set(row_++, 0, std::exchange(paragraph_, {}));
  }

  Workbook workbook_;
  const std::vector<double> edges_;
  int row_ = 0;
  QString paragraph_;
};

}  // namespace

QByteArray WorkbookOf(const QString& title, const Pages& pages) {
  double right = 0;
  for (const Page& page : pages) right = std::max(right, page.body.right());
  const std::vector<const Band*> bands = ContentBands(pages);
  Sheet sheet(title, ColumnEdges(bands), right);
  for (const Band* band : bands) sheet.Add(*band);
  return sheet.Bytes();
}

}  // namespace meldrux::print
