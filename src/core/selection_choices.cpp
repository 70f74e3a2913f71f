#include "core/selection_choices.h"

#include "core/calculation_state.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

// The query's first column is the key and its last the name; all but the key are shown.
SelectionChoices Listed(const QString& sql) {
  SelectionChoices choices;
  for (const Row& row : Db().Select(sql)) {
    QStringList texts;
    for (const QVariant& value : row.Values().mid(1)) texts << ValueText(value);
    choices.push_back({{row.Int("ISN"), texts.last()}, texts});
  }
  return choices;
}

QString ShortMonth(QDate date) { return MonthName(date.month(), MonthForm::Short); }

QString DayText(QDate date) {
  return date.isValid() ? date.toString("dd.'%1'.yyyy").arg(ShortMonth(date)) : QString();
}

SelectionChoice CalculationChoice(const Row& row, const QString& state) {
  const QDate closed = row.Date("DAT_I");
  return {{row.Int("APR_NR"), row.Text("NOS")},
          {FormatMask(row.Int("APR_NR"), "00000"), row.Text("NOS"), state,
           closed > QDate(2000, 1, 1) ? FormatDate(closed) : " "}};
}

}  // namespace

SelectionChoices SortFieldChoices() {
  SelectionChoices choices;
  for (const char* name :
       {"Struktūrvienība", "Amats", "Uzvārds, vārds", "Tabeles numurs", "Personas kods"}) {
    const int field = static_cast<int>(choices.size());
    choices.push_back({{field, name}, {FormatMask(field + 1, "00"), name}});
  }
  return choices;
}

SelectionChoices UnitChoices() {
  return Listed("SELECT isn, strv_nos FROM n_strv ORDER BY strv_nos");
}

SelectionChoices PositionChoices() {
  return Listed("SELECT isn, amats_kods, amats_nos FROM n_amats ORDER BY amats_kods, amats_nos");
}

SelectionChoices EmployeeChoices(bool all) {
  SelectionChoices choices;
  for (const Row& row : Db().Select(
           QString("SELECT tab_nr, uzvards, vards, vudu, dat_no, dat_lidz, isn FROM n_kadri %1 "
                   "ORDER BY uzvards, vards")
               .arg(all ? "" : "WHERE APR_STATUS >= 0"))) {
    const QString surname = row.Text("UZVARDS").trimmed();
    choices.push_back({{row.Int("ISN"), surname},
                       {FormatMask(row.Int("TAB_NR"), "00000"), surname,
                        row.Text("VARDS").trimmed(), FormatMask(row.Double("VUDU"), "#,##0.00"),
                        DayText(row.Date("DAT_NO")), DayText(row.Date("DAT_LIDZ"))},
                       row.Values()});
  }
  return choices;
}

SelectionChoices OpenCalculationChoices() {
  SelectionChoices choices;
  for (const Row& row : Db().Select("SELECT * FROM a_apr ORDER BY apr_nr")) {
    choices.push_back(CalculationChoice(row, AprStatusText(row.As<CalculationStatus>("STATUS"))));
  }
  return choices;
}

SelectionChoices ClosedCalculationChoices(Selection::Dates period) {
  SelectionChoices choices;
  for (const Row& row : Db().Select(R"(
      SELECT c.nos, c.apr_nr, p.men_s, c.dat_i FROM a_arcapr c JOIN a_arcprm p ON p.isn = c.isarcprm
      WHERE p.men_s BETWEEN :men_s_no AND :men_s_lidz
      ORDER BY p.men_s DESC, c.apr_nr)",
                                    {{"men_s_no", period.from}, {"men_s_lidz", period.to}})) {
    const QDate month = row.Date("MEN_S");
    choices.push_back(
        CalculationChoice(row, QString("(%1-%2)").arg(ShortMonth(month)).arg(month.year())));
  }
  return choices;
}

SelectionChoices PayCodeChoices() {
  return Listed("SELECT isn, sifrs, nos FROM n_sifrs ORDER BY nos");
}

SelectionChoices PieceworkChoices() { return Listed("SELECT isn, nos FROM n_gabdar ORDER BY nos"); }

SelectionChoices ScheduleChoices() {
  return Listed("SELECT ISN, DGR_NOS FROM N_DGR ORDER BY DGR_NOS");
}

SelectionChoices BankChoices() { return Listed("SELECT isn, mfo FROM n_bank ORDER BY mfo"); }

}  // namespace meldrux
