#include "core/employee_record.h"

#include "core/audit.h"
#include "core/calculation_state.h"
#include "core/confirmations.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/months.h"

namespace meldrux {
namespace {

struct FieldText {
  const char* field;
  const char* text;
};

constexpr FieldText kRequiredNames[] = {{"UZVARDS", "Ir jāievada uzvārds!"},
                                        {"VARDS", "Ir jāievada vārds!"}};

constexpr FieldText kRequiredNumbers[] = {{"ISSTRV", "Jāizvēlas struktūrvienība!"},
                                          {"ISAMATS", "Jāizvēlas amats!"},
                                          {"ISDGR", "Jāizvēlas darba grafiks!"},
                                          {"VUDU", "Ir jāievada alga!"},
                                          {"TAB_NR", "Ir jāievada tabeles numurs!"}};

constexpr FieldText kNoteLabels[] = {{"VARDS", "Vards: "},
                                     {"UZVARDS", " Uzvards:"},
                                     {"TAB_NR", " Tebel.nr:"},
                                     {"PER_KODS", " Pers.kods:"},
                                     {"VUDU", " Zoze:"},
                                     {"TL", " St.likme:"},
                                     {"PEC_ST", " Apr.pēc st:"},
                                     {"ISSTRV", " Isstrv:"},
                                     {"ISAMATS", " Isamats:"},
                                     {"ISDGR", " IsDgr:"},
                                     {"ISSUPERVISOR", " Issupervisor:"},
                                     {"INVALIDS", " Invalīds:"},
                                     {"INVALIDS3", " Invalīds3:"},
                                     {"PENSIONARS", " Pensionārs:"},
                                     {"PENSIONARS_IZD", " Pensionārs izd.:"},
                                     {"IR_NEAPL_MIN", " Ir neapl.min:"},
                                     {"NAV_SN", " Nav soc.nod:"},
                                     {"HAS_RISK", " Ir riska.nod:"}};

QString EmployeeNote(const Record& employee) {
  QString note;
  for (const auto& [field, label] : kNoteLabels) {
    const bool is_reference = QLatin1String(field).startsWith(u"IS");
    note += label + (is_reference ? QString::number(employee.Int(field)) : employee.Text(field));
  }
  return note;
}

void KadriQueryAfterInsert(DataSet& employee) {
  employee.Set({{"TL", "F"},
                {"PEC_ST", 0},
                {"STATUS", "G"},
                {"TAB_NR", NextTabNumber()},
                {"APR_STATUS", CalculationStatus::NotCalculated},
                {"NEREZID", 0},
                {"NO_SALARY", 0},
                {"INVALIDS", 0},
                {"PENSIONARS", "F"},
                {"PENSIONARS_IZD", "F"},
                {"IR_NEAPL_MIN", 1},
                {"NAV_SN", 0},
                {"HAS_RISK", 0}});
}

// Later periods are opened by the closing of the month.
void OpenFirstOvertimePeriod(DataSet& employee) {
  const QDate hired = employee.Date("DAT_NO");
  if (hired < OpenMonth() || hired > OpenMonthEnd() || !employee.IsNull("VIRSST_FROM")) return;
  const QDate end = OvertimePeriodEnd(employee, hired);
  if (end.isValid()) employee.Set({{"VIRSST_FROM", hired}, {"VIRSST_TO", end}});
}

// Without a paying account an employee is in no bank list.
void GiveFirstCompanyAccount(DataSet& employee) {
  if (employee.Int("ISISIBANK") > 0) return;
  employee.Set("ISISIBANK", Db().SelectValue("SELECT MIN(ISN) FROM N_ISI_BANKAS").toInt());
}

void KadriQueryBeforePost(DataSet& employee) {
  if (const auto fault = EmployeeRecordFault(employee)) throw *fault;
  for (const auto& name : kRequiredNames) {
    employee.Set(name.field, employee.Text(name.field).trimmed());
  }
  OpenFirstOvertimePeriod(employee);
  if (employee.IsInserting()) GiveFirstCompanyAccount(employee);
  ConfirmUnorderedPost(employee);
}

// What his pay is worked out from: his salary, schedule and unit, the flags of the card, the days
// of his employment, of his tax card and of his overtime, his agreement and his birth date.
constexpr const char* kPayColumns[] = {
    "VUDU",           "ZIME3",          "TL",          "NEW_VUDU",  "NEW_ZIME3",    "NEW_VUDU_TL",
    "NEW_VUDU_DAT",   "ISDGR",          "DGR_NED",     "ISSTRV",    "PEC_ST",       "NO_SALARY",
    "PENSIONARS",     "PENSIONARS_IZD", "INVALIDS",    "INVALIDS3", "IR_NEAPL_MIN", "NAV_SN",
    "HAS_RISK",       "DAT_NO",         "DAT_LIDZ",    "STATUS",    "IESN_GRAM",    "IZB_GRAM",
    "AGREEMENT_TYPE", "AUT_IZD_NORMA",  "VIRSST_FROM", "VIRSST_TO", "DZG"};

bool ChangesPay(const DataSet& employee) {
  return std::ranges::any_of(kPayColumns, [&](const char* column) {
    return employee.Has(column) && !SameValue(employee.Value(column), employee.OldValue(column));
  });
}

}  // namespace

std::optional<FieldError> EmployeeNameFault(const Record& employee) {
  for (const auto& [field, message] : kRequiredNames) {
    if (employee.Text(field).trimmed().isEmpty()) return FieldError(field, message);
  }
  return std::nullopt;
}

std::optional<FieldError> EmployeeRecordFault(const Record& employee) {
  if (auto fault = EmployeeNameFault(employee)) return fault;
  for (const auto& [field, message] : kRequiredNumbers) {
    if (employee.Double(field) == 0) return FieldError(field, message);
  }
  return std::nullopt;
}

QDate OvertimePeriodEnd(const Record& employee, QDate from) {
  const int months = Db().SelectValue("SELECT VIRSST_MEN FROM N_DGR WHERE ISN = :ISN",
                                      {{"ISN", employee.Int("ISDGR")}})
                         .toInt();
  return months > 0 ? AddMonths(from, months).addDays(-1) : QDate();
}

void InstallEmployeeHooks(DataSet& employees) {
  PredictKeys(employees);
  employees.after_insert.Add([&employees] { KadriQueryAfterInsert(employees); });
  employees.before_post.Add([&employees] { KadriQueryBeforePost(employees); });
  AuditChanges(employees, EmployeeNote);
  // A calculated employee whose pay the change touches is to be calculated again, in the same
  // transaction, and so is one newly employed in the month; the parameters then show that not
  // everybody is.
  auto set_back = std::make_shared<bool>(false);
  employees.on_write.Add([&employees, set_back](DataSet::Change change) {
    if (change == DataSet::Change::Delete) return;
    const bool changed = change == DataSet::Change::Edit && ChangesPay(employees) &&
                         SetBackToBeCalculated(employees.Key());
    *set_back = AwaitNewlyEmployed(employees.Key()) || changed;
  });
  employees.after_post.Add([set_back] {
    if (std::exchange(*set_back, false)) DataUnitXE().Parameters().Reopen();
  });
}

}  // namespace meldrux
