#include "platform/printing/pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/formats/latvian.h"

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

// What a JPEG's markers tell of the work of decoding it, walked as its decoder walks them: bytes
// between markers are skipped, the coded data of a scan among them, and the walk ends where the
// decoder would stop.
struct JpegWork {
  // The colour samples of the frame for each of its pixels.
  double samples_per_pixel = 0;
  // Whether the decoder keeps the whole picture's coefficients until its last scan: the frame is
  // progressive (SOF2, SOF6, SOF10 and SOF14), or a scan holds fewer colours than the frame, so
  // that each colour comes in a scan of its own.
  bool keeps_coefficients = false;
  // Each scan goes over every block of its colours, however little it holds.
  int scans = 0;
  // The segments its reader would turn into texts and keep, which the picture does not need: the
  // comments, and the metadata after a photo's own (its first, which tells how it is turned).
  std::vector<std::pair<qsizetype, qsizetype>> unneeded;
  qsizetype unneeded_bytes = 0;
};

JpegWork WalkJpeg(const QByteArray& bytes) {
  JpegWork work;
  const auto byte = [&](qsizetype at) { return static_cast<uchar>(bytes[at]); };
  const auto length = [&](qsizetype at) { return (qsizetype(byte(at + 2)) << 8) | byte(at + 3); };
  if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return work;
  int colours = 0;
  bool metadata = false;
  qsizetype at = 2;
  while (true) {
    // The next marker: any bytes before it are skipped, as are fill bytes and a coded 0xFF.
    uchar marker = 0;
    while (marker == 0) {
      at = bytes.indexOf('\xFF', at);
      if (at < 0) return work;
      while (at + 1 < bytes.size() && byte(at + 1) == 0xFF) ++at;
      if (at + 1 >= bytes.size()) return work;
      marker = byte(at + 1);
      if (marker == 0) at += 2;
    }
    // The markers without a length, restarts among them.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    // The end of the picture, and what ends its decoding: a second start, a marker of no kind.
    if (marker == 0xD9 || marker == 0xD8 || marker < 0xC0) return work;
    if (at + 4 > bytes.size()) return work;
    const qsizetype next = at + 2 + std::max<qsizetype>(2, length(at));
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // A second frame is refused by the decoder.
      if (colours != 0) return work;
      // After the length, the precision, the height and the width: the number of colours, and
      // for each its name, its sampling across and down, and its quantization table.
      if (at + 10 > bytes.size()) return work;
      colours = byte(at + 9);
      if (colours == 0 || at + 10 + 3 * colours > bytes.size()) return work;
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
      work.samples_per_pixel = double(samples) / (most_across * most_down);
      work.keeps_coefficients = (marker & 0x03) == 0x02;
    } else if (marker == 0xDA) {
      // A scan before any frame is refused by the decoder.
      if (colours == 0 || at + 5 > bytes.size()) return work;
      ++work.scans;
      if (byte(at + 4) < colours) work.keeps_coefficients = true;
    } else if (marker == 0xFE || (marker == 0xE1 && metadata)) {
      const qsizetype end = std::min(next, bytes.size());
      work.unneeded.emplace_back(at, end);
      work.unneeded_bytes += end - at;
    } else if (marker == 0xE1) {
      metadata = true;
    }
    at = next;
  }
}

// What an employee's photo or a company's logo can be: pictures of pixels, as cameras, scanners
// and drawing programs save them, whose headers tell what decoding them costs. No camera, scanner
// or drawing program saves a photo or a logo in the others:
// - a drawing of lines (SVG) is laid out afresh at every size, and its cost grows with what it
//   draws, not with any size its header tells;
// - an X pixmap (XPM), a piece of program text for an icon, has a table of as many colours as its
//   file has lines, each read and kept before the first pixel;
// - an icon file (ICO) holds pictures of any size and depth behind a directory that tells at most
//   256 x 256 pixels.
bool IsRaster(const QByteArray& format) {
  static const QByteArray kRaster[] = {"jpeg", "png", "bmp", "gif", "ppm", "pgm", "pbm", "xbm"};
  return std::ranges::find(kRaster, format) != std::end(kRaster);
}

// Comments and metadata of fewer bytes than this are left for the decoder: they cost it little,
// and cutting them out would copy the file.
constexpr qsizetype kMostUnneededBytes = 256 << 10;

