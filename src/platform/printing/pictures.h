#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <vector>

namespace meldrux::print {

// The finest a picture is printed at: finer would add nothing that paper shows.
inline constexpr double kPictureDotsPerInch = 300;

// The most pixels a picture may have: a phone's photo of 8000 x 6000 has 48 million. One of more is
// no photo or logo, and its pixels alone would take gigabytes. A baseline JPEG, as a phone or a
// camera writes it, is decoded at the size shown and costs little of this.
inline constexpr qint64 kMostPicturePixels = 100'000'000;
// The most bytes a picture in a format that is decoded whole before it is shrunk (PNG, BMP and the
// rest) may take: 30 million pixels of four bytes. A screenshot of a 4K screen has 8.3 million, a
// scanned A4 page at 300 dots an inch 8.7 million. A picture of 16 bits a sample takes eight bytes
// a pixel and may have 15 million, still well above a scanned page.
inline constexpr qint64 kMostWholePictureBytes = 120'000'000;
// The most colour samples of a JPEG whose decoder keeps two bytes of each until its last scan,
// however small it decodes: a progressive one, or one whose colours come in scans of their own. 30
// million pixels of colours sampled as phones and cameras sample them (one and a half samples a
// pixel), 15 million of colours kept at every pixel, 45 million of grey.
inline constexpr qint64 kMostProgressiveSamples = 45'000'000;
// The most scans of a JPEG, each of which its decoder takes over every block of the picture,
// however few bytes it has: a camera's or an editor's progressive file has some 10, of four colours
// 18, a baseline one a single scan or one for each colour.
inline constexpr int kMostPictureScans = 100;

// Why the bytes are no picture to keep, told from their header and a JPEG's markers alone, before
// any pixel is decoded: more pixels than kMostPicturePixels, than kMostWholePictureBytes hold for
// a format that is decoded whole, or than kMostProgressiveSamples allow a JPEG whose decoder keeps
// every coefficient, or more scans than kMostPictureScans; empty when they may be one. Only
// pictures of pixels whose header tells their cost (JPEG, PNG, BMP, GIF, the portable and X
// bitmaps) are pictures; ReadPictureToFit refuses others.
QString PictureTooLarge(const QByteArray& bytes);

// A stored picture decoded to fit within `most` pixels, keeping its proportions, and never
// enlarged: decoded at that size where its format allows. A null image when the bytes are no
// picture of pixels, are damaged, or are past what PictureTooLarge lets in.
QImage ReadPictureToFit(const QByteArray& bytes, QSize most);

// A stored picture as a box of width x height millimetres prints it: no finer than
// kPictureDotsPerInch of the box, and decoded at that size where its format allows, so that a
// photo of many pixels is never kept whole. A null image as ReadPictureToFit gives one.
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
