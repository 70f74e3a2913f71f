#include "userreports/report_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/formats/latvian.h"
#include "platform/host/error.h"
#include "userreports/template_expression.h"

namespace meldrux {
namespace {

// A template that uses nothing beyond the five bands and the first seven elements is written as
// the first version, which older programs read whole; any other as the second.
constexpr int kPlainVersion = 1;
constexpr int kFormatVersion = 2;
constexpr double kPortraitWidth = 185;  // Between the margins of A4, in millimetres.
constexpr double kLandscapeWidth = 272;
const QStringList kBandWords = {"title",        "column_header", "detail",       "summary",
                                "page_footer",  "page_header",   "group_header", "group_footer",
                                "block_header", "block",         "block_footer"};
const QStringList kElementWords = {"label",       "field", "line",       "sum",    "count",
                                   "page_number", "date",  "expression", "picture"};
const QStringList kAlignWords = {"left", "centre", "right"};
const QStringList kPlaceWords = {"page_header", "title", "detail", "summary"};

[[noreturn]] void Damaged(const QString& details) {
  throw Error("Atskaites šablons ir bojāts.", details);
}

// A value of the document as its text has it.
QString AsWritten(const QJsonValue& value) {
  const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(text.mid(1, text.size() - 2));
}

template <class Enum>
Enum Parsed(const QStringList& words, const QJsonValue& value) {
  const qsizetype at = words.indexOf(value.toString());
  if (at < 0) Damaged(value.toString());
  return static_cast<Enum>(at);
}

QJsonObject ToJson(const TemplateElement& element) {
  QJsonObject json{{"kind", kElementWords[static_cast<int>(element.kind)]},
                   {"x", element.x},
                   {"y", element.y},
                   {"width", element.width},
                   {"height", element.height},
                   {"text", element.text},
                   {"field", element.field},
                   {"size", element.size},
                   {"bold", element.bold},
                   {"align", kAlignWords[static_cast<int>(element.align)]},
                   {"format", element.format}};
  if (!element.condition.isEmpty()) json["condition"] = element.condition;
  return json;
}

// Places and sizes in millimetres, and a letter's size in points. The designer keeps them well
// within a sheet of A3; a figure beyond this one, or below naught, was not written by it and would
// fill the printout with pages of nothing.
constexpr double kLargestFigure = 1000;
// Groups nest one in another, each on a field of the rows; no report has use for more levels than
// this, and many thousands would exhaust the printing's stack.
constexpr size_t kMostGroups = 100;

double Figure(const QJsonValue& value, double absent) {
  const double figure = value.toDouble(absent);
  if (!(figure >= 0 && figure <= kLargestFigure)) Damaged(QString::number(figure));
  return figure;
}

TemplateElement ElementFrom(const QJsonObject& json) {
  return {.kind = Parsed<ElementKind>(kElementWords, json["kind"]),
          .x = Figure(json["x"], 0),
          .y = Figure(json["y"], 0),
          .width = Figure(json["width"], 30),
          .height = Figure(json["height"], 6),
          .text = json["text"].toString(),
          .field = json["field"].toString(),
          .size = Figure(json["size"], 10),
          .bold = json["bold"].toBool(),
          .align = Parsed<ElementAlign>(kAlignWords, json["align"]),
          .format = json["format"].toString(),
          .condition = json["condition"].toString()};
}

QJsonObject ToJson(const TemplateBand& band, QJsonObject json = {}) {
  QJsonArray elements;
  for (const TemplateElement& element : band.elements) elements.append(ToJson(element));
  json["kind"] = kBandWords[static_cast<int>(band.kind)];
  json["height"] = band.height;
  json["elements"] = elements;
  if (!band.condition.isEmpty()) json["condition"] = band.condition;
  return json;
}

void Read(const QJsonValue& json, TemplateBand& band) {
  band.height = Figure(json["height"], 8);
  band.condition = json["condition"].toString();
  for (const QJsonValue& element : json["elements"].toArray()) {
    if (!element.isObject()) Damaged("element");
    band.elements.push_back(ElementFrom(element.toObject()));
  }
}

bool BandUsesNewParts(const TemplateBand& band) {
  return !band.condition.isEmpty() || std::ranges::any_of(band.elements, [](const auto& element) {
    return element.kind > ElementKind::Date || !element.condition.isEmpty();
  });
}

}  // namespace

std::optional<double> NumberOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double ||
      value.typeId() == QMetaType::LongLong) {
    return value.toDouble();
  }
  if (value.typeId() == QMetaType::QString) return ParseNumber(value.toString());
  return std::nullopt;
}

