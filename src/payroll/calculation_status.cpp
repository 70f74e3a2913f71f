#include "payroll/calculation_status.h"

#include "core/data_module.h"
#include "core/month_hold.h"

namespace meldrux {

EmployeeCounts GetAprStatus() {
  const Row counts = Db().Call("GET_APR_STATUS");
  return {.working = counts.Int("STRADA"),
          .not_working = counts.Int("NESTRADA"),
          .calculated = counts.Int("APR"),
          .not_calculated = counts.Int("NEAPR")};
}

namespace {

CalculationStatus CountedFrom(const EmployeeCounts& counts, CalculationStatus stored) {
  // With nobody employed there is nobody to count: what the last run or cancel left stands, so
  // that a month without staff is closed after its run as any other.
  if (counts.working == 0) return stored;
  CalculationStatus status = stored;
  if (counts.not_calculated == 0) status = CalculationStatus::Calculated;
  if (counts.calculated == 0) status = CalculationStatus::NotCalculated;
  if (status != CalculationStatus::NotCalculated) return status;
  const bool has_lines = Db().SelectValue(R"(
      SELECT COUNT(*) FROM N_PRM p
      WHERE EXISTS (SELECT 1 FROM A_PPM l WHERE l.DATUMS = p.MEN_S AND l.APR_NR = p.APR_NR))")
                             .toInt() > 0;
  return has_lines ? CalculationStatus::PartlyCalculated : status;
}

}  // namespace

SettledStatus SettleCalculationStatus() {
  // The other connections are seen as they are when the transaction first looks at them.
  Db().Commit();
  SettledStatus settled;
  {
    UnitOfWork unit;
    const bool held = HoldMonthIfFree();
    settled.counts = GetAprStatus();
    const Row parameters = Db().SelectOne("SELECT APR_STATUS, APR_VEIDS FROM N_PRM");
    const auto stored = parameters.As<CalculationStatus>("APR_STATUS");
    settled.counted = held ? CountedFrom(settled.counts, stored) : stored;
    // Interim payments are never complete: more of them may come this month.
    const bool interim = parameters.As<CalculationKind>("APR_VEIDS") == CalculationKind::Interim;
    settled.status = held && interim && settled.counted == CalculationStatus::Calculated
                         ? CalculationStatus::PartlyCalculated
                         : settled.counted;
    if (settled.status != stored) {
      Db().Execute("UPDATE N_PRM SET APR_STATUS = :status", {{"status", settled.status}});
    }
    unit.Commit();
  }
  DataUnitXE().Parameters().RefreshRow();
  return settled;
}

void PostCalculationChoice(const ShownCalculation& stored) {
  DataSet& parameters = DataUnitXE().Parameters();
  if (!parameters.IsModified()) return parameters.Post();
  const ShownCalculation chosen = ShownCalculation::AsShown();
  // The other connections are seen as they are when the transaction first looks at them.
  Db().Commit();
  UnitOfWork unit;
  HoldCalculationForChoice(stored, chosen != stored);
  parameters.Post();
  unit.Commit();
}

RunCommands CommandsFor(CalculationKind kind, CalculationStatus status, RunCommands now) {
  using enum CalculationStatus;
  if (status == NotCalculated) {
    return {.calculate = true, .cancel = true, .close = false, .number_and_kind = true};
  }
  if (status != Calculated && status != PartlyCalculated) return now;
  const bool again = kind == CalculationKind::Advance || status == PartlyCalculated;
  return {.calculate = again, .cancel = true, .close = true, .number_and_kind = false};
}

QList<int> OfferedCalculationNumbers() {
  const Row taken = Db().SelectOne("SELECT LIST(a.APR_NR) TAKEN FROM A_APR a");
  const int own = DataUnitXE().Parameters().Int("APR_NR");
  QList<int> numbers;
  const QStringList held = taken.Text("TAKEN").split(u',', Qt::SkipEmptyParts);
  for (int number = kFirstCalculationNumber; number <= kLastCalculationNumber; ++number) {
    if (number == own || !held.contains(QString::number(number))) numbers << number;
  }
  return numbers;
}

}  // namespace meldrux
