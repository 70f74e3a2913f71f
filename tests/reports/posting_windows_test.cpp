#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "core/months.h"
#include "platform/host/settings.h"
#include "reports/postings/ui/launchers.h"
#include "reports/postings_fixture.h"
#include "support/readers.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PostingWindows : public PostingsTest {
 protected:
  static Window& OpenRules() { return ShowAnew(CheckKontesanaForm(nullptr)); }

  static Window& OpenExport() { return ShowAnew(CheckExportForm(nullptr)); }

  static int RuleCount() { return CountRows("N_KONTESANA"); }
};

TEST_F(PostingWindows, ListsAUnitsRulesAndRefusesASecondRuleForAPayCode) {
  Window& window = OpenRules();
  Choose(window, "StrvDBLookupComboBox", "Administrācija");
  EXPECT_THAT(GridTexts(window, "DBGrid1"),
              ElementsAre("+|01|Zoze", "-|IN|Ienākuma nodoklis", "-|SN|Sociālais nodoklis",
                          "~|RN|Riska valsts nodeva", "~|US|Uzņēmuma sociālais nodoklis"));
  Snapshot(window, "posting_rules");

  Click(window, "NewSpeedButton");
  Choose(window, "SifrsDBLookupComboBox", "Zoze");
  Choose(window, "DebetsDBLookupComboBox", "7210");
  Choose(window, "KredDBLookupComboBox", "5610");
  user.Expect("Šim šifram struktūrvienībā jau ir kontējums.");
  Click(window, "SaveSpeedButton");
  EXPECT_EQ(RuleCount(), 5);

  Choose(window, "SifrsDBLookupComboBox", "Piemaksa");
  Click(window, "SaveSpeedButton");
  EXPECT_EQ(RuleCount(), 6);
  EXPECT_EQ(TextOf(window, "SifrsDBLookupComboBox"), "Piemaksa");
  EXPECT_EQ(GridTexts(window, "DBGrid1").at(0), "+|03|Piemaksa");
}

TEST_F(PostingWindows, InAUnitWithoutRulesPickingAPayCodeStartsTheFirst) {
  UnitNamed("Veikals");
  Window& window = OpenRules();
  Choose(window, "StrvDBLookupComboBox", "Veikals");
  EXPECT_TRUE(GridTexts(window, "DBGrid1").isEmpty());
  user.Expect("Ir jāizvēlās šifrs");
  Click(window, "NewSpeedButton");

  Choose(window, "SifrsDBLookupComboBox", "Zoze");
  Choose(window, "DebetsDBLookupComboBox", "7310");
  user.Expect("Lauks \"Kredīts\" ir jāaizpilda.");
  Click(window, "SaveSpeedButton");
  Choose(window, "KredDBLookupComboBox", "5610");
  Click(window, "SaveSpeedButton");
  EXPECT_THAT(GridTexts(window, "DBGrid1"), ElementsAre("+|01|Zoze"));
  EXPECT_EQ(RuleCount(), 6);
}

TEST_F(PostingWindows, CopiesTheRulesToAUnitThatHasSomeAlready) {
  const int shop = UnitNamed("Veikals");
  AddRule(shop, "01", "7220", "5611");
  Window& window = OpenRules();
  Choose(window, "StrvDBLookupComboBox", "Administrācija");
  const auto copy = [&](const QString& target, const QString& then) {
    user.Expect("Kopēt struktūrvienības / nodaļas kontējumus", Answer::Yes);
    user.Expect(then);
    WhenShown("StrukturvienibaIzv", [target](QWidget& choice) {
      if (!target.isEmpty()) Choose(choice, "StrvDBLookupComboBox", target);
      Snapshot(choice, "unit_choice");
      Click(choice, "OkButton");
    });
    Click(window, "SpeedButton1");
  };

  copy({}, "Nav izvēlēta struktūrvienība / nodaļa!!!!");
  EXPECT_EQ(RuleCount(), 6);

  copy("Veikals", "Kopēšana pabeigta!");
  EXPECT_EQ(CountRows("N_KONTESANA WHERE ISSTRV = :u", {{"u", shop}}), 5);
  // The window stays on the unit it copied from.
  EXPECT_EQ(GridTexts(window, "DBGrid1").size(), 5u);
}

TEST_F(PostingWindows, AUserWhoMayOnlyLookChangesNoRule) {
  LogInWith({{Right::PostingRules, "R"}});
  const QStringList before = ColumnTexts(
      "SELECT ISN || ISDEBETS || COALESCE(PAMATS, '') "
      "FROM N_KONTESANA ORDER BY ISN");
  Window& window = OpenRules();
  Choose(window, "StrvDBLookupComboBox", "Administrācija");
  Click(window, "NewSpeedButton");
  Type(window, "pamatsDBEdit", "Cits pamats");
  Press(window, Qt::Key_F2);
  Press(window, Qt::Key_F8);
  Click(window, "SpeedButton1");
  window.close();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(ColumnTexts("SELECT ISN || ISDEBETS || COALESCE(PAMATS, '') "
                        "FROM N_KONTESANA ORDER BY ISN"),
            before);
}

