#pragma once

#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

namespace meldrux {

inline constexpr char kProgramIcon[] = ":/pictures/meldrux.svg";
inline constexpr char kSplashPicture[] = ":/pictures/splash.svg";
inline constexpr char kToolbarPicture[] = ":/pictures/toolbar.svg";

// A drawing stretched over the whole widget, behind its children; sharp on any screen.
class SvgPicture : public QWidget {
 public:
  explicit SvgPicture(const QString& file) : drawing_(file) {}

  bool IsPictureShown() const { return shown_; }
  void SetPictureShown(bool shown) {
    shown_ = shown;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (shown_) drawing_.render(&painter, rect());
  }

 private:
  QSvgRenderer drawing_;
  bool shown_ = true;
};

}  // namespace meldrux