std::optional<QString> ExpressionFault(const QString& text) {
  ExpressionError error;
  Expression::Parse(text, &error);
  if (error.message.isEmpty()) return std::nullopt;
  // The message ends with the place where it is wrong.
  return QString("Izteiksmē \"%1\" ir kļūda: %2.").arg(text, error.message);
}

std::optional<QString> BlockNameFault(const ReportTemplate& layout, const TemplateBlock& block,
                                      const QString& name) {
  const bool taken = std::ranges::any_of(layout.blocks, [&](const TemplateBlock& other) {
    return &other != &block && other.name == name;
  });
  if (taken) return QString("Datu bloks \"%1\" jau ir.").arg(name);
  // Its fields are written "NAME.FIELD" in expressions, so the name is a word of its own.
  static const QRegularExpression kWord("^[A-Z_][A-Z0-9_]*$");
  if (!kWord.match(name).hasMatch()) {
    return "Bloka nosaukumā var būt tikai latīņu burti, cipari un \"_\", un tas nesākas ar ciparu.";
  }
  return std::nullopt;
}

QString ValueShown(const QVariant& value, const QString& format) {
  const std::optional<double> number =
      value.typeId() == QMetaType::QString ? std::nullopt : NumberOf(value);
  return number && !format.isEmpty() ? FormatMask(*number, format) : ValueText(value);
}

ReportTemplate::ReportTemplate() {
  for (int kind = 0; kind < kFixedBands; ++kind) {
    bands.push_back({.kind = static_cast<BandKind>(kind)});
  }
}

TemplateBand& ReportTemplate::Band(BandKind kind) { return bands[static_cast<int>(kind)]; }

const TemplateBand& ReportTemplate::Band(BandKind kind) const {
  return bands[static_cast<int>(kind)];
}

TemplateBand& ReportTemplate::Band(BandSlot slot) {
  return const_cast<TemplateBand&>(std::as_const(*this).Band(slot));
}

const TemplateBand& ReportTemplate::Band(BandSlot slot) const {
  switch (slot.kind) {
    case BandKind::PageHeader:
      return *page_header;
    case BandKind::GroupHeader:
      return groups.at(slot.index).header;
    case BandKind::GroupFooter:
      return groups.at(slot.index).footer;
    case BandKind::BlockHeader:
      return blocks.at(slot.index).header;
    case BandKind::Block:
      return blocks.at(slot.index).detail;
    case BandKind::BlockFooter:
      return blocks.at(slot.index).footer;
    default:
      return Band(slot.kind);
  }
}

std::vector<BandSlot> ReportTemplate::Slots() const {
  std::vector<BandSlot> list{{BandKind::Title}};
  if (page_header) list.push_back({BandKind::PageHeader});
  list.push_back({BandKind::ColumnHeader});
  const int group_count = static_cast<int>(groups.size());
  for (int i = 0; i < group_count; ++i) list.push_back({BandKind::GroupHeader, i});
  list.push_back({BandKind::Detail});
  for (int i = group_count - 1; i >= 0; --i) list.push_back({BandKind::GroupFooter, i});
  list.push_back({BandKind::Summary});
  list.push_back({BandKind::PageFooter});
  for (int i = 0; i < static_cast<int>(blocks.size()); ++i) {
    for (const BandKind kind : {BandKind::BlockHeader, BandKind::Block, BandKind::BlockFooter}) {
      list.push_back({kind, i});
    }
  }
  return list;
}

bool ReportTemplate::UsesNewParts() const {
  return page_header || !groups.empty() || !blocks.empty() ||
         std::ranges::any_of(bands, BandUsesNewParts);
}

