#include "core/month_rates.h"

#include "core/audit.h"
#include "core/currency.h"
#include "core/data_module.h"
#include "core/months.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

constexpr char kRatesTable[] = "A_ARCPRM";
// Earlier months may be kept in either currency.
const QDate kAlwaysInEuroFrom(2017, 1, 1);

Row NearestRates(QDate month) {
  const Params params = {{"men_s", month}};
  const Row earlier = Db().SelectOne(
      "SELECT FIRST 1 * FROM A_ARCPRM WHERE MEN_S < :men_s ORDER BY MEN_S DESC", params);
  if (earlier) return earlier;
  return Db().SelectOne("SELECT FIRST 1 * FROM A_ARCPRM WHERE MEN_S > :men_s ORDER BY MEN_S",
                        params);
}

void ShowNewRates() {
  DataSet& shown = DataUnitXE().ArcPrmTable;
  if (shown.IsOpen()) shown.Reopen();
}

}  // namespace

Row MonthRatesRow(QDate month) {
  return Db().SelectOne("SELECT * FROM A_ARCPRM WHERE MEN_S = :MEN_S",
                        {{"MEN_S", MonthStart(month)}});
}

double GetArcPrmValue(const QString& column, int month_offset) {
  Row rates = MonthRatesRow(AddMonths(OpenMonth(), month_offset));
  if (!rates) rates = MonthRatesRow(OpenMonth());
  return static_cast<float>(rates.Double(column));
}

int GetArcPrmMenVa(QDate month) { return MonthRatesRow(month).Int("MEN_VA"); }

void CreateArcPrmForMonth() {
  const QDate month = OpenMonth();
  if (MonthRatesRow(month).Date("MEN_B") == OpenMonthEnd()) return;

  const Row model = NearestRates(month);
  Row rates = CopyMonthRates(model, month);
  rates.Set({"MEN_B", OpenMonthEnd()});

  Params values;
  for (const Column& column : rates.Layout()) {
    values.emplace_back(column.name, rates.Value(column.name));
  }
  const int key = Db().Insert(kRatesTable, values);
  WriteAuditLog(
      {.action = "Pievieno", .table = kRatesTable, .note = MonthRatesNote(model), .key = key});
  ShowNewRates();
  if (Db().InUnitOfWork()) Db().OnRollback([] { Guarded(ShowNewRates); });
}

Row CopyMonthRates(const Row& model, QDate month) {
  Row rates = model ? model : Row::Of({{"PAMAT_VAL", Null()}});
  rates.Set({"ISN", 0});
  rates.Set({"MEN_S", MonthStart(month)});
  rates.Set({"MEN_B", MonthStart(month).addMonths(1).addDays(-1)});
  for (const char* flag : {"IN_PARR", "SN_PARR"}) rates.Set({flag, model.Int(flag)});
  if (month >= kAlwaysInEuroFrom) rates.Set({"PAMAT_VAL", Currency::Euro});
  return rates;
}

QString MonthRatesNote(const Record& rates) {
  static constexpr std::pair<const char*, const char*> kQuoted[] = {
      {"Ien. nod: ", "IEN_NOD"},
      {"Soc.nod.darb.: ", "SN_DAR"},
      {"Soc.nod.uzn.: ", "SN_UZN"},
      {"Soc.nod.darb.vec.pens.: ", "P_SN_DAR"},
      {"Soc.nod.uzn.vec.pens.: ", "P_SN_UZN"},
      {"Soc.nod.darb.izd.pens.: ", "PIZD_SN_DAR"},
      {"Soc.nod.uzn.izd.pens.: ", "PIZD_SN_UZN"},
      {"Soc.nod.darb.1_2izd.: ", "I_SN_DAR"},
      {"Soc.nod.uzn.1_2izd.: ", "I_SN_UZN"},
  };
  QString note;
  for (const auto& [label, column] : kQuoted) note += label + FormatNumber(rates.Double(column));
  return note;
}

}  // namespace meldrux
