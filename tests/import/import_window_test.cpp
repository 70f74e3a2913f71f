#include <QComboBox>
#include <QTabWidget>
#include <QTest>

#include "import/import_fixture.h"
#include "import/ui/import_window.h"
#include "import/ui/launchers.h"

namespace meldrux {
namespace {

class ImportWindow : public ImportTest {
 protected:
  static Window& Open() { return ShowAnew(CheckImportForm(nullptr)); }
};

TEST_F(ImportWindow, ShowsItsImportsOnThreeTabs) {
  Window& window = Open();
  auto& tabs = Find<QTabWidget>(window, "MainPageControl");
  EXPECT_EQ(tabs.currentIndex(), 0);
  const std::pair<const char*, QStringList> pages[] = {
      {"KlasifTabSheet",
       {"StrvLabel", "AmatsLabel", "SpecLabel", "TautaLabel", "KadriLabel", "MaksIetLabel"}},
      {"ArhTabSheet",
       {"A_menLabel", "A_aprLabel", "A_kadriLabel", "A_ppmLabel", "Label4", "Label5"}},
      {"CitiDatiTabSheet",
       {"TabelesDatiLabel", "Label1", "NoComboBox", "Label2", "Label3", "Label6", "Label7"}},
  };
  for (const auto& [page, labels] : pages) {
    tabs.setCurrentWidget(&Find(window, page));
    for (const QString& label : labels)
      EXPECT_TRUE(Find(window, label).isVisible()) << label.toStdString();
    Snapshot(window, QString("ImportForm_") + page);
  }
}

// A label starts its import as its button does, and shows that it can while the mouse is on it.
TEST_F(ImportWindow, StartsAnImportFromItsLabelOrItsButton) {
  Window& window = Open();
  auto& label = Find<ImportLabel>(window, "TautaLabel");
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(&label, &enter);
  EXPECT_TRUE(label.IsHighlighted());
  EXPECT_TRUE(label.font().underline());
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&label, &leave);
  EXPECT_FALSE(label.IsHighlighted());

  Choose({{"ISN", "Nosaukums"}, {3, "Latvietis"}});
  user.Expect("Dati veiksmīgi ielādēti.");
  QTest::mouseClick(&label, Qt::LeftButton);
  Choose({{"ISN", "Nosaukums"}, {4, "Lietuvietis"}});
  user.Expect("Dati veiksmīgi ielādēti.");
  Click(window, "TautaSpeedButton");
  EXPECT_EQ(ColumnTexts("SELECT TAUT_NOS FROM N_TAUTIBA WHERE ISN IN (3, 4) ORDER BY ISN"),
            (QStringList{"Latvietis", "Lietuvietis"}));

  // A cell that stops the import is told in the error box, and the window stays usable.
  Choose({{"ISN", "Nosaukums"}, {"x", "Virsraksts"}, {"5,5", "Igaunis"}});
  user.Expect("nav vesels skaitlis");
  Click(window, "TautaSpeedButton");
  EXPECT_TRUE(Find(window, "TautaSpeedButton").isEnabled());
}

// Checks what the window is like while the user chooses the file, with the import under way.
class PeekingUser : public Prompter {
 public:
  explicit PeekingUser(QWidget& window) : window_(window) {}

  bool imports_enabled = true;

 private:
  Answer Ask(const Prompt&) override { return Answer::Ok; }
  QString Choose(FileChoice, const FileRequest&) override {
    imports_enabled = Find(window_, "SpeedButton6").isEnabled();
    return {};
  }
  bool OpenInDesktop(const QString&) override { return false; }

  QWidget& window_;
  Seam<Prompter> installed_{*this};
};

TEST_F(ImportWindow, DisablesItsImportsWhileOneRuns) {
  Window& window = Open();
  PeekingUser peeking(window);
  Click(window, "SpeedButton6");
  EXPECT_FALSE(peeking.imports_enabled);
  EXPECT_TRUE(Find(window, "SpeedButton6").isEnabled());
}

TEST_F(ImportWindow, ChoosesThePayCodeByItsCodeAndShowsTheOneItUses) {
  Window& window = Open();
  EXPECT_EQ(TextOf(window, "SifrsLookupComboBox"), "Prēmija");
  EXPECT_EQ(TextOf(window, "FindKODS"), "PM");

  // The code box shows the code chosen, whichever way it was chosen.
  Type(window, "FindKODS", "av");
  Press(window, Qt::Key_Return);
  EXPECT_EQ(TextOf(window, "SifrsLookupComboBox"), "Avanss");
  EXPECT_EQ(TextOf(window, "FindKODS"), "AV");
  user.Expect("Maksājuma/Ieturējuma veidu šādu šifru neatradu!!!!");
  Type(window, "FindKODS", "QQ");
  Press(window, Qt::Key_Return);
  EXPECT_EQ(TextOf(window, "SifrsLookupComboBox"), "Avanss");
  EXPECT_EQ(TextOf(window, "FindKODS"), "AV");
  EXPECT_TRUE(window.isVisible());
  meldrux::Choose(window, "SifrsLookupComboBox", "Prēmija");
  EXPECT_EQ(TextOf(window, "FindKODS"), "PM");
  meldrux::Choose(window, "SifrsLookupComboBox", "Avanss");

  // Without a code of "PM" the choice stays, and what is shown is what is paid.
  Db().Execute("UPDATE N_SIFRS SET SIFRS = 'PX' WHERE SIFRS = 'PM'");
  Db().Commit();
  window.hide();
  window.Show();
  EXPECT_EQ(TextOf(window, "SifrsLookupComboBox"), "Avanss");
  EXPECT_EQ(TextOf(window, "FindKODS"), "AV");
  const int anna = Hire();
  Choose({{"Tab.nr.", "", "", "Personas kods", "Summa"},
          {RowOf("N_KADRI", anna).Int("TAB_NR"), "", "", "010190-12345", 40}});
  user.Expect("Dati veiksmīgi ielādēti.");
  Click(window, "btMaksajumiIeturXLS");
  EXPECT_EQ(ColumnTexts("SELECT s.NOS FROM A_IZM e JOIN N_SIFRS s ON s.ISN = e.KODS"),
            QStringList{"Avanss"});
  Find<QTabWidget>(window, "MainPageControl").setCurrentIndex(2);
  Snapshot(window, "ImportForm_CitiDatiTabSheet");
}

TEST_F(ImportWindow, ClosesOnItsButtonAndOnEscape) {
  Window& window = Open();
  Click(window, "btClose");
  EXPECT_FALSE(window.isVisible());
  window.Show();
  Press(window, Qt::Key_Escape);
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace meldrux