// A stored picture's reader, told what its header and, for a JPEG, its markers tell before any
// pixel is decoded.
class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : bytes_(bytes) {
    Open(bytes_);
    // Told once: a reader that has failed on the header tells no format afterwards.
    format_ = reader_.format();
    if (!IsRaster(format_)) return;
    if (format_ != "jpeg") {
      bits_per_pixel_ = TellBitsPerPixel();
      return;
    }
    // Its header is read only once the comments are cut out.
    jpeg_ = WalkJpeg(bytes_);
    if (jpeg_.unneeded_bytes <= kMostUnneededBytes) return;
    // The same picture without them, as the decoder would have read it.
    QByteArray kept;
    kept.reserve(bytes_.size() - jpeg_.unneeded_bytes);
    qsizetype from = 0;
    for (const auto& [begin, end] : jpeg_.unneeded) {
      kept.append(bytes_.constData() + from, begin - from);
      from = end;
    }
    kept.append(bytes_.constData() + from, bytes_.size() - from);
    bytes_ = kept;
    Open(bytes_);
  }

  QImageReader& Get() { return reader_; }

  // Any other format is no picture to keep, which its reader tells; its size is not asked for, as
  // that would lay a drawing out whole.
  bool IsPicture() const { return IsRaster(format_); }

  // A JPEG's decoder shrinks while it decodes, and so does a PNG's of four bytes a pixel; for
  // other pixels a PNG's decoder shrinks the whole picture once it is read, through a copy of
  // twice its bytes, which is better done in the picture's own place.
  bool ShrinksAsRead() const { return format_ == "jpeg" || bits_per_pixel_ == 32; }

  // Why the picture costs more than may be decoded; empty when it does not.
  QString TooLarge() {
    if (jpeg_.scans > kMostPictureScans) {
      return QString("Attēls ir saglabāts %1 JPEG skenējumos, vairāk nekā %2, ko var ielādēt.")
          .arg(jpeg_.scans)
          .arg(kMostPictureScans);
    }
    const QSize size = reader_.size();
    if (!size.isValid() || qint64(size.width()) * size.height() <= MostPixels()) return {};
    // The bound as it is, which need not be whole millions (7,5 for a reader that tells no depth),
    // to a hundredth of a million below it.
    return QString("Attēlā ir %1 x %2 pikseļu, vairāk nekā %3 miljoni, ko var ielādēt.")
        .arg(size.width())
        .arg(size.height())
        .arg(FormatNumber(double(MostPixels() / 10'000) / 100));
  }

 private:
  void Open(const QByteArray& bytes) {
    buffer_.close();
    buffer_.setData(bytes);
    buffer_.open(QIODevice::ReadOnly);
    reader_.setDevice(&buffer_);
  }

  // The bits of each pixel the reader makes, told by the header; 0 when it tells none.
  int TellBitsPerPixel() {
    const QImage::Format format = reader_.imageFormat();
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return 0;
    return QImage::toPixelFormat(format).bitsPerPixel();
  }

  // The bytes each pixel takes while a picture is decoded whole and shrunk: those of the pixels
  // its reader makes (16 bits a sample take eight bytes a pixel), and for fewer than four a pixel
  // the four of the copy that is shrunk. A reader that does not tell is taken at the dearest.
  qint64 WholeBytesPerPixel() const {
    if (bits_per_pixel_ == 0) return 16;
    return bits_per_pixel_ >= 32 ? bits_per_pixel_ / 8 : 4 + (bits_per_pixel_ + 7) / 8;
  }

  // A JPEG's decoder shrinks while it decodes, a scan at a time, unless it keeps the whole
  // picture's coefficients until its last scan, as many as its colour samples. Every other format
  // is decoded whole first.
  qint64 MostPixels() const {
    if (format_ != "jpeg") return kMostWholePictureBytes / WholeBytesPerPixel();
    if (!jpeg_.keeps_coefficients || jpeg_.samples_per_pixel == 0) return kMostPicturePixels;
    return static_cast<qint64>(double(kMostProgressiveSamples) / jpeg_.samples_per_pixel);
  }

  QByteArray bytes_;
  QBuffer buffer_;
  QImageReader reader_;
  QByteArray format_;
  int bits_per_pixel_ = 0;
  JpegWork jpeg_;
};

}  // namespace

QString PictureTooLarge(const QByteArray& bytes) {
  Reader reader(bytes);
  if (!reader.IsPicture()) return {};
  return reader.TooLarge();
}

QImage ReadPictureToFit(const QByteArray& bytes, QSize most) {
  if (bytes.isEmpty() || most.isEmpty()) return {};
  // The reader's limit on what it allocates stays: a picture above it is not read at all.
  Reader picture(bytes);
  if (!picture.IsPicture() || !picture.TooLarge().isEmpty()) return {};
  QImageReader& reader = picture.Get();
  const QSize stored = reader.size();
  if (stored.isValid() && (stored.width() > most.width() || stored.height() > most.height()) &&
      picture.ShrinksAsRead() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
    reader.setScaledSize(stored.scaled(most, Qt::KeepAspectRatio).expandedTo({1, 1}));
  }
  QImage image = reader.read();
  if (image.isNull()) return {};
  // Formats that cannot decode smaller are shrunk once they are read, from pixels of four bytes:
  // those of more are made so in their own place, and a copy of others would be made anyway.
  if (image.width() > most.width() || image.height() > most.height()) {
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                            : QImage::Format_RGB32);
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
