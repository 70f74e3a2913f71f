#include "app/main_form_fixture.h"
#include "app/ui/display_style.h"
#include "app/users.h"
#include "core/audit.h"
#include "platform/host/settings.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using MainWindow = MainFormTest;

void CollectCommands(const std::vector<MenuItem>& items, std::vector<MenuItem>& commands) {
  for (const MenuItem& item : items) {
    if (item.right) commands.push_back(item);
    CollectCommands(item.items, commands);
  }
}

std::vector<MenuItem> GuardedCommands() {
  std::vector<MenuItem> commands;
  CollectCommands(MainMenu(), commands);
  return commands;
}

TEST_F(MainWindow, EachCommandNeedsTheRightOfItsNameToBeViewable) {
  LogInWith({});
  data_module.UserIsn = 1;
  for (const Row& right : Db().Select("SELECT KODS FROM N_RIGHTS")) {
    data_module.RightsRtypes[right.Int("KODS")] = " WND";
  }
  ASSERT_EQ(GuardedCommands().size(), 55u);
  for (const MenuItem& command : GuardedCommands()) {
    EXPECT_THAT(
        ColumnTexts("SELECT NOS FROM N_RIGHTS WHERE KODS = :kods", {{"kods", *command.right}}),
        ElementsAre(command.caption));
    Trigger(main_form, command.name);  // A window or a message would fail the test.
  }
  Click(main_form, "DarbinkiSpBt");
  Click(main_form, "AprSpBt");
  EXPECT_FALSE(ShownWindow("KadriForm"));

  LogInWith({{Right::Payslips, "R"}});
  user.Expect("\"Aprēķinu lapiņas\" nav šīs programmas sastāvā.");
  Trigger(main_form, "Aprēķinu lapiņas");
}

TEST_F(MainWindow, EveryCommandAnswersTheAdministratorOfANewDatabase) {
  CheckUser(kAdministrator, {});
  BecomeUser(kAdministrator);
  user.AnswerOthers(Answer::Ok);
  qApp->removeEventFilter(&modal_watcher);

  std::vector<MenuItem> commands = GuardedCommands();
  commands.push_back(CalculationCommand());
  for (const MenuItem& command : commands) {
    SCOPED_TRACE(command.caption.toStdString());
    bool opened = false;
    QTimer visitor;
    On(&visitor, &QTimer::timeout, &visitor, [&] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &main_form && window->isVisible()) opened |= window->close();
      }
    });
    visitor.start();
    user.seen.clear();
    command.name == "AprSpBtClick" ? Click(main_form, "AprSpBt") : Trigger(main_form, command.name);
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened || user.seen.join(u' ').contains(command.caption + "\" nav šīs programmas"));
  }
}

TEST_F(MainWindow, TheStatusBarShowsWhatAColleagueHasDoneOnReturn) {
  main_form.RefreshStatusBar();
  Database colleague;
  colleague.Connect(PayrollAddress(database_path));
  colleague.Execute("UPDATE N_PRM SET APR_VEIDS = 2, APR_STATUS = 3");
  colleague.Commit();

  QEvent activation(QEvent::WindowActivate);
  QApplication::sendEvent(&main_form, &activation);
  EXPECT_EQ(TextOf(main_form, "KindPanel"), "Avanss");
  EXPECT_EQ(TextOf(main_form, "StatusPanel"), "Dažiem ir aprēķināts");

  Db().Disconnect();
  QFile::remove(database_path);
  user.Expect("nav atrasts");
  for (int returns = 0; returns < 2; ++returns) QApplication::sendEvent(&main_form, &activation);
}

TEST_F(MainWindow, TheStatusBarFollowsTheCalculationWindow) {
  Hire();
  Hire({.name = "Bruno", .salary = 2000});
  const auto step = [&](const QString& button, const QString& question) {
    WhenShown("AprekinsForm", [&](QWidget& window) {
      user.Expect(question, Answer::Yes);
      if (button == "NoslBitBtn") user.Expect("NOSLĒGŠANA!", Answer::Ok);
      Click(window, button);
      Click(window, "IzietBitBtn");
    });
    Click(main_form, "AprSpBt");
    return TextOf(main_form, "KindPanel") + ": " + TextOf(main_form, "StatusPanel");
  };
  const QString march = TextOf(main_form, "MonthPanel");
  EXPECT_EQ(step("AprBitBtn", "Veikt aprēķinu?"), "Zoze: Visiem ir aprēķināts");
  EXPECT_EQ(step("AtcBitBtn", "Atcelt aprēķinu?"), "Zoze: Nav aprēķināts");
  step("AprBitBtn", "Veikt aprēķinu?");
  EXPECT_EQ(step("NoslBitBtn", "Noslēgt tekošo mēnesi?"), "Zoze: Nav aprēķināts");
  EXPECT_NE(TextOf(main_form, "MonthPanel"), march);
  EXPECT_EQ(OpenMonth(), QDate(2024, 4, 1));
}

