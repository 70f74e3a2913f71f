#include "core/data_module.h"

#include "core/audit.h"
#include "core/confirmations.h"
#include "core/employee_record.h"
#include "core/month_rates.h"
#include "platform/formats/latvian.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kServerPassword[] = "server_password";
constexpr char kDefaultServerPassword[] = "plovdaxun";

// The salary's third decimal lies in a column of its own, and is shown only when there is one.
QVariant SalaryText(const Record& employee) {
  if (employee.IsNull("VUDU")) return Null();
  const QString salary = FormatMoney(employee.Double("VUDU"));
  return employee.Int("ZIME3") > 0 ? salary + employee.Text("ZIME3") : salary;
}

void ConfirmChanges(DataSet& rows) {
  rows.before_post.Add([&rows] { ConfirmUnorderedPost(rows); });
  rows.before_delete.Add(ConfirmDelete);
}

}  // namespace

TDataUnitXE::TDataUnitXE()
    : N_ISI({.sql = "SELECT * FROM N_ISI"}),
      PrmTable({.sql = "SELECT * FROM N_PRM", .table = "N_PRM"}),
      ArcPrmTable({.sql = "SELECT * FROM A_ARCPRM ORDER BY MEN_S", .table = "A_ARCPRM"}),
      ArcTable({.sql = "SELECT * FROM A_ARC", .table = "A_ARC"}),
      SifrsQuery({.sql = "SELECT * FROM N_SIFRS"}),
      KadriQuery({.sql = EmployeeQuerySql(), .table = "N_KADRI"}) {
  InstallEmployeeHooks(KadriQuery);
  KadriQuery.AddCalculated({.name = "VUDU3"}, SalaryText);
  for (const char* money : {"VUDU", "SUMMA_IZM"}) KadriQuery.Options(money).mask = "#0.00";
  for (const char* days : {"VAC_DAYS_START", "VAC_DAYS_END"}) {
    KadriQuery.Options(days).mask = "#0.000";
  }

  ConfirmChanges(ArcTable);
  ConfirmChanges(ArcPrmTable);
  AuditChanges(ArcPrmTable, MonthRatesNote);
  ArcPrmTable.after_insert.Add([this] { ArcPrmTable.Set("ISN", 0); });
  // A new month takes its place among the others.
  ArcPrmTable.after_post.Add([this] { ArcPrmTable.Reopen(); });
}

TDataUnitXE::~TDataUnitXE() = default;

bool TDataUnitXE::SetDatabaseNameXE(const QString& path) {
  for (DataSet* rows : {&N_ISI, &PrmTable, &ArcPrmTable, &ArcTable, &SifrsQuery, &KadriQuery}) {
    rows->Close();
  }
  try {
    IBDb_Vudu_XE.Connect(PayrollAddress(path));
  } catch (const Error& error) {
    ShowError("Neizdevās atvērt datu bāzi!!!!!", error.Details());
    return false;
  }
  N_ISI.Open();
  PrmTable.Open();
  return true;
}

void TDataUnitXE::ClosetDatabaseXE() {
  IBDb_Vudu_XE.Commit();
  IBDb_Vudu_XE.Disconnect();
}

DataSet& TDataUnitXE::Parameters() {
  PrmTable.Open();
  return PrmTable;
}

TDataUnitXE& DataUnitXE() {
  TDataUnitXE* module = Seam<TDataUnitXE>::Current();
  if (!module) throw Error("Nav izvēlēta datu bāze.");
  return *module;
}

QDate OpenMonth() { return DataUnitXE().Parameters().Date("MEN_S"); }

QDate OpenMonthEnd() { return DataUnitXE().Parameters().Date("MEN_B"); }

DbAddress PayrollAddress(const QString& path) {
  // Written out at first use, so that the administrator finds the line to change.
  if (!RegValueExists(kServerPassword)) RegWriteString(kDefaultServerPassword, kServerPassword);
  const bool is_stored = RegValueExists(kServerPassword);
  return {.path = path,
          .password = is_stored ? RegReadString(kServerPassword) : kDefaultServerPassword};
}

QString EmployeeQuerySql() {
  return R"(
      SELECT N_KADRI.*,
             IIF(N_KADRI.STATUS = 'G', N_KADRI.GR_KODS, '') AS GRAM_NR,
             IIF(N_KADRI.STATUS = 'K', N_KADRI.GR_KODS, '') AS KART_NR,
             N_KADRI.VARDS || ' ' || N_KADRI.UZVARDS AS FULL_NAME,
             N_KADRI.ADR_STREET || ' ' || N_KADRI.ADR_CITY || ' ' || N_KADRI.ADR_INDEX AS ADRESE,
             N_AMATS.AMATS_NOS AS AMATSNOS, N_STRV.STRV_NOS AS STRVNOS, N_DGR.DGR_NOS AS DGRNOS
      FROM N_KADRI
      JOIN N_AMATS ON N_AMATS.ISN = N_KADRI.ISAMATS
      JOIN N_STRV ON N_STRV.ISN = N_KADRI.ISSTRV
      JOIN N_DGR ON N_DGR.ISN = N_KADRI.ISDGR
      WHERE 1 = 1 )";
}

}  // namespace meldrux
