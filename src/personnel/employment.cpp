#include "personnel/employment.h"

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/employee_record.h"
#include "core/months.h"
#include "core/rights.h"

namespace meldrux {
namespace {

// clang-format off
constexpr const char* kCopiedAsTheyAre[] = {
    "ISSTRV", "ISAMATS", "ISDGR", "FOTO", "PIEZIMES", "IZGLITIBAS_APR", "PAP_IZGLITIBAS_APR",
    "DZG", "DAT_NO", "DAT_LIDZ", "VA_DAT", "AT_IZD_DAT", "AT_DER_LIDZ", "PAS_DER", "PAS_DAT",
    "IESN_GRAM", "NEW_VUDU_DAT", "DAT_I", "IZB_GRAM", "VIRSST_FROM", "VIRSST_TO", "NERZ_DOC_DAT",
    "NERZ_DOC_DER"};

constexpr const char* kCopiedReferences[] = {
    "ISIZGL", "ISSPEC", "ISTAUTIBA", "ISPILS", "ISBANK", "ISSUPERVISOR"};

constexpr const char* kCopiedNumbers[] = {
    "ISISIBANK", "PEC_ST", "VA_KATEG", "IR_NEAPL_MIN", "NAV_SN", "ZIME3", "NEREZID", "GIM_STAV",
    "ISSKOLA", "INVALIDS", "INVALIDS3", "HAS_RISK", "AGREEMENT_TYPE", "AGREEMENT_TYPE2",
    "NO_SALARY", "NEW_ZIME3", "DGR_NED", "AUT_IZD_NORMA", "VUDU", "NEW_VUDU"};

constexpr const char* kCopiedTexts[] = {
    "UZVARDS", "VARDS", "DZ_VIETA", "TELEFONS", "PER_KODS", "VS", "TL", "STATUS", "PENSIONARS",
    "PENSIONARS_IZD", "GR_KODS", "GR_IZSN", "VA_NR", "AT_NR", "AT_KATEG", "AM_MARKA", "AM_NR",
    "PAS_SER", "PAS_NR", "PAS_IZD", "COUNTRY", "COUNTRY_SHORT", "BANK_PASS", "BANK_KONTS",
    "KARTES_NR", "CC", "PROJ", "BRAND", "PERS_KONTS", "LIGUMA_NR", "EPASTS", "NEW_VUDU_TL",
    "ADR_STREET", "ADR_CITY", "ADR_INDEX", "FAKT_ADR_STREET", "FAKT_ADR_CITY", "FAKT_ADR_INDEX",
    "NERZ_DOC_NR", "MAK_KODS", "FIN_KODS"};
// clang-format on

QDate LatestVacationOrder(int employee) {
  return Db()
      .SelectValue(R"(
          SELECT MAX(D.DOK_DAT_NO) FROM A_DOK D
          JOIN N_PAVELE T ON T.ISN = D.ISPAVELE
          JOIN A_DOK_VEIDS V ON V.ISN = T.PAV_VEIDS
          WHERE D.ISKADRI = :ISN AND V.CH_ATVAL = 1)",
                   {{"ISN", employee}})
      .toDate();
}

}  // namespace

QDate WorkingYearEnd(QDate start) {
  const QDate anniversary = start.addYears(1);
  // 29 February has no anniversary, and the 28th that stands in for it is the year's last day.
  return anniversary.day() == start.day() ? anniversary.addDays(-1) : anniversary;
}

void ComputeVacationPeriod(DataSet& employees) {
  if (employees.IsEmpty() || employees.IsEditing()) return;
  const QDate hired = employees.Date("DAT_NO");
  if (!employees.IsNull("VAC_PERIOD_FROM") || hired.isNull()) return;
  // Looking at a card changes nothing for whom may only look; the next user who may change it
  // fills it in.
  if (!HasRight(Right::Employees, Access::Write)) return;

  const QDate order = LatestVacationOrder(employees.Key());
  const QDate start = order.isValid() ? hired.addYears(order.year() - hired.year()) : hired;
  // The row on screen may be older than a working year that another user has given him since.
  try {
    Db().Execute(
        R"(UPDATE N_KADRI SET VAC_PERIOD_FROM = :VAC_FROM, VAC_PERIOD_TO = :VAC_TO
           WHERE ISN = :ISN AND VAC_PERIOD_FROM IS NULL)",
        {{"VAC_FROM", start}, {"VAC_TO", WorkingYearEnd(start)}, {"ISN", employees.Key()}});
  } catch (const DbError& error) {
    // Another user holds his row, as a run does an employee it has claimed until it has paid the
    // next hundred. The working year only follows from his dates, and the card is not to wait for
    // it: the refused update is undone by itself, and the next showing fills the year in.
    if (error.Cause() != DbError::Kind::Conflict) throw;
    return;
  }
  Db().Commit();
  employees.RefreshRow();
}

bool IsEmployedInOpenMonth(const Record& employee) {
  return employee.Date("DAT_NO") <= OpenMonthEnd() &&
         (employee.IsNull("DAT_LIDZ") || employee.Date("DAT_LIDZ") >= OpenMonth());
}

CalculationStatus EmploymentStatus(const EmploymentDates& dates, QDate month) {
  const bool after = dates.hired > MonthEnd(month);
  const bool before = dates.dismissed.isValid() && dates.dismissed < MonthStart(month);
  return after || before ? CalculationStatus::NotEmployed : CalculationStatus::NotCalculated;
}

void StartEmployment(DataSet& employee, const EmploymentDates& dates) {
  employee.Set({{"DAT_NO", dates.hired},
                {"DAT_LIDZ", dates.dismissed},
                {"VAC_PERIOD_FROM", dates.hired},
                {"VAC_PERIOD_TO", WorkingYearEnd(dates.hired)}});
  GiveEmploymentStatus(employee);
}

void GiveEmploymentStatus(DataSet& employee) {
  if (!employee.IsInserting() || employee.IsNull("DAT_NO")) return;
  const EmploymentDates dates{.hired = employee.Date("DAT_NO"),
                              .dismissed = employee.Date("DAT_LIDZ")};
  employee.Set("APR_STATUS", EmploymentStatus(dates, EmployeeMonthRead(employee)));
}

void CopyEmployeeFields(const Record& source, DataSet& copy) {
  for (const char* field : kCopiedAsTheyAre) copy.Set(field, source.Value(field));
  for (const char* field : kCopiedNumbers) copy.Set(field, source.Double(field));
  for (const char* field : kCopiedTexts) copy.Set(field, source.Text(field));
  for (const char* field : kCopiedReferences) {
    if (source.Int(field) != 0) copy.Set(field, source.Int(field));
  }
  const auto status = source.As<CalculationStatus>("APR_STATUS");
  if (status != CalculationStatus::Calculated) copy.Set("APR_STATUS", status);
}

}  // namespace meldrux
