#include "events/absences.h"

#include "core/data_module.h"
#include "core/lookups.h"
#include "events/money_events.h"

namespace meldrux {
namespace {

// "<heading>: "<subject>". [<period>]".
QString QuotingText(const QString& heading, const QString& subject, const Record& event) {
  return QString("%1: \"%2\". [%3]").arg(heading, subject, EventPeriodText(event));
}

bool OverlapsAnotherPosting(const EventRow& posting) {
  return static_cast<bool>(Db().SelectOne(R"(
      SELECT ISN FROM A_IZM
      WHERE ISKADRI = :employee AND ISIM = :kind AND ISN <> :own
        AND DAT_S <= :last_day AND DAT_B >= :first_day)",
                                          {{"employee", posting.Employee()},
                                           {"kind", EventKind::Posting},
                                           {"own", posting.Key()},
                                           {"first_day", posting.Date("DAT_S")},
                                           {"last_day", posting.Date("DAT_B")}}));
}

}  // namespace

const Params& SickSheetNames() {
  static const Params kNames = {{"Darba nespējas lapa A", SickSheetKind::A},
                                {"Darba nespējas lapa B", SickSheetKind::B},
                                {"Nelaimes gadījums", SickSheetKind::Accident}};
  return kNames;
}

const Params& AbsenceReasonNames() {
  static const Params kNames = {{"Veselības pārbaude ", VacationKind::HealthCheck},
                                {"Donoru diena ", VacationKind::DonorDay},
                                {"Kvalifikācijas paaugstināšana ", VacationKind::Training},
                                {"Tuva ģimenes locekļa nāve ", VacationKind::Bereavement},
                                {"Dzīvesvietas maiņa ", VacationKind::Relocation},
                                {"Tiesībsargājošas iestādes izsaukums ", VacationKind::Summons},
                                {"Nepārvaramas varas apstākļi ", VacationKind::ForceMajeure},
                                {"Apmaksāta svētku diena ", VacationKind::PaidHoliday},
                                {"Citi gadījumi", VacationKind::OtherReason}};
  return kNames;
}

Period CountedPeriod(const EventRow& absence) {
  const int days = absence.Text("TXT2").toInt();
  if (days <= 0) throw FieldError("TXT2", "Nav ievadīts dienu skaits!");
  RequireEventDate(absence, "DAT_S");
  return {absence.Date("DAT_S"), absence.Date("DAT_S").addDays(days - 1)};
}

QString PaidAbsenceText(const QString& name, const Record& absence) {
  QString text = name + ":  " + EventPeriodText(absence);
  if (absence.Int("KODS") > 0) text += " + " + absence.Text("KODS") + " pap.d.";
  if (absence.Flag("YESNO1")) text += ", netiek apm.";
  if (absence.Flag("YESNO")) text += ", jau izmaks.";
  if (absence.Flag("YESNO2")) text += ", >2 bērni līdz 16 g.";
  return text;
}

QString BuildTripText(const Record& trip) { return PaidAbsenceText("Komandējums", trip); }

std::vector<QDate> PayoutMonths(const Period& period) {
  constexpr int kMostMonths = 100;
  const Period around{MonthStart(AddMonths(period.from, -1)), AddMonths(period.to, 1)};
  std::vector<QDate> months;
  if (MonthIndex(around.to) - MonthIndex(around.from) >= kMostMonths) return months;
  for (const Period& piece : around.ByMonth()) months.push_back(piece.from);
  return months;
}

QString PayoutMonthText(QDate month) {
  if (month.isNull()) return {};
  if (month == kPaidMonthByMonth) return "Pa mēnešiem";
  return QString("%1 %2").arg(MonthName(month.month(), MonthForm::Short)).arg(month.year());
}

void DefaultPayoutMonth(EventRow& absence) {
  if (absence.IsNull("DAT_3")) absence.Set("DAT_3", absence.Date("DAT_S"));
}

void CompleteSickLeave(EventRow& sheet) {
  DefaultPayoutMonth(sheet);
  sheet.SetDescription(NameOfValue(SickSheetNames(), sheet.Int("KODS")) + ":  " +
                       EventPeriodText(sheet) + ", izmaksāt " +
                       PayoutMonthText(sheet.Date("DAT_3")) +
                       (sheet.Flag("YESNO") ? " (jau izmaksāts)" : ""));
}

void CompleteTrip(EventRow& trip) {
  trip.Set({{"DAT_B", CountedPeriod(trip).to}, {"KODS1", VacationKind::BusinessTrip}});
  DefaultPayoutMonth(trip);
  trip.SetDescription(BuildTripText(trip));
}

void CompleteJustifiedAbsence(EventRow& absence) {
  RequireEventPeriod(absence);
  absence.Set("DAT_3", OpenMonth());
  const QString reason = NameOfValue(AbsenceReasonNames(), absence.Int("KODS1"));
  absence.SetDescription(QuotingText("Attaisnots kavējums", reason, absence));
}

void CompletePosting(EventRow& posting) {
  RequireOrderedPeriod(posting);
  if (OverlapsAnotherPosting(posting)) {
    throw FieldError("DAT_S", "Šajā periodā jau ir nosūtīšana uz citu struktūrvienību!");
  }
  const QString unit = GetFieldText("N_STRV", "STRV_NOS", posting.Int("KODS"));
  posting.SetDescription(QuotingText("Nosūtīšana uz struktūrvienību", unit, posting));
}

void CompleteRecall(EventRow& recall) {
  RequireOrderedPeriod(recall);
  recall.Set({{"DAT_3", OpenMonth()}, {"KODS1", EventKind::Recall}});
  recall.SetDescription("Atsaukšana no atvaļinājuma: [" + EventPeriodText(recall) + "]");
}

}  // namespace meldrux
