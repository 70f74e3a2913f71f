#include "app/data_service.h"

#include "app/month_change.h"
#include "core/data_module.h"
#include "core/employee_record.h"
#include "platform/host/progress.h"

namespace meldrux {
namespace {

constexpr char kDone[] = "viss Ok.";
constexpr char kFilling[] = "datu aizpildīšana...";

void CallProcedures(std::initializer_list<const char*> procedures) {
  UnitOfWork work;
  for (const char* procedure : procedures) Db().Call(procedure);
  work.Commit();
}

// `assignment` is for one relief, whose column is %1.
void UpdateReliefs(const QString& table, const QString& assignment) {
  QStringList assignments;
  for (const char* relief : {"ATV_APG", "ATV_REP", "ATV_NAC", "ATV_INV", "NEAPL_MIN"}) {
    assignments << assignment.arg(relief);
  }
  Db().Execute(QString("UPDATE %1 SET %2").arg(table, assignments.join(", ")));
}

}  // namespace

void CleanDatabase() {
  const ProgressScope progress;
  msg("datu dzēšana...");
  CallProcedures({"FREE_DB"});
  msg(kDone);
}

void DoctorDatabase() {
  const ProgressScope progress;
  msg("datu pārbaude...");
  CallProcedures({"DB_DAKT", "CHECK_ISN"});
  msg(kDone);
}

void CheckEmployeeNames() {
  // Not the shared query, which holds only whom the employee list shows.
  DataSet employees({.sql = EmployeeQuerySql(), .table = "N_KADRI"});
  InstallEmployeeHooks(employees);
  employees.Open();

  const ProgressScope progress;
  ProcessForm_ShowProgress(employees.Count());
  msg("vārdu, uzvārdu pārbaude...");
  UnitOfWork work;
  for (int position = 0; employees.MoveTo(position); ++position) {
    ProcessForm_StepBy();
    if (const auto fault = EmployeeRecordFault(employees)) {
      msg(employees.Text("VARDS") + u' ' + employees.Text("UZVARDS") + ": " + fault->Message());
      continue;
    }
    const QString name = employees.Text("VARDS").trimmed();
    employees.Edit();
    employees.Set("VARDS", name.left(1) + name.mid(1).toLower());
    employees.Set("UZVARDS", employees.Text("UZVARDS").trimmed());
    employees.Post();
  }
  work.Commit();
  msg(kDone);
}

void CheckReliefs(QDate started_for) {
  const ProgressScope progress;
  msg("atlaides pārbaude...");
  // The other connections are seen as they are when the transaction first looks at them.
  Db().Commit();
  UnitOfWork work;
  HoldMonthStartedFor(started_for);
  for (const char* table : {"A_ARC", "N_KADRI"}) {
    // Apart, since an UPDATE reads the values as they were before it.
    UpdateReliefs(table, "%1_KOPA = ROUND_MONEY(COALESCE(%1_STIZM, 0) + COALESCE(%1, 0))");
    UpdateReliefs(table, "%1 = ROUND_MONEY(%1)");
    UpdateReliefs(table, "%1_STIZM = ROUND_MONEY(%1_KOPA - %1)");
  }
  work.Commit();
  msg(kDone);
}

void FillTaxBookletDates() {
  const ProgressScope progress;
  msg(kFilling);
  CallProcedures({"CHK_ALL_GRAM"});
}

void FillEmployerContributions(QDate started_for) {
  const ProgressScope progress;
  msg(kFilling);
  Db().Commit();
  UnitOfWork work;
  HoldMonthStartedFor(started_for);
  CallProcedures({"SET_ALL_SOC_UZN", "SET_SOC_UZN"});
  work.Commit();
}

void FillPaidDays() {
  Db().Execute("UPDATE A_ARC SET APM_DD = NOSTR_DD");
  Db().Commit();
}

void ReconnectDatabase() {
  TDataUnitXE& module = DataUnitXE();
  module.ClosetDatabaseXE();
  module.N_ISI.Reopen();
  module.PrmTable.Reopen();
}

void RereadListedEmployees() {
  DataSet& employees = DataUnitXE().KadriQuery;
  if (employees.IsOpen() && !employees.IsEditing()) employees.Reopen();
}

}  // namespace meldrux