QByteArray ReportTemplate::ToBytes() const {
  QJsonArray band_list;
  for (const TemplateBand& band : bands) band_list.append(ToJson(band));
  if (page_header) band_list.append(ToJson(*page_header));
  for (const TemplateGroup& group : groups) {
    band_list.append(ToJson(group.header, {{"field", group.field}, {"new_page", group.new_page}}));
    band_list.append(ToJson(group.footer, {{"field", group.field}}));
  }
  for (const TemplateBlock& block : blocks) {
    band_list.append(ToJson(block.detail, {{"block", block.name},
                                           {"sql", block.sql},
                                           {"place", kPlaceWords[static_cast<int>(block.place)]}}));
    band_list.append(ToJson(block.header, {{"block", block.name}}));
    band_list.append(ToJson(block.footer, {{"block", block.name}}));
  }
  const QJsonObject document{{"meldrux_template", UsesNewParts() ? kFormatVersion : kPlainVersion},
                             {"landscape", landscape},
                             {"bands", band_list}};
  return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

ReportTemplate ReportTemplate::FromBytes(const QByteArray& bytes) {
  QJsonParseError failure;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &failure);
  if (!document.isObject() || !document.object().contains("meldrux_template")) {
    Damaged(failure.errorString());
  }
  // A version is a whole number from 1 up; anything else was not written by a program.
  const QJsonValue version = document["meldrux_template"];
  const double number = version.toDouble(0);
  if (!version.isDouble() || number < kPlainVersion || number != std::floor(number)) {
    Damaged(AsWritten(version));
  }
  if (number > kFormatVersion) {
    throw Error("Atskaites šablons ir izveidots jaunākā programmas versijā.", AsWritten(version));
  }
  ReportTemplate layout;
  layout.landscape = document["landscape"].toBool();
  for (const QJsonValue& value : document["bands"].toArray()) {
    const auto kind = Parsed<BandKind>(kBandWords, value["kind"]);
    TemplateBand* band = nullptr;
    switch (kind) {
      case BandKind::PageHeader:
        band = &layout.page_header.emplace(TemplateBand{.kind = kind});
        break;
      case BandKind::GroupHeader:
        if (layout.groups.size() == kMostGroups) Damaged("group_header");
        band = &layout.groups
                    .emplace_back(TemplateGroup{.field = value["field"].toString(),
                                                .new_page = value["new_page"].toBool()})
                    .header;
        break;
      case BandKind::Block:
        band = &layout.blocks
                    .emplace_back(
                        TemplateBlock{.name = value["block"].toString(),
                                      .sql = value["sql"].toString(),
                                      .place = Parsed<BlockPlace>(kPlaceWords, value["place"])})
                    .detail;
        break;
      // A footer follows its group's header, a block's header and footer its rows.
      case BandKind::GroupFooter:
        if (layout.groups.empty()) Damaged("group_footer");
        band = &layout.groups.back().footer;
        break;
      case BandKind::BlockHeader:
      case BandKind::BlockFooter:
        if (layout.blocks.empty()) Damaged("block");
        band = kind == BandKind::BlockHeader ? &layout.blocks.back().header
                                             : &layout.blocks.back().footer;
        break;
      default:
        band = &layout.Band(kind);
    }
    Read(value, *band);
  }
  return layout;
}

QString BandName(BandKind kind) {
  static const QStringList kNames = {"Virsraksts",   "Kolonnu virsraksti", "Rindas",
                                     "Kopsavilkums", "Lapas kājene",       "Lapas galvene",
                                     "Grupas galva", "Grupas kājene",      "Bloka galva",
                                     "Bloka rindas", "Bloka kājene"};
  return kNames[static_cast<int>(kind)];
}

QString BandName(const ReportTemplate& layout, BandSlot slot) {
  switch (slot.kind) {
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
      return QString("%1: %2").arg(BandName(slot.kind), layout.groups.at(slot.index).field);
    case BandKind::BlockHeader:
    case BandKind::Block:
    case BandKind::BlockFooter:
      return QString("%1: %2").arg(BandName(slot.kind), layout.blocks.at(slot.index).name);
    default:
      return BandName(slot.kind);
  }
}

QString ElementName(ElementKind kind) {
  static const QStringList kNames = {"Teksts",       "Lauks",  "Līnija",    "Summa", "Skaits",
                                     "Lapas numurs", "Datums", "Izteiksme", "Attēls"};
  return kNames[static_cast<int>(kind)];
}

QString BlockPlaceName(BlockPlace place) {
  static const QStringList kNames = {"Lapas galvenē", "Aiz virsraksta", "Zem katras rindas",
                                     "Pirms kopsavilkuma"};
  return kNames[static_cast<int>(place)];
}

