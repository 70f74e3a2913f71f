#include "payroll/calculation_status.h"

#include "core/data_module.h"

namespace meldrux {

EmployeeCounts GetAprStatus() {
  const Row counts = Db().Call("GET_APR_STATUS");
  return {.working = counts.Int("STRADA"),
          .not_working = counts.Int("NESTRADA"),
          .calculated = counts.Int("APR"),
          .not_calculated = counts.Int("NEAPR")};
}

CalculationStatus SettleCalculationStatus(const EmployeeCounts& counts) {
  DataSet& parameters = DataUnitXE().Parameters();
  const auto settle = [&](CalculationStatus status) {
    if (parameters.As<CalculationStatus>("APR_STATUS") == status) return;
    parameters.Edit();
    parameters.Set("APR_STATUS", status);
    parameters.Post();
  };
  if (counts.not_calculated == 0) settle(CalculationStatus::Calculated);
  if (counts.calculated == 0) settle(CalculationStatus::NotCalculated);

  const bool has_lines = Db().SelectValue(R"(
      SELECT COUNT(*) FROM N_PRM p
      WHERE EXISTS (SELECT 1 FROM A_PPM l WHERE l.DATUMS = p.MEN_S AND l.APR_NR = p.APR_NR))")
                             .toInt() > 0;
  if (has_lines &&
      parameters.As<CalculationStatus>("APR_STATUS") == CalculationStatus::NotCalculated) {
    settle(CalculationStatus::PartlyCalculated);
  }
  return parameters.As<CalculationStatus>("APR_STATUS");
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
