#include "support/photos.h"

#include <QBuffer>
#include <QImage>

namespace meldrux {

QByteArray CameraPhoto(QSize size) {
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
  image.save(&buffer, "JPG");
  return bytes;
}

QByteArray PhotoClaiming(QSize claimed) {
  QByteArray bytes = CameraPhoto({16, 16});
  // The frame's header: its marker, length and precision, then the height and the width.
  const qsizetype frame = bytes.indexOf("\xFF\xC0");
  if (frame < 0) return {};
  bytes[frame + 5] = char(claimed.height() >> 8);
  bytes[frame + 6] = char(claimed.height() & 0xFF);
  bytes[frame + 7] = char(claimed.width() >> 8);
  bytes[frame + 8] = char(claimed.width() & 0xFF);
  return bytes;
}

}  // namespace meldrux
