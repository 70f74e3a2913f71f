#pragma once

#include <QImage>

#include "platform/printing/page.h"

class QPagedPaintDevice;
class QPainter;

namespace meldrux::print {

// Draws a page with a painter whose unit is one millimetre.
void PaintPage(QPainter& painter, const Page& page);

QImage PageImage(const Page& page, double pixels_per_millimetre);

// Sends pages to a printer or a PDF writer, each on its own paper. Throws if the device refuses.
void PaintPages(QPagedPaintDevice& device, const std::vector<const Page*>& pages);

}  // namespace meldrux::print
