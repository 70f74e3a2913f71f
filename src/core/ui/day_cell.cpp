#include "core/ui/day_cell.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>

#include "platform/widgets/capitals.h"

namespace meldrux {
namespace {

constexpr char kLongestText[] = "24:59";

struct Colours {
  QColor ground;
  QColor text;
};

Colours ColoursOf(DayCode code) {
  const QPalette usual = QApplication::palette();
  const QColor text = usual.color(QPalette::Text);
  const QColor free_day = usual.color(QPalette::Window);
  if (IsWorkedDayCode(code)) {
    return {usual.color(QPalette::Base), IsHolidayWorkCode(code) ? Qt::red : text};
  }
  // The bright grounds take black letters in a dark theme too.
  switch (code) {
    case DayCode::SickA:
    case DayCode::SickB:
      return {Qt::green, Qt::black};
    case DayCode::Unjustified:
      return {Qt::red, Qt::black};
    case DayCode::DayOff:
      return {free_day, Qt::darkGray};
    case DayCode::Holiday:
      return {free_day, Qt::red};
    default:
      return IsAbsenceCode(code) ? Colours{Qt::cyan, Qt::black} : Colours{free_day, text};
  }
}

bool IsWithinWindow(const QFocusEvent& event) {
  return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

}  // namespace

TabeleEdit::TabeleEdit(QWidget* parent) : QLineEdit(parent) {
  QFont fixed_pitch = font();
  fixed_pitch.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  setFont(fixed_pitch);
  setAlignment(Qt::AlignCenter);
  setMaxLength(static_cast<int>(qstrlen(kLongestText)));
  setValidator(new Capitals(this));
}

void TabeleEdit::SetDay(SheetDay day) {
  Tag = day.code;
  minutes_ = day.minutes;
  PaintDayCell(*this);
}

QSize TabeleEdit::sizeHint() const {
  const int margins = 2 * fontMetrics().averageCharWidth();
  return {fontMetrics().horizontalAdvance(kLongestText) + margins, QLineEdit::sizeHint().height()};
}

void TabeleEdit::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit Clicked();
}

void TabeleEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit DoubleClicked();
}

void TabeleEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (IsWithinWindow(*event)) emit Entered();
}

void TabeleEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (IsWithinWindow(*event)) emit Exited();
}

void PaintDayCell(TabeleEdit& cell) {
  const Colours colours = ColoursOf(cell.Tag);
  QPalette palette = cell.palette();
  palette.setColor(QPalette::Base, colours.ground);
  palette.setColor(QPalette::Text, colours.text);
  cell.setPalette(palette);

  const QString text = DayText(cell.Day());
  if (!text.isEmpty() || cell.Tag == DayCode::NotEmployed) cell.setText(text);
}

bool ParseDayCell(TabeleEdit& cell) {
  const std::optional<SheetDay> day = ParseDayText(cell.text(), cell.Tag);
  if (!day) return false;
  cell.Tag = day->code;
  cell.set_minutes(day->minutes);
  return true;
}

}  // namespace meldrux
