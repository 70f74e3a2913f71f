#include "userreports/report_template.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/formats/latvian.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr int kFormatVersion = 1;
constexpr double kPortraitWidth = 185;  // Between the margins of A4, in millimetres.
constexpr double kLandscapeWidth = 272;
const QStringList kBandWords = {"title", "column_header", "detail", "summary", "page_footer"};
const QStringList kElementWords = {"label", "field", "line", "sum", "count", "page_number", "date"};
const QStringList kAlignWords = {"left", "centre", "right"};

template <class Enum>
Enum Parsed(const QStringList& words, const QJsonValue& value) {
  const qsizetype at = words.indexOf(value.toString());
  if (at < 0) throw Error("Atskaites šablons ir bojāts.", value.toString());
  return static_cast<Enum>(at);
}

QJsonObject ToJson(const TemplateElement& element) {
  return {{"kind", kElementWords[static_cast<int>(element.kind)]},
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
}

TemplateElement ElementFrom(const QJsonObject& json) {
  return {.kind = Parsed<ElementKind>(kElementWords, json["kind"]),
          .x = json["x"].toDouble(),
          .y = json["y"].toDouble(),
          .width = json["width"].toDouble(30),
          .height = json["height"].toDouble(6),
          .text = json["text"].toString(),
          .field = json["field"].toString(),
          .size = json["size"].toDouble(10),
          .bold = json["bold"].toBool(),
          .align = Parsed<ElementAlign>(kAlignWords, json["align"]),
          .format = json["format"].toString()};
}

std::optional<double> NumberOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double) {
    return value.toDouble();
  }
  if (value.typeId() == QMetaType::QString) return ParseNumber(value.toString());
  return std::nullopt;
}

QString Formatted(double number, const QString& format) {
  return format.isEmpty() ? FormatNumber(number) : FormatMask(number, format);
}

}  // namespace

ReportTemplate::ReportTemplate() {
  for (int kind = 0; kind < kBandWords.size(); ++kind) {
    bands.push_back({.kind = static_cast<BandKind>(kind)});
  }
}

TemplateBand& ReportTemplate::Band(BandKind kind) { return bands[static_cast<int>(kind)]; }

const TemplateBand& ReportTemplate::Band(BandKind kind) const {
  return bands[static_cast<int>(kind)];
}

QByteArray ReportTemplate::ToBytes() const {
  QJsonArray band_list;
  for (const TemplateBand& band : bands) {
    QJsonArray elements;
    for (const TemplateElement& element : band.elements) elements.append(ToJson(element));
    band_list.append(QJsonObject{{"kind", kBandWords[static_cast<int>(band.kind)]},
                                 {"height", band.height},
                                 {"elements", elements}});
  }
  const QJsonObject document{
      {"meldrux_template", kFormatVersion}, {"landscape", landscape}, {"bands", band_list}};
  return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

ReportTemplate ReportTemplate::FromBytes(const QByteArray& bytes) {
  QJsonParseError failure;
  const QJsonDocument document = QJsonDocument::fromJson(bytes, &failure);
  if (!document.isObject() || !document.object().contains("meldrux_template")) {
    throw Error("Atskaites šablons ir bojāts.", failure.errorString());
  }
  ReportTemplate layout;
  layout.landscape = document["landscape"].toBool();
  for (const QJsonValue& value : document["bands"].toArray()) {
    TemplateBand& band = layout.Band(Parsed<BandKind>(kBandWords, value["kind"]));
    band.height = value["height"].toDouble(8);
    for (const QJsonValue& element : value["elements"].toArray()) {
      band.elements.push_back(ElementFrom(element.toObject()));
    }
  }
  return layout;
}

QString BandName(BandKind kind) {
  static const QStringList kNames = {"Virsraksts", "Kolonnu virsraksti", "Rindas", "Kopsavilkums",
                                     "Lapas kājene"};
  return kNames[static_cast<int>(kind)];
}

QString ElementName(ElementKind kind) {
  static const QStringList kNames = {"Teksts", "Lauks",        "Līnija", "Summa",
                                     "Skaits", "Lapas numurs", "Datums"};
  return kNames[static_cast<int>(kind)];
}

ReportTemplate LaidOutTemplate(const QString& title, const std::vector<WizardField>& fields,
                               bool landscape) {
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

QString ElementText(const TemplateElement& element, const Row* row, const Rows& rows,
                    int page_number, QDate today) {
  switch (element.kind) {
    case ElementKind::Label:
      return element.text;
    case ElementKind::Line:
      return {};
    case ElementKind::Field: {
      if (!row || !row->Has(element.field)) return {};
      const QVariant value = row->Value(element.field);
      const std::optional<double> number =
          value.typeId() == QMetaType::QString ? std::nullopt : NumberOf(value);
      return number && !element.format.isEmpty() ? Formatted(*number, element.format)
                                                 : ValueText(value);
    }
    case ElementKind::Sum: {
      double total = 0;
      for (const Row& each : rows) {
        if (each.Has(element.field)) total += NumberOf(each.Value(element.field)).value_or(0);
      }
      return Formatted(RoundTo(total, 6), element.format);
    }
    case ElementKind::Count:
      return QString::number(rows.size());
    case ElementKind::PageNumber:
      return QString("Lapa %1").arg(page_number);
    case ElementKind::Date:
      return FormatDate(today);
  }
  return {};
}

}  // namespace meldrux
