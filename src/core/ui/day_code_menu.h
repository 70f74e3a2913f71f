#pragma once

#include <QMenu>

#include "core/worktime/day_code.h"

namespace meldrux {

// Which sheet a menu is for. A plan offers no absences, a closed month fewer than the open one.
enum class SheetUse { Actual, Planned, Archived };

// Offers the codes that a day of a time sheet may be given.
class DayCodeMenu : public QMenu {
  Q_OBJECT

 public:
  DayCodeMenu(SheetUse use, QWidget* parent);

  // Opens just below the cell of a day that has this code now.
  void Offer(DayCode current, const QWidget& cell);

 signals:
  void Chosen(meldrux::DayCode code);

 private:
  struct Item {
    QString text;
    DayCode code;
  };

  void AddItems(QMenu* menu, const std::vector<Item>& items);
  void AddHours();
  void AddAbsences(SheetUse use);

  QAction* holiday_hours_ = nullptr;
  DayCode current_ = DayCode::None;
};

}  // namespace meldrux
