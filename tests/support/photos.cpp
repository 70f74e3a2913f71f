#include "support/photos.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace meldrux {

namespace {

QByteArray Photo(QSize size, bool progressive) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int y = 0; y < size.height(); y += 8) {
    for (int x = 0; x < size.width(); x += 8) {
      image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

}  // namespace

QByteArray CameraPhoto(QSize size) { return Photo(size, false); }

QByteArray ProgressivePhoto(QSize size) { return Photo(size, true); }

QByteArray PhotoClaiming(QSize claimed, const QByteArray& photo) {
  QByteArray bytes = photo;
  // The frame's header, baseline or progressive: its marker, length and precision, the height and
  // the width, the number of colours, and three bytes for each, the last its quantization table.
  qsizetype frame = bytes.indexOf("\xFF\xC0");
  if (frame < 0) frame = bytes.indexOf("\xFF\xC2");
  if (frame < 0) return {};
  bytes[frame + 5] = char(claimed.height() >> 8);
  bytes[frame + 6] = char(claimed.height() & 0xFF);
  bytes[frame + 7] = char(claimed.width() >> 8);
  bytes[frame + 8] = char(claimed.width() & 0xFF);
  const int colours = static_cast<uchar>(bytes[frame + 9]);
  for (int colour = 0; colour < colours; ++colour) bytes[frame + 12 + 3 * colour] = char(3);
  return bytes;
}

}  // namespace meldrux
