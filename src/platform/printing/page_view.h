#pragma once

#include <QAbstractScrollArea>

#include "platform/printing/page.h"

namespace meldrux::print {

// Shows pages one under another, drawing only those in sight.
class PageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  enum class Fit { None, Width, WholePage };

  // `pages` is not empty and outlives the view.
  PageView(const Pages& pages, QWidget* parent);

  int page() const { return page_; }
  void GoToPage(int index);

  // 1 is the size of the paper.
  double zoom() const { return zoom_; }
  Fit fit() const { return fit_; }
  void SetZoom(double zoom);
  void SetFit(Fit fit);
  void ZoomIn();
  void ZoomOut();

  // Marks an area of a page, in millimetres, and scrolls to it.
  void Highlight(int index, const QRectF& area);
  void ClearHighlight();

 signals:
  void PageChanged(int index);
  void ZoomChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QRect PageRect(int index) const;
  int PageAt(int y) const;
  void Rearrange();
  void SetPage(int index);

  const Pages& pages_;
  QSizeF largest_;
  std::vector<int> tops_;  // of the pages, in pixels from the start of the document
  double zoom_ = 1;
  double scale_ = 1;  // pixels for a millimetre
  Fit fit_ = Fit::Width;
  int page_ = 0;
  int highlighted_page_ = -1;
  QRectF highlight_;
};

}  // namespace meldrux::print
