#include "import/state_xml_lines.h"

#include <QStringDecoder>

#include "platform/db/database.h"
#include "platform/formats/text.h"
#include "platform/formats/windows1257.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

QByteArrayView Trimmed(QByteArrayView line) {
  qsizetype first = 0;
  qsizetype last = line.size();
  while (first < last && uchar(line[first]) <= ' ') ++first;
  while (last > first && uchar(line[last - 1]) <= ' ') --last;
  return line.sliced(first, last - first);
}

QByteArray Opening(QByteArrayView element) { return '<' + element.toByteArray() + '>'; }

}  // namespace

bool IsTagLine(const ForeignLine& line, QByteArrayView tag) { return Trimmed(line.Bytes()) == tag; }

bool IsTagLine(const ForeignLine& line, QByteArrayView element, Tag tag) {
  const QByteArrayView trimmed = Trimmed(line.Bytes());
  const QByteArrayView start = tag == Tag::Opening ? "<" : "</";
  return trimmed.size() == start.size() + element.size() + 1 && trimmed.startsWith(start) &&
         trimmed.endsWith('>') && trimmed.sliced(start.size(), element.size()) == element;
}

// Looked for at every line of a record, for each of its elements: without making the tag.
bool HoldsElement(const ForeignLine& line, QByteArrayView element) {
  const QByteArrayView bytes = line.Bytes();
  for (qsizetype at = bytes.indexOf('<'); at >= 0; at = bytes.indexOf('<', at + 1)) {
    const qsizetype end = at + 1 + element.size();
    if (end < bytes.size() && bytes[end] == '>' &&
        bytes.sliced(at + 1, element.size()) == element) {
      return true;
    }
  }
  return false;
}

QString ElementValue(const ForeignLine& line, QByteArrayView element) {
  const QByteArray opening = Opening(element);
  const QByteArray closing = "</" + element.toByteArray() + '>';
  const qsizetype start = line.Bytes().indexOf(opening);
  if (start < 0) return {};
  const qsizetype from = start + opening.size();
  const qsizetype end = line.Bytes().indexOf(closing, from);
  return end < 0 ? QString() : line.Value(line.Bytes().sliced(from, end - from));
}

QString Quoted(const QString& value) { return '"' + ShownValue(value) + '"'; }

QString Recoded(QString value) {
  // Latin letters, digits and signs read the same either way.
  if (std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
    return value;
  }
  // A letter that the code page lacks is "?" here already, as the database can keep no other.
  const QByteArray bytes = ToWindows1257(value);
  value.clear();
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
  // Digits only where the year, the month and the day stand: "-001" or " +12" is no year, and
  // would reach the database as one that it cannot keep.
  const auto digits = [&value](qsizetype from, qsizetype count) {
    if (value.size() < from + count) return -1;
    int number = 0;
    for (const QChar c : QStringView(value).sliced(from, count)) {
      if (c < u'0' || c > u'9') return -1;
      number = number * 10 + (c.unicode() - u'0');
    }
    return number;
  };
  const int year = digits(0, 4);
  const QDate date(year, digits(5, 2), digits(8, 2));
  // No state file dates anything before the last century.
  if (year < kFirstStateFileYear || !date.isValid()) {
    throw Error("Nav derīgs datums: " + Quoted(value));
  }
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

void RefuseLongRecords(const QByteArray& file, QByteArrayView opening, QByteArrayView closing,
                       const QString& record) {
  bool in_record = false;
  int records = 0;
  int lines = 0;
  ForeignText(file).ForEachLine([&](const ForeignLine& line) {
    // Most lines of a long record are looked at only for this.
    const bool may_be_tag = line.Bytes().contains('<');
    if (may_be_tag && IsTagLine(line, opening)) {
      if (!in_record) ++records;
      in_record = true;
    } else if (may_be_tag && IsTagLine(line, closing)) {
      in_record = false;
      lines = 0;
    } else if (in_record && ++lines > kMostLinesARecord) {
      throw RecordRefused(QString("Faila %1. %2 ir vairāk nekā %3 rindu.")
                              .arg(records)
                              .arg(record)
                              .arg(kMostLinesARecord));
    }
  });
}

ColumnLengths::ColumnLengths(const QString& table) {
  for (const Row& column : Db().Select(R"(
           SELECT TRIM(rf.RDB$FIELD_NAME) NAME, f.RDB$CHARACTER_LENGTH LENGTH
           FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
           WHERE rf.RDB$RELATION_NAME = :table AND f.RDB$CHARACTER_LENGTH IS NOT NULL)",
                                       {{"table", table}})) {
    lengths_.insert(column.Text("NAME"), column.Int("LENGTH"));
  }
}

int ColumnLengths::Of(const QString& column) const { return lengths_.value(column, 0); }

void ColumnLengths::Check(const QString& column, const QString& value, const QString& what) const {
  const int longest = Of(column);
  if (value.size() > longest) {
    throw RecordRefused(QString("%1 %2 ir garāks par %3 rakstzīmēm, un tik garu to nevar saglabāt.")
                            .arg(what, Quoted(value))
                            .arg(longest));
  }
}

void ClosedPayList::Add(int employee) {
  if (seen_.contains(employee)) return;
  seen_.insert(employee);
  // Past those named, only counted.
  if (told_.Count() >= kShown) return told_.Add({});
  const Row card =
      Db().SelectOne("SELECT uzvards, vards FROM n_kadri WHERE isn = :isn", {{"isn", employee}});
  told_.Add((card.Text("UZVARDS").trimmed() + " " + card.Text("VARDS").trimmed()).trimmed());
}

QString ClosedPayList::Notice(QDate month) const { return ClosedPayStays(told_, month); }

}  // namespace meldrux
