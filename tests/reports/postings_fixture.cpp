#include "reports/postings_fixture.h"

namespace meldrux {

PostingsTest::PostingsTest() : PayrollTest(QDate(2025, 3, 1)) {
  SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}});
  SetRates({{"RISK", 0.36},
            {"IN_ZIMES", 2},
            {"IEN_NOD", 25.5},
            {"SN_UZN", 23.59},
            {"I_SN_UZN", 21.94},
            {"P_SN_UZN", 20.77}});
  ChangeRow("N_STRV", unit, {{"STRV_KODS", "ADM"}, {"NAV_DIMENSIJA", "D-ADM"}});
  anna =
      Hire({.personal_code = "010180-12345", .from = QDate(2025, 3, 3), .more = {{"HAS_RISK", 1}}});
  for (const TestPayLine& line : std::vector<TestPayLine>{
           {"01", 1000}, {"SN", 105}, {"IN", 228.23}, {"AV", 200}, {"US", 235.90}}) {
    AddPayLine(anna, line);
  }
  janis = Hire({.name = "Jānis",
                .surname = "Ozols",
                .salary = 740,
                .personal_code = "020275-10000",
                .more = {{"NEAPL_MIN_KOPA", 510}}});
  for (const TestPayLine& line :
       std::vector<TestPayLine>{{"01", 740}, {"SN", 77.70}, {"IN", 38.84}, {"US", 174.57}}) {
    AddPayLine(janis, line);
  }
  AddRule(unit, "01", "7210", "5610");
  AddRule(unit, "SN", "5610", "5720");
  AddRule(unit, "IN", "5610", "5730");
  AddRule(unit, "US", "7310", "5720");
  AddRule(unit, "RN", "7320", "5740");
}

int PostingsTest::Account(const QString& number) {
  const int found =
      Db().SelectValue("SELECT ISN FROM N_KONTI WHERE KONTS = :k", {{"k", number}}).toInt();
  return found > 0 ? found
                   : AddRow("N_KONTI", {{"KONTS", number}, {"KONTS_NOS", "Konts " + number}});
}

int PostingsTest::AddRule(int unit, const QString& code, const QString& debit,
                          const QString& credit, const Params& more) {
  Params values = {{"ISSTRV", unit},
                   {"ISSIFRS", PayCodeKey(code)},
                   {"ISDEBETS", Account(debit)},
                   {"ISKREDITS", Account(credit)},
                   {"PAMATS", "Alga " + code},
                   {"OPERACIJA", "Op"},
                   {"TIPS", "AL"}};
  values.insert(values.end(), more.begin(), more.end());
  return AddRow("N_KONTESANA", values);
}

}  // namespace meldrux
