#include "platform/printing/page_view.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "platform/printing/page_painter.h"
#include "platform/printing/text_metrics.h"

namespace meldrux::print {
namespace {

constexpr int kSurround = 12;  // pixels around each page
constexpr int kScrollStep = 30;
constexpr double kLeastZoom = 0.2, kGreatestZoom = 4, kZoomStep = 1.25;

}  // namespace

PageView::PageView(const Pages& pages, QWidget* parent)
    : QAbstractScrollArea(parent), pages_(pages) {
  for (const Page& page : pages) largest_ = largest_.expandedTo(page.size);
  // A bar that came and went would change the width that the pages are fitted to.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setSingleStep(kScrollStep);
  horizontalScrollBar()->setSingleStep(kScrollStep);
  Rearrange();
}

void PageView::GoToPage(int index) {
  index = std::clamp(index, 0, int(pages_.size()) - 1);
  verticalScrollBar()->setValue(tops_[index] - kSurround);
  SetPage(index);
}

void PageView::SetZoom(double zoom) {
  zoom_ = zoom;
  SetFit(Fit::None);
}

void PageView::SetFit(Fit fit) {
  fit_ = fit;
  Rearrange();
}

void PageView::ZoomIn() { SetZoom(zoom_ * kZoomStep); }

void PageView::ZoomOut() { SetZoom(zoom_ / kZoomStep); }

void PageView::Highlight(int index, const QRectF& area) {
  highlighted_page_ = index;
  highlight_ = area;
  const QPoint centre = PageRect(index).topLeft() + (area.center() * scale_).toPoint();
  const QPoint shift = centre - viewport()->rect().center();
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + shift.x());
  verticalScrollBar()->setValue(verticalScrollBar()->value() + shift.y());
  SetPage(index);
  viewport()->update();
}

void PageView::ClearHighlight() {
  highlighted_page_ = -1;
  viewport()->update();
}

void PageView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().dark());
  const int top = verticalScrollBar()->value();
  for (int i = PageAt(top), last = PageAt(top + viewport()->height()); i <= last; ++i) {
    const QRect paper = PageRect(i);
    painter.fillRect(paper.translated(2, 2), palette().shadow());
    painter.fillRect(paper, Qt::white);
    painter.save();
    painter.setClipRect(paper);
    painter.translate(paper.topLeft());
    painter.scale(scale_, scale_);
    PaintPage(painter, pages_[i]);
    if (i == highlighted_page_) painter.fillRect(highlight_, QColor(255, 200, 0, 110));
    painter.restore();
  }
}

void PageView::resizeEvent(QResizeEvent*) { Rearrange(); }

void PageView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) return QAbstractScrollArea::wheelEvent(event);
  event->angleDelta().y() > 0 ? ZoomIn() : ZoomOut();
}

void PageView::scrollContentsBy(int, int) {
  const QScrollBar& bar = *verticalScrollBar();
  SetPage(bar.value() == 0               ? 0
          : bar.value() == bar.maximum() ? int(pages_.size()) - 1
                                         : PageAt(bar.value() + viewport()->height() / 3));
  viewport()->update();
}

QRect PageView::PageRect(int index) const {
  const QSize size = (pages_[index].size * scale_).toSize();
  const int document_width = viewport()->width() + horizontalScrollBar()->maximum();
  return {QPoint((document_width - size.width()) / 2 - horizontalScrollBar()->value(),
                 tops_[index] - verticalScrollBar()->value()),
          size};
}

int PageView::PageAt(int y) const {
  return std::max(int(std::ranges::upper_bound(tops_, y) - tops_.begin()) - 1, 0);
}

// Keeps the same place of the same page at the top of the view.
void PageView::Rearrange() {
  const int page = page_;
  const int scrolled = tops_.empty() ? 0 : verticalScrollBar()->value() - (tops_[page] - kSurround);
  const double offset = fit_ == Fit::WholePage ? 0 : scrolled / scale_;
  const double life_size = logicalDpiX() / kMillimetresPerInch;
  const QSize room = viewport()->size().shrunkBy({kSurround, kSurround, kSurround, kSurround});
  if (fit_ != Fit::None) zoom_ = room.width() / largest_.width() / life_size;
  if (fit_ == Fit::WholePage)
    zoom_ = std::min(zoom_, room.height() / largest_.height() / life_size);
  zoom_ = std::clamp(zoom_, kLeastZoom, kGreatestZoom);
  scale_ = zoom_ * life_size;

  tops_.clear();
  int height = kSurround;
  for (const Page& each : pages_) {
    tops_.push_back(height);
    height += qRound(each.size.height() * scale_) + kSurround;
  }
  horizontalScrollBar()->setRange(0, std::max(qRound(largest_.width() * scale_) - room.width(), 0));
  horizontalScrollBar()->setPageStep(viewport()->width());
  verticalScrollBar()->setRange(0, std::max(height - viewport()->height(), 0));
  verticalScrollBar()->setPageStep(viewport()->height());
  verticalScrollBar()->setValue(tops_[page] - kSurround + qRound(offset * scale_));
  SetPage(page);
  viewport()->update();
  emit ZoomChanged();
}

void PageView::SetPage(int index) {
  if (std::exchange(page_, index) != index) emit PageChanged(index);
}

}  // namespace meldrux::print
