#include "core/employee_month_status.h"

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/month_hold.h"
#include "core/months.h"

namespace meldrux {
namespace {

// Calculated is who has lines of a salary run, or of an interim run that is still open.
void SetStatuses() {
  Db().Execute(R"(
      UPDATE N_KADRI k SET APR_STATUS = IIF(EXISTS (
          SELECT 1 FROM A_PPM l JOIN A_APR run ON run.APR_NR = l.APR_NR + 0
          WHERE l.ISKADRI = k.ISN AND l.DATUMS = :men_s
            AND (run.VEIDS = :salary OR run.VEIDS <> :advance AND run.STATUS <> :closed)), 1, 0)
      WHERE APR_STATUS <> :not_employed)",
               {{"men_s", OpenMonth()},
                {"salary", CalculationKind::Salary},
                {"advance", CalculationKind::Advance},
                {"closed", CalculationStatus::Closed},
                {"not_employed", CalculationStatus::NotEmployed}});
}

// The figures are whatever the card holds, so that none of another month's stays behind.
void LoadFigures() {
  QStringList figures;
  QStringList assignments;
  const Result card = Db().Run("SELECT FIRST 0 * FROM A_PPM_KARTE", {});
  for (const Column& column : *card.columns) {
    if (column.name == "ISN" || column.name == "ISKADRI" || column.name == "DATUMS") continue;
    figures << "c." + column.name;
    assignments << QString("%1 = card.%1").arg(column.name);
  }
  Db().Execute(QString(R"(
      MERGE INTO N_KADRI k
      USING (SELECT e.ISN, %1 FROM N_KADRI e
             LEFT JOIN A_PPM_KARTE c ON c.ISKADRI = e.ISN AND c.DATUMS = :men_s
             WHERE e.APR_STATUS <> :not_employed) card ON k.ISN = card.ISN
      WHEN MATCHED THEN UPDATE SET %2)")
                   .arg(figures.join(", "), assignments.join(", ")),
               {{"men_s", OpenMonth()}, {"not_employed", CalculationStatus::NotEmployed}});
}

// Only an employment agreement earns a vacation.
void CarryVacationDays() {
  Db().Execute(R"(
      UPDATE N_KADRI k SET VAC_DAYS_START = (
          SELECT a.VAC_DAYS_END FROM A_ARC a
          WHERE a.ISKADRI = k.ISN AND a.ISARCPRM = (SELECT ISN FROM A_ARCPRM WHERE MEN_S = :men_s))
      WHERE COALESCE(AGREEMENT_TYPE, 0) = 0)",
               {{"men_s", AddMonths(OpenMonth(), -1)}});
  Db().Execute(R"(
      UPDATE N_KADRI
      SET VAC_DAYS_START = 0, VAC_DAYS_END = 0, VAC_AMT_START = 0, VAC_TAX_AMT_START = 0
      WHERE AGREEMENT_TYPE > 0)");
}

}  // namespace

void RefreshEmployeeMonthStatus() {
  SetStatuses();
  LoadFigures();
  CarryVacationDays();
}

void SetCalculationStatus(CalculationStatus status) {
  Db().Execute("UPDATE N_PRM SET APR_STATUS = :status", {{"status", status}});
  CopyCalculationToItsRow();
}

void CopyCalculationToItsRow() {
  Db().Execute(R"(
      MERGE INTO A_APR a USING N_PRM p ON a.MEN_S = p.MEN_S AND a.STATUS IS DISTINCT FROM :closed
      WHEN MATCHED THEN UPDATE SET NOS = p.APR_NOS, APR_NR = p.APR_NR, STATUS = p.APR_STATUS)",
               {{"closed", CalculationStatus::Closed}});
}

CalculationStatus CountedCalculationStatus() {
  const Row counts = Db().SelectOne(
      "SELECT COUNT(*) EMPLOYED, SUM(IIF(APR_STATUS = :waiting, 1, 0)) WAITING FROM N_KADRI "
      "WHERE APR_STATUS <> :not_employed",
      {{"waiting", CalculationStatus::NotCalculated},
       {"not_employed", CalculationStatus::NotEmployed}});
  // Nobody to count: the status stays what the last run or cancel made it.
  if (counts.Int("EMPLOYED") == 0) {
    return Db().SelectOne("SELECT APR_STATUS FROM N_PRM").As<CalculationStatus>("APR_STATUS");
  }
  const int waiting = counts.Int("WAITING");
  if (waiting == 0) return CalculationStatus::Calculated;
  return waiting == counts.Int("EMPLOYED") ? CalculationStatus::NotCalculated
                                           : CalculationStatus::PartlyCalculated;
}

