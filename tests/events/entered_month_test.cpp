#include <thread>

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/months.h"
#include "events_fixture.h"
#include "support/bench_program.h"

// Two accountants at one database, the second in a program of his own: what the first enters for
// an employee meets the month and the calculation as the second has left them, before anything of
// it is written, and nothing entered is lost or paid twice once the months are finished.

namespace meldrux {
namespace {

using enum EventKind;

QString ClosedUnderTheForm(QDate month) {
  return "Cits lietotājs tikko noslēdza mēnesi " + MonthCaption(month) +
         ", tāpēc nekas netika saglabāts. To var ievadīt tagad atvērtajā mēnesī " +
         MonthCaption(AddMonths(month, 1)) + ".";
}

const char kBeingCalculated[] = "Šo darbinieku pašlaik aprēķina cits lietotājs. Mēģiniet vēlreiz.";

void ByTheOther(const QString& command, const QString& database) {
  const auto [done, said] = StartedBench(command, database).Finish();
  ASSERT_TRUE(done) << command.toStdString() << ": " << said.toStdString();
}

class EnteredMonth : public EventsTest {
 protected:
  // As the other accountant finishes a month.
  void CalculateAndCloseByTheOther() const {
    ByTheOther("calculate", database_path);
    ByTheOther("close", database_path);
  }

  // What the archive holds of an employee's bonuses, month by month: "2024-06: 55".
  static QStringList ArchivedBonuses(int employee) {
    Db().Commit();
    QStringList bonuses;
    for (const Row& line : Db().Select(R"(
        SELECT m.MEN_S, l.SUMMA FROM A_ARCPPM l
        JOIN A_ARC a ON a.ISN = l.ISARC JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM
        WHERE a.ISKADRI = :k AND l.ISSIFRS = :bonus ORDER BY m.MEN_S, l.SUMMA)",
                                       {{"k", employee}, {"bonus", PayCodeKey("PM")}})) {
      bonuses << line.Date("MEN_S").toString("yyyy-MM") + ": " + line.Text("SUMMA");
    }
    return bonuses;
  }

  static QStringList StoredBonuses() {
    Db().Commit();
    QStringList bonuses;
    for (const Row& event :
         Db().Select("SELECT DATUMS, SUMMA FROM A_IZM WHERE ISIM = 1 ORDER BY ISN")) {
      bonuses << event.Date("DATUMS").toString("yyyy-MM") + ": " + event.Text("SUMMA");
    }
    return bonuses;
  }

  int Bonus(double amount) const {
    return Enter(Payment,
                 {{"KODS", PayCodeKey("PM")}, {"KODS2", 0}, {"KODS1", 0}, {"SUMMA", amount}});
  }

  static void TypeBonus(QWidget& form, const QString& amount) {
    Choose(form, "SifrsLookupComboBox", "Prēmija");
    Type(form, "SUMMA", amount);
  }
};

// A bonus typed into a form before the other accountant closed the month, a change of one, and a
// deletion of one, each saved after his closing: refused in the program's words, nothing written,
// the form still holding what was typed; the bonus entered again goes into the month now open, and
// every month finished after that pays each stored bonus once and the refused ones never.
TEST_F(EnteredMonth, AnEntryOfAMonthThatAnotherUserClosedMeanwhileWritesNothing) {
  Bonus(55);
  TIzmForm& window = Register();

  WhenShown("IzmMaksForm", [&](QWidget& form) {
    TypeBonus(form, "77");
    CalculateAndCloseByTheOther();
    user.Expect(ClosedUnderTheForm(June(1)));
    Click(form, "OkBB");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TextOf(form, "SUMMA"), "77");
    EXPECT_EQ(TextOf(form, "SifrsLookupComboBox"), "Prēmija");
    Click(form, "CancelBB");
  });
  window.IzmNew(Payment, anna);
  EXPECT_THAT(StoredBonuses(), testing::ElementsAre("2024-06: 55"));
  // The program now works in the month that is open.
  EXPECT_EQ(OpenMonth(), July(1));

