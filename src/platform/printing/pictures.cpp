#include "platform/printing/pictures.h"

#include <QBuffer>
#include <QImageReader>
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

// Only a JPEG's decoder shrinks while it decodes; every other picture is decoded whole first.
qint64 MostPixels(QImageReader& reader) {
  return reader.format() == "jpeg" ? kMostPicturePixels : kMostWholePicturePixels;
}

bool TooManyPixels(QImageReader& reader, QSize size) {
  return size.isValid() && qint64(size.width()) * size.height() > MostPixels(reader);
}

}  // namespace

QString PictureTooLarge(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!TooManyPixels(reader, size)) return {};
  return QString("Attēlā ir %1 x %2 pikseļu, vairāk nekā %3 miljoni, ko var ielādēt.")
      .arg(size.width())
      .arg(size.height())
      .arg(MostPixels(reader) / 1'000'000);
}

QImage ReadPictureToFit(const QByteArray& bytes, QSize most) {
  if (bytes.isEmpty() || most.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // The reader's limit on what it allocates stays: a picture above it is not read at all.
  QImageReader reader(&buffer);
  // The header tells the size before any pixel is decoded.
  const QSize stored = reader.size();
  if (TooManyPixels(reader, stored)) return {};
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
