#include <map>

#include "core/data_module.h"
#include "platform/db/database.h"
#include "platform/formats/workbook.h"
#include "support/bench_program.h"
#include "support/test.h"

// Imports killed half way, as by a power cut or the task manager: what was committed is a run of
// whole records from the top of the sheet, each with its audit row, and an import that keeps the
// sheet's keys can be run again to its end without writing anything twice.

namespace meldrux {
namespace {

// Enough records for the import to commit several batches before it ends.
constexpr int kEmployees = 400;
// The months closed before March 2024, whose cards are paid by the import of pay lines; the cards
// are imported into as many months of their own before them.
constexpr int kMonths = 4;
const QDate kFirstClosed(2023, 11, 1);
constexpr int kCards = kEmployees * kMonths;
// The columns of an archive card.
constexpr int kCardColumns = 25;
// The columns of a card's pay lines in the long format, and the cells of each card after its
// key: days, hours and amounts of five codes.
constexpr int kLongColumns = 58;
constexpr std::pair<int, double> kPayLineCells[] = {{1, 21},  {2, 168},  {3, 1000},  {5, 62.5},
                                                    {6, 100}, {51, 105}, {52, 180.6}};

int Count(const QString& sql, const Params& params = {}) {
  return Db().SelectValue(sql, params).toInt();
}

// The import's audit rows of what it wrote, its notes of the start and the end left out.
int WrittenNotes(const QString& table) {
  return Count(
      "SELECT COUNT(*) FROM O_LOG WHERE DARBIBA = 'Imports' AND BAZE = :t AND PIEZIMES NOT LIKE "
      "'%importu!'",
      {{"t", table}});
}

class KilledImport : public Test {
 protected:
  KilledImport() {
    // March 2024 open, after the closed months.
    RunBench({"create", model, "--month", "2024-03", "--employees", QString::number(kEmployees),
              "--closed", QString::number(kMonths)});
    Db().Connect(PayrollAddress(model));
    {
      UnitOfWork unit;
      for (int month = 1; month <= kMonths; ++month) {
        const QDate first = kFirstClosed.addMonths(-month);
        Db().Execute("INSERT INTO A_ARCPRM (MEN_S, MEN_B) VALUES (:s, :b)",
                     {{"s", first}, {"b", first.addMonths(1).addDays(-1)}});
        months << Count("SELECT ISN FROM A_ARCPRM WHERE MEN_S = :s", {{"s", first}});
      }
      unit.Commit();
    }
    last_line = Count("SELECT MAX(ISN) FROM A_ARCPPM");
    WriteCards();
    WritePayLines();
    Db().Disconnect();
  }

  // The cards of every employee in the months before the closed ones, with keys of their own above
  // those there are.
  void WriteCards() {
    Workbook book;
    book.Set(0, 0, "ISN");
    const int first_key = Count("SELECT MAX(ISN) FROM A_ARC") + 1000;
    const Rows employees =
        Db().Select("SELECT ISN, ISSTRV, ISAMATS, ISDGR, UZVARDS FROM N_KADRI ORDER BY ISN");
    int row = 0;
    for (const int month : months) {
      for (const Row& employee : employees) {
        const int key = first_key + ++row;
        card_keys << key;
        const QVariant cells[] = {key,
                                  month,
                                  employee.Int("ISN"),
                                  employee.Int("ISSTRV"),
                                  employee.Int("ISAMATS"),
                                  employee.Int("ISDGR"),
                                  employee.Text("UZVARDS")};
        for (int column = 0; const QVariant& cell : cells) book.Set(row, column++, cell);
      }
    }
    book.Set(0, kCardColumns - 1, "TELEFONS");
    book.Save(cards);
  }

  // Five pay lines for each card of the closed months, in the long format.
  void WritePayLines() {
    Workbook book;
    book.Set(0, 0, "ISARC");
    book.Set(0, kLongColumns - 1, "K");
    int row = 0;
    for (const Row& card : Db().Select("SELECT ISN FROM A_ARC ORDER BY ISN")) {
      ++row;
      book.Set(row, 0, card.Int("ISN"));
      for (const auto& [column, value] : kPayLineCells) book.Set(row, column, value);
      paid_cards << card.Int("ISN");
    }
    book.Save(pay_lines);
  }