ReportTemplate LaidOutTemplate(const QString& title, const std::vector<WizardField>& fields,
                               bool landscape, const QString& group_field) {
  ReportTemplate layout;
  layout.landscape = landscape;
  const double page_width = landscape ? kLandscapeWidth : kPortraitWidth;
  const double width = fields.empty() ? page_width : page_width / fields.size();

  layout.Band(BandKind::Title) = {.kind = BandKind::Title,
                                  .height = 14,
                                  .elements = {{.kind = ElementKind::Label,
                                                .width = page_width,
                                                .height = 9,
                                                .text = title,
                                                .size = 14,
                                                .bold = true,
                                                .align = ElementAlign::Centre}}};
  TemplateBand& header = layout.Band(BandKind::ColumnHeader);
  TemplateBand& detail = layout.Band(BandKind::Detail);
  TemplateBand& summary = layout.Band(BandKind::Summary);
  header.height = 9;
  detail.height = 6;
  summary.height = 9;
  header.elements.push_back(
      {.kind = ElementKind::Line, .y = 7.5, .width = page_width, .height = 0.5});
  bool has_total = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    const double x = width * i;
    const ElementAlign align = fields[i].number ? ElementAlign::Right : ElementAlign::Left;
    header.elements.push_back({.kind = ElementKind::Label,
                               .x = x,
                               .width = width - 1,
                               .text = fields[i].title,
                               .bold = true,
                               .align = align});
    detail.elements.push_back({.kind = ElementKind::Field,
                               .x = x,
                               .width = width - 1,
                               .field = fields[i].field,
                               .align = align});
    if (fields[i].total) {
      has_total = true;
      summary.elements.push_back({.kind = ElementKind::Sum,
                                  .x = x,
                                  .y = 1.5,
                                  .width = width - 1,
                                  .field = fields[i].field,
                                  .bold = true,
                                  .align = align});
    }
  }
  if (has_total) {
    summary.elements.push_back({.kind = ElementKind::Line, .width = page_width, .height = 0.5});
    // The word stands in the first column unless that column has its own total.
    if (!fields.empty() && !fields[0].total) {
      summary.elements.push_back(
          {.kind = ElementKind::Label, .y = 1.5, .width = width - 1, .text = "Kopā", .bold = true});
    }
  }
  if (!group_field.isEmpty()) {
    // The group's footer is the summary of its own rows; the summary then totals them all.
    TemplateBand footer = summary;
    footer.kind = BandKind::GroupFooter;
    layout.groups.push_back({.field = group_field, .footer = footer});
    for (TemplateElement& element : summary.elements) {
      if (element.kind == ElementKind::Label) element.text = "Pavisam kopā";
    }
  }
  layout.Band(BandKind::PageFooter) = {
      .kind = BandKind::PageFooter,
      .height = 7,
      .elements = {{.kind = ElementKind::Date, .y = 1, .width = 40, .size = 8},
                   {.kind = ElementKind::PageNumber,
                    .x = page_width - 40,
                    .y = 1,
                    .width = 40,
                    .size = 8,
                    .align = ElementAlign::Right}}};
  return layout;
}

QString ElementText(const TemplateElement& element, const Row* row, std::span<const Row> rows,
                    int page_number, QDate today) {
  switch (element.kind) {
    case ElementKind::Label:
      return element.text;
    case ElementKind::Line:
      return {};
    case ElementKind::Field:
      if (!row || !row->Has(element.field)) return {};
      return ValueShown(row->Value(element.field), element.format);
    case ElementKind::Sum: {
      double total = 0;
      for (const Row& each : rows) {
        if (each.Has(element.field)) total += NumberOf(each.Value(element.field)).value_or(0);
      }
      total = RoundTo(total, 6);
      return element.format.isEmpty() ? FormatNumber(total) : FormatMask(total, element.format);
    }
    case ElementKind::Count:
      return QString::number(rows.size());
    case ElementKind::PageNumber:
      return QString("Lapa %1").arg(page_number);
    case ElementKind::Date:
      return FormatDate(today);
    case ElementKind::Expression:
    case ElementKind::Picture:
      break;  // Shown by the printout, which evaluates them in their scope.
  }
  return {};
}

}  // namespace meldrux