TEST_F(MainWindow, StaysWhileAnotherWindowRefusesToClose) {
  struct Unsaved : Window {
    using Window::Window;
    bool CanClose() override { return may_close; }
    bool may_close = false;
  } card(nullptr, "Card", "Kartiņa");
  card.Show();
  Click(main_form, "IzietSpBt");
  EXPECT_TRUE(main_form.isVisible());

  card.may_close = true;
  Click(main_form, "IzietSpBt");
  EXPECT_FALSE(main_form.isVisible());
  EXPECT_FALSE(card.isVisible());
}

TEST_F(MainWindow, ComesBackFromAScreenThatIsGone) {
  RegWriteInt(5000, "MainFormLeft");
  RegWriteInt(-300, "MainFormTop");
  RegWriteInt(9000, "MainFormWidth");
  const TMainForm elsewhere(nullptr);
  EXPECT_TRUE(elsewhere.screen()->availableGeometry().contains(elsewhere.geometry()));
}

TEST_F(MainWindow, TheCalendarOpensWhereItWasLeft) {
  LogInWith({});
  for (const QDate expected : {QDate(2024, 3, 20), QDate(2024, 3, 27)}) {
    Open("Kalendārs", "KalendarsForm", [&](QWidget& form) {
      Snapshot(form);
      EXPECT_EQ(Find<QCalendarWidget>(form, "KalendarsMonthCalendar").selectedDate(), expected);
      Press(form, Qt::Key_Down);
      Press(form, Qt::Key_Escape);
      EXPECT_FALSE(form.isVisible());
    });
  }
}

TEST_F(MainWindow, TheUnitsWindowStartsAfreshAtEveryOpening) {
  UnitNamed("Cehs");
  for (int opening = 0; opening < 2; ++opening) {
    QPointer<QWidget> shown;
    Open("Struktūrvienības / Nodaļas", "StrvForm", [&](QWidget& form) {
      shown = &form;
      Press(form, Qt::Key_Escape);
    });
    EXPECT_TRUE(shown.isNull());
  }
}

TEST_F(MainWindow, FollowsTheDisplayStyleOfTheSettings) {
  const struct {
    QVariant stored;  // None, a number or a text.
    bool own, picture;
    int stored_after;
  } cases[] = {{{}, true, false, -1},
               {2, false, false, 2},
               {7, false, false, 7},  // Stands for no style: all stays.
               {"Pordelt", false, true, 1},
               {0, true, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    if (!c.stored.isValid()) RegDeleteValue(kDisplayStyleSetting);
    if (c.stored.typeId() == QMetaType::Int) RegWriteInt(c.stored.toInt(), kDisplayStyleSetting);
    if (c.stored.typeId() == QMetaType::QString) {
      RegWriteString(c.stored.toString(), kDisplayStyleSetting);
    }
    Open("Kalendārs", "KalendarsForm", [](QWidget& form) { Press(form, Qt::Key_Escape); });
    EXPECT_EQ(QApplication::style()->objectName() == "Vovidozi Voziz Pordelt", c.own);
    EXPECT_EQ(Find<SvgPicture>(main_form, "CoolBar1").IsPictureShown(), c.picture);
    EXPECT_EQ(RegReadInt(kDisplayStyleSetting), c.stored_after);
  }
}

// The state reports, surveys, working-time reports, postings and imports, on a company with
// nothing to report: Esc leaves each, the empty lists of notices and of posting rules too.
TEST_F(MainWindow, EscLeavesEveryReportAndImportWindow) {
  SetCompany();
  const std::pair<const char*, const char*> windows[] = {
      {"Virsstunduatskaites1Click", "VirsstunduAtsk"},
      {"Slimbaslapuatskaites1Click", "SlimLapuAtsk"},
      {"MMForeignReportCl", "fmForeignReport"},
      {"Brdinjumukopsavilkums1Click", "KluduSaraksts"},
      {"Prskatsparienkumanodokasummm1Click", "IenNodTerKodsForm"},
      {"Ceturkaprskatspardarbu1Click", "ParskParDarbuForm"},
      {"Prskatspardarbasamaksasstruktru2Click", "ParskDarbs5Form"},
      {"MMZinasCl", "ZinasForm"},
      {"MMDarbLaikUzkTabCl", "ArhGrafiksForm"},
      {"Prskatsparautomobiuizmantoanupersongmvajadzbm1Click", "DienAutoVeid"},
      {"MMDatImportsCl", "ImportForm"},
      {"Darbadevjapaziojumsparalgasnodokli1Click", "FirmasIenNodForm"},
      {"MMNeIzmAtvCl", "fmVacationReport"},
      {"MMKontesParamCl", "KontesanaForm"},
      {"MMDatExportsCl", "Export"},
  };
  for (const auto& [command, name] : windows) {
    SCOPED_TRACE(name);
    QPointer<QWidget> shown;
    Open(command, name, [&](QWidget& form) {
      shown = &form;
      Press(form, Qt::Key_Escape);
    });
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isVisible());
  }
}

