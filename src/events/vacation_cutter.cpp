#include "events/vacation_cutter.h"

#include "events/absence_snapshot.h"
#include "events/vacation.h"
#include "events/working_year.h"

namespace meldrux {
namespace {

using Describe = QString (*)(const Record& vacation);

// What the part before a cut takes along when it becomes a row of its own. The additional days stay
// with the part after it. `IGNORE` goes along so that days already paid are not paid again.
constexpr std::array kInheritedColumns = {"ISKADRI",
                                          "ISIM",
                                          "DATUMS",
                                          "IGNORE",
                                          "KODS1",
                                          "SUMMA",
                                          "DAT_1",
                                          "DAT_2",
                                          "DAT_3",
                                          "YESNO",
                                          "YESNO1",
                                          "YESNO2",
                                          "TXT1",
                                          "MINUTES",
                                          "TXT1_MEN2",
                                          "MINUTES_MEN2",
                                          "WEB_STATUS",
                                          "DARBA_LAIKS_ST_NO",
                                          "DARBA_LAIKS_MIN_NO",
                                          "DARBA_LAIKS_ST_LIDZ",
                                          "DARBA_LAIKS_MIN_LIDZ",
                                          "ATPUTAS_LAIKS_ST",
                                          "ATPUTAS_LAIKS_MIN",
                                          "IZMAKSAS_DATUMS",
                                          "IZMAKSAS_LAIKS"};

Rows VacationsTouching(int employee, const Period& period) {
  return Db().Select(R"(
      SELECT * FROM A_IZM
      WHERE ISKADRI = :employee AND ISIM = :kind AND DAT_S <= :last_day AND DAT_B >= :first_day
      ORDER BY ISN + 0)",
                     {{"employee", employee},
                      {"kind", EventKind::Vacation},
                      {"first_day", period.from},
                      {"last_day", period.to}});
}

// The columns that change when `part`, a copy of `whole`, is left with only these days.
Params PartValues(Row part, const Row& whole, const Period& days, Describe describe) {
  Params values = {
      {"DAT_S", days.from}, {"DAT_B", days.to}, {"TXT2", QString::number(days.Days())}};
  for (const Param& value : values) part.Set(value);
  values.emplace_back("IZM_TEXT", EventRow::FitDescription(describe(part)));
  std::ranges::copy(SnapshotValues(part, whole), std::back_inserter(values));
  return values;
}

void SplitOff(const Row& whole, const Period& days, Describe describe) {
  Row part = whole;
  part.Set({"KODS", Null()});
  Params values = PartValues(part, whole, days, describe);
  for (const QString column : kInheritedColumns) {
    if (std::ranges::find(values, column, &Param::name) != values.end()) continue;
    values.emplace_back(column, whole.Value(column));
  }
  values.insert(values.end(), {{"WEB_DARB_SKAT", false}, {"WEB_SUPV_SKAT", false}});
  Db().Insert("A_IZM", values);
}

void Cut(const Row& vacation, const Period& gap, Describe describe) {
  const Period before{vacation.Date("DAT_S"), gap.from.addDays(-1)};
  const Period after{gap.to.addDays(1), vacation.Date("DAT_B")};
  const int key = vacation.Int("ISN");
  if (before.IsEmpty() && after.IsEmpty()) {
    Db().Execute("DELETE FROM A_IZM WHERE ISN = :isn", {{"isn", key}});
    return;
  }
  const Params left = PartValues(vacation, vacation, after.IsEmpty() ? before : after, describe);
  if (!before.IsEmpty() && !after.IsEmpty()) SplitOff(vacation, before, describe);
  Db().Update("A_IZM", key, left);
}

QString RecalledVacationText(const Record& vacation) {
  return "Kārtējais atvaļinājums:  " + EventPeriodText(vacation);
}

// As VacationsTouching finds them, by both dates as they stand.
bool Touches(const Period& vacation, const Period& sheet) {
  return vacation.from.isValid() && vacation.to.isValid() && vacation.from <= sheet.to &&
         vacation.to >= sheet.from;
}

}  // namespace

bool VacationPeriods::MayTouch(int employee, const Period& sheet) {
  if (!periods_) {
    periods_.emplace();
    for (const Row& vacation :
         Db().Select("SELECT DAT_S, DAT_B FROM A_IZM WHERE ISKADRI = :employee AND ISIM = :kind",
                     {{"employee", employee}, {"kind", EventKind::Vacation}})) {
      periods_->push_back(EventPeriod(vacation));
    }
  }
  return std::ranges::any_of(*periods_,
                             [&](const Period& vacation) { return Touches(vacation, sheet); });
}

void VacationPeriods::Add(const Period& vacation) {
  if (periods_) periods_->push_back(vacation);
}

void CutVacationsByRecall(int employee, const Period& recall) {
  for (const Row& vacation : VacationsTouching(employee, recall)) {
    if (VacationKindOf(vacation) == VacationKind::Annual) {
      Cut(vacation, recall, RecalledVacationText);
    }
  }
}

void CutVacationsBySickLeave(int employee, const Period& sheet) {
  EmployeeWorkTime work_time(employee);
  for (const Row& vacation : VacationsTouching(employee, sheet)) {
    if (VacationKindOf(vacation) == VacationKind::Compensation) continue;
    const Period taken = sheet.Within(EventPeriod(vacation));
    if (work_time.GetPeriodWorkDays(taken).working > 0) {
      Cut(vacation, sheet, BuildVacationText);
      // Unpaid leave put the working year off by its days, and now has fewer.
      GiveBackUnpaidDays(vacation, taken.Days());
    }
  }
}

}  // namespace meldrux
