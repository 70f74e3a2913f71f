#include <thread>

#include "core/calculation_state.h"
#include "core/employee_month_status.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "personnel/employee_windows.h"
#include "support/bench_program.h"

// The employee's card beside a second accountant in a program of his own: what the card saves
// meets the month, and the employee, as they are when it saves, not as they were when it read them.

namespace meldrux {
namespace {

using testing::ElementsAre;

constexpr char kJuneClosed[] =
    "Cits lietotājs tikko noslēdza mēnesi Jūnijs, 2024, tāpēc nekas netika saglabāts. To var "
    "ievadīt tagad atvērtajā mēnesī Jūlijs, 2024.";

class CardMonthHold : public EmployeeWindowsTest {
 protected:
  // The open month calculated for everyone, so that the other user may close it.
  void CalculateTheMonth() {
    user.Expect("Veikt aprēķinu?", Answer::Yes);
    ASSERT_TRUE(AprVudu());
  }

  // The other accountant closes the open month in his own program, with nothing of this one's
  // left uncommitted in his way.
  void CloseByTheOther() {
    Db().Commit();
    const auto [done, said] = StartedBench("close", database_path).Finish();
    ASSERT_TRUE(done) << said.toStdString();
    closed_ = Written();
  }

  // What a save could have written: Anna's card, her time sheets and documents, and the log.
  QString Written() const {
    const Row card = RowOf("N_KADRI", anna);
    QStringList values;
    for (const Column& column : card.Layout()) values << card.Text(column.name);
    for (const char* table : {"A_IZM", "A_DOK", "O_LOG"}) {
      values << QString::number(CountRows(table));
    }
    return values.join(u'|');
  }

  static QString StoredMonth() {
    return Db().SelectValue("SELECT MEN_S FROM N_PRM").toDate().toString("MM.yyyy");
  }

  static void FillInTheCard(QWidget& card) {
    for (const char* list : {"ISSTRV", "ISAMATS", "ISDGR"}) {
      Find<QComboBox>(card, list).setCurrentIndex(0);
    }
    Type(card, "VUDU", "900");
  }

