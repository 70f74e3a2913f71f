#include "userreports/ui/template_printout.h"

#include <QCollator>
#include <QImage>
#include <algorithm>
#include <map>
#include <set>

#include "platform/db/sql_text.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"
#include "platform/host/prompts.h"
#include "platform/printing/pictures.h"
#include "platform/printing/preview_window.h"
#include "userreports/report_run.h"
#include "userreports/template_expression.h"

namespace meldrux {
namespace {

using RowSpan = std::span<const Row>;
constexpr size_t kNoRow = static_cast<size_t>(-1);

// Where a band prints: the report's row it belongs to, the rows its totals cover, and within a
// block the block's current row and rows.
struct Place {
  const Row* row = nullptr;
  size_t index = kNoRow;  // Of `row` among the sorted rows.
  RowSpan rows;
  const TemplateBlock* block = nullptr;
  const Row* block_row = nullptr;
  RowSpan block_rows;
  int page = 1;
};

QVariant FieldOf(const Row& row, const QString& name) {
  return row.Has(name) ? row.Value(name) : QVariant();
}

// Empty texts and NULLs first, then numbers and dates by their value, texts in Latvian order.
bool Before(const QVariant& a, const QVariant& b) {
  static const QCollator latvian(QLocale(QLocale::Latvian, QLocale::Latvia));
  const bool a_empty = a.isNull() || a.toString().isEmpty();
  const bool b_empty = b.isNull() || b.toString().isEmpty();
  if (a_empty || b_empty) return a_empty && !b_empty;
  const std::optional<double> x = a.typeId() == QMetaType::QString ? std::nullopt : NumberOf(a);
  const std::optional<double> y = b.typeId() == QMetaType::QString ? std::nullopt : NumberOf(b);
  if (x && y) return *x < *y;
  if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate) {
    return a.toDate() < b.toDate();
  }
  return latvian.compare(a.toString(), b.toString()) < 0;
}

bool SameKey(const QVariant& a, const QVariant& b) {
  // NULL and an empty text are the same key, as the table groups them.
  return a == b || a.toString() == b.toString();
}

// The names of a block's parameters, as the statement will bind them.
QStringList ParameterNames(const QString& sql) {
  QStringList names;
  for (const QString& name : ToPositional(sql).names) {
    if (!names.contains(name, Qt::CaseInsensitive)) names << name.toUpper();
  }
  return names;
}

class TemplatePrinting {
 public:
  TemplatePrinting(const ReportTemplate& layout, const Rows& rows)
      : layout_(layout), today_(Today()) {
    for (const TemplateBlock& block : layout_.blocks) {
      parameters_.push_back(ParameterNames(block.sql));
    }
    // Group keys are read once, and the rows ordered by them without moving equal ones.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<std::vector<QVariant>> keys(layout_.groups.size());
    for (size_t g = 0; g < keys.size(); ++g) {
      for (const Row& row : rows) keys[g].push_back(FieldOf(row, layout_.groups[g].field));
    }
    std::ranges::stable_sort(order, [&](size_t a, size_t b) {
      for (const auto& key : keys) {
        if (Before(key[a], key[b])) return true;
        if (Before(key[b], key[a])) return false;
      }
      return false;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : order) sorted.push_back(rows[i]);
    table_ = std::make_unique<print::Table<Row>>(std::move(sorted));
    sorted_ = table_->rows();
    // Where the group of each level begins and ends for every row: a group ends where its key or
    // that of a group around it changes.
    group_ranges_.resize(layout_.groups.size());
    for (size_t g = 0; g < keys.size(); ++g) {
      auto& ranges = group_ranges_[g];
      ranges.resize(sorted_.size());
      size_t begin = 0;
      for (size_t i = 1; i <= sorted_.size(); ++i) {
        bool same = i < sorted_.size();
        for (size_t level = 0; same && level <= g; ++level) {
          same = SameKey(keys[level][order[i]], keys[level][order[i - 1]]);
        }
        if (same) continue;
        for (size_t j = begin; j < i; ++j) ranges[j] = {begin, i};
        begin = i;
      }
    }
  }

  Printout Print(const QString& title);

  const Expression& Parsed(const QString& text) {
    auto found = expressions_.find(text);
    if (found != expressions_.end()) return found->second;
    // The designer takes no expression that does not parse, but a document can be changed by hand.
    if (const std::optional<QString> fault = ExpressionFault(text)) throw Error(*fault);
    ExpressionError unused;
    Expression expression = Expression::Parse(text, &unused);
    return expressions_.emplace(text, std::move(expression)).first->second;
  }

  std::optional<QVariant> Field(const Place& place, const QString& name);
  QVariant Total(const Place& place, const AggregateUse& use);

  std::vector<UnreadPictures> Unread() const {
    std::vector<UnreadPictures> unread;
    for (const auto& [field, rows] : unread_) {
      unread.push_back({.field = field, .rows = static_cast<int>(rows.size())});
    }
    return unread;
  }

 private:
  class Scope;

  print::Box BandBox(const TemplateBand& band, const Place& place);
  // The band as the printout makes it on the page where it prints, so that PAGE and the page's
  // number read that page wherever the band stands.
  print::Box OnItsPage(const TemplateBand& band, const Place& place) {
    return print::OnPage([this, &band, place](int page) {
      Place on_page = place;
      on_page.page = page;
      return BandBox(band, on_page);
    });
  }
  // A block's header, rows and footer, each a band of its own; none when its header is empty and
  // it has no rows.
  std::vector<print::Box> BlockBands(const TemplateBlock& block, const Place& around);
  const Rows& BlockRows(const TemplateBlock& block, const Row* row);
  const TemplateBlock* BlockNamed(const QString& name) const;
  RowSpan LevelRows(const Place& place, const QString& level, const TemplateBlock** block);
  std::vector<print::Box> PlacedBlocks(BlockPlace where, const Place& place) {
    std::vector<print::Box> bands;
    for (const TemplateBlock& block : layout_.blocks) {
      if (block.place == where)
        std::ranges::move(BlockBands(block, place), std::back_inserter(bands));
    }
    return bands;
  }

  const ReportTemplate& layout_;
  QDate today_;
  // The rows in their printed order, held by the table that prints them.
  std::unique_ptr<print::Table<Row>> table_;
  RowSpan sorted_;
  std::vector<std::vector<print::TablePlan::Range>> group_ranges_;
  std::vector<QStringList> parameters_;
  std::map<QString, Expression> expressions_;
  std::map<std::pair<const TemplateBlock*, QString>, Rows> block_rows_;
  std::map<std::tuple<const void*, const Row*, size_t, const Row*>, QVariant> totals_;
  // Opened by the first block that is read: a template without blocks leaves the reports user be.
  std::optional<ReportReading> reading_;
  // Every value of a picture field is decoded once, however many bands and pages print it.
  print::PictureCache pictures_;
  // The report's and the block's row of each picture that could not be read, by its field.
  std::map<QString, std::set<std::pair<const Row*, const Row*>>> unread_;
};

// What an expression of the template reads where its band prints.
class TemplatePrinting::Scope : public ExpressionScope {
 public:
  Scope(TemplatePrinting& printing, const Place& place) : printing_(printing), place_(place) {}
  std::optional<QVariant> Field(const QString& name) const override {
    return printing_.Field(place_, name);
  }
  QVariant Total(const AggregateUse& use) const override { return printing_.Total(place_, use); }
  int Page() const override { return place_.page; }
  QDate Today() const override { return printing_.today_; }

