#include "core/ui/selection_dialog.h"

#include <QHeaderView>
#include <QTest>

#include "core/ui/report_dialog.h"
#include "platform/host/settings.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using Period = ReportDeclaration::Period;

class SelectionDialog : public PayrollTest {
 protected:
  SelectionDialog() {
    Hire({.surname = "Zariņa", .salary = 900, .from = QDate(2019, 12, 2), .unit = "Cehs"});
    Hire({.surname = "Čakste", .salary = 1200, .to = QDate(2024, 4, 1)});
    Hire({.surname = "Dārziņa", .salary = 80, .from = QDate(2021, 4, 1), .to = QDate(2024, 3, 31)});
    Hire({.surname = "Bijusī", .to = QDate(2023, 1, 31)});
  }

  static ChoiceList& List(QWidget& dialog, const QString& tab, const QString& name) {
    Choose(dialog, "AtlasePageControl", tab);
    return Find<ChoiceList>(dialog, name);
  }

  static void ClickRow(ChoiceList& list, int row) {
    const QRect box = list.visualRect(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box.center() - QPoint(4, 0));
  }

  static void ClickTitle(ChoiceList& list, int section) {
    const QPoint title(list.header()->sectionViewportPosition(section) + 12, 8);
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {}, title);
  }

  static QString Initials(const ChoiceList& list) {
    QString initials;
    for (int row = 0; row < list.Count(); ++row) initials += list.topLevelItem(row)->text(2)[0];
    return initials;
  }

  static QString Where() {
    return CheckAtlaseForm()->Chosen().GetWhere("AND", TableSet::OpenMonth);
  }

  static void Use(const std::function<void(QWidget&)>& work) {
    WhenShown("FAtlase", work);
    CheckAtlaseForm()->ShowModal();
  }
};

TEST_F(SelectionDialog, ShowsTheTabsOfTheMask) {
  for (const auto& [mask, tabs] : {std::pair{"000000", "111111001"},
                                   {"12345678", "111111110"},
                                   {"020006000", "010001000"},
                                   {"1234567091", "111111101"}}) {
    const auto& pages = Find<QTabWidget>(*CheckAtlaseForm(mask, false), "AtlasePageControl");
    QString shown;
    for (int tab = 0; tab < pages.count(); ++tab) shown += pages.isTabVisible(tab) ? '1' : '0';
    EXPECT_EQ(shown, tabs) << mask;
    EXPECT_TRUE(pages.isTabVisible(pages.currentIndex())) << mask;
  }
}

TEST_F(SelectionDialog, KeepsChoicesBetweenReportsUntilRefreshed) {
  const int bank = BankNamed("Pirmā", "BANKLV2X");
  CheckAtlaseForm("", false);
  Use([](QWidget& dialog) {
    ClickRow(List(dialog, "Kārtot", "KartotListView"), 0);
    ClickRow(List(dialog, "Struktūrv.", "StrvListView"), 1);
    Choose(dialog, "DzimumsRadioGroup", "Sievietes");
    Choose(dialog, "Bank_kontsComboBox", "Pirmā");
    Check(dialog, "AgeCheckBox");
    Type(dialog, "AgeNoDateTimePicker", "03.01.1990");
    Snapshot(dialog, "selection_options");
    Click(dialog, "AtlasitBitBtn");
  });
  const QString unit = QString("AND (n_kadri.isstrv=%1)").arg(UnitNamed("Cehs"));
  const QString of_bank = QString("AND (n_kadri.isbank  = %1)").arg(bank);
  const QString all = unit + " " + of_bank +
                      " AND (n_kadri.vs = 'S') AND (n_kadri.dzg >= '1990-01-03' AND "
                      "n_kadri.dzg <= '2000-04-05')";
  EXPECT_EQ(Where(), all);
  EXPECT_EQ(CheckAtlaseForm()->Chosen().GetStrBanka("Banka: "), "Banka: Pirmā");
  EXPECT_EQ(CheckAtlaseForm()->Chosen().GetOrderByPosition(""), " 1,3, 4");

  CheckAtlaseForm("020000000", false);
  EXPECT_EQ(Where(), unit);
  CheckAtlaseForm("", false);
  EXPECT_EQ(Where(), all);

  Use([](QWidget& dialog) { Choose(dialog, "PensRadioGroup", "Pārējie"); });
  EXPECT_EQ(Where(), all) << "a cancelled change";
  Use([](QWidget& dialog) { Click(dialog, "AtjaunotSpeedButton"); });
  EXPECT_EQ(Where(), of_bank);
}

TEST_F(SelectionDialog, StartsEveryReportCleanWhenTheSettingSaysSo) {
  SetRates({{"CLEAR_FILTR", 1}});
  CheckAtlaseForm("", false)->SetBank(Selection::Bank::Any);
  EXPECT_EQ(Where(), "AND (n_kadri.isbank IS NOT NULL)");
  Use([](QWidget& dialog) {
    List(dialog, "Darbinieki", "DarbListView");
    Click(dialog, "bInvert");
    Click(dialog, "AtlasitBitBtn");
  });
  EXPECT_EQ(CheckAtlaseForm()->Chosen().GetStrDarb(""), "Čakste, Dārziņa, Zariņa");

  CheckAtlaseForm("", false);
  EXPECT_EQ(Where(), "AND (n_kadri.isbank IS NOT NULL)");
}

