#include "platform/formats/text_file.h"

#include <QStringDecoder>

#include "platform/formats/windows1257.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

// Whether every sequence is UTF-8 as the standard has it: no overlong form, no surrogate, nothing
// past U+10FFFF, nothing cut short.
bool IsUtf8(QByteArrayView bytes) {
  const auto* at = reinterpret_cast<const uchar*>(bytes.data());
  const auto* end = at + bytes.size();
  while (at < end) {
    const uchar lead = *at++;
    if (lead < 0x80) continue;
    int more = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      more = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      more = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      more = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end - at < more) return false;
    for (int i = 0; i < more; ++i, low = 0x80, high = 0xBF) {
      if (at[0] < low || at[0] > high) return false;
      ++at;
    }
  }
  return true;
}

// The bytes of a unit of a wide encoding, and whether the most significant comes first.
struct WideUnits {
  int size;
  bool big_endian;
};

WideUnits UnitsOf(QStringConverter::Encoding encoding) {
  switch (encoding) {
    case QStringConverter::Utf16BE:
      return {2, true};
    case QStringConverter::Utf32LE:
      return {4, false};
    case QStringConverter::Utf32BE:
      return {4, true};
    default:
      return {2, false};
  }
}

}  // namespace

QString ForeignLine::Decoded(QByteArrayView part) const {
  return utf8_ ? QString::fromUtf8(part) : FromWindows1257(part);
}

QString ForeignLine::Value(QByteArrayView part) const {
  // A text has no more characters than bytes.
  if (part.size() <= kLongestValue) return Decoded(part);
  // Characters are counted as a text counts them, a letter past the first 65,536 as two. The cut
  // falls before a byte that begins a UTF-8 letter: in UTF-8 always, in the code page after at most
  // the three bytes that may end one.
  constexpr int kMostContinuing = 3;
  qsizetype characters = 0;
  qsizetype end = 0;
  for (int continuing = 0; end < part.size(); ++end) {
    const auto byte = uchar(part[end]);
    const bool continues = (byte & 0xC0) == 0x80;
    continuing = continues ? continuing + 1 : 0;
    if (characters > kLongestValue && (!continues || continuing > kMostContinuing)) break;
    if (!utf8_) {
      ++characters;
    } else if (!continues) {
      characters += byte >= 0xF0 ? 2 : 1;
    }
  }
  return Decoded(part.first(end));
}

QString ForeignLine::Text() const { return Decoded(bytes_); }

ForeignText::ForeignText(const QByteArray& bytes) : bytes_(bytes) {
  if (const auto marked = QStringConverter::encodingForData(bytes)) {
    if (*marked == QStringConverter::Utf8) {
      bytes_ = bytes_.sliced(3);
    } else {
      wide_ = *marked;
      unit_ = UnitsOf(*marked).size;
      bytes_ = bytes_.sliced(unit_);  // The mark is as long as a unit.
    }
    return;
  }
  utf8_ = IsUtf8(bytes);
}

// Each line is made UTF-8 alone, a piece at a time: the whole file made UTF-8 at once would be up
// to half as long again as its bytes, beside them.
void ForeignText::ForEachWideLine(const std::function<void(const ForeignLine& line)>& take) const {
  constexpr qsizetype kPiece = 1 << 20;
  const bool big_endian = UnitsOf(*wide_).big_endian;
  const qsizetype units = bytes_.size() / unit_;
  const auto unit_at = [&](qsizetype unit) {
    const auto* at = reinterpret_cast<const uchar*>(bytes_.data()) + unit * unit_;
    quint32 value = 0;
    for (int byte = 0; byte < unit_; ++byte) {
      value |= quint32(at[big_endian ? unit_ - 1 - byte : byte]) << (8 * byte);
    }
    return value;
  };
  const auto is_break = [](quint32 unit) { return unit == '\r' || unit == '\n'; };
  QByteArray line;
  qsizetype number = 0;
  for (qsizetype at = 0; at < units || (at == units && bytes_.size() % unit_ != 0);) {
    ++number;
    qsizetype line_end = at;
    while (line_end < units && line_end - at <= kLongestWideLine && !is_break(unit_at(line_end))) {
      ++line_end;
    }
    if (line_end - at > kLongestWideLine) {
      throw Error(QString("Faila %1. rindā ir vairāk nekā %2 rakstzīmju; tik garas rindas šādā "
                          "failā nav, un to nelasa.")
                      .arg(number)
                      .arg(kLongestWideLine));
    }
    // Bytes past the last whole unit belong to the last line, and are told as a broken letter.
    const qsizetype from = at * unit_;
    const qsizetype to = line_end == units ? bytes_.size() : line_end * unit_;
    QStringDecoder decoder(*wide_);
    line.clear();
    // Room for the longest it can be made, so that a long line is not copied as it grows: a page
    // that it does not fill is never touched.
    line.reserve((to - from) / 2 * 3 + 3);
    const qsizetype whole = to - (to - from) % unit_;  // Past the line's last whole unit.
    for (qsizetype piece = from; piece < whole;) {
      qsizetype next = std::min(piece + kPiece, whole);
      // A letter of two units is made UTF-8 whole, in the piece of its second one.
      if (unit_ == 2 && next < whole && (unit_at(next / unit_ - 1) & 0xFC00) == 0xD800) {
        next -= unit_;
      }
      line += QString(decoder(bytes_.sliced(piece, next - piece))).toUtf8();
      piece = next;
    }
    if (whole < to) line += "\xEF\xBF\xBD";  // A letter broken off at the end of the file.
    take(ForeignLine(line, true));
    if (line_end == units) return;
    at = line_end;
    if (unit_at(at) == '\r') ++at;
    if (at < units && unit_at(at) == '\n' && (at == line_end || unit_at(at - 1) == '\r')) ++at;
  }
}

void ForeignText::ForEachLine(const std::function<void(const ForeignLine& line)>& take) const {
  if (wide_) return ForEachWideLine(take);
  const char* const end = bytes_.data() + bytes_.size();
  for (const char* at = bytes_.data(); at < end;) {
    const char* line_end = std::find_if(at, end, [](char c) { return c == '\r' || c == '\n'; });
    take(ForeignLine(QByteArrayView(at, line_end), utf8_));
    at = line_end;
    if (at < end && *at == '\r') ++at;
    if (at < end && *at == '\n' && (at == line_end || at[-1] == '\r')) ++at;
  }
}

QStringList ForeignTextLines(const QByteArray& bytes) {
  QStringList lines;
  ForeignText(bytes).ForEachLine([&](const ForeignLine& line) { lines << line.Text(); });
  return lines;
}

}  // namespace meldrux