  const int anna = Hire();
  QString closed_;  // What there was when the other user had closed the month.
};

// The hire dialog was opened on June; before it was saved the other user closed June. Nothing of
// the new employee reaches the closed month: the save is refused and the card keeps him as typed.
// Saved again, he goes into July, with the status that his dates give there.
TEST_F(CardMonthHold, AHireBegunInAMonthThatAnotherClosedIsRefusedAndThenSavedIntoTheNextOne) {
  CalculateTheMonth();
  QWidget& card = OpenCard();
  WhenShown("PienemtForm", [this](QWidget& dialog) {
    CloseByTheOther();
    Type(dialog, "UzvardsDBEdit", "Ozols");
    Type(dialog, "VardsDBEdit", "Jānis");
    Type(dialog, "DatumsDTP", "10.06.2024");
    Check(dialog, "DatumsDTP2Check");
    Type(dialog, "DatumsDTP2", "30.06.2024");
    Click(dialog, "OkBB");
  });
  user.Expect("Gribat pieņemt jaunu darbinieku?", Answer::Yes);
  user.Expect("Tagad jums jāaizpilda darbinieka kartīte.");
  Click(Tools(), "NewSB");
  FillInTheCard(card);
  ASSERT_EQ(StoredMonth(), "07.2024");
  // Judged in June, where he works.
  EXPECT_EQ(employees.Int("APR_STATUS"), 0);

  user.Expect(kJuneClosed);
  Click(Tools(), "SaveSB");
  EXPECT_EQ(CountRows("N_KADRI"), 1);
  EXPECT_THAT(AuditActions(), ElementsAre());
  EXPECT_EQ(Tools().windowTitle(), "Jauns ieraksts");
  EXPECT_EQ(TextOf(card, "UZVARDS"), "Ozols");
  EXPECT_EQ(TextOf(card, "VUDU"), "900,00");

  Click(Tools(), "SaveSB");
  const Row stored = RowOf("N_KADRI", employees.Key());
  EXPECT_EQ(stored.Text("UZVARDS"), "Ozols");
  EXPECT_EQ(stored.Date("DAT_LIDZ"), QDate(2024, 6, 30));
  // He left before July began.
  EXPECT_EQ(stored.Int("APR_STATUS"), -1);
  EXPECT_EQ(OpenMonth(), QDate(2024, 7, 1));
}

// Each change of a card that was read before the other user closed the month and is saved after
// it: refused in the program's words, nothing of it written, what was typed still where it was
// typed. Saved again, it goes into the month now open.
TEST_F(CardMonthHold, AChangeOfACardReadBeforeAnotherClosedTheMonthIsRefusedUntilSavedAgain) {
  QWidget& card = OpenCard();
  const auto save = [] { Click(Tools(), "SaveSB"); };
  const auto dismiss = [](const std::function<void(QWidget&)>& work) {
    WhenShown("DelDarbForm", [](QWidget& question) { Click(question, "OkBB"); });
    WhenShown("AtlaistForm", [work](QWidget& dialog) {
      Type(dialog, "DatumsDTP", "15.12.2024");
      work(dialog);
    });
    Click(Tools(), "DeleteSB");
  };
  struct {
    const char* what;
    const char* column;
    const char* saved;
    std::function<void()> change;  // Ends with the other user's closing.
    std::function<void()> save_again;
  } cases[] = {
      {"the salary", "VUDU", "950",
       [&] {
         Type(card, "VUDU", "950");
         CloseByTheOther();
         save();
         EXPECT_EQ(TextOf(card, "VUDU"), "950,00");
       },
       save},
      {"the status chosen on the card", "APR_STATUS", "-1",
       [&] {
         Choose(card, "APR_STATUS", "Darbinieks nestrādā");
         CloseByTheOther();
         save();
         EXPECT_EQ(employees.Int("APR_STATUS"), -1);
       },
       save},
      {"a future salary", "NEW_VUDU", "1100",
       [&] {
         WhenShown("NewVuduForm", [](QWidget& dialog) {
           Check(dialog, "DatumsDTPCheck");
           Type(dialog, "DatumsDTP", "01.12.2024");
           Type(dialog, "NEW_VUDU", "1100");
           Press(dialog, Qt::Key_Return);
         });
         Trigger(card, "Jaunā alga no...");
         CloseByTheOther();
         save();
         EXPECT_EQ(employees.Double("NEW_VUDU"), 1100);
       },
       save},
      {"a dismissal", "DAT_LIDZ", "15.12.2024",
       [&] {
         dismiss([this](QWidget& dialog) {
           CloseByTheOther();
           Click(dialog, "OkBB");
           EXPECT_TRUE(dialog.isVisible());
           EXPECT_EQ(TextOf(dialog, "DatumsDTP"), "15.12.2024");
         });
       },
       [&] { dismiss([](QWidget& dialog) { Click(dialog, "OkBB"); }); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CalculateTheMonth();
    const QDate month = OpenMonth();
    user.Expect(MonthClosedForEntry(month, AddMonths(month, 1)).Message());
    c.change();
    EXPECT_EQ(Written(), closed_);

    c.save_again();
    EXPECT_EQ(RowOf("N_KADRI", anna).Text(c.column), c.saved);
    EXPECT_EQ(OpenMonth(), AddMonths(month, 1));
  }
}

class CardOfClosedPay : public CardMonthHold {
 protected:
  // Anna's pay of June is calculated and then closed with the calculation for those calculated,
  // while Bruno's is not calculated yet.
  CardOfClosedPay() {
    EXPECT_TRUE(AprVudu(anna));
    user.Expect("Noslēgt algas aprēķinu?", Answer::Yes);
    user.Expect("APRĒĶINA NOSLĒGŠANA!", Answer::Ok);
    EXPECT_TRUE(NoslVudu());
  }

  static int MonthStatus() { return Db().SelectValue("SELECT APR_STATUS FROM N_PRM").toInt(); }

  const int bruno = Hire({.name = "Bruno", .surname = "Kalns"});
};

// A dismissal and a new salary on the card of one whose pay of the month is closed are saved as
// any other, and he is told that his closed pay stays as it is; a change of his phone number
// touches no pay and tells him nothing.
TEST_F(CardOfClosedPay, ADismissalOrANewSalaryIsSavedAndTellsThatTheClosedPayStays) {
  ASSERT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 11);
  const int status = MonthStatus();
  QWidget& card = OpenCard();
  const QString stays = ClosedPayStays("Anna Bērziņa", OpenMonth()).left(40);

  user.Expect(stays);
  WhenShown("DelDarbForm", [](QWidget& question) { Click(question, "OkBB"); });
  WhenShown("AtlaistForm", [](QWidget& dialog) {
    Type(dialog, "DatumsDTP", "28.06.2024");
    Click(dialog, "OkBB");
  });
  Click(Tools(), "DeleteSB");
  EXPECT_EQ(RowOf("N_KADRI", anna).Date("DAT_LIDZ"), QDate(2024, 6, 28));

  user.Expect(stays);
  Type(card, "VUDU", "1200");
  Click(Tools(), "SaveSB");
  Type(card, "TELEFONS", "29000000");
  Click(Tools(), "SaveSB");

  const Row stored = RowOf("N_KADRI", anna);
  EXPECT_EQ(stored.Double("VUDU"), 1200);
  EXPECT_EQ(stored.Int("APR_STATUS"), 11);
  EXPECT_EQ(MonthStatus(), status);
}

// Bruno waits for his pay; taken out of the calculation by hand, he leaves nobody waiting, and the
// month counts as calculated, as a run would have left it.
TEST_F(CardOfClosedPay, AStatusChosenOnTheCardCountsTheMonthAnew) {
  ASSERT_EQ(MonthStatus(), static_cast<int>(CalculationStatus::NotCalculated));
  QWidget& card = OpenCard();
  Click(Tools(), "LastSB");
  ASSERT_EQ(employees.Key(), bruno);
  Choose(card, "APR_STATUS", "Darbinieks nestrādā");
  Click(Tools(), "SaveSB");
  EXPECT_EQ(MonthStatus(), static_cast<int>(CalculationStatus::Calculated));
  EXPECT_EQ(data_module.Parameters().Int("APR_STATUS"), MonthStatus());
}

// Anna's status is what "Noslēgt" left of her June, and no status chosen on her card replaces it:
// set back to be calculated, the next run would pay her June again and its closing would archive
// it twice. The save is refused, nothing of it written, and the card keeps the choice; once the
// month is calculated and closed, her June is in the archive once.
TEST_F(CardOfClosedPay, AStatusChosenOnTheCardOfOneWhosePayIsClosedIsRefused) {
  // Her pay lines of June, or what the archive holds of them: "4 lines, 1569.13".
  const auto lines = [this](const QString& from) {
    Db().Commit();
    const Row sums =
        Db().SelectOne("SELECT COUNT(*) N, SUM(l.SUMMA) S FROM " + from, {{"anna", anna}});
    return QString("%1 lines, %2").arg(sums.Int("N")).arg(sums.Double("S"), 0, 'f', 2);
  };
  const QString june = lines("A_PPM l WHERE l.ISKADRI = :anna");
  QWidget& card = OpenCard();
  ASSERT_EQ(employees.Key(), anna);
  for (const auto& [choice, status] :
       {std::pair{"Nav aprēķināts", 0}, {"Darbinieks nestrādā", -1}}) {
    SCOPED_TRACE(choice);
    Choose(card, "APR_STATUS", choice);
    const QString written = Written();
    user.Expect(
        "Anna Bērziņa alga par Jūnijs, 2024 jau ir noslēgta; aprēķina statusu mainīt nevar.");
    Click(Tools(), "SaveSB");
    EXPECT_EQ(Written(), written);
    EXPECT_EQ(RowOf("N_KADRI", anna).Int("APR_STATUS"), 11);
    EXPECT_TRUE(employees.IsEditing());
    EXPECT_EQ(employees.Int("APR_STATUS"), status);
    Click(Tools(), "UndoSB");
  }

  CalculateTheMonth();  // Bruno.
  EXPECT_EQ(lines("A_PPM l WHERE l.ISKADRI = :anna"), june);
  CloseByTheOther();
  EXPECT_EQ(lines("A_ARCPPM l JOIN A_ARC a ON a.ISN = l.ISARC WHERE a.ISKADRI = :anna"), june);
}

// Another user's run has claimed Anna and not yet let her go, which no plain read can see. Her new
// salary waits for the run, and then sets her back to be calculated, as the run paid her the old
// one.
TEST_F(CardMonthHold, ACardSavedWhileAnotherUsersRunHoldsTheEmployeeWaitsAndSetsHerBack) {
  CalculateTheMonth();
  QWidget& card = OpenCard();
  Type(card, "VUDU", "950");
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :anna", {{"anna", anna}});
  ALittleLater let_go([&] { other.Commit(); });
  Click(Tools(), "SaveSB");
  let_go.Wait();

  const Row stored = RowOf("N_KADRI", anna);
  EXPECT_EQ(stored.Double("VUDU"), 950);
  EXPECT_EQ(stored.Int("APR_STATUS"), 0);
  EXPECT_EQ(CountRows("A_PPM WHERE ISKADRI = :anna", {{"anna", anna}}), 0);
}

// Her working year is worked out from her dates when her card is first shown. While another user's
// run holds her row, it is left for the next showing, and the card opens without a word.
TEST_F(CardMonthHold, TheWorkingYearWaitsForTheNextShowingWhileAnotherUserHoldsTheEmployee) {
  ChangeRow("N_KADRI", anna, {{"VAC_PERIOD_FROM", QVariant()}, {"VAC_PERIOD_TO", QVariant()}});
  Db().Commit();
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :anna", {{"anna", anna}});
  QWidget& card = OpenCard();
  EXPECT_EQ(employees.Key(), anna);
  EXPECT_TRUE(RowOf("N_KADRI", anna).IsNull("VAC_PERIOD_FROM"));

  other.Rollback();
  card.close();
  OpenCard();
  const Row stored = RowOf("N_KADRI", anna);
  EXPECT_EQ(stored.Date("VAC_PERIOD_FROM"), QDate(2020, 1, 1));
  EXPECT_EQ(stored.Date("VAC_PERIOD_TO"), QDate(2020, 12, 31));
}

}  // namespace
}  // namespace meldrux
