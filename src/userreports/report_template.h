#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "platform/db/record.h"

// A report's printing template: bands of elements placed in millimetres, kept in the report's
// row as a small JSON document of the program's own. Besides the five bands that every template
// has, a template may hold a page header, group levels on fields of the rows and data blocks whose
// rows a SELECT of the template reads; fields and conditions may be expressions
// (template_expression.h).

namespace meldrux {

// The first five are the bands of every template, in this order; the others are added on demand.
enum class BandKind {
  Title,
  ColumnHeader,
  Detail,
  Summary,
  PageFooter,
  PageHeader,
  GroupHeader,
  GroupFooter,
  BlockHeader,
  Block,
  BlockFooter
};
constexpr int kFixedBands = 5;
// An Expression shows the value of its text, a Picture the image in its field.
enum class ElementKind { Label, Field, Line, Sum, Count, PageNumber, Date, Expression, Picture };
enum class ElementAlign { Left, Centre, Right };

struct TemplateElement {
  ElementKind kind = ElementKind::Label;
  double x = 0, y = 0, width = 30, height = 6;
  QString text;   // A label's, or an expression's.
  QString field;  // Of a field, a sum or a picture; a picture may name "BLOCK.FIELD".
  double size = 10;
  bool bold = false;
  ElementAlign align = ElementAlign::Left;
  QString format;     // A number mask such as "#,##0.00"; empty shows the number as it is.
  QString condition;  // An expression; the element prints only when it holds.

  bool operator==(const TemplateElement&) const = default;
};

struct TemplateBand {
  BandKind kind = BandKind::Detail;
  double height = 8;
  std::vector<TemplateElement> elements;
  QString condition;  // An expression; the band prints only when it holds.

  bool operator==(const TemplateBand&) const = default;
};

// The rows that share a value of the field, between a header and a footer.
struct TemplateGroup {
  QString field;
  bool new_page = false;  // Each group starts on a page of its own.
  TemplateBand header{.kind = BandKind::GroupHeader}, footer{.kind = BandKind::GroupFooter};

  bool operator==(const TemplateGroup&) const = default;
};

// Where a data block prints its rows.
enum class BlockPlace { PageHeader, Title, Detail, Summary };

// Rows of a SELECT of the template, run as the reports user. ":FIELD" takes the column of that
// name of the report's current row, so that a block under the detail lists that row's own lines;
// a block without parameters is read once. Its fields are named "NAME.FIELD" elsewhere.
struct TemplateBlock {
  QString name;
  QString sql;
  BlockPlace place = BlockPlace::Detail;
  TemplateBand header{.kind = BandKind::BlockHeader}, detail{.kind = BandKind::Block},
      footer{.kind = BandKind::BlockFooter};

  bool operator==(const TemplateBlock&) const = default;
};

// A band of the template, as the designer lists them: `index` is of the group or block.
struct BandSlot {
  BandKind kind = BandKind::Detail;
  int index = 0;

  bool operator==(const BandSlot&) const = default;
};

struct ReportTemplate {
  bool landscape = false;
  std::vector<TemplateBand> bands;  // The five of every template, in the order of BandKind.
  std::optional<TemplateBand> page_header;
  std::vector<TemplateGroup> groups;  // The outermost first.
  std::vector<TemplateBlock> blocks;

  // Every band, empty.
  ReportTemplate();
  TemplateBand& Band(BandKind kind);
  const TemplateBand& Band(BandKind kind) const;
  TemplateBand& Band(BandSlot slot);
  const TemplateBand& Band(BandSlot slot) const;
  // Every band in the order the designer shows them: title, page header, column header, group
  // headers, detail, group footers, summary, page footer, then each block's three.
  std::vector<BandSlot> Slots() const;

  // Whether a program that knows only the five bands and the first seven elements would lose
  // something of it.
  bool UsesNewParts() const;

  QByteArray ToBytes() const;
  // An Error when it is no template, or one of a newer program.
  static ReportTemplate FromBytes(const QByteArray& bytes);

  bool operator==(const ReportTemplate&) const = default;
};

QString BandName(BandKind kind);
// With the group's field or the block's name.
QString BandName(const ReportTemplate& layout, BandSlot slot);
QString ElementName(ElementKind kind);
QString BlockPlaceName(BlockPlace place);

struct WizardField {
  QString field;
  QString title;
  bool total = false;
  bool number = false;  // Stands at the right.
};

// A table of the fields under the title, with their totals at the end and the page's number and
// the date at its foot. With a group field, each group's totals follow it under "Kopā" and those
// of all rows end the table under "Pavisam kopā".
ReportTemplate LaidOutTemplate(const QString& title, const std::vector<WizardField>& fields,
                               bool landscape, const QString& group_field = {});

// What an element of the first seven kinds shows: a field of the row (empty when the result has
// no such field), a total or a count of the rows, the page's number or the date.
QString ElementText(const TemplateElement& element, const Row* row, std::span<const Row> rows,
                    int page_number, QDate today);
// What is wrong with an expression or a condition, and at which character; none when it parses.
std::optional<QString> ExpressionFault(const QString& text);
// Why `block` of the template cannot be named `name` (in capitals); none when it can.
std::optional<QString> BlockNameFault(const ReportTemplate& layout, const TemplateBlock& block,
                                      const QString& name);

// A value as a field shows it, through its number mask when it is a number.
QString ValueShown(const QVariant& value, const QString& format);
// A number that a sum adds: numbers, and texts that read as one; anything else adds nothing.
std::optional<double> NumberOf(const QVariant& value);

}  // namespace meldrux
