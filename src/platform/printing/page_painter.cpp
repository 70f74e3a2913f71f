#include "platform/printing/page_painter.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/host/error.h"
#include "platform/printing/text_metrics.h"

namespace meldrux::print {
namespace {

void PaintFill(QPainter& painter, const Item& item) {
  if (item.fill) painter.fillRect(item.rect, QColor(*item.fill));
}

void PaintFrame(QPainter& painter, const Item& item) {
  if (item.sides == kNoSide) return;
  const QRectF& rect = item.rect;
  painter.setPen(QPen(QColor(item.pen.colour), item.pen.width));
  if (item.sides & kLeft) painter.drawLine(rect.topLeft(), rect.bottomLeft());
  if (item.sides & kTop) painter.drawLine(rect.topLeft(), rect.topRight());
  if (item.sides & kRight) painter.drawLine(rect.topRight(), rect.bottomRight());
  if (item.sides & kBottom) painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

void PaintContent(QPainter& painter, const Item& item) {
  if (item.is_picture()) painter.drawImage(item.rect, item.value.value<QImage>());
  if (item.lines.empty()) return;
  const QTransform in_millimetres = painter.transform();
  const double scale = ReferenceScale(item.typeface);
  painter.scale(scale, scale);
  painter.setFont(ReferenceFont(item.typeface));
  painter.setPen(QColor(item.colour));
  for (const TextLine& line : item.lines) {
    painter.drawText(QPointF(line.rect.left(), line.baseline) / scale, line.text);
  }
  painter.setTransform(in_millimetres);
}

QPageLayout LayoutOf(const Page& page) {
  const bool landscape = page.size.width() > page.size.height();
  return {QPageSize(landscape ? page.size.transposed() : page.size, QPageSize::Millimeter),
          landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()};
}

}  // namespace

void PaintPage(QPainter& painter, const Page& page) {
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  const QTransform origin = painter.transform();
  // In layers, so that no fill covers half of its neighbour's frame.
  for (const auto paint : {PaintFill, PaintFrame, PaintContent}) {
    for (const Band& band : page.bands) {
      painter.setTransform(QTransform::fromTranslate(0, band.top) * origin);
      for (const Item& item : band.items) paint(painter, item);
    }
  }
  painter.restore();
}

QImage PageImage(const Page& page, double pixels_per_millimetre) {
  QImage image((page.size * pixels_per_millimetre).toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.scale(pixels_per_millimetre, pixels_per_millimetre);
  PaintPage(painter, page);
  painter.end();
  return image;
}

void PaintPages(QPagedPaintDevice& device, const std::vector<const Page*>& pages) {
  const auto check = [](bool done) {
    if (!done) throw Error("Neizdevās izdrukāt atskaiti.");
  };
  QPainter painter;
  for (const Page* page : pages) {
    const QPageLayout layout = LayoutOf(*page);
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
    device.setPageMargins(QMarginsF());
    check(painter.isActive() ? device.newPage() : painter.begin(&device));
    // A printer without this paper gets the page reduced to the paper it has.
    const QSizeF paper = device.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const double fit =
        std::min({1.0, paper.width() / page->size.width(), paper.height() / page->size.height()});
    painter.setTransform(QTransform::fromScale(fit * device.logicalDpiX() / kMillimetresPerInch,
                                               fit * device.logicalDpiY() / kMillimetresPerInch));
    PaintPage(painter, *page);
  }
  if (painter.isActive()) check(painter.end());
}

}  // namespace meldrux::print