 private:
  TemplatePrinting& printing_;
  const Place& place_;
};

const TemplateBlock* TemplatePrinting::BlockNamed(const QString& name) const {
  for (const TemplateBlock& block : layout_.blocks) {
    if (block.name.compare(name, Qt::CaseInsensitive) == 0) return &block;
  }
  return nullptr;
}

std::optional<QVariant> TemplatePrinting::Field(const Place& place, const QString& name) {
  const qsizetype dot = name.indexOf(u'.');
  if (dot > 0) {
    if (const TemplateBlock* block = BlockNamed(name.left(dot))) {
      const QString field = name.mid(dot + 1);
      // The block's current row where it prints; elsewhere its first row for the report's row.
      const Row* row = place.block == block ? place.block_row : nullptr;
      if (!row) {
        const Rows& rows = BlockRows(*block, place.row);
        row = rows.empty() ? nullptr : &rows.front();
      }
      if (!row) return QVariant();
      if (row->Has(field)) return row->Value(field);
      return std::nullopt;
    }
  }
  if (place.block_row && place.block_row->Has(name)) return place.block_row->Value(name);
  if (place.row && place.row->Has(name)) return place.row->Value(name);
  return std::nullopt;
}

RowSpan TemplatePrinting::LevelRows(const Place& place, const QString& level,
                                    const TemplateBlock** block) {
  *block = nullptr;
  if (level.isEmpty()) {
    *block = place.block;
    return place.block ? place.block_rows : place.rows;
  }
  if (level == u"REPORT") return sorted_;
  if ((*block = BlockNamed(level))) {
    if (*block == place.block) return place.block_rows;
    return BlockRows(**block, place.row);
  }
  for (size_t g = 0; g < layout_.groups.size(); ++g) {
    if (layout_.groups[g].field.compare(level, Qt::CaseInsensitive) != 0) continue;
    if (place.index == kNoRow) return sorted_;
    const print::TablePlan::Range range = group_ranges_[g][place.index];
    return RowSpan(sorted_).subspan(range.begin, range.end - range.begin);
  }
  throw Error(QString("Šablonā nav grupas vai bloka \"%1\".").arg(level));
}

QVariant TemplatePrinting::Total(const Place& place, const AggregateUse& use) {
  const TemplateBlock* block = nullptr;
  const RowSpan rows = LevelRows(place, use.level, &block);
  if (use.kind == AggregateKind::Count) return static_cast<double>(rows.size());
  // A block's rows are read once for every report row with the same parameters, one without
  // parameters once for all; what is summed over them may still read the report's row.
  const auto key =
      std::tuple(static_cast<const void*>(use.argument.get()), rows.empty() ? nullptr : rows.data(),
                 rows.size(), block ? place.row : nullptr);
  if (auto found = totals_.find(key); found != totals_.end()) return found->second;
  double sum = 0;
  for (const Row& row : rows) {
    Place each = place;
    if (block) {
      each.block = block;
      each.block_row = &row;
    } else {
      each.row = &row;
      each.index = static_cast<size_t>(&row - sorted_.data());
      each.block = nullptr;
      each.block_row = nullptr;
    }
    sum += NumberOf(Expression::EvaluateArgument(use, Scope(*this, each))).value_or(0);
  }
  return totals_[key] = RoundTo(sum, 6);
}

const Rows& TemplatePrinting::BlockRows(const TemplateBlock& block, const Row* row) {
  const QStringList& names = parameters_[&block - layout_.blocks.data()];
  Params params;
  QString key;
  for (const QString& name : names) {
    if (!row || !row->Has(name)) {
      throw Error(
          QString("Datu bloks \"%1\": parametram :%2 rindā nav lauka.").arg(block.name, name));
    }
    params.push_back({name, row->Value(name)});
    // NULL and an empty text bind differently, so the key tells them apart.
    const QVariant value = row->Value(name);
    key += QString::number(value.isNull() ? -1 : value.typeId()) + u':' + value.toString() +
           QChar(0x1f);
  }
  // A block without parameters, or with the values it had, is not read again.
  auto found = block_rows_.find({&block, key});
  if (found != block_rows_.end()) return found->second;
  try {
    return block_rows_[{&block, key}] =
               (reading_ ? *reading_ : reading_.emplace()).Select(block.sql, params).rows;
  } catch (const std::exception& error) {
    throw Error(QString("Datu bloks \"%1\": %2").arg(block.name, MessageOf(error)), block.sql);
  }
}

print::Box TemplatePrinting::BandBox(const TemplateBand& band, const Place& place) {
  const Scope scope(*this, place);
  if (!Parsed(band.condition).Holds(scope)) return print::Gap(0);
  std::vector<print::Box> children;
  for (const TemplateElement& element : band.elements) {
    if (!Parsed(element.condition).Holds(scope)) continue;
    switch (element.kind) {
      case ElementKind::Line:
        children.push_back(print::Rule().At(element.x, element.y).Width(element.width));
        continue;
      case ElementKind::Picture: {
        const QByteArray stored = Field(place, element.field).value_or(QVariant()).toByteArray();
        const QImage image = pictures_.Read(stored, {element.width, element.height});
        if (!image.isNull()) {
          children.push_back(
              print::Picture(image, element.width, element.height).At(element.x, element.y));
        } else if (!stored.isEmpty()) {
          unread_[element.field].insert({place.row, place.block_row});
        }
        continue;
      }
      default:
        break;
    }
    QString shown;
    if (element.kind == ElementKind::Expression) {
      shown = ValueShown(Parsed(element.text).Evaluate(scope), element.format);
    } else if (element.kind == ElementKind::Field) {
      shown = ValueShown(Field(place, element.field).value_or(QVariant()), element.format);
    } else {
      shown = ElementText(element, place.row, place.block ? place.block_rows : place.rows,
                          place.page, today_);
    }
    print::Box text = print::Text(shown);
    text.Size(element.size).Bold(element.bold).NoWrap().Width(element.width);
    if (element.align == ElementAlign::Centre) text.Centre();
    if (element.align == ElementAlign::Right) text.Right();
    children.push_back(text.At(element.x, element.y));
  }
  return print::Canvas(std::move(children)).Height(band.height);
}

std::vector<print::Box> TemplatePrinting::BlockBands(const TemplateBlock& block,
                                                     const Place& around) {
  Place place = around;
  place.block = &block;
  place.block_row = nullptr;
  place.block_rows = BlockRows(block, around.row);
  std::vector<print::Box> bands;
  const auto add = [&](const TemplateBand& band) {
    if (!band.elements.empty()) bands.push_back(OnItsPage(band, place));
  };
  add(block.header);
  for (const Row& row : place.block_rows) {
    place.block_row = &row;
    add(block.detail);
  }
  place.block_row = nullptr;
  add(block.footer);
  return bands;
}

Printout TemplatePrinting::Print(const QString& title) {
  Printout printout(
      {.title = title, .paper = layout_.landscape ? print::Paper::A4Landscape : print::Paper::A4});
  const TemplateBand& header = layout_.Band(BandKind::ColumnHeader);
  const TemplateBand& footer = layout_.Band(BandKind::PageFooter);
  const Place whole{.rows = sorted_};
  const bool page_blocks = std::ranges::any_of(
      layout_.blocks, [](const auto& block) { return block.place == BlockPlace::PageHeader; });
  // The page header and its blocks head every page; the column titles follow the title on the
  // first page and head the others.
  if (layout_.page_header || page_blocks || !header.elements.empty()) {
    printout.SetPageHeader([this, &header, whole](int page) {
      Place place = whole;
      place.page = page;
      std::vector<print::Box> bands;
      if (layout_.page_header) bands.push_back(BandBox(*layout_.page_header, place));
      for (const print::Box& band : PlacedBlocks(BlockPlace::PageHeader, place)) {
        bands.push_back(band.ForPage(page));
      }
      if (page > 1 && !header.elements.empty()) bands.push_back(BandBox(header, place));
      return bands.empty() ? print::Box() : print::Down(std::move(bands));
    });
  }
  if (!footer.elements.empty()) {
    printout.SetPageFooter([this, &footer, whole](int page) {
      Place place = whole;
      place.page = page;
      return BandBox(footer, place);
    });
  }
  if (!layout_.Band(BandKind::Title).elements.empty()) {
    printout.Add(OnItsPage(layout_.Band(BandKind::Title), whole));
  }
  for (const print::Box& band : PlacedBlocks(BlockPlace::Title, whole)) printout.Add(band);
  if (!header.elements.empty()) printout.Add(OnItsPage(header, whole));

  print::Table<Row>& table = *table_;
  table.Captions().Hide();
  table.ruling = print::Ruling::None;
  // The bands are the rows' children across the whole width; the rows themselves stay hidden.
  table.Column("");
  const Row* first = sorted_.data();
  // A group's header and footer read its first row.
  const auto place_of = [first](RowSpan rows) {
    return Place{
        .row = rows.data(), .index = static_cast<size_t>(rows.data() - first), .rows = rows};
  };
  for (const TemplateGroup& group : layout_.groups) {
    auto options =
        table.GroupBy([field = group.field](const Row& row) { return FieldOf(row, field); });
    options.OnNewPage(group.new_page);
    if (!group.header.elements.empty()) {
      options.Header([this, &group, place_of](RowSpan rows) {
        return OnItsPage(group.header, place_of(rows));
      });
    }
    if (!group.footer.elements.empty()) {
      options.Footer([this, &group, place_of](RowSpan rows) {
        return OnItsPage(group.footer, place_of(rows));
      });
    }
  }
  const TemplateBand& detail = layout_.Band(BandKind::Detail);
  table.OnRow([&](const Row& row, print::TableRow& printed) {
    printed.Hide();
    const size_t index = static_cast<size_t>(&row - first);
    // Totals in the detail cover its innermost group.
    RowSpan rows = sorted_;
    if (!group_ranges_.empty()) {
      const print::TablePlan::Range range = group_ranges_.back()[index];
      rows = rows.subspan(range.begin, range.end - range.begin);
    }
    const Place place{.row = &row, .index = index, .rows = rows};
    if (!detail.elements.empty()) printed.below.push_back(OnItsPage(detail, place));
    std::ranges::move(PlacedBlocks(BlockPlace::Detail, place), std::back_inserter(printed.below));
  });
  printout.Add(table);
  for (const print::Box& band : PlacedBlocks(BlockPlace::Summary, whole)) printout.Add(band);
  if (!layout_.Band(BandKind::Summary).elements.empty()) {
    printout.Add(OnItsPage(layout_.Band(BandKind::Summary), whole));
  }
  printout.pages();
  // The pages are laid out; nothing may call back into this printing once it is gone.
  printout.SetPageHeader({});
  printout.SetPageFooter({});
  return printout;
}

}  // namespace

Printout TemplatePrintout(const ReportTemplate& layout, const Rows& rows, const QString& title,
                          std::vector<UnreadPictures>* unread) {
  TemplatePrinting printing(layout, rows);
  Printout printout = printing.Print(title);
  if (unread) *unread = printing.Unread();
  return printout;
}

PreviewWindow* ShowTemplatePreview(QWidget* owner, const ReportTemplate& layout, const Rows& rows,
                                   const QString& title) {
  std::vector<UnreadPictures> unread;
  auto* preview =
      new PreviewWindow(owner, TemplatePrintout(layout, rows, title, &unread), SideBar::Hidden);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->setModal(false);
  preview->showMaximized();
  if (!unread.empty()) {
    QStringList said;
    for (const UnreadPictures& field : unread) {
      said << QString("Lauka %1 attēlus nevarēja nolasīt. Rindu skaits: %2.")
                  .arg(field.field)
                  .arg(field.rows);
    }
    ShowWarning(said.join(u'\n'));
  }
  return preview;
}

}  // namespace meldrux