TEST_F(SelectionDialog, SortsSearchesAndChecksEmployees) {
  RegWriteInt(9, "SortDarb", "Atlase");
  Use([](QWidget& dialog) {
    ChoiceList& list = List(dialog, "Darbinieki", "DarbListView");
    for (const auto& [section, order] :
         {std::pair{4, "DZČ"}, {5, "ZČD"}, {6, "DČZ"}, {1, "ZČD"}, {2, "ČDZ"}}) {
      ClickTitle(list, section);
      EXPECT_EQ(Initials(list), order) << section;
    }
    Trigger(dialog, "m_pMItemAll");
    EXPECT_EQ(Initials(list), "BČDZ");

    Type(dialog, "ebSearch", "dā");
    for (int times = 0; times < 4; ++times) Press(dialog, Qt::Key_Return);
    Snapshot(dialog, "selection_employees");
    ClickTitle(list, 0);
    Click(dialog, "AtlasitBitBtn");
  });
  EXPECT_EQ(CheckAtlaseForm()->Chosen().GetStrDarb(""), "Bijusī, Čakste");
  EXPECT_EQ(RegReadInt("SortDarb", "Atlase"), 1);
}

TEST_F(SelectionDialog, SearchesTheSurnamesBeforeAnyTitleIsClicked) {
  Use([](QWidget& dialog) {
    ChoiceList& list = List(dialog, "Darbinieki", "DarbListView");
    list.setCurrentItem(list.topLevelItem(list.topLevelItemCount() - 1));
    Type(dialog, "ebSearch", "dā");
    Click(dialog, "m_pSBtnSearch");
    ASSERT_TRUE(list.currentItem());
    EXPECT_EQ(list.currentItem()->text(2), "Dārziņa");
    Click(dialog, "AtlasitBitBtn");
  });
}

struct TestReport : ReportDialog {
  TestReport(Period::Kind kind)
      : ReportDialog(nullptr,
                     {.name = "Report",
                      .period = {.kind = kind},
                      .selection = {.calculations = ReportDeclaration::Selecting::ByPeriod}}) {
    SetOptions({PeriodGroup()});
    Show();
  }

  void CreateReport() override {
    period = PeriodStart().toString("dd.MM-") + PeriodEnd().toString("dd.MM");
    selection = ChosenSelection();
  }

  QString period;
  Selection selection;
};

TEST_F(SelectionDialog, ReportDialogsKeepTheirMonthsInOrder) {
  MonthRatesKey(QDate(2024, 1, 1));
  for (const auto& [kind, period] :
       {std::pair{Period::Months, "01.01-31.01"}, {Period::PushedMonths, "01.03-31.01"}}) {
    TestReport report(kind);
    Choose(report, "LidzComboBox", "Janvāris, 2024");
    Click(report, "VeidotBB");
    EXPECT_EQ(report.period, period);

    Choose(report, "NoComboBox", "Janvāris, 2024");
    Choose(report, "NoComboBox", "Marts, 2024");
    Click(report, "VeidotBB");
    EXPECT_EQ(report.period, "01.03-31.03");
  }

  TestReport by_days(Period::Dates);
  Type(by_days, "LidzComboBox", "");
  user.Expect("Nav norādīts perioda datums!");
  Click(by_days, "VeidotBB");
  Type(by_days, "LidzComboBox", "15.04.2024");
  Press(by_days, Qt::Key_Return);
  EXPECT_EQ(by_days.period, "01.03-15.04");
  EXPECT_EQ(by_days.selection.period.to, QDate(2024, 4, 15));
  EXPECT_TRUE(by_days.isVisible());
}

TEST_F(SelectionDialog, OffersTheCalculationsOfTheReportsPeriod) {
  for (const int month : {1, 2}) {
    AddRow("A_ARCAPR", {{"ISARCPRM", MonthRatesKey(QDate(2024, month, 1))},
                        {"APR_NR", 10 + month},
                        {"NOS", "Avanss"},
                        {"DAT_I", QDate(2024, month, 15)}});
  }
  TestReport report(Period::Month);
  const auto choose_only = [&](const QString& row) {
    WhenShown("FAtlase", [=](QWidget& dialog) {
      ChoiceList& list = List(dialog, "Aprēķins", "AprListView");
      ASSERT_EQ(list.Count(), 1);
      QStringList texts;
      for (int column = 1; column <= 4; ++column) texts << list.topLevelItem(0)->text(column);
      EXPECT_EQ(texts.join(u'|'), row);
      ClickRow(list, 0);
      Click(dialog, "AtlasitBitBtn");
    });
    Click(report, "AtlaseSpeedButton");
    Click(report, "VeidotBB");
  };

  choose_only("00001|Zoze|nav aprēķināts| ");
  Choose(report, "NoComboBox", "Februāris, 2024");
  choose_only("00012|Avanss|(Feb-2024)|15.02.2024");
  EXPECT_EQ(report.selection.GetWhere("AND", TableSet::Archive, {.pay_lines = true}),
            "AND (a_arcppm.apr_nr=12)");
}

}  // namespace
}  // namespace meldrux
