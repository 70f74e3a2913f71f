#include "core/employee_record.h"

#include "core/audit.h"
#include "core/calculation_state.h"
#include "core/confirmations.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "platform/host/prompts.h"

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
  if (!ConfirmUnorderedPost(employee)) return;
  // The save holds the month in a transaction of its own, which then sees whether another user
  // is closing the month as that user is now.
  employee.Connection().Commit();
}

// What his pay is worked out from: his salary, schedule and unit, the flags of the card, the days
// of his employment, of his tax card and of his overtime, his agreement and his birth date.
constexpr const char* kPayColumns[] = {
    "VUDU",           "ZIME3",          "TL",          "NEW_VUDU",  "NEW_ZIME3",    "NEW_VUDU_TL",
    "NEW_VUDU_DAT",   "ISDGR",          "DGR_NED",     "ISSTRV",    "PEC_ST",       "NO_SALARY",
    "PENSIONARS",     "PENSIONARS_IZD", "INVALIDS",    "INVALIDS3", "IR_NEAPL_MIN", "NAV_SN",
    "HAS_RISK",       "DAT_NO",         "DAT_LIDZ",    "STATUS",    "IESN_GRAM",    "IZB_GRAM",
    "AGREEMENT_TYPE", "AUT_IZD_NORMA",  "VIRSST_FROM", "VIRSST_TO", "DZG"};

bool Changes(const DataSet& employee, const char* column) {
  return employee.Has(column) && !SameValue(employee.Value(column), employee.OldValue(column));
}

bool ChangesPay(const DataSet& employee) {
  return std::ranges::any_of(kPayColumns,
                             [&](const char* column) { return Changes(employee, column); });
}

// Kept on the data set: the open month as the current row was read or begun in, and what its
// last save is still to tell the user.
constexpr char kMonthRead[] = "meldrux_month_read";
constexpr char kClosedPayNotice[] = "meldrux_closed_pay_notice";

void NoteMonthRead(DataSet& employees, QDate month) { employees.setProperty(kMonthRead, month); }

// The row on screen is judged by the month the program had when it read it: the month moves on
// for this program only when it reads the parameters again.
void NoteMonthRead(DataSet& employees) {
  if (!employees.IsOpen() || employees.IsEmpty()) return;
  try {
    NoteMonthRead(employees, OpenMonth());
  } catch (const Error&) {
    employees.setProperty(kMonthRead, QVariant());  // The save then compares the month it has.
  }
}

// After another user has closed the month that the row was read in: reads the month now open,
// into which the row, as the user has typed it, may be saved when he saves it again.
void ComeToTheOpenMonth(DataSet& employees) {
  NoteMonthRead(employees, employees.Connection().SelectValue("SELECT MEN_S FROM N_PRM").toDate());
  DataSet& parameters = DataUnitXE().PrmTable;
  // A choice of the calculation that is being typed is not this save's to post.
  if (parameters.IsOpen() && !parameters.IsEditing()) parameters.Reopen();
}

QString FullName(const Record& employee) {
  return employee.Text("VARDS") + u' ' + employee.Text("UZVARDS");
}

// Before the row is written: the month and the employee held, and what the save will leave.
void HoldForSave(DataSet& employees, DataSet::Change change) {
  employees.setProperty(kClosedPayNotice, QVariant());
  const CalculationStatus status = HoldEmployeeOnScreen(employees);
  if (change != DataSet::Change::Edit || !PayClosed(status)) return;
  // "Noslēgt" has closed his pay of the month, and the status says so: set back to be calculated
  // he would be paid the month a second time, and left out he would not be in its closing.
  if (Changes(employees, "APR_STATUS")) {
    throw Error(
        QString("%1 alga par %2 jau ir noslēgta; aprēķina statusu mainīt nevar.")
            .arg(FullName(employees).trimmed(), MonthCaption(EmployeeMonthRead(employees))));
  }
  // No other change of his card reaches his closed pay.
  if (ChangesPay(employees)) {
    employees.setProperty(kClosedPayNotice,
                          ClosedPayStays(FullName(employees), EmployeeMonthRead(employees)));
  }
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
  employees.after_insert.Add([&employees] { NoteMonthRead(employees); });
  // A row that comes back as it was, after a save was refused, keeps its month.
  QObject::connect(&employees, &DataSet::CurrentChanged, &employees, [&employees] {
    if (!employees.IsEditing()) NoteMonthRead(employees);
  });
  employees.before_post.Add([&employees] { KadriQueryBeforePost(employees); });
  // First of all that the save writes, as the closing of the month holds the month first too.
  employees.before_write.Add([&employees](DataSet::Change change) {
    if (change != DataSet::Change::Delete) HoldForSave(employees, change);
  });
  AuditChanges(employees, EmployeeNote);
  // A calculated employee whose pay the change touches is to be calculated again, in the same
  // transaction, and so is one newly employed in the month; the parameters then show that not
  // everybody is. A status chosen on the card counts the month anew likewise.
  auto set_back = std::make_shared<bool>(false);
  employees.on_write.Add([&employees, set_back](DataSet::Change change) {
    if (change == DataSet::Change::Delete) return;
    const bool edit = change == DataSet::Change::Edit;
    const bool changed = edit && ChangesPay(employees) && SetBackToBeCalculated(employees.Key());
    *set_back = AwaitNewlyEmployed(employees.Key()) || changed;
    if (!*set_back && edit && Changes(employees, "APR_STATUS")) {
      SetEditedMonthStatus();
      *set_back = true;
    }
  });
  employees.after_post.Add([&employees, set_back] {
    if (std::exchange(*set_back, false)) DataUnitXE().Parameters().Reopen();
    if (!employees.Connection().InUnitOfWork()) TellWhatTheSaveLeft(employees);
  });
}

QDate EmployeeMonthRead(const DataSet& employees) {
  const QDate read = employees.property(kMonthRead).toDate();
  return read.isValid() ? read : OpenMonth();
}

CalculationStatus HoldEmployeeOnScreen(DataSet& employees) {
  try {
    HoldMonthForEntry(EmployeeMonthRead(employees));
  } catch (const MonthClosedForEntry&) {
    ComeToTheOpenMonth(employees);
    throw;
  }
  if (employees.IsInserting()) return employees.As<CalculationStatus>("APR_STATUS");
  return HoldEmployeeForEntry(employees.Key());
}

void TellWhatTheSaveLeft(DataSet& employees) {
  const QString notice = employees.property(kClosedPayNotice).toString();
  employees.setProperty(kClosedPayNotice, QVariant());
  if (!notice.isEmpty()) ShowMessage(notice);
}

}  // namespace meldrux