  const int changed = Bonus(66);
  WhenShown("IzmMaksForm", [&](QWidget& form) {
    Type(form, "SUMMA", "88");
    CalculateAndCloseByTheOther();
    user.Expect(ClosedUnderTheForm(July(1)));
    Click(form, "OkBB");
    EXPECT_EQ(TextOf(form, "SUMMA"), "88");
    Click(form, "CancelBB");
  });
  window.IzmEdit(changed, anna);
  EXPECT_EQ(RowOf("A_IZM", changed).Double("SUMMA"), 66);

  // Deleted from the quick-entry grid, which lists the month as it was when it was shown.
  const int deleted = Bonus(44);
  Window& grid = *CheckAtrIevadsForm(nullptr);
  grid.Show();
  Choose(grid, "IzmVeidsDBLookupComboBox", "Maksājums");
  ASSERT_EQ(GridTexts(grid, "AtrIevadsDBGrid").size(), 1);
  CalculateAndCloseByTheOther();
  user.Expect("Dzēst ierakstu?", Answer::Yes);
  user.Expect(ClosedUnderTheForm(QDate(2024, 8, 1)));
  Find(grid, "AtrIevadsDBGrid").setFocus();
  Press(grid, Qt::Key_Delete);
  EXPECT_EQ(RowOf("A_IZM", deleted).Double("SUMMA"), 44);
  // Now the month that is open, where she has no bonus yet.
  EXPECT_EQ(GridTexts(grid, "AtrIevadsDBGrid").join(u'/').count("44"), 0);
  grid.close();

  // What the user does next: enters the bonus again, in the month now open.
  WhenShown("IzmMaksForm", [&](QWidget& form) {
    TypeBonus(form, "77");
    Click(form, "OkBB");
  });
  window.IzmNew(Payment, anna);
  CalculateAndCloseByTheOther();
  EXPECT_THAT(ArchivedBonuses(anna),
              testing::ElementsAre("2024-06: 55", "2024-07: 66", "2024-08: 44", "2024-09: 77"));
}

// A bonus for June to August is June's, and each closing carries it into the next month. The
// register lists June's events, and the other accountant closes June before the bonus is chosen
// from the list for a change: the change is judged by the month it was listed in, as a deletion
// is, and refused in the program's words, nothing written and the form as typed. The quick-entry
// grid, listing July, the same after he closes July.
TEST_F(EnteredMonth, AChangeOfAnEventListedInAMonthThatAnotherUserClosedWritesNothing) {
  const int bonus = Enter(Payment, {{"KODS", PayCodeKey("PM")},
                                    {"KODS2", 0},
                                    {"KODS1", 0},
                                    {"SUMMA", 50},
                                    {"DAT_B", QDate(2024, 8, 31)}});
  TIzmForm& window = Register();
  Window& grid = *CheckAtrIevadsForm(nullptr);
  struct {
    const char* from;
    QWidget& window;
    const char* list;
    std::function<void()> show;
    std::function<void()> choose;
  } cases[] = {
      {"the register", window, "IzmIndDBGrid",
       [&] {
         // He is at the list, which is read anew only when its window comes to the front.
         Find(window, "IzmIndDBGrid").setFocus();
         Press(window, Qt::Key_Home);
       },
       [&] { Press(window, Qt::Key_Return); }},
      {"the quick-entry grid", grid, "AtrIevadsDBGrid",
       [&] {
         grid.Show();
         Choose(grid, "IzmVeidsDBLookupComboBox", "Maksājums");
         Find(grid, "AtrIevadsDBGrid").setFocus();
       },
       [&] { Press(grid, Qt::Key_Return); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    RereadOpenMonth();  // As when a refusal has told him of the month now open.
    const QDate listed = OpenMonth();
    c.show();
    ASSERT_THAT(GridTexts(c.window, c.list).join(u'/').toStdString(),
                testing::HasSubstr("31.08.2024"));
    CalculateAndCloseByTheOther();
    ASSERT_EQ(RowOf("A_IZM", bonus).Date("DATUMS"), AddMonths(listed, 1));
    WhenShown("IzmMaksForm", [&](QWidget& form) {
      Type(form, "SUMMA", "60");
      user.Expect(ClosedUnderTheForm(listed));
      Click(form, "OkBB");
      EXPECT_TRUE(form.isVisible());
      EXPECT_EQ(TextOf(form, "SUMMA"), "60");
      Click(form, "CancelBB");
    });
    c.choose();
    EXPECT_EQ(RowOf("A_IZM", bonus).Double("SUMMA"), 50);
  }
}

// Another user's run claims an employee by marking him calculated, and commits the mark only with
// its next hundred: here a second connection holds that mark on Anna. A bonus saved meanwhile
// waits for the run; when the run lets her go it sets her back to be calculated, and when it keeps
// her the save is refused in the program's words, nothing written and the form as it was typed.
TEST_F(EnteredMonth, ABonusForAnEmployeeAnotherRunHasClaimedWaitsForTheRunOrIsRefused) {
  TIzmForm& window = Register();
  Database run;
  run.Connect(Db().Address());
  run.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :k", {{"k", anna}});

  WhenShown("IzmMaksForm", [&](QWidget& form) {
    TypeBonus(form, "55");
    user.Expect(kBeingCalculated);
    Click(form, "OkBB");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TextOf(form, "SUMMA"), "55");
    EXPECT_THAT(StoredBonuses(), testing::IsEmpty());

    // The run lets her go a moment after the next attempt has begun waiting.
    ALittleLater lets_go([&] { run.Commit(); });
    Click(form, "OkBB");
    lets_go.Wait();
  });
  window.IzmNew(Payment, anna);
  EXPECT_THAT(StoredBonuses(), testing::ElementsAre("2024-06: 55"));
  EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"),
            static_cast<int>(CalculationStatus::NotCalculated));
}

