#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "platform/db/record.h"

// A report's printing template: bands of elements placed in millimetres, kept in the report's
// row as a small JSON document of the program's own.

namespace meldrux {

enum class BandKind { Title, ColumnHeader, Detail, Summary, PageFooter };
enum class ElementKind { Label, Field, Line, Sum, Count, PageNumber, Date };
enum class ElementAlign { Left, Centre, Right };

struct TemplateElement {
  ElementKind kind = ElementKind::Label;
  double x = 0, y = 0, width = 30, height = 6;
  QString text;   // A label's.
  QString field;  // Of a field or a sum.
  double size = 10;
  bool bold = false;
  ElementAlign align = ElementAlign::Left;
  QString format;  // A number mask such as "#,##0.00"; empty shows the number as it is.

  bool operator==(const TemplateElement&) const = default;
};

struct TemplateBand {
  BandKind kind = BandKind::Detail;
  double height = 8;
  std::vector<TemplateElement> elements;

  bool operator==(const TemplateBand&) const = default;
};

struct ReportTemplate {
  bool landscape = false;
  std::vector<TemplateBand> bands;  // One of each kind, in the order of BandKind.

  // Every band, empty.
  ReportTemplate();
  TemplateBand& Band(BandKind kind);
  const TemplateBand& Band(BandKind kind) const;

  QByteArray ToBytes() const;
  // An Error when it is no template.
  static ReportTemplate FromBytes(const QByteArray& bytes);

  bool operator==(const ReportTemplate&) const = default;
};

QString BandName(BandKind kind);
QString ElementName(ElementKind kind);

struct WizardField {
  QString field;
  QString title;
  bool total = false;
  bool number = false;  // Stands at the right.
};

// A table of the fields under the title, with their totals at the end and the page's number and
// the date at its foot.
ReportTemplate LaidOutTemplate(const QString& title, const std::vector<WizardField>& fields,
                               bool landscape);

// What an element shows: a field of the row (empty when the result has no such field), a total
// or a count of all rows, the page's number or the date.
QString ElementText(const TemplateElement& element, const Row* row, const Rows& rows,
                    int page_number, QDate today);

}  // namespace meldrux
