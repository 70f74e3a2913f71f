#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <vector>

namespace meldrux::print {

// The finest a picture is printed at: finer would add nothing that paper shows.
inline constexpr double kPictureDotsPerInch = 300;

// A stored picture as a box of width x height millimetres prints it: no finer than
// kPictureDotsPerInch of the box, and decoded at that size where its format allows, so that a
// photo of many pixels is never kept whole. A null image when the bytes are no picture, are
// damaged, or are more than the image reader takes.
QImage ReadPicture(const QByteArray& bytes, QSizeF box);

// Reads each stored picture once for each size of box, however many rows or pages show it; what
// it keeps grows with the pictures and their boxes, not with their pixels.
class PictureCache {
 public:
  QImage Read(const QByteArray& bytes, QSizeF box);

 private:
  struct Entry {
    QSizeF box;
    QImage image;
  };
  // Keyed by the bytes themselves, which the rows share with it.
  QHash<QByteArray, std::vector<Entry>> entries_;
};

}  // namespace meldrux::print