TEST_F(PostingWindows, TheMonthListHoldsTheClosedMonthsWhereverTheOpenOneStands) {
  MonthRatesKey(QDate(2025, 1, 1));
  MoveOpenMonth(QDate(2025, 2, 1));
  Window& dialog = OpenExport();
  const auto& months = Find<QComboBox>(dialog, "m_pCBoxPeriod");
  QStringList items;
  for (int i = 0; i < months.count(); ++i) items << months.itemText(i);
  EXPECT_THAT(items, ElementsAre(MonthCaption(QDate(2025, 1, 1)), MonthCaption(QDate(2025, 3, 1))));
  EXPECT_EQ(months.currentIndex(), -1);
  Snapshot(dialog, "postings_export");
}

// The foot of the dialog shows where the chosen target writes: nothing while no path is stored,
// "Nav norādīts" only once the user has forgotten it, and for Scala the file in its folder.
TEST_F(PostingWindows, TheStatusLineShowsTheFileOfEachTarget) {
  Window& dialog = OpenExport();
  const auto& forget = Find<QToolButton>(dialog, "m_pBitBtnClearStatus");
  const struct {
    const char* target;
    const char* value;
    QString stored;
    QString shown;
  } cases[] = {
      {"Pordelt Fintrel-A", "fintrel_file", folder.File("postings.xlsx"),
       folder.File("postings.xlsx")},
      {"Hansa Office/2", "hansa_file", folder.File("hansa.dbf"), folder.File("hansa.dbf")},
      {"Scala 5.x", "scala_dir", folder.File("scala") + "/", folder.File("scala/3.txt")},
      {"SAP", "sap_dir", folder.File("sap") + "/", folder.File("sap") + "/"},
      {"Navision", "nav_file", folder.File("postings.xml"), folder.File("postings.xml")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Choose(dialog, "rgTarget", c.target);
    EXPECT_EQ(TextOf(dialog, "OutputPath"), "");
    EXPECT_FALSE(forget.isEnabled());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    RegWriteString(c.stored, c.value, "Exp");
    Choose(dialog, "rgTarget", c.target);
    EXPECT_EQ(TextOf(dialog, "OutputPath"), c.shown);
    EXPECT_TRUE(forget.isEnabled());
    Snapshot(dialog, QString("postings_export_%1").arg(c.value));
  }

  Click(dialog, "m_pBitBtnClearStatus");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "Nav norādīts");
  EXPECT_EQ(RegReadString("nav_file", "Exp"), "");
  EXPECT_FALSE(forget.isEnabled());
  Choose(dialog, "rgTarget", "SAP");
  Choose(dialog, "rgTarget", "Navision");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "");
}

TEST_F(PostingWindows, ExportsTheWorkbookAndRemembersItsOptionsOnlyWhenItIsWritten) {
  Window& dialog = OpenExport();
  RegWriteString(folder.File("missing/postings.xlsx"), "fintrel_file", "Exp");
  Choose(dialog, "rgTarget", "Navision");
  Choose(dialog, "rgTarget", "Pordelt Fintrel-A");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), folder.File("missing/postings.xlsx"));
  Type(dialog, "ebDocNum", "17");
  Check(dialog, "chkSadalitPaDarbiniekiem");
  user.Expect("Kļūda");
  Click(dialog, "bExport");
  EXPECT_THAT(user.seen.join("/").toStdString(), testing::Not(HasSubstr("veiksmīgi")));
  EXPECT_EQ(RegReadString("fintrel_dok_nr", "Exp"), "17");
  EXPECT_FALSE(RegValueExists("pa_darbiniekiem", "Exp"));

  Click(dialog, "m_pBitBtnClearStatus");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "Nav norādīts");
  user.WillChoose(folder.File("postings"));
  user.Expect("Dati veiksmīgi eksportēti");
  Click(dialog, "bExport");
  EXPECT_EQ(RegReadString("fintrel_file", "Exp"), folder.File("postings.xlsx"));
  EXPECT_EQ(RegReadInt("pa_darbiniekiem", "Exp"), 1);
  EXPECT_EQ(WorkbookLines(folder.File("postings.xlsx")).size(), 2 + 9);

  Check(dialog, "cbPriorMonth");
  user.Expect("Nav datu, ko eksportēt.");
  Click(dialog, "bExport");
}

TEST_F(PostingWindows, ExportsTheXmlFileOfTheOpenMonth) {
  Window& dialog = OpenExport();
  Choose(dialog, "rgTarget", "Navision");
  EXPECT_FALSE(Find<QCheckBox>(dialog, "cbStrv").isEnabled());
  user.WillChoose(folder.File("postings"));
  user.Expect("Dati veiksmīgi eksportēti");
  Click(dialog, "bExport");
  const QByteArray file = ReadWholeFile(folder.File("postings.xml"));
  EXPECT_EQ(file.count("<Tab>"), 8);
  EXPECT_THAT(file.toStdString(), HasSubstr("<Summa>-410,47</Summa>"));
}

}  // namespace
}  // namespace meldrux
