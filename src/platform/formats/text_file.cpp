#include "platform/formats/text_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/formats/windows1257.h"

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

// A text of another form than UTF-8, made UTF-8 a piece at a time.
QByteArray AsUtf8(QByteArrayView bytes, QStringConverter::Encoding encoding) {
  constexpr qsizetype kPiece = 1 << 20;
  QStringDecoder decoder(encoding);
  QByteArray utf8;
  for (qsizetype at = 0; at < bytes.size(); at += kPiece) {
    utf8 += QString(decoder(bytes.sliced(at, std::min(kPiece, bytes.size() - at)))).toUtf8();
  }
  return utf8;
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
      recoded_ = AsUtf8(bytes, *marked);
      bytes_ = recoded_;
    }
    return;
  }
  utf8_ = IsUtf8(bytes);
}

void ForeignText::ForEachLine(const std::function<void(const ForeignLine& line)>& take) const {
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
