#include "registers/schedule_rules.h"

#include "core/worktime/work_calendar.h"
#include "platform/formats/latvian.h"
#include "registers/labelled_note.h"

namespace meldrux {
namespace {

constexpr int kWeek = 7;

}  // namespace

int ScheduleDayFromMonday(int place) { return place / kWeek * kWeek + (place + 1) % kWeek + 1; }

bool IsEmptyRollingSchedule(const Record& schedule) {
  if (schedule.As<ScheduleKind>("DGR_VEIDS") != ScheduleKind::Rolling) return false;
  bool all_off = true;
  bool no_hours = true;
  for (int day = 1; day <= kScheduleDays; ++day) {
    all_off = all_off && schedule.Text(ScheduleFlagField(day)) == "F";
    no_hours = no_hours && schedule.Int(ScheduleHoursField(day)) < 1;
  }
  return all_off || no_hours;
}

int AverageDayHours(const Record& schedule) {
  double hours = 0;
  int days = 0;
  for (int day = 1; day <= kWeek; ++day) {
    if (!schedule.Flag(ScheduleFlagField(day))) continue;
    hours += schedule.Int(ScheduleHoursField(day));
    ++days;
  }
  return days == 0 ? 0 : static_cast<int>(RoundTo(hours / days, 0));
}

AuditNote ScheduleNote() {
  constexpr const char* kLabels[kWeek] = {
      "Pirmdiena: ",  "Otrdiena: ",  "Trešdiena: ", "Ceturtdiena: ",
      "Piektdiena: ", "Sestdiena: ", "Svētdiena: "};
  std::vector<NotePart> parts = {{"Darba grafiks: ", "DGR_NOS"}};
  for (int place = 0; place < kScheduleDays; ++place) {
    const int day = ScheduleDayFromMonday(place);
    parts.push_back({kLabels[place % kWeek], ScheduleFlagField(day)});
    parts.push_back({" ", ScheduleHoursField(day), "0"});
  }
  return LabelledNote(std::move(parts));
}

void InstallScheduleRules(DataSet& schedules) {
  schedules.before_post.Add([&schedules] {
    if (schedules.IsEditing()) schedules.Set("AVG_ST", AverageDayHours(schedules));
  });
  schedules.on_write.Add([](DataSet::Change change) {
    if (change != DataSet::Change::Delete) ClearDayStringCaches();
  });
}

}  // namespace meldrux
