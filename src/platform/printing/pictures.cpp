#include "platform/printing/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace meldrux::print {
namespace {

constexpr double kMillimetresPerInch = 25.4;

// The pixels of a box at the finest a picture is printed.
QSize Dots(QSizeF box) {
  const auto dots = [](double millimetres) {
    return std::max(
        1, static_cast<int>(std::ceil(millimetres / kMillimetresPerInch * kPictureDotsPerInch)));
  };
  return {dots(box.width()), dots(box.height())};
}

// The colour samples a progressive JPEG keeps for each of its pixels, told by its first frame
// marker before its first scan (SOF2, SOF6, SOF10 and SOF14 are progressive) and the sampling of
// its colours there; 0 for a JPEG coded otherwise, and for bytes that are no JPEG.
double ProgressiveSamplesPerPixel(const QByteArray& bytes) {
  const auto byte = [&](qsizetype at) { return static_cast<uchar>(bytes[at]); };
  if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return 0;
  qsizetype at = 2;
  while (at + 4 <= bytes.size() && byte(at) == 0xFF) {
    const uchar marker = byte(at + 1);
    // Fill bytes before a marker, and the markers without a length.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    // The start of a scan before any frame: no frame to tell.
    if (marker == 0xDA) return 0;
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if ((marker & 0x03) != 0x02 || at + 10 > bytes.size()) return 0;
      // After the length, the precision, the height and the width: the number of colours, and
      // for each its name, its sampling across and down, and its quantization table.
      const int colours = byte(at + 9);
      if (colours == 0 || at + 10 + 3 * colours > bytes.size()) return 0;
      int most_across = 1;
      int most_down = 1;
      int samples = 0;
      for (int colour = 0; colour < colours; ++colour) {
        const int across = std::max(1, byte(at + 11 + 3 * colour) >> 4);
        const int down = std::max(1, byte(at + 11 + 3 * colour) & 0x0F);
        most_across = std::max(most_across, across);
        most_down = std::max(most_down, down);
        samples += across * down;
      }
      return double(samples) / (most_across * most_down);
    }
    at += 2 + ((qsizetype(byte(at + 2)) << 8) | byte(at + 3));
  }
  return 0;
}

// What an employee's photo or a company's logo can be: pictures of pixels, as cameras, scanners
// and drawing programs save them. A drawing of lines (SVG) is laid out afresh at every size, and
// its cost grows with what it draws, not with any size its header tells.
bool IsRaster(const QByteArray& format) {
  static const QByteArray kRaster[] = {"jpeg", "png", "bmp", "gif", "ppm",
                                       "pgm",  "pbm", "xbm", "xpm", "ico"};
  return std::ranges::find(kRaster, format) != std::end(kRaster);
}

// A baseline JPEG's decoder shrinks while it decodes, a scan at a time; every other format is
// decoded whole first. A progressive JPEG's decoder keeps the whole picture's coefficients until
// its last scan, as many as its colour samples.
qint64 MostPixels(QImageReader& reader, const QByteArray& bytes) {
  if (reader.format() != "jpeg") return kMostWholePicturePixels;
  const double samples = ProgressiveSamplesPerPixel(bytes);
  if (samples == 0) return kMostPicturePixels;
  return static_cast<qint64>(double(kMostProgressiveSamples) / samples);
}

bool TooManyPixels(QImageReader& reader, const QByteArray& bytes, QSize size) {
  return size.isValid() && qint64(size.width()) * size.height() > MostPixels(reader, bytes);
}

}  // namespace

QString PictureTooLarge(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Any other format is no picture to keep, which its reader tells; its size is not asked for, as
  // that would lay a drawing out whole.
  if (!IsRaster(reader.format())) return {};
  const QSize size = reader.size();
  if (!TooManyPixels(reader, bytes, size)) return {};
  return QString("Attēlā ir %1 x %2 pikseļu, vairāk nekā %3 miljoni, ko var ielādēt.")
      .arg(size.width())
      .arg(size.height())
      .arg(MostPixels(reader, bytes) / 1'000'000);
}

QImage ReadPictureToFit(const QByteArray& bytes, QSize most) {
  if (bytes.isEmpty() || most.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // The reader's limit on what it allocates stays: a picture above it is not read at all.
  QImageReader reader(&buffer);
  if (!IsRaster(reader.format())) return {};
  // The header tells the size before any pixel is decoded.
  const QSize stored = reader.size();
  if (TooManyPixels(reader, bytes, stored)) return {};
  if (stored.isValid() && (stored.width() > most.width() || stored.height() > most.height()) &&
      reader.supportsOption(QImageIOHandler::ScaledSize)) {
    reader.setScaledSize(stored.scaled(most, Qt::KeepAspectRatio).expandedTo({1, 1}));
  }
  QImage image = reader.read();
  if (image.isNull()) return {};
  // Formats that cannot decode smaller are shrunk once they are read.
  if (image.width() > most.width() || image.height() > most.height()) {
    image = image.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

QImage ReadPicture(const QByteArray& bytes, QSizeF box) {
  return ReadPictureToFit(bytes, Dots(box));
}

QImage PictureCache::Read(const QByteArray& bytes, QSizeF box) {
  std::vector<Entry>& entries = entries_[bytes];
  for (const Entry& entry : entries) {
    if (entry.box == box) return entry.image;
  }
  entries.push_back({.box = box, .image = ReadPicture(bytes, box)});
  return entries.back().image;
}

}  // namespace meldrux::print
