#pragma once

#include <QGridLayout>
#include <QLabel>

#include "core/ui/day_cell.h"
#include "core/ui/day_code_menu.h"
#include "core/worktime/day_string.h"

namespace meldrux {

// A month's time sheet to read and to type over: a column for each week, Monday at the top.
//
// Tab, Down and Up go from day to day. A double click, F4 or Alt+Down opens the menu of codes, and
// so does leaving a cell whose text makes no sense.
class MonthGrid : public QWidget {
  Q_OBJECT

 public:
  // The places for days, counted from 0: enough for 31 days that start on a Sunday.
  static constexpr int kSlots = 37;

  // Makes what stands in a slot out of the day's number and its cell.
  using BoxMaker = std::function<QWidget*(int slot, QLabel* number, TabeleEdit* cell)>;

  // By default a slot holds only those two, and the cells are "Day1E", "Edit1" ... "Edit36".
  explicit MonthGrid(SheetUse use, const BoxMaker& make_box = {});

  // A day that the sheet does not reach is outside employment; in a closed month, a day off.
  void SetSheet(QDate month, const TimeSheet& sheet);
  // One code and one count of minutes for every day of the month.
  TimeSheet Sheet() const;

  // Call it before saving: takes over what is typed and not yet left. False, with the focus on it
  // and the menu open, when a cell's text makes no sense.
  bool TakeTyped();

  void SetReadOnly(bool on);
  // Heads the weeks with their numbers, from the next SetSheet on.
  void ShowWeekNumbers();

  // Of the month that is shown; days count from 1.
  int Days() const { return month_.daysInMonth(); }
  int DayIn(int slot) const { return slot - SlotOf(1) + 1; }
  int SlotOf(int day) const { return month_.dayOfWeek() - 1 + day - 1; }
  TabeleEdit& Cell(int day) const { return *slots_[SlotOf(day)].cell; }

 signals:
  // The user has given a day another code or other minutes.
  void Changed();

 private:
  struct Slot {
    QWidget* box;
    QLabel* number;
    TabeleEdit* cell;
  };

  Slot MakeSlot(int slot, const BoxMaker& make_box);
  bool CellKey(int slot, const QKeyEvent& press);
  void CellLeft(TabeleEdit& cell);
  bool Take(TabeleEdit& cell);
  void OpenMenu(TabeleEdit& cell);
  void SetChosenCode(DayCode code);

  SheetUse use_;
  DayCodeMenu* menu_;
  QGridLayout* table_;
  std::vector<Slot> slots_;
  std::vector<QLabel*> week_numbers_;
  QDate month_;
  TabeleEdit* CurrentCell = nullptr;  // The one that the menu is for.
};

}  // namespace meldrux
