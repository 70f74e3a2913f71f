#include <QPointer>
#include <QTabWidget>
#include <map>
#include <set>

#include "app/main_form_fixture.h"
#include "app/ui/main_menu.h"
#include "app/users.h"
#include "core/event_kind.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/printing/preview_window.h"
#include "support/printouts.h"

// Opens every command of the main window on a company with a closed month and a calculated one, as
// a user would, and keeps a picture of each window and of each printout's preview and first page
// when MELDRUX_SCREENSHOTS names a folder.

namespace meldrux {
namespace {

// The windows that show a list only when it is asked for, and how a user asks.
const std::map<QString, std::function<void(QWidget&)>> kFilling = {
    {"AtrIevadsForm",
     [](QWidget& window) { Choose(window, "IzmVeidsDBLookupComboBox", "Maksājums"); }},
};

// The windows that make a printout, and how a user makes it.
const std::map<QString, std::function<void(QWidget&)>> kPrinting = {
    {"ArhBankSarForm",
     [](QWidget& dialog) {
       Choose(dialog, "rgIncluded", "Visi maksājumi");
       Click(dialog, "VeidotBB");
     }},
    {"DarSarForm", [](QWidget& dialog) { Click(dialog, "VeidotBB"); }},
    {"DokForm", [](QWidget& window) { Click(window, "PrintToolButton"); }},
    {"fmDokKopReport", [](QWidget& dialog) { Click(dialog, "VeidotBB"); }},
    {"ArhSocNodForm", [](QWidget& dialog) { Click(dialog, "btVeidot"); }},
    {"FirmasIenNodForm", [](QWidget& dialog) { Click(dialog, "VeidotBB"); }},
    {"SysLog", [](QWidget& dialog) { Click(dialog, "btAtskaite"); }},
    {"IenNodTerKodsForm", [](QWidget& dialog) { Click(dialog, "VeidotBitBtn"); }},
    {"fmForeignReport", [](QWidget& dialog) { Click(dialog, "bReport"); }},
    {"DienAutoVeid", [](QWidget& dialog) { Click(dialog, "VeidotBB"); }},
};

void CollectCommands(const std::vector<MenuItem>& items, std::vector<MenuItem>& commands) {
  for (const MenuItem& item : items) {
    if (item.items.empty() && !item.caption.isEmpty() && !item.hidden &&
        item.name != "IzietSpBtClick") {
      commands.push_back(item);
    }
    CollectCommands(item.items, commands);
  }
}

class ProgramTour : public MainFormTest {
 protected:
  ProgramTour() {
    SetCompany();
    const int account = AddCompanyAccount();
    const int bank = BankNamed("Otrā banka", "OTRALV22");
    const auto paid_to = [&](const char* iban) {
      return Params{{"BANK_KONTS", iban}, {"ISBANK", bank}, {"ISISIBANK", account}};
    };
    const int anna = Hire({.salary = 1200,
                           .personal_code = "010190-12345",
                           .unit = "Grāmatvedība",
                           .more = paid_to("LV97OTRA0050012345678")});
    const int janis = Hire({.name = "Jānis",
                            .surname = "Ozols",
                            .salary = 950,
                            .personal_code = "020285-10101",
                            .position = "Noliktavas pārzinis",
                            .more = paid_to("LV12OTRA0050087654321")});
    Hire({.name = "Ilze",
          .surname = "Kalna",
          .salary = 9.5,
          .hourly = true,
          .personal_code = "030392-11111",
          .unit = "Cehs",
          .more = paid_to("LV55OTRA0050011223344")});
    // March closed, and April calculated.
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    EXPECT_TRUE(AprVudu());
    user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
    user.Expect("MĒNEŠA NOSLĒGŠANA!");
    EXPECT_TRUE(NoslVudu());
    clock.now = QDateTime(QDate(2024, 4, 20), QTime(9, 30));
    AddPayment(janis, "PM", 150);
    const QByteArray order = R"({\rtf1 Izmaks\u257?t J\u257?nim Ozolam pr\u275?miju 150 EUR.\par})";
    const int order_form =
        AddRow("N_PAVELE",
               {{"PAV_VEIDS", AddRow("A_DOK_VEIDS", {{"NOSAUKUMS", "Rīkojums"}, {"CH_PIENEM", 1}})},
                {"PAV_NOS", "Rīkojums"},
                {"PAV_TEXT", order}});
    AddRow("A_DOK", {{"ISKADRI", janis},
                     {"ISPAVELE", order_form},
                     {"DOK_NR", "7"},
                     {"DOK_DAT", QDate(2024, 4, 2)},
                     {"DOK_DAT_NO", QDate(2024, 4, 2)},
                     {"DOK_NOS", "Rīkojums par prēmiju"},
                     {"DOK_TEXT", order}});
    AddEvent(anna, EventKind::Relief, {{"YESNO4", "T"}, {"NEAPL_MIN", 550}});
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    EXPECT_TRUE(AprVudu());
    // A user of the database, who may change his own password.
    CheckUser(kAdministrator, {});
    BecomeUser(kAdministrator);
    user.AnswerOthers(Answer::Ok);
    // The tour closes what it opens, and needs no script of the windows to come.
    qApp->removeEventFilter(&modal_watcher);
  }