// "Noslēgt" has closed Anna's pay of June with the calculation of those calculated. A bonus for
// her is not saved into June, which will never pay it, without asking: declined, nothing is saved
// and the form keeps it; agreed, it is saved for July, and paid there once. The bonus and the
// deduction that June paid and withheld stay as they were paid: a change or a deletion of them is
// refused, nothing written and the form as typed, since a correction is entered as a new one.
// Another kind of event and its deletion are saved as ever, with the word that her closed pay
// stays as it is.
TEST_F(EnteredMonth, AnEntryForAnEmployeeWhosePayIsClosedGoesToTheNextMonthWhenTheUserAgrees) {
  Hire({.name = "Bruno", .surname = "Kalns", .personal_code = "020290-12345"});
  const int paid = Bonus(30);
  const int withheld = Enter(Deduction, {{"KODS", PayCodeKey("AV")}, {"SUMMA", 10}, {"KODS1", 0}});
  ByTheOther("recalculate", database_path);  // Anna, the first.
  ByTheOther("close-calculation", database_path);
  RereadCalculationRows();
  ASSERT_TRUE(PayClosed(RowOf("N_KADRI", anna).As<CalculationStatus>("APR_STATUS")));
  TIzmForm& window = Register();

  const QString question = ClosedPaySaveForNextMonth("Anna Bērziņa", June(1));
  WhenShown("IzmMaksForm", [&](QWidget& form) {
    TypeBonus(form, "40");
    user.Expect(question, Answer::No);
    Click(form, "OkBB");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TextOf(form, "SUMMA"), "40");
    EXPECT_THAT(StoredBonuses(), testing::ElementsAre("2024-06: 30"));
    user.Expect(question, Answer::Yes);
    Click(form, "OkBB");
  });
  window.IzmNew(Payment, anna);
  EXPECT_THAT(StoredBonuses(), testing::ElementsAre("2024-06: 30", "2024-07: 40"));
  EXPECT_EQ(GridTexts(window, "IzmIndDBGrid").size(), 2);  // June's own.

  EventRow deduction;
  deduction.Start(Deduction, anna);
  deduction.Set({{"KODS", PayCodeKey("AV")}, {"SUMMA", 10}, {"KODS1", 0}});
  EXPECT_THROW(SaveEvent(deduction), PayClosedForEntry);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 11"), 1);

  const QString paid_with_june =
      "Anna Bērziņa alga par Jūnijs, 2024 jau ir noslēgta, un šis maksājums ir izmaksāts ar to; to "
      "vairs nevar ne labot, ne dzēst. Labojumu ievadiet kā jaunu maksājumu vai ieturējumu.";
  WhenShown("IzmMaksForm", [&](QWidget& form) {
    Type(form, "SUMMA", "35");
    user.Expect(paid_with_june);
    Click(form, "OkBB");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(TextOf(form, "SUMMA"), "35");
    Click(form, "CancelBB");
  });
  window.IzmEdit(paid, anna);
  user.Expect("Vai vēlaties dzēst ierakstu ?", Answer::Yes);
  EXPECT_THROW(window.IzmDelete(paid), PaidWithClosedPay);
  user.Expect("Vai vēlaties dzēst ierakstu ?", Answer::Yes);
  try {
    window.IzmDelete(withheld);
    ADD_FAILURE() << "the deduction that June withheld was deleted";
  } catch (const PaidWithClosedPay& refusal) {
    EXPECT_THAT(refusal.Message().toStdString(), testing::HasSubstr("šis ieturējums ir ieturēts"));
  }
  EXPECT_EQ(RowOf("A_IZM", withheld).Double("SUMMA"), 10);

  const QString stays = ClosedPayStays("Anna Bērziņa", June(1));
  WhenShown("IzmAtlaidesForm", [&](QWidget& form) {
    Type(form, "Apg_skDBEdit", "1");
    user.Expect(stays);
    Click(form, "OkBB");
  });
  window.IzmNew(Relief, anna);
  user.Expect("Vai vēlaties dzēst ierakstu ?", Answer::Yes);
  user.Expect(stays);
  EXPECT_TRUE(window.IzmDelete(Db().SelectValue("SELECT ISN FROM A_IZM WHERE ISIM = 21").toInt()));
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 21"), 0);
  EXPECT_THAT(StoredBonuses(), testing::ElementsAre("2024-06: 30", "2024-07: 40"));
  EXPECT_TRUE(PayClosed(RowOf("N_KADRI", anna).As<CalculationStatus>("APR_STATUS")));

  CalculateAndCloseByTheOther();  // June, with Bruno.
  EXPECT_THAT(ArchivedBonuses(anna), testing::ElementsAre("2024-06: 30"));
  CalculateAndCloseByTheOther();  // July.
  EXPECT_THAT(ArchivedBonuses(anna), testing::ElementsAre("2024-06: 30", "2024-07: 40"));
}

