#include "core/months.h"

#include <array>
#include <map>

#include "platform/db/database.h"

namespace meldrux {

QString MonthName(int month, MonthForm form) {
  static const std::map<MonthForm, std::array<const char*, 12>> kNames = {
      {MonthForm::Nominative,
       {"Janvāris", "Februāris", "Marts", "Aprīlis", "Maijs", "Jūnijs", "Jūlijs", "Augusts",
        "Septembris", "Oktobris", "Novembris", "Decembris"}},
      {MonthForm::Locative,
       {"Janvārī", "Februārī", "Martā", "Aprīlī", "Maijā", "Jūnijā", "Jūlijā", "Augustā",
        "Septembrī", "Oktobrī", "Novembrī", "Decembrī"}},
      {MonthForm::Short,
       {"Jan", "Feb", "Mar", "Apr", "Mai", "Jūn", "Jūl", "Aug", "Sep", "Okt", "Nov", "Dec"}},
      {MonthForm::Accusative,
       {"Janvāri", "Februāri", "Martu", "Aprīli", "Maiju", "Jūniju", "Jūliju", "Augustu",
        "Septembri", "Oktobri", "Novembri", "Decembri"}},
      {MonthForm::Genitive,
       {"Janvāra", "Februāra", "Marta", "Aprīļa", "Maija", "Jūnija", "Jūlija", "Augusta",
        "Septembra", "Oktobra", "Novembra", "Decembra"}},
  };
  const auto names = kNames.find(form);
  if (names == kNames.end() || month < 1 || month > 12) return "...";
  return names->second[month - 1];
}

QString MonthCaption(QDate month) {
  return QString("%1, %2").arg(MonthName(month.month())).arg(month.year());
}

QString WeekdayAbbrev(int weekday) {
  static const std::array<const char*, 7> kLetters = {"P", "O", "T", "C", "Pk", "S", "Sv"};
  return weekday >= 1 && weekday <= 7 ? kLetters[weekday - 1] : "";
}

QString WeekdayAbbrev(QDate date) { return WeekdayAbbrev(date.dayOfWeek()); }

std::vector<QDate> ArchiveMonths() {
  std::vector<QDate> months;
  for (const Row& row : Db().Select("SELECT MEN_S FROM A_ARCPRM ORDER BY MEN_S")) {
    months.push_back(row.Date("MEN_S"));
  }
  return months;
}

}  // namespace meldrux
