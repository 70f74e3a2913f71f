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
  }
  EXPECT_EQ(print::PictureTooLarge("nav attēls"), QString());
  EXPECT_EQ(print::PictureTooLarge(kDrawing), QString());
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