// Raced: another user's run over some hundred and fifty employees, and a bonus saved for the one
// it comes to first, at moments spread over the run and after it. Whatever the moment, once both
// have ended and the month is calculated and closed as a user would, each bonus that was saved is
// in the archive once, and one that was refused is nowhere.
TEST_F(EnteredMonth, ABonusSavedDuringAnotherUsersRunIsPaidOnceOrRefused) {
  CloneEmployee(anna, 150);
  // The first the run comes to: it holds her claim until it has paid a hundred more.
  const int zane = Hire({.name = "Zane", .surname = "Ābola", .personal_code = "030390-12345"});
  QStringList saved;
  QStringList outcomes;
  for (const int delay : {0, 300, 700, 1500}) {
    StartedBench run("calculate", database_path);
    ASSERT_TRUE(run.WaitUntilWorking());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    const int amount = 100 + delay;
    EventRow bonus;
    bonus.Start(Payment, zane);
    bonus.Set({{"KODS", PayCodeKey("PM")}, {"KODS2", 0}, {"KODS1", 0}, {"SUMMA", amount}});
    try {
      SaveEvent(bonus);
      saved << "2024-06: " + QString::number(amount);
    } catch (const EmployeeBeingCalculated&) {
      outcomes << QString("refused after %1 ms").arg(delay);
    }
    const auto [done, said] = run.Finish();
    outcomes << QString("run %1: %2").arg(done).arg(said);
    // The next attempt meets a run over everybody again.
    if (delay != 1500) ByTheOther("cancel", database_path);
  }
  CalculateAndCloseByTheOther();
  EXPECT_EQ(ArchivedBonuses(zane), saved) << outcomes.join(u'\n').toStdString();
}

}  // namespace
}  // namespace meldrux