TEST_F(MainWindow, TheSystemLogListsARangeOfRecordsAndDays) {
  const auto log = [&](QDate day, const char* action, int key, const QString& note) {
    clock.now.setDate(day);
    WriteAuditLog({.action = action, .note = note, .key = key});
  };
  log({2024, 2, 29}, "Pievieno", 7, "februārī");
  log({2024, 3, 1}, "Labo", 7, "Ozola");
  log({2024, 3, 2}, "Ielogojas", 0, "ienāca");
  log({2024, 3, 31}, "Dzēš", 3, "Liepa");
  log({2024, 3, 31}, "Izlabo", 1234, QString("Gara piezīme. ").repeated(17));
  Trigger(main_form, "Sistēmas protokols");
  QWidget& form = *ShownWindow("SysLog");
  Snapshot(form);
  const auto print = [&] { return ReadPreview([&] { Click(form, "btAtskaite"); }); };
  print().Snapshot("PrSysLog");

  // Logins have the key 0, and the usual range shows them.
  EXPECT_TRUE(print().Has("ienāca"));
  Type(form, "IsnNO", "nav skaitlis");
  Type(form, "IsnLIDZ", " 7 ");
  EXPECT_THAT(
      print().Lines(),
      ElementsAre(
          "Drukāts : 31.03.2024 09:30:15", "Sistēmas protokols",
          "Laika preiods :01.03.2024-31.03.2024", "Ierakstu numuri :0-7",
          "OperācIja | Iekšējais Nr | Ievad. datums | Op. laiks | Lietotājs | Papildinformācija",
          "Ielogojas | 0 | 02.03.2024 | 09:30:15 | ADMIN | ienāca",
          "Dzēš | 3 | 31.03.2024 | 09:30:15 | ADMIN | Liepa",
          "Labo | 7 | 01.03.2024 | 09:30:15 | ADMIN | Ozola"));

  Click(form, "btClose");
  EXPECT_EQ(RegReadString("DatLidz", "SysLogForm"), "31.03.2024");
}

TEST_F(MainWindow, TheSystemLogKeepsPayFromThoseWhoMayNotSeeSalaries) {
  const int anna = Hire({.surname = "Ozola", .salary = 1234.5});
  WriteAuditLog({.action = "Izlabo",
                 .table = "N_KADRI",
                 .note = "Pers.kods:010190-12345 Zoze:1234.50",
                 .key = anna});
  WriteAuditLog({.action = "Pievieno", .table = "A_IZM", .note = "Summa: 300", .key = 9});
  WriteAuditLog({.action = "Izlabo", .table = "N_SIFRS", .note = "Šifrs: 01", .key = 1});
  const auto notes = [&] {
    Trigger(main_form, "Sistēmas protokols");
    QWidget& form = *ShownWindow("SysLog");
    const Printed printed = ReadPreview([&] { Click(form, "btAtskaite"); });
    printed.Snapshot(HasRight(Right::SeeSalary) ? "PrSysLog_with_pay" : "PrSysLog_without_pay");
    Click(form, "btClose");
    return printed.Lines().filter(" | ");
  };
  EXPECT_EQ(notes().filter("010190-12345").size(), 1);

  LogInWith({{Right::Employees, "R"}});
  const QStringList seen = notes();
  EXPECT_EQ(seen.filter(QRegularExpression("010190|1234|300")).size(), 0)
      << seen.join('\n').toStdString();
  // The rows stay, only their notes go; notes of other tables stay too.
  EXPECT_EQ(seen.filter(QString("Izlabo | %1 |").arg(anna)).size(), 2);
  EXPECT_EQ(seen.filter("Pievieno | 9 |").size(), 1);
  EXPECT_EQ(seen.filter("Šifrs: 01").size(), 1);
}

}  // namespace
}  // namespace meldrux
