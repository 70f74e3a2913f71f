// What the calculation knows of an employee before it has paid him anything.

#include "payroll/calculation_steps.h"
#include "payroll/contribution_rates.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

constexpr int kInsuredFromAge = 15;

Row ReadEmployee(const TDarb& darb) {
  return Db().SelectOne(R"(
      SELECT ISSTRV, ISSUPERVISOR, DAT_NO, DAT_LIDZ, DZG, AGREEMENT_TYPE, AUT_IZD_NORMA,
             VIRSST_FROM, VIRSST_TO, VUDU, ZIME3, TL, PEC_ST, NO_SALARY,
             NEW_VUDU, NEW_ZIME3, NEW_VUDU_TL, NEW_VUDU_DAT,
             STATUS, IESN_GRAM, IZB_GRAM, IR_NEAPL_MIN, NAV_SN, PENSIONARS, PENSIONARS_IZD, INVALIDS,
             ATV_APG, ATV_REP, ATV_NAC, ATV_INV, VUDU_KAL_DD, SOC_UZN, VAC_DAYS_START, VAC_DAYS_END,
             NEAPL_MIN_STIZM, ATV_APG_STIZM, ATV_REP_STIZM, ATV_NAC_STIZM, ATV_INV_STIZM,
             ATV_AUT_STIZM, APM_DD, NEAPM_DD, NOSTR_DD, NOSTR_ST, GRAF_DD,
             (SELECT COUNT(*) FROM A_PPM_KARTE c
              WHERE c.ISKADRI = k.ISN AND c.DATUMS = :men_s) AS HAS_CARD
      FROM N_KADRI k WHERE ISN = :isn)",
                        {{"isn", darb.iskadri}, {"men_s", darb.month.men_s}});
}

QDate StartOfYear(QDate date) { return {date.year(), 1, 1}; }

void LoadTaxTerms(TDarb& darb) {
  const Row& employee = darb.employee;
  darb.has_tax_card = employee.Text("STATUS") != "K";
  darb.ir_neapl_min = employee.Flag("IR_NEAPL_MIN");
  darb.royalty_agreement = employee.As<AgreementKind>("AGREEMENT_TYPE") == AgreementKind::Royalties;
  darb.aut_izd_norma = employee.Int("AUT_IZD_NORMA");

  darb.nav_sn = employee.Flag("NAV_SN") || darb.royalty_agreement;
  const ContributionRates rates = RatesFor(InsuranceCategory(employee), darb.month.rates);
  darb.sn_rate = darb.nav_sn ? 0 : rates.employee;
  darb.employer_rate = rates.employer;

  darb.date_of_15 = employee.Date("DZG").addYears(kInsuredFromAge);
  darb.turns_15 = darb.tl && darb.employment.Contains(darb.date_of_15);
  darb.base_neapl_min = darb.month_neapl_min = GetNeaplMin(darb, darb.month.men_s);
}

void CountCalendarDays(TDarb& darb) {
  const QDate taken_back = darb.employee.Date("IZB_GRAM");
  darb.tax_card = darb.employment.Within(
      {darb.employee.Date("IESN_GRAM"), taken_back.isValid() ? taken_back : darb.month.men_b});
  darb.employed_days = darb.employment.Days();
  darb.not_employed_days = darb.month.days - darb.employed_days;
  darb.tax_card_days = darb.tax_card.Days();
  darb.no_tax_card_days = darb.month.days - darb.tax_card_days;
}

// Closed interim runs have left `VUDU_KAL_DD` days of the month unrelieved.
void LoadInterimRuns(TDarb& darb) {
  const Row& employee = darb.employee;
  const std::pair<double*, const char*> shares[] = {
      {&darb.neapl_min_stizm, "NEAPL_MIN_STIZM"},
      {&darb.relief_dependants.stizm, "ATV_APG_STIZM"},
      {&darb.relief_repressed.stizm, "ATV_REP_STIZM"},
      {&darb.relief_national.stizm, "ATV_NAC_STIZM"},
      {&darb.relief_disability.stizm, "ATV_INV_STIZM"}};
  bool relieved = false;
  for (const auto& [share, column] : shares) {
    relieved |= employee.Double(column) > 0;
    if (darb.month.IsSalaryRun()) *share = employee.Double(column);
  }
  if (!relieved || employee.IsNull("VUDU_KAL_DD")) return;

  darb.interim_days = std::max(darb.month.days - employee.Int("VUDU_KAL_DD"), 0);
  if (darb.month.IsSalaryRun() && darb.interim_days > 0) {
    darb.vudu_kal_dd = darb.month.days - darb.interim_days;
  }
}

// What was worked on a posting is taken from his own unit.
void SplitOverPostings(TDarb& darb) {
  const Rows postings = darb.events.Touching(darb.employment, EventKind::Posting);
  if (postings.empty()) return;

  const Period month = darb.month.Dates();
  const Row saved = darb.events.StartingOn(month.from, EventKind::TimeSheet);
  const TimeSheet sheet = saved ? TimeSheet::Of(saved) : darb.schedule_tabele;
  darb.segment_total_hours = static_cast<float>(TabeleHoursInPeriod(sheet, month));
  darb.segments = {{.isstrv = darb.isstrv,
                    .hours = darb.segment_total_hours,
                    .days = darb.work_time.CountWorkedDaysNotAbsent(sheet.days, month)}};
  for (const Row& posting : postings) {
    const Period away = EventPeriod(posting).Within(month);
    const UnitSegment segment{.isstrv = posting.Int("KODS"),
                              .hours = static_cast<float>(TabeleHoursInPeriod(sheet, away)),
                              .days = CountWorkedDaysInPeriod(sheet.days, away)};
    darb.segments.front().hours -= segment.hours;
    darb.segments.front().days -= segment.days;
    darb.segments.push_back(segment);
  }
}

}  // namespace

// Unpaid leave is counted over the year, overtime over its own period, and an absence may have
// begun last month.
void LoadEvents(TDarb& darb) {
  const QDate men_s = darb.month.men_s;
  QDate since = std::min(StartOfYear(men_s), AddMonths(men_s, -1));
  if (const QDate overtime_from = darb.employee.Date("VIRSST_FROM"); overtime_from.isValid()) {
    since = std::min(since, overtime_from);
  }
  darb.events = EmployeeEvents(darb.iskadri, men_s, since);
}

void LoadEmployee(TDarb& darb) {
  const QDate men_s = darb.month.men_s;
  darb.employee = ReadEmployee(darb);
  LoadEvents(darb);
  darb.closed = ClosedLines(darb.month.codes, darb.iskadri,
                            std::min(StartOfYear(men_s), AddMonths(men_s, -kLastMonthAhead)),
                            QDate(men_s.year(), 12, 1));

  darb.isstrv = darb.employee.Int("ISSTRV");
  darb.tl = darb.employee.Flag("TL");
  darb.employment = darb.work_time.EmployedWithin(darb.month.Dates());
  darb.schedule_tabele = darb.work_time.GetKadriTabele({.source = SheetSource::EmployedPlan});

  LoadTaxTerms(darb);
  CountCalendarDays(darb);
  LoadInterimRuns(darb);
  SplitOverPostings(darb);
}

}  // namespace meldrux
