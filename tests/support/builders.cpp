#include "support/builders.h"

#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/months.h"

namespace meldrux {
namespace {

constexpr int kPaymentEvent = 1;
constexpr int kDeductionEvent = 11;

Params Overridden(Params values, const Params& more) {
  for (const Param& other : more) {
    std::erase_if(values, [&](const Param& own) {
      return own.name.compare(other.name, Qt::CaseInsensitive) == 0;
    });
    values.push_back(other);
  }
  return values;
}

// Read from the database, since a procedure may have moved it behind the data module's back.
Row StoredParameters() { return Db().SelectOne("SELECT * FROM N_PRM"); }

// The row that has the first of these values.
int FindOrAdd(const QString& table, const Params& values) {
  const QVariant key = Db().SelectValue(
      QString("SELECT ISN FROM %1 WHERE %2 = :%2").arg(table, values.front().name), values);
  return key.isValid() ? key.toInt() : AddRow(table, values);
}

// The columns that open and archived lines share.
Params LineValues(const Row& employee, const TestPayLine& line) {
  const int code = PayCodeKey(line.code);
  return Overridden({{"ISSIFRS", code},
                     {"SUBCODE", RowOf("N_SIFRS", code).Value("SUBCODE")},
                     {"SUMMA", line.amount},
                     {"DD", line.days},
                     {"ST", line.hours},
                     {"MEN", line.month_offset},
                     {"ISSTRV", employee.Int("ISSTRV")},
                     {"ISSUPERVISOR", employee.Int("ISSUPERVISOR")},
                     {"ISGABDAR", 0},
                     {"SKAITS", 0},
                     {"SUM_FOR_VUDU", "T"}},
                    line.more);
}

void TotalClosedMonth(int archive_row) {
  const Row totals = Db().SelectOne(R"(
      SELECT ROUND_MONEY(SUM(s.PLUS * l.SUMMA)) AS TO_PAY,
             ROUND_MONEY(SUM(IIF(s.SIFRS = 'US', l.SUMMA, 0))) AS CONTRIBUTION,
             SUM(IIF(s.SIFRS = '01', l.DD, 0)) AS DAYS, SUM(IIF(s.SIFRS = '01', l.ST, 0)) AS HOURS
      FROM A_ARCPPM l JOIN N_SIFRS s ON s.ISN = l.ISSIFRS WHERE l.ISARC = :isarc)",
                                    {{"isarc", archive_row}});
  ChangeRow("A_ARC", archive_row,
            {{"SUMMA_IZM", totals.Double("TO_PAY")},
             {"SOC_UZN", totals.Double("CONTRIBUTION")},
             {"NOSTR_DD", totals.Int("DAYS")},
             {"APM_DD", totals.Int("DAYS")},
             {"NOSTR_ST", totals.Double("HOURS")}});
}

}  // namespace

int AddRow(const QString& table, const Params& values) {
  const int key = Db().Insert(table, values);
  Db().Commit();
  return key;
}

void ChangeRow(const QString& table, int key, const Params& values) {
  if (values.empty()) return;
  if (!Db().Update(table, key, values)) throw Error(QString("No row %1 in %2").arg(key).arg(table));
  Db().Commit();
}

Row RowOf(const QString& table, int key) {
  return Db().SelectOne("SELECT * FROM " + table + " WHERE ISN = :isn", {{"isn", key}});
}

int CountRows(const QString& from, const Params& params) {
  return Db().SelectValue("SELECT COUNT(*) FROM " + from, params).toInt();
}

int PayCodeKey(const QString& code) {
  const QVariant key = Db().SelectValue("SELECT ISN FROM N_SIFRS WHERE SIFRS = :c", {{"c", code}});
  if (!key.isValid()) throw Error("No pay code " + code);
  return key.toInt();
}

int UnitNamed(const QString& name) { return FindOrAdd("N_STRV", {{"STRV_NOS", name}}); }

int PositionNamed(const QString& name) { return FindOrAdd("N_AMATS", {{"AMATS_NOS", name}}); }

int BankNamed(const QString& name, const QString& swift) {
  return FindOrAdd("N_BANK", {{"MFO", name}, {"SWIFT", swift}});
}

