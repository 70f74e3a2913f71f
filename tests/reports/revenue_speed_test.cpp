#include "core/months.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/state_month.h"
#include "support/cpu_time.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

class RevenueReports : public StateMonthTest {};

// A thousand non-residents, each hired on one day and paid in every one of two years.
TEST_F(RevenueReports, PrintAThousandEmployeesWithTwoYearsOfHistoryInTheirStride) {
  const int model = HireJanis({{"NEREZID", 1}, {"FIN_KODS", "0100000"}});
  Pay(model, kJanissPay);
  for (int back = 1; back <= 24; ++back) {
    AddClosedMonth(model, AddMonths(kMarch, -back), kJanissPay);
  }
  CloneEmployee(model, 999);
  Db().Execute("UPDATE n_kadri SET nerezid = 1");
  Db().Commit();

  const auto timed = [](const QString& name, const std::function<void(Window&)>& make,
                        Window* dialog) {
    SCOPED_TRACE(name.toStdString());
    ShowAnew(dialog);
    const qint64 start = CpuMilliseconds();
    const Printed printed = ReadPreview([&] { make(*dialog); });
    EXPECT_LT(CpuMilliseconds() - start, 2000);
    return printed;
  };
  const Printed territories = timed(
      "tax by territory",
      [](Window& dialog) {
        Choose(dialog, "NoComboBox", "Marts, 2023");
        Click(dialog, "VeidotBitBtn");
      },
      CheckIenNodTerKodsForm(nullptr));
  EXPECT_TRUE(territories.Has("KOPĀ | 25000 | 971 000,00 | 971 000,00"));

  const Printed non_residents = timed(
      "non-residents", [](Window& dialog) { Click(dialog, "bReport"); },
      CheckForeignReport(nullptr));
  EXPECT_TRUE(non_residents.LineWith("1000 | Jānis | ").startsWith("1000 | Jānis | "));

  const Printed notices = timed(
      "notices",
      [](Window& dialog) {
        Type(dialog, "dat_noDTP", "01.01.2020");
        Type(dialog, "dat_lidzDTP", "01.01.2020");
        Trigger(dialog, "No darbinieku saraksta");
        Click(dialog, "btAtskaite");
      },
      CheckZinasForm(nullptr));
  const QString last = notices.LineWith("1000 | ");
  EXPECT_TRUE(last.startsWith("1000 | ") && last.endsWith("| 01.01.2020 | 11"))
      << last.toStdString();
}

}  // namespace
}  // namespace meldrux
