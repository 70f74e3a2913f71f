#include "platform/printing/page.h"

namespace meldrux::print {
namespace {

// Items whose tops differ by less than this are read as one row.
constexpr double kSameRow = 1.0;

}  // namespace

std::vector<std::vector<const Item*>> Band::ItemRows() const {
  std::vector<const Item*> shown;
  for (const Item& item : items) {
    if (!item.text.isEmpty() || item.is_picture()) shown.push_back(&item);
  }
  std::ranges::stable_sort(shown, {}, [](const Item* item) { return item->rect.top(); });

  std::vector<std::vector<const Item*>> rows;
  for (const Item* item : shown) {
    if (rows.empty() || item->rect.top() - rows.back().front()->rect.top() > kSameRow) {
      rows.emplace_back();
    }
    rows.back().push_back(item);
  }
  for (auto& row : rows) {
    std::ranges::stable_sort(row, {}, [](const Item* item) { return item->rect.left(); });
  }
  return rows;
}

std::vector<QStringList> Page::TextRows() const {
  std::vector<QStringList> rows;
  for (const Band& band : bands) {
    for (const auto& row : band.ItemRows()) {
      QStringList texts;
      for (const Item* item : row) {
        if (!item->is_picture()) texts << item->text;
      }
      if (texts.isEmpty()) continue;
      rows.push_back(band.is_prose() ? QStringList{texts.join(QString())} : texts);
    }
  }
  return rows;
}

}  // namespace meldrux::print