int Hire(const TestEmployee& employee) {
  const Row month = StoredParameters();
  const bool employed = employee.from <= month.Date("MEN_B") &&
                        (employee.to.isNull() || employee.to >= month.Date("MEN_S"));
  using enum CalculationStatus;
  const Params values = {
      {"TAB_NR", Db().SelectValue("SELECT MAX(TAB_NR) FROM N_KADRI").toInt() + 1},
      {"VARDS", employee.name},
      {"UZVARDS", employee.surname},
      {"VUDU", employee.salary},
      {"TL", employee.hourly},
      {"STATUS", QString(employee.booklet ? "G" : "K")},
      {"IESN_GRAM", employee.booklet ? employee.from : QDate()},
      {"PER_KODS", employee.personal_code},
      {"DZG", employee.born},
      {"DAT_NO", employee.from},
      {"DAT_LIDZ", employee.to},
      {"ISSTRV", UnitNamed(employee.unit)},
      {"ISAMATS", PositionNamed(employee.position)},
      {"ISDGR", employee.schedule},
      {"APR_STATUS", employed ? NotCalculated : NotEmployed}};
  return AddRow("N_KADRI", Overridden(values, employee.more));
}

int AddEvent(int employee, int kind, const Params& more) {
  const Row month = StoredParameters();
  const Params values = {{"ISKADRI", employee},
                         {"ISIM", kind},
                         {"DATUMS", month.Date("MEN_S")},
                         {"DAT_S", month.Date("MEN_S")},
                         {"DAT_B", month.Date("MEN_B")},
                         {"YESNO", "F"},
                         {"YESNO1", "F"},
                         {"YESNO2", "F"}};
  return AddRow("A_IZM", Overridden(values, more));
}

int AddPayment(int employee, const QString& code, double amount, const Params& more) {
  const Params values = {
      {"KODS", PayCodeKey(code)}, {"SUMMA", amount}, {"KODS1", 0}, {"KODS2", 0}, {"KODS3", -1}};
  return AddEvent(employee, kPaymentEvent, Overridden(values, more));
}

int AddDeduction(int employee, const QString& code, double amount, const Params& more) {
  const Params values = {{"KODS", PayCodeKey(code)}, {"SUMMA", amount}, {"KODS1", 0}};
  return AddEvent(employee, kDeductionEvent, Overridden(values, more));
}

int AddPayLine(int employee, const TestPayLine& line) {
  const Row month = StoredParameters();
  const Params place = {{"ISKADRI", employee},
                        {"DATUMS", month.Date("MEN_S")},
                        {"APR_NR", month.Int("APR_NR")},
                        {"ISIZM", 0}};
  const int key =
      Db().Insert("A_PPM", Overridden(place, LineValues(RowOf("N_KADRI", employee), line)));
  Db().Call("SET_VUDU", {{"iskadri", employee}});
  Db().Commit();
  return key;
}

int MonthRatesKey(QDate month) {
  const QString sql = "SELECT * FROM A_ARCPRM WHERE MEN_S = :men_s";
  if (const Row own = Db().SelectOne(sql, {{"men_s", MonthStart(month)}})) return own.Int("ISN");

  const Row model = Db().SelectOne(sql, {{"men_s", StoredParameters().Date("MEN_S")}});
  Params rates;
  for (const Column& column : model.Layout()) {
    rates.emplace_back(column.name, model.Value(column.name));
  }
  return AddRow(
      "A_ARCPRM",
      Overridden(rates, {{"ISN", 0}, {"MEN_S", MonthStart(month)}, {"MEN_B", MonthEnd(month)}}));
}

int AddClosedMonth(int employee, QDate month, const std::vector<TestPayLine>& lines,
                   const Params& more) {
  const Params whose = {{"iskadri", employee}, {"isarcprm", MonthRatesKey(month)}};
  const int key = Db().Call("COPY_EMPLOYEE_TO_ARCHIVE", whose).Int("ISARC");
  const Row person = RowOf("N_KADRI", employee);
  for (const TestPayLine& line : lines) {
    Db().Insert("A_ARCPPM", Overridden({{"ISARC", key}, {"APR_NR", 1}}, LineValues(person, line)));
  }
  TotalClosedMonth(key);
  ChangeRow("A_ARC", key, more);
  return key;
}