// A salary or an interim calculation counts as its employees stand; an advance, whose employees
// keep their status, as made in part.
void SetEditedMonthStatus() {
  const bool advance = Db().SelectValue("SELECT APR_VEIDS FROM N_PRM").toInt() ==
                       static_cast<int>(CalculationKind::Advance);
  SetCalculationStatus(advance ? CalculationStatus::PartlyCalculated : CountedCalculationStatus());
}

void CancelEmployeeCalculation(int iskadri) {
  HoldMonthForEdit();
  Db().Call("ATC_VUDU", {{"iskadri", iskadri}, {"visus", 0}});
  SetEditedMonthStatus();
}

namespace {

// A run's claim is committed with the run's next hundred employees, a fraction of a second later;
// each attempt waits for the lock's timeout, and one that ends with the run's commit leaves a
// conflict behind that the next one gets past.
constexpr int kEmployeeAttempts = 2;

}  // namespace

EmployeeBeingCalculated::EmployeeBeingCalculated()
    : Error("Šo darbinieku pašlaik aprēķina cits lietotājs. Mēģiniet vēlreiz.") {}

CalculationStatus HoldEmployeeForEntry(int iskadri) {
  for (int attempt = 1;; ++attempt) {
    try {
      return Db()
          .SelectOne("SELECT APR_STATUS FROM N_KADRI WHERE ISN = :isn WITH LOCK",
                     {{"isn", iskadri}})
          .As<CalculationStatus>("APR_STATUS");
    } catch (const DbError& error) {
      // A run that let him go leaves a conflict behind; the next attempt reads what it wrote.
      if (error.Cause() != DbError::Kind::Conflict) throw;
      if (attempt >= kEmployeeAttempts) throw EmployeeBeingCalculated();
    }
  }
}

QString ClosedPayStays(const QString& employee_name, QDate month) {
  return QString(
             "%1 alga par %2 jau ir noslēgta; to vairs nepārrēķina, un šīs izmaiņas tajā "
             "neparādīsies.")
      .arg(employee_name.trimmed(), MonthCaption(month));
}

QString ClosedPayStays(const ToldRecords& employees, QDate month) {
  if (employees.Count() == 1) return ClosedPayStays(employees.Shown().front(), month);
  return employees.Text(QString("Šo darbinieku alga par %1 jau ir noslēgta; to vairs nepārrēķina, "
                                "un šīs izmaiņas tajā neparādīsies:")
                            .arg(MonthCaption(month)));
}

QString ClosedPaySaveForNextMonth(const QString& employee_name, QDate month) {
  return QString(
             "%1 alga par %2 jau ir noslēgta, un šo ierakstu tajā vairs neizmaksās. Vai "
             "saglabāt to nākamajam mēnesim (%3)? Tad to aprēķinās, kad būs atvērts tas "
             "mēnesis.")
      .arg(employee_name.trimmed(), MonthCaption(month), MonthCaption(AddMonths(month, 1)));
}

bool SetBackToBeCalculated(int iskadri) {
  HoldMonthForEdit();
  if (HoldEmployeeForEntry(iskadri) != CalculationStatus::Calculated) return false;
  CancelEmployeeCalculation(iskadri);
  return true;
}

bool AwaitNewlyEmployed(int iskadri) {
  HoldMonthForEdit();
  if (HoldEmployeeForEntry(iskadri) != CalculationStatus::NotCalculated ||
      Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt() !=
          static_cast<int>(CalculationStatus::Calculated)) {
    return false;
  }
  SetEditedMonthStatus();
  return true;
}

void RereadCalculationRows() {
  TDataUnitXE& module = DataUnitXE();
  for (DataSet* rows : {&module.PrmTable, &module.KadriQuery}) {
    if (rows->IsOpen()) rows->Reopen();
  }
}

}  // namespace meldrux
