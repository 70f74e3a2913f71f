#pragma once

#include <QLineEdit>

#include "core/worktime/day_code.h"

namespace meldrux {

// One day of a time sheet, to read and to type over. It keeps the day's code and minutes apart from
// its text: PaintDayCell goes from them to the text, ParseDayCell back.
class TabeleEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TabeleEdit(QWidget* parent = nullptr);

  int minutes() const { return minutes_; }
  void set_minutes(int minutes) { minutes_ = minutes; }

  SheetDay Day() const { return {Tag, minutes_}; }
  // Takes the code and the minutes, and shows them.
  void SetDay(SheetDay day);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  DayCode Tag = DayCode::None;

 signals:
  void Clicked();
  void DoubleClicked();
  // The keyboard came from, or went to, another control of the window. A menu that opens over the
  // cell or a change of windows is neither.
  void Entered();
  void Exited();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int minutes_ = 0;
};

// Gives the cell the colours and the text of its code.
void PaintDayCell(TabeleEdit& cell);

// Takes the code and the minutes from what was typed. False, with nothing changed, when that is
// neither hours nor a code's letters.
bool ParseDayCell(TabeleEdit& cell);

}  // namespace meldrux
