#include "import/state_xml_lines.h"

#include <QStringDecoder>

#include "platform/db/database.h"
#include "platform/formats/windows1257.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

QString Trimmed(const QString& line) {
  qsizetype first = 0;
  qsizetype last = line.size();
  while (first < last && line[first].unicode() <= u' ') ++first;
  while (last > first && line[last - 1].unicode() <= u' ') --last;
  return line.mid(first, last - first);
}

}  // namespace

bool IsTagLine(const QString& line, QStringView tag) { return Trimmed(line) == tag; }

bool HoldsElement(const QString& line, QStringView element) {
  return line.contains(u'<' + element.toString() + u'>');
}

QString ElementValue(const QString& line, QStringView element) {
  const QString opening = u'<' + element.toString() + u'>';
  const QString closing = "</" + element.toString() + u'>';
  const qsizetype start = line.indexOf(opening);
  if (start < 0) return {};
  const qsizetype from = start + opening.size();
  const qsizetype end = line.indexOf(closing, from);
  return end < 0 ? QString() : line.mid(from, end - from);
}

QString Recoded(const QString& value) {
  // A letter that the code page lacks is "?" here already, as the database can keep no other.
  const QByteArray bytes = ToWindows1257(value);
  const bool has_multibyte = std::any_of(
      bytes.begin(), bytes.end(), [](char byte) { return static_cast<uchar>(byte) >= 0x80; });
  if (has_multibyte) {
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = utf8(bytes);
    if (!utf8.hasError()) return FromWindows1257(ToWindows1257(decoded));
  }
  return FromWindows1257(bytes);
}

QDate StateFileDate(const QString& value) {
  const QDate date(value.mid(0, 4).toInt(), value.mid(5, 2).toInt(), value.mid(8, 2).toInt());
  if (!date.isValid()) throw Error("Nav derīgs datums: \"" + value + "\"");
  return date;
}

PersonalCodeIndex::PersonalCodeIndex() {
  for (const Row& card : Db().Select("SELECT isn, per_kods FROM n_kadri ORDER BY isn")) {
    QString code = card.Text("PER_KODS");
    code.remove(u'-');
    if (!code.isEmpty()) cards_.insert(code, card.Int("ISN"));
  }
}

int PersonalCodeIndex::FindEmployeeByPersonalCode(const QString& code) const {
  return cards_.value(code, 0);
}

}  // namespace meldrux
