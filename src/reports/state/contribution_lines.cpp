#include "reports/state/contribution_lines.h"

#include "core/calculation_state.h"
#include "core/event_kind.h"
#include "core/month_rates.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

struct MonthLimits {
  double risk_duty = 0;
  // Insurance premiums paid for an employee are his income above these.
  double premiums_free_of_contributions = 0;
  double premiums_free_of_tax = 0;
};

MonthLimits LimitsOf(const ContributionRequest& request) {
  const Row rates = MonthRatesRow(request.month);
  const bool leavers = request.group == ContributionGroup::Leavers;
  return {.risk_duty = leavers ? 0 : rates.Double("RISK"),
          .premiums_free_of_contributions = rates.Double("APDR_SN"),
          .premiums_free_of_tax = rates.Double("APDR_IN")};
}

void Classify(ContributionLine& line, const Row& row, QDate month) {
  using enum ContributionLine::Table;
  line.status = "DN";
  if (row.Flag("PENSIONARS")) {
    line.table = OldAgePensioners;
    line.status = "DP";
  } else if (row.Flag("PENSIONARS_IZD")) {
    line.table = ServicePensioners;
    line.status = "DI";
  } else if (ReceivesPensionInPeriod(row.Int("ISN"), month, MonthEnd(month))) {
    line.table = ServicePensioners;
    if (row.Flag("INVALIDS")) line.status = "DI";
  }

  line.work_kind = row.Flag("NAV_SN") ? "M" : "1";
  if (!row.IsNull("DAT_LIDZ") && row.Date("DAT_LIDZ") < month) {
    line.table = Leavers;
    line.work_kind = "I";
  }
}

void CountIncome(ContributionLine& line, const Row& row, const MonthLimits& limits) {
  const double premiums = row.Flag("NAV_SN") ? 0 : row.Double("APDR_IENAKUMS");
  const double excess = std::max(premiums - limits.premiums_free_of_contributions, 0.0);
  const double declared_excess =
      excess > 0 ? excess : std::max(premiums - limits.premiums_free_of_tax, 0.0);
  line.income = RoundTo(row.Double("IENAK") + excess, 2);
  line.declared_income = RoundTo(row.Double("VUDU") + row.Double("IENAK") + declared_excess, 2);
  line.corrected_income = row.Double("IENAK1");
}

void CountContributions(ContributionLine& line, const Row& row) {
  if (!row.Flag("NAV_SN")) {
    line.contributions = RoundTo(row.Double("SN_DAR") + row.Double("US"), 2);
    line.corrected_contributions = RoundTo(row.Double("SN_DAR1") + row.Double("US1"), 2);
  }
  // A salary that is not paid out has no line for the employer's share. A leaver's record holds
  // the share of the month before, which was declared then.
  if (row.Flag("NO_SALARY") && line.table != ContributionLine::Table::Leavers) {
    line.contributions = RoundTo(line.contributions + row.Double("SOC_UZN"), 2);
  }
}

ContributionLine LineOf(const Row& row, QDate month, const MonthLimits& limits) {
  ContributionLine line{.personal_code = row.Text("PER_KODS"),
                        .first_name = row.Text("VARDS").trimmed(),
                        .surname = row.Text("UZVARDS").trimmed(),
                        .under_15 = row.Flag("NEPILNGADIGS_LESS"),
                        .hours = row.Double("STUNDAS")};
  Classify(line, row, month);
  if (!line.under_15) {
    CountIncome(line, row, limits);
    CountContributions(line, row);
  }
  if (row.Int("AGREEMENT_TYPE") <= 0 && !row.Flag("NEREZID")) {
    line.income_tax = row.Double("IN_DAR");
  }
  if (row.Flag("HAS_RISK")) {
    const bool employed =
        row.As<CalculationStatus>("APR_STATUS") != CalculationStatus::NotEmployed ||
        row.Date("DAT_LIDZ") >= month;
    line.risk_duty = employed ? limits.risk_duty : 0;
  }
  return line;
}

}  // namespace

std::vector<ContributionLine> ContributionLines(const ContributionRequest& request,
                                                const Rows& rows) {
  const MonthLimits limits = LimitsOf(request);
  std::vector<ContributionLine> lines;
  for (const Row& row : rows) lines.push_back(LineOf(row, request.month, limits));
  return lines;
}

bool ReceivesPensionInPeriod(int employee, QDate from, QDate to) {
  return Db().SelectValue(R"(
      SELECT COUNT(*) FROM a_izm
      WHERE isim = :relief AND iskadri = :iskadri AND dat_b >= :dat_no AND dat_s <= :dat_lidz
        AND yesno2 = 'T' AND kods1 IS DISTINCT FROM 3)",
                          {{"relief", EventKind::Relief},
                           {"iskadri", employee},
                           {"dat_no", from},
                           {"dat_lidz", to}})
             .toInt() > 0;
}

}  // namespace meldrux