void CloneEmployee(int model, int copies) {
  Db().Execute(R"(
      EXECUTE BLOCK (model INTEGER = :model, last INTEGER = :last) AS
        DECLARE n INTEGER = 1;
        DECLARE copy INTEGER;
        DECLARE arc INTEGER;
      BEGIN
        WHILE (n < last) DO BEGIN
          n = n + 1;
          INSERT INTO n_kadri (tab_nr, vards, uzvards, per_kods, vudu, isstrv, isamats, isdgr,
                               dat_no, bank_konts, isbank, isisibank)
          SELECT :n, vards, uzvards, LEFT(per_kods, 7) || :n, vudu, isstrv, isamats, isdgr, dat_no,
                 bank_konts, isbank, isisibank
          FROM n_kadri WHERE isn = :model
          RETURNING isn INTO copy;
          INSERT INTO a_ppm (iskadri, issifrs, datums, summa, apr_nr)
          SELECT :copy, issifrs, datums, summa, apr_nr FROM a_ppm WHERE iskadri = :model;
          FOR SELECT * FROM a_arc WHERE iskadri = :model AS CURSOR a DO BEGIN
            INSERT INTO a_arc (iskadri, isarcprm, vards, uzvards, isstrv, isamats, isdgr)
            VALUES (:copy, :a.isarcprm, :a.vards, :a.uzvards, :a.isstrv, :a.isamats, :a.isdgr)
            RETURNING isn INTO arc;
            INSERT INTO a_arcppm (isarc, issifrs, summa, apr_nr)
            SELECT :arc, issifrs, summa, apr_nr FROM a_arcppm WHERE isarc = :a.isn;
          END
        END
      END)",
               {{"model", model}, {"last", copies + 1}});
  Db().Commit();
}

void SetRates(const Params& values) {
  const Row parameters = StoredParameters();
  const Row rates = RowOf("A_ARCPRM", MonthRatesKey(parameters.Date("MEN_S")));
  Params of_parameters;
  Params of_rates;
  for (const Param& value : values) {
    if (rates.Has(value.name)) of_rates.push_back(value);
    if (parameters.Has(value.name) || !rates.Has(value.name)) of_parameters.push_back(value);
  }
  ChangeRow("A_ARCPRM", rates.Int("ISN"), of_rates);
  ChangeRow("N_PRM", parameters.Int("ISN"), of_parameters);
  DataUnitXE().PrmTable.Reopen();
}

void MoveOpenMonth(QDate month) {
  MonthRatesKey(month);
  ChangeRow("N_PRM", StoredParameters().Int("ISN"),
            {{"MEN_S", MonthStart(month)}, {"MEN_B", MonthEnd(month)}});
  DataUnitXE().PrmTable.Reopen();
}

int AddHoliday(QDate date, const Params& more) {
  Db().Call("FREE_DB");
  return AddRow("N_SVETKI", Overridden({{"NOS", "Svētki"}, {"DATUMS", date}, {"VEIDS", 1}}, more));
}

void SetCompany(const Params& more) {
  const Params values = {{"NOS", "SIA \"Ozols\""},
                         {"REG_NR", "40003000001"},
                         {"UR_REG_NR", "40003000001"},
                         {"ADRESE", "Brīvības iela 1, Rīga"},
                         {"TALRUNIS", "67000000"},
                         {"TER_KODS", "010000"},
                         {"VADITAJS", "Jānis Ozols"},
                         {"VAD_AMATS", "Valdes loceklis"},
                         {"GRAMATVEDE", "Ilze Liepa"},
                         {"ALGAS_DAT", 10},
                         {"SN_DAT", 23}};
  ChangeRow("N_ISI", Db().SelectValue("SELECT ISN FROM N_ISI").toInt(), Overridden(values, more));
  DataUnitXE().N_ISI.Reopen();
}

int AddCompanyAccount(const QString& iban, const QString& bank, const QString& swift) {
  return AddRow("N_ISI_BANKAS", {{"ISBANK", BankNamed(bank, swift)}, {"KONTS", iban}});
}

}  // namespace meldrux
