#include "registers/ui/schedule_days.h"

#include "platform/widgets/commands.h"
#include "platform/widgets/layout.h"
#include "registers/schedule_rules.h"
#include "registers/ui/weekday_captions.h"

namespace meldrux {
namespace {

constexpr int kWeek = 7;
constexpr int kColumns = 4;

// A week takes two lines, filled column by column. A rolling cycle runs down all four lines.
struct Place {
  int Line() const { return week * 2 + weekday % 2; }
  int Column() const { return weekday / 2; }
  int RollingDay() const { return weekday == kWeek - 1 ? 13 + week : Column() * 4 + Line() + 1; }

  int week;     // 0 or 1.
  int weekday;  // From Monday, 0.
};

void GreyWhenOff(QCheckBox* box) {
  QPalette palette;
  if (!box->isChecked()) palette.setColor(QPalette::WindowText, Qt::gray);
  box->setPalette(palette);
}

}  // namespace

ScheduleDays::ScheduleDays(DataSet& schedules) : schedules_(schedules) {
  for (int day = 1; day <= kScheduleDays; ++day) days_.push_back(MakeDay(day));
  // Each column of days is a box, its hours and a gap.
  for (int column = 0; column < kColumns; ++column) cells_->setColumnStretch(column * 3 + 2, 1);
  Arrange(ScheduleKind::OneWeek);
  On(&schedules, &DataSet::ValueChanged, this,
     [this] { Arrange(schedules_.As<ScheduleKind>("DGR_VEIDS")); });
}

ScheduleDays::Day ScheduleDays::MakeDay(int day) {
  auto* box = new DbCheckBox(schedules_, ScheduleFlagField(day), {});
  auto* hours = new DbEdit(schedules_, ScheduleHoursField(day));
  hours->SetWidth(4);
  GreyWhenOff(box);
  On(box, &QCheckBox::toggled, this, [box] { GreyWhenOff(box); });
  On(box, &QCheckBox::clicked, this, [this, box, hours] {
    if (!box->isChecked() && schedules_.IsEditing()) schedules_.Clear(hours->Field());
  });
  On(hours, &QLineEdit::textEdited, this, [this, day] { FollowTypedHours(day); });
  return {box, hours};
}

void ScheduleDays::FollowTypedHours(int day) {
  DbEdit* edit = days_[day - 1].hours;
  bool is_number = false;
  const int hours = edit->text().toInt(&is_number);
  if (!is_number || !schedules_.IsEditing()) return;
  if (hours == 0) edit->clear();
  schedules_.Set(ScheduleFlagField(day), hours > 0);
}

void ScheduleDays::Arrange(ScheduleKind kind) {
  if (std::exchange(arranged_for_, kind) == kind) return;
  const bool rolling = kind == ScheduleKind::Rolling;
  while (QLayoutItem* item = cells_->takeAt(0)) delete item;

  std::vector<Place> places(kScheduleDays);
  for (int i = 0; i < kScheduleDays; ++i) places[i] = {.week = i / kWeek, .weekday = i % kWeek};
  // Tab goes through the days in the order in which they are added.
  if (rolling) std::ranges::sort(places, {}, &Place::RollingDay);

  for (const Place& place : places) {
    const int index = place.week * kWeek + place.weekday;
    const int day = rolling ? place.RollingDay() : ScheduleDayFromMonday(index);
    const auto [box, hours] = days_[day - 1];
    box->setText(rolling ? QString("%1. diena").arg(day) : kWeekdayCaptions[place.weekday]);
    box->setObjectName(QString("DBCheckBox%1").arg(index + 1 + place.week));
    hours->setObjectName(QString("DBEdit%1").arg(index + 1));
    schedules_.Options(hours->Field()).label = box->text();
    cells_->addWidget(box, place.Line(), place.Column() * 3);
    cells_->addWidget(hours, place.Line(), place.Column() * 3 + 1);
    const bool shown = place.week == 0 || rolling || kind == ScheduleKind::TwoWeeks;
    box->setVisible(shown);
    hours->setVisible(shown);
  }
  SetTabOrderByLayout(window());
}

}  // namespace meldrux
