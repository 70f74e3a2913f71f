#pragma once

#include <QButtonGroup>

#include "personnel/absence_calendar.h"
#include "personnel/employee_list.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/inputs.h"

class QMenu;

namespace meldrux {

// The listed employees' vacations and sick leaves in one month, a coloured cell a day.
class VacationView : public QWidget {
 public:
  // `filter` tells whom the employee list shows, for the printed schedule.
  explicit VacationView(std::function<EmployeeListFilter()> filter);

  DbGrid* Grid() const { return grid_; }
  // Reads the month's events anew.
  void Reload();

 private:
  using Absence = AbsenceCalendar::Absence;

  QLayout* MakeMonthBar();
  void ChooseMonth(int month);
  const Absence* AbsenceAt(const Record& employee, const QString& field) const;
  void ShowAbsenceMenu(const Absence& absence);
  void AddDocumentItems(int event);

  void PrintSchedule();

  std::function<EmployeeListFilter()> filter_;
  QDate month_;
  AbsenceCalendar calendar_;
  DbGrid* grid_;
  QMenu* menu_;
  NumberEdit* year_ = new NumberEdit("GadsEdit");
  QButtonGroup month_buttons_;
};

}  // namespace meldrux