  // Does `action`, and closes every window that it opens, keeping a picture of each under its
  // own name, and of a printout's preview and first page under `name`. A window that makes a
  // printout makes it first.
  int Visit(const QString& name, const std::function<void()>& action) {
    int opened = 0;
    // A timer is not fired again while its own handler runs, so a printout that opens from the
    // handler needs a visitor of its own.
    QTimer visitor;
    On(&visitor, &QTimer::timeout, &visitor, [&] {
      QList<QPointer<QWidget>> windows;
      for (QWidget* window : QApplication::topLevelWidgets()) windows << window;
      for (QWidget* window : windows) {
        if (!window || window == &main_form || !window->isVisible() || visited.contains(window)) {
          continue;
        }
        visited.append(window);
        ++opened;
        if (auto* preview = dynamic_cast<PreviewWindow*>(window)) {
          // A window that makes two printouts, as the wage-tax notice's two sheets, keeps both.
          const int made = ++previews[name];
          const QString printout = made == 1 ? name : QString("%1_%2").arg(name).arg(made);
          Snapshot(*preview, printout + "_preview");
          ReadPrintout(preview->pages(), printout);
        } else {
          const QString picture = window->objectName().isEmpty() ? name : window->objectName();
          if (const auto fill = kFilling.find(picture); fill != kFilling.end()) {
            fill->second(*window);
          }
          Snapshot(*window, picture);
          if (const auto print = kPrinting.find(picture); print != kPrinting.end()) {
            Visit(picture, [&] { print->second(*window); });
          }
        }
        if (window) window->close();
      }
    });
    visitor.start();
    action();
    QCoreApplication::processEvents();
    return opened;
  }

  void ReadPrintout(const print::Pages& pages, const QString& window) {
    ++printouts;
    EXPECT_FALSE(pages.empty()) << window.toStdString();
    if (!pages.empty()) Printed{.pages = pages}.Snapshot(window + "_page1");
  }

  // Guarded, for a window made where one before it was: two previews in a row are made alike.
  QList<QPointer<QWidget>> visited;
  int printouts = 0;
  std::map<QString, int> previews;  // by the window that made them
};

TEST_F(ProgramTour, EveryCommandOpensItsWindowOrSaysItIsNotIncluded) {
  std::vector<MenuItem> commands;
  CollectCommands(MainMenu(), commands);
  commands.push_back(EmployeesCommand());
  commands.push_back(CalculationCommand());
  QStringList not_included;
  for (const MenuItem& command : commands) {
    SCOPED_TRACE(command.caption.toStdString());
    user.seen.clear();
    visited.clear();
    const int opened = Visit(command.name, [&] {
      if (command.name == "DarbinkiSpBtClick") return Click(main_form, "DarbinkiSpBt");
      if (command.name == "AprSpBtClick") return Click(main_form, "AprSpBt");
      Trigger(main_form, command.name);
    });
    const bool said = user.seen.join(u' ').contains(command.caption + "\" nav šīs programmas");
    EXPECT_TRUE(opened > 0 || said);
    if (said) not_included << command.caption;
  }
  Snapshot(main_form);
  // The bank list, the declaration, a document, the employee list, the documents' summary, the
  // system log, the tax by territory, the non-residents, the company cars and the two sheets of the
  // wage-tax notice print. Only the payment lists, payslips and statements are not part of the
  // program.
  EXPECT_EQ(commands.size(), 61u);
  EXPECT_EQ(printouts, 11);
  EXPECT_THAT(not_included, testing::UnorderedElementsAre(
                                "Avansa saraksts", "Izmaksu saraksts", "Aprēķinu lapiņas",
                                "Aprēķina pārskats", "Maksājumu / ieturējumu kopsavilkums",
                                "Bilance", "Gabaldarbi", "Akts par gabaldarbu izpildi",
                                "Izmaksas pa struktūrvienībām", "Personīgās izziņas"));

  // Help says the same while no help file lies beside the program.
  ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + "/Vodu.rir"));
  user.seen.clear();
  ShowHelp(&main_form);
  EXPECT_TRUE(user.seen.join(u' ').contains("\"Palīgs\" nav šīs programmas"));
}

// The list's companions stand beside it, each in a window of its own.
TEST_F(ProgramTour, TheEmployeeListShowsTheCardTheEventsTheCalculationAndTheArchive) {
  Click(main_form, "DarbinkiSpBt");
  QWidget* list = ShownWindow("KadriForm");
  ASSERT_TRUE(list);
  Snapshot(*list);
  for (const auto& [button, name] : kListCompanions) {
    SCOPED_TRACE(name);
    Click(*list, button);
    QCoreApplication::processEvents();
    QWidget* window = ShownWindow(name);
    ASSERT_TRUE(window);
    // Each page of the card and of the pay lines.
    auto* pages = window->findChild<QTabWidget*>();
    for (int page = 0; pages && page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      Snapshot(*window, QString("%1_%2").arg(name).arg(page + 1));
    }
    if (!pages) Snapshot(*window);
    if (QWidget* tools = ShownWindow("ToolsForm")) Snapshot(*tools);
    Click(*list, button);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ShownWindow(name));
  }
}

}  // namespace
}  // namespace meldrux
