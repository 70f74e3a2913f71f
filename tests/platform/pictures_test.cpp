#include "platform/printing/pictures.h"

#include <QBuffer>

#include "support/photos.h"
#include "support/test.h"

namespace meldrux {
namespace {

using print::PictureCache;
using print::ReadPicture;

// A drawing of lines, which its reader would lay out at any size asked.
constexpr char kDrawing[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">)"
                            R"(<path d="M0 0 L400 300" stroke="black"/></svg>)";

// The header of a bitmap of `size` pixels, with the first pixels after it.
QByteArray BitmapClaiming(QSize size) {
  QByteArray bytes(54 + 1024, '\0');
  auto put = [&](int at, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<quint32>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<quint32>(size.width()), 4);
  put(22, static_cast<quint32>(size.height()), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  return bytes;
}

// A segment of a JPEG: its marker, its length and what it holds.
QByteArray Segment(uchar marker, const QByteArray& body) {
  const qsizetype length = body.size() + 2;
  return QByteArray("\xFF") + char(marker) + char(length >> 8) + char(length & 0xFF) + body;
}

// A baseline JPEG of three colours, each sampled at every pixel, whose header claims `claimed`:
// its colours all in one scan, or each in a scan of its own, as some programs write them. Every
// block is plain grey, two bits of coded data.
QByteArray BaselineJpeg(QSize claimed, bool colours_in_one_scan) {
  QByteArray frame;
  frame += char(8);
  frame += char(claimed.height() >> 8) + QByteArray(1, char(claimed.height() & 0xFF));
  frame += char(claimed.width() >> 8) + QByteArray(1, char(claimed.width() & 0xFF));
  frame += char(3);
  for (char colour : {1, 2, 3}) frame += QByteArray(1, colour) + char(0x11) + char(0);
  // A code of one bit for each table: a difference of nothing, and the end of a block.
  const QByteArray one_code = char(1) + QByteArray(15, '\0') + char(0);
  QByteArray bytes = "\xFF\xD8";
  bytes += Segment(0xDB, char(0) + QByteArray(64, char(1)));
  bytes += Segment(0xC0, frame);
  bytes += Segment(0xC4, char(0x00) + one_code);
  bytes += Segment(0xC4, char(0x10) + one_code);
  const int blocks = ((claimed.width() + 7) / 8) * ((claimed.height() + 7) / 8);
  if (colours_in_one_scan) {
    bytes += Segment(0xDA, QByteArray("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10));
    bytes += QByteArray((3 * blocks * 2 + 7) / 8, '\0');
  } else {
    for (char colour : {1, 2, 3}) {
      bytes += Segment(0xDA, char(1) + QByteArray(1, colour) + QByteArray("\x00\x00\x3F\x00", 4));
      bytes += QByteArray((blocks * 2 + 7) / 8, '\0');
    }
  }
  return bytes + "\xFF\xD9";
}

// The same JPEG with its last scan given again until it has `scans`.
QByteArray WithScans(const QByteArray& jpeg, int scans) {
  const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
  const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
  const int has = static_cast<int>(jpeg.count("\xFF\xDA"));
  return jpeg.left(jpeg.size() - 2) + scan.repeated(scans - has) + "\xFF\xD9";
}

// The same JPEG with a stray byte before its quantization table, which its decoder skips.
QByteArray WithStrayByte(QByteArray jpeg) { return jpeg.insert(jpeg.indexOf("\xFF\xDB"), '\0'); }

quint32 Crc32(const QByteArray& bytes) {
  quint32 crc = 0xFFFFFFFF;
  for (const char c : bytes) {
    crc ^= static_cast<uchar>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A grey picture of `format`, saved as `as`.
QByteArray Saved(QSize size, QImage::Format format, const char* as = "png") {
  QImage image(size, format);
  image.fill(Qt::gray);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, as);
  return bytes;
}

// A PNG of `format` whose header claims `claimed`: no more than its header is read.
QByteArray PngClaiming(QSize claimed, QImage::Format format) {
  QByteArray bytes = Saved({16, 16}, format);
  // After the signature, the header's length and name: the width and the height, then its check.
  const auto put = [&](qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
  };
  put(16, static_cast<quint32>(claimed.width()));
  put(20, static_cast<quint32>(claimed.height()));
  put(29, Crc32(bytes.mid(12, 17)));
  return bytes;
}

// A program's icon as text: a colour table, then its pixels.
constexpr char kIcon[] =
    "/* XPM */\nstatic char *icon[] = {\n\"2 1 2 1\",\n\". c #000000\",\n"
    "\"# c #FFFFFF\",\n\".#\"};\n";

TEST(Pictures, APictureIsKeptNoFinerThanThreeHundredDotsAnInchOfItsBox) {
  struct {
    const char* what;
    QByteArray bytes;
    QSizeF box;
    QSize kept;  // Empty for none.
  } cases[] = {
      // 20 x 15 mm are 237 x 178 dots.
      {"a camera's photo", CameraPhoto({4000, 3000}), {20, 15}, {237, 178}},
      {"an upright photo in a wide box", CameraPhoto({3000, 4000}), {40, 15}, {133, 178}},
      {"a small picture, kept as it is", CameraPhoto({100, 50}), {20, 15}, {100, 50}},
      {"a progressive photo", ProgressivePhoto({400, 300}), {20, 15}, {237, 178}},
      {"a photo of sixteen bits a sample",
       Saved({400, 300}, QImage::Format_RGBA64),
       {20, 15},
       {237, 178}},
      {"a grey picture of sixteen bits",
       Saved({400, 300}, QImage::Format_Grayscale16),
       {20, 15},
       {237, 178}},
      {"colours each in a scan of their own", BaselineJpeg({16, 16}, false), {20, 15}, {16, 16}},
      {"a program's icon, which is no photo", kIcon, {20, 15}, {}},
      {"an icon file", Saved({32, 32}, QImage::Format_ARGB32, "ico"), {20, 15}, {}},
      {"a drawing, which is no picture of pixels", kDrawing, {20, 15}, {}},
      {"no picture", "nav attēls", {20, 15}, {}},
      {"a damaged photo", CameraPhoto({400, 300}).left(100), {20, 15}, {}},
      // Which no reader of ours allocates (1.6 GB).
      {"more than the reader takes", BitmapClaiming({20000, 20000}), {20, 15}, {}},
      {"a header claiming more pixels than a picture has",
       PhotoClaiming({60000, 60000}),
       {20, 15},
       {}},
      {"nothing stored", {}, {20, 15}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QImage image = ReadPicture(c.bytes, c.box);
    EXPECT_EQ(image.isNull() ? QSize() : image.size(), c.kept);
  }
}

// Told from the header, before a pixel is decoded.
TEST(Pictures, APictureOfMorePixelsThanAPhoneSPhotoIsToldByItsHeader) {
  struct {
    QSize claimed;
    const char* why;
  } cases[] = {
      {{4000, 3000}, ""},
      {{8000, 6000}, ""},
      {{10000, 10000}, ""},
      {{10001, 10000}, "Attēlā ir 10001 x 10000 pikseļu, vairāk nekā 100 miljoni, ko var ielādēt."},
      {{60000, 60000}, "Attēlā ir 60000 x 60000 pikseļu, vairāk nekā 100 miljoni, ko var ielādēt."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(print::PictureTooLarge(PhotoClaiming(c.claimed)), QString(c.why));
  }
  // A bitmap is decoded whole, four bytes a pixel, before it is shrunk to the box.
  EXPECT_EQ(print::PictureTooLarge(BitmapClaiming({6000, 5000})), QString());
  EXPECT_EQ(print::PictureTooLarge(BitmapClaiming({6000, 5001})),
            "Attēlā ir 6000 x 5001 pikseļu, vairāk nekā 30 miljoni, ko var ielādēt.");
  // A progressive JPEG's decoder keeps the whole picture's coefficients, as many as its colour
  // samples: one and a half a pixel as a camera samples its colours, three when every pixel keeps
  // its own.
  const QByteArray progressive = ProgressivePhoto({16, 16});
  QByteArray every_pixel = progressive;
  every_pixel[every_pixel.indexOf("\xFF\xC2") + 11] = char(0x11);
  struct {
    QByteArray bytes;
    QSize claimed;
    const char* why;
  } progressive_cases[] = {
      {progressive, {6000, 5000}, ""},
      {progressive,
       {6000, 5001},
       "Attēlā ir 6000 x 5001 pikseļu, vairāk nekā 30 miljoni, ko var ielādēt."},
      {progressive,
       {8000, 6000},
       "Attēlā ir 8000 x 6000 pikseļu, vairāk nekā 30 miljoni, ko var ielādēt."},
      {every_pixel, {5000, 3000}, ""},
      {every_pixel,
       {5000, 3001},
       "Attēlā ir 5000 x 3001 pikseļu, vairāk nekā 15 miljoni, ko var ielādēt."},
  };
  for (const auto& c : progressive_cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(print::PictureTooLarge(PhotoClaiming(c.claimed, c.bytes)), QString(c.why));
    // The decoder skips a stray byte before a marker, and so does the look at its header.
    EXPECT_EQ(print::PictureTooLarge(WithStrayByte(PhotoClaiming(c.claimed, c.bytes))),
              QString(c.why));
  }
  // Colours that come in scans of their own are kept whole until the last, as a progressive
  // JPEG's: three samples a pixel.
  EXPECT_EQ(print::PictureTooLarge(BaselineJpeg({5000, 3000}, false)), QString());
  EXPECT_EQ(print::PictureTooLarge(BaselineJpeg({5000, 3001}, false)),
            "Attēlā ir 5000 x 3001 pikseļu, vairāk nekā 15 miljoni, ko var ielādēt.");
  EXPECT_EQ(print::PictureTooLarge(BaselineJpeg({10000, 10000}, true)), QString());
  // Each scan takes its decoder over every block, however few bytes it has.
  EXPECT_EQ(print::PictureTooLarge(WithScans(progressive, 100)), QString());
  EXPECT_EQ(print::PictureTooLarge(WithScans(progressive, 101)),
            "Attēls ir saglabāts 101 JPEG skenējumos, vairāk nekā 100, ko var ielādēt.");
  EXPECT_TRUE(ReadPicture(WithScans(progressive, 101), {20, 15}).isNull());
  // A picture decoded whole is bounded by the bytes of its pixels: eight a pixel of 16 bits.
  EXPECT_EQ(print::PictureTooLarge(PngClaiming({6000, 5000}, QImage::Format_ARGB32)), QString());
  EXPECT_EQ(print::PictureTooLarge(PngClaiming({5000, 3000}, QImage::Format_RGBA64)), QString());
  EXPECT_EQ(print::PictureTooLarge(PngClaiming({4096, 4096}, QImage::Format_RGBA64)),
            "Attēlā ir 4096 x 4096 pikseļu, vairāk nekā 15 miljoni, ko var ielādēt.");
  // A reader that tells no depth is taken at the dearest, sixteen bytes a pixel: a bound of no
  // whole millions, named as it is.
  const auto gif = [](int width, int height) {
    QByteArray bytes("GIF89a");
    for (const int side : {width, height})
      bytes += char(side & 0xFF) + QByteArray(1, char(side >> 8));
    bytes += QByteArray("\x80\0\0\0\0\0\xFF\xFF\xFF", 9);
    bytes += QByteArray("\x2C\0\0\0\0", 5);
    for (const int side : {width, height})
      bytes += char(side & 0xFF) + QByteArray(1, char(side >> 8));
    return bytes + QByteArray("\0\x02\x02\x44\x01\0\x3B", 7);
  };
  EXPECT_EQ(print::PictureTooLarge(gif(3000, 2500)), QString());
  EXPECT_EQ(print::PictureTooLarge(gif(3000, 2501)),
            "Attēlā ir 3000 x 2501 pikseļu, vairāk nekā 7,5 miljoni, ko var ielādēt.");
  EXPECT_EQ(print::PictureTooLarge("nav attēls"), QString());
  EXPECT_EQ(print::PictureTooLarge(kDrawing), QString());
}

// A photo padded with comments and metadata past its own, which its reader would keep as texts of
// twice their bytes: the picture is read without them, and is the same.
TEST(Pictures, APhotoIsReadWithoutItsCommentsAndTheSame) {
  const QByteArray photo = CameraPhoto({64, 48});
  QByteArray padded = photo;
  const QByteArray comment = Segment(0xFE, QByteArray("Apraksts: ") + QByteArray(60000, 'x'));
  const QByteArray metadata = Segment(0xE1, QByteArray(60000, 'm'));
  padded.insert(2, Segment(0xE1, QByteArray("Exif\0\0", 6)) + (comment + metadata).repeated(5));
  const QImage image = ReadPicture(padded, {20, 15});
  EXPECT_EQ(image, ReadPicture(photo, {20, 15}));
  EXPECT_TRUE(image.textKeys().isEmpty());
}

TEST(Pictures, TheCacheReadsEachValueOnceForEachBox) {
  PictureCache cache;
  const QByteArray photo = CameraPhoto({800, 600});
  const QImage first = cache.Read(photo, {20, 15});
  // The same bytes held by another row.
  const QImage again = cache.Read(QByteArray(photo.constData(), photo.size()), {20, 15});
  EXPECT_EQ(again.cacheKey(), first.cacheKey());
  const QImage larger = cache.Read(photo, {40, 30});
  EXPECT_NE(larger.cacheKey(), first.cacheKey());
  EXPECT_EQ(larger.size(), QSize(473, 355));
  EXPECT_NE(cache.Read(CameraPhoto({800, 601}), {20, 15}).cacheKey(), first.cacheKey());
}

}  // namespace
}  // namespace meldrux
