#pragma once

#include <QGridLayout>

#include "core/worktime/work_schedule.h"
#include "platform/widgets/db_controls.h"

namespace meldrux {

// The fourteen days of the current schedule, each a box and its hours, laid out as its kind asks.
class ScheduleDays : public QGroupBox {
 public:
  explicit ScheduleDays(DataSet& schedules);

 private:
  struct Day {
    DbCheckBox* box;
    DbEdit* hours;
  };

  Day MakeDay(int day);
  void FollowTypedHours(int day);
  void Arrange(ScheduleKind kind);

  DataSet& schedules_;
  QGridLayout* cells_ = new QGridLayout(this);
  std::vector<Day> days_;  // From day 1.
  std::optional<ScheduleKind> arranged_for_;
};

}  // namespace meldrux