  // The keys of the cards of the months before the closed ones, in their order.
  static QList<int> ImportedCards() {
    QList<int> keys;
    for (const Row& card : Db().Select("SELECT a.ISN FROM A_ARC a JOIN A_ARCPRM m ON m.ISN = "
                                       "a.ISARCPRM WHERE m.MEN_S < :closed ORDER BY a.ISN",
                                       {{"closed", kFirstClosed}})) {
      keys << card.Int("ISN");
    }
    return keys;
  }

  QString CopyOf(int attempt) const {
    const QString copy = folder.File(QString("attempt%1.fdb").arg(attempt));
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(model, copy));
    return copy;
  }

  const QString model = folder.File("model.fdb");
  const QString cards = folder.File("kartinas.xlsx");
  const QString pay_lines = folder.File("izmaksas.xlsx");
  QList<int> months;
  int last_line = 0;  // The key of the last pay line before the import.
  QList<int> card_keys;
  QList<int> paid_cards;
};

TEST_F(KilledImport, LeavesWholeCardsFromTheTopAndAddsNoneTwiceWhenRunAgain) {
  const QString whole = CopyOf(0);
  const qint64 run_time = RunBench({"import-cards", whole, cards});
  Db().Connect(PayrollAddress(whole));
  ASSERT_EQ(ImportedCards(), card_keys);
  Db().Disconnect();

  int partly = 0;
  int attempt_number = 0;
  for (const KillPoint& point : KillPoints({1, 2, kCards / 2, kCards + 1}, run_time)) {
    SCOPED_TRACE(testing::Message() << "line " << point.line << ", " << point.delay << " ms");
    const QString attempt = CopyOf(++attempt_number);
    KillBench({"import-cards", attempt, cards}, point);

    Db().Connect(PayrollAddress(attempt));
    const QList<int> kept = ImportedCards();
    EXPECT_EQ(kept, card_keys.mid(0, kept.size()));
    EXPECT_EQ(WrittenNotes("A_ARC"), kept.size());
    if (!kept.isEmpty() && kept.size() < kCards) ++partly;
    Db().Disconnect();

    RunBench({"import-cards", attempt, cards});
    Db().Connect(PayrollAddress(attempt));
    EXPECT_EQ(ImportedCards(), card_keys);
    EXPECT_EQ(WrittenNotes("A_ARC"), kCards);
    Db().Disconnect();
  }
  // Otherwise every kill fell before the first commit or after the last, and showed nothing.
  EXPECT_GT(partly, 0);
}

TEST_F(KilledImport, LeavesEachCardWithAllItsPayLinesOrNone) {
  const QString whole = CopyOf(0);
  const qint64 run_time = RunBench({"import-pay-lines-long", whole, pay_lines});

  int partly = 0;
  int attempt_number = 0;
  // Inside the first card, after its last line, and half way through the sheet.
  for (const KillPoint& point : KillPoints({3, 6, 5 * kCards / 2 + 3}, run_time)) {
    SCOPED_TRACE(testing::Message() << "line " << point.line << ", " << point.delay << " ms");
    const QString attempt = CopyOf(++attempt_number);
    KillBench({"import-pay-lines-long", attempt, pay_lines}, point);

    Db().Connect(PayrollAddress(attempt));
    std::map<int, int> lines_of_card;
    for (const Row& card :
         Db().Select("SELECT ISARC, COUNT(*) AS N FROM A_ARCPPM WHERE ISN > :last GROUP BY ISARC",
                     {{"last", last_line}})) {
      lines_of_card[card.Int("ISARC")] = card.Int("N");
    }
    QList<int> paid;
    for (const int card : paid_cards) {
      if (!lines_of_card.contains(card)) continue;
      EXPECT_EQ(lines_of_card.at(card), 5) << card;
      paid << card;
    }
    EXPECT_EQ(int(lines_of_card.size()), paid.size());
    EXPECT_EQ(paid, paid_cards.mid(0, paid.size()));
    EXPECT_EQ(WrittenNotes("A_ARCPPM"), 5 * paid.size());
    if (!paid.isEmpty() && paid.size() < paid_cards.size()) ++partly;
    Db().Disconnect();
  }
  EXPECT_GT(partly, 0);
}

}  // namespace
}  // namespace meldrux
