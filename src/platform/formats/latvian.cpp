#include "platform/formats/latvian.h"

#include <QRegularExpression>
#include <cmath>

namespace meldrux {
namespace {

QString GroupThousands(QString digits) {
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u' ');
  return digits;
}

// `value` is not negative. `pattern` holds only the characters "#0,.".
QString FormatDigits(double value, const QString& pattern) {
  const QString whole_pattern = pattern.section(u'.', 0, 0);
  const QString fraction_pattern = pattern.section(u'.', 1);
  const QString digits = FormatNumber(value, fraction_pattern.size(), u'.');

  QString whole = digits.section(u'.', 0, 0);
  if (whole == "0") whole.clear();
  whole = whole.rightJustified(whole_pattern.count(u'0'), u'0');
  if (whole_pattern.contains(u',')) whole = GroupThousands(whole);

  QString fraction = digits.section(u'.', 1);
  const qsizetype always = fraction_pattern.lastIndexOf(u'0') + 1;
  while (fraction.size() > always && fraction.endsWith(u'0')) fraction.chop(1);
  return fraction.isEmpty() ? whole : whole + u',' + fraction;
}

// A two-digit year is the nearer one: a birth date lies back, a term ahead.
int FullYear(const QString& digits) {
  const int year = digits.toInt();
  if (digits.size() > 2) return year;
  return year + (year < 50 ? 2000 : 1900);
}

}  // namespace

double RoundTo(double value, int decimals) {
  constexpr double kNearlyHalf = 0.49999999;
  if (std::abs(value) < 1e-8) return 0;
  const double scale = std::pow(10.0, decimals);
  double whole = 0;
  if (std::modf(std::abs(value) * scale, &whole) >= kNearlyHalf) whole += 1;
  return whole == 0 ? 0 : std::copysign(whole / scale, value);
}

QString FormatNumber(double value, int decimals, QChar decimal_mark) {
  return QString::number(RoundTo(value, decimals), 'f', decimals).replace(u'.', decimal_mark);
}

QString FormatNumber(double value) {
  constexpr int kSoundDigits = 15;
  return QString::number(value == 0 ? 0.0 : value, 'g', kSoundDigits).replace(u'.', u',');
}

QString FormatMask(double value, const QString& mask) {
  if (mask.isEmpty()) return FormatNumber(value);
  static const QRegularExpression kPattern("[#0,]*\\.[#0]+|[#0,]*[#0]");
  const QStringList sections = mask.split(u';');
  const int decimals = kPattern.match(sections[0]).captured().section(u'.', 1).size();
  const double shown = RoundTo(value, decimals);

  QString section = sections[0];
  QString sign = shown < 0 ? "-" : "";
  if (shown < 0 && !sections.value(1).isEmpty()) {
    section = sections[1];
    sign.clear();
  } else if (shown == 0 && sections.size() > 2) {
    section = sections[2];
  }

  const auto digits = kPattern.match(section);
  if (!digits.hasMatch()) return section;
  return sign + section.replace(digits.capturedStart(), digits.capturedLength(),
                                FormatDigits(std::abs(value), digits.captured()));
}

std::optional<double> ParseNumber(QStringView text) {
  // Blanks may stand anywhere, as between the thousands; what is left is an optional sign, then
  // digits with one decimal mark after them or among them, or a mark and digits after it. Told by
  // hand, as every text of a workbook's cells is asked whether it is a number: most are told by
  // their first letter.
  const auto is_blank = [](QChar c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == QChar(0xa0);
  };
  bool sign_may_come = true;
  bool digits = false;
  bool mark = false;
  for (const QChar c : text) {
    if (is_blank(c)) continue;
    const bool digit = c >= u'0' && c <= u'9';
    const bool sign = (c == u'+' || c == u'-') && sign_may_come;
    const bool decimal_mark = (c == u',' || c == u'.') && !mark;
    if (!digit && !sign && !decimal_mark) return std::nullopt;
    digits = digits || digit;
    mark = mark || decimal_mark;
    sign_may_come = false;
  }
  if (!digits) return std::nullopt;
  QString plain;
  plain.reserve(text.size());
  for (const QChar c : text) {
    if (!is_blank(c)) plain += c == u',' ? QChar(u'.') : c;
  }
  bool fits = false;
  const double value = plain.toDouble(&fits);
  return fits ? std::optional(value) : std::nullopt;
}

QString FormatDate(QDate date) { return date.toString(u"dd.MM.yyyy"); }

QString FormatTime(QTime time) { return time.toString(u"HH:mm:ss"); }

QDate ParseDate(const QString& text) {
  static const QRegularExpression kForms[] = {
      QRegularExpression(R"(^(?<d>\d{1,2})[.,/](?<m>\d{1,2})[.,/](?<y>[1-9]\d{3}|\d{2})\.?$)"),
      QRegularExpression(R"(^(?<d>\d{2})(?<m>\d{2})(?<y>[1-9]\d{3}|\d{2})$)"),
      QRegularExpression(R"(^(?<y>[1-9]\d{3})-(?<m>\d{2})-(?<d>\d{2})$)"),
  };
  for (const auto& form : kForms) {
    if (const auto parts = form.match(text.trimmed()); parts.hasMatch()) {
      return {FullYear(parts.captured("y")), parts.captured("m").toInt(),
              parts.captured("d").toInt()};
    }
  }
  return {};
}

}  // namespace meldrux
