#include <algorithm>
#include <functional>
#include <iterator>
#include <map>

#include "core/data_module.h"
#include "platform/db/database.h"
#include "platform/formats/workbook.h"
#include "support/bench_program.h"
#include "support/test.h"

// Imports killed half way, as by a power cut or the task manager. One that commits as it goes
// leaves a run of whole records from the top of the sheet, each with its audit row; one that runs
// in one transaction leaves nothing. An import that keeps the file's keys can be run again to its
// end without writing anything twice.

namespace meldrux {
namespace {

// Enough records for the import to commit several batches before it ends.
constexpr int kEmployees = 250;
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
    WritePayments();
    before = Contents();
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

  // A payment for every employee, of as many euros as his key.
  void WritePayments() {
    Workbook book;
    book.Set(0, 0, "Tab.nr.");
    book.Set(0, 3, "Personas kods");
    book.Set(0, 4, "Summa");
    int row = 0;
    for (const Row& employee :
         Db().Select("SELECT ISN, TAB_NR, PER_KODS FROM N_KADRI ORDER BY ISN")) {
      ++row;
      book.Set(row, 0, employee.Int("TAB_NR"));
      book.Set(row, 3, employee.Text("PER_KODS"));
      book.Set(row, 4, employee.Int("ISN"));
      paid_employees << employee.Int("ISN");
    }
    book.Save(payments);
  }

  // The employees paid by imported payments, in the order of their payments.
  static QList<int> PaidEmployees() {
    QList<int> keys;
    for (const Row& payment :
         Db().Select("SELECT ISKADRI, SUMMA FROM A_IZM WHERE ISIM = 1 ORDER BY ISN")) {
      EXPECT_EQ(payment.Int("SUMMA"), payment.Int("ISKADRI"));
      keys << payment.Int("ISKADRI");
    }
    return keys;
  }

  // Every employee's card and every event, with what the imports of files change in them; the
  // keys of events left out, as an event written anew takes a new one.
  static QStringList Contents() {
    QStringList lines;
    for (const char* table : {"N_KADRI", "A_IZM"}) {
      for (const Row& row : Db().Select(QString("SELECT * FROM %1").arg(table))) {
        QStringList cells{table};
        for (int column = 0; column < row.Layout().Count(); ++column) {
          if (QString(table) == "N_KADRI" || row.Layout()[column].name != "ISN") {
            cells << ValueText(row.Values()[column]);
          }
        }
        lines << cells.join(u'|');
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  static QStringList ContentsOf(const QString& database) {
    Db().Connect(PayrollAddress(database));
    const QStringList contents = Contents();
    Db().Disconnect();
    return contents;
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
  const QString payments = folder.File("maksajumi.xlsx");
  QList<int> months;
  int last_line = 0;  // The key of the last pay line before the import.
  QList<int> card_keys;
  QList<int> paid_cards;
  QList<int> paid_employees;
  QStringList before;  // The contents before any import.
};

// The imports of sheets that commit whole records as they go.
TEST_F(KilledImport, LeavesWholeRecordsFromTheTopAndAKeyKeepingOneAddsNoneTwiceWhenRunAgain) {
  struct {
    const char* command;
    QString sheet;
    QString table;  // Of its audit rows.
    std::function<QList<int>()> kept;
    QList<int> all;
    std::vector<int> lines;  // Of progress, where it shows any.
    bool keeps_keys;         // Otherwise a second run adds its records again.
  } cases[] = {
      {"import-cards",
       cards,
       "A_ARC",
       ImportedCards,
       card_keys,
       {1, 2, kCards / 2, kCards + 1},
       true},
      {"import-payments", payments, "A_IZM", PaidEmployees, paid_employees, {}, false},
  };
  // After the first record committed and after half of them: the import commits at least every
  // hundred records, so a commit before the last one reaches either, however fast the machine.
  const auto after_records = [](int all) {
    return std::vector<KillPoint>{{.records = 1}, {.records = all / 2}};
  };
  int attempt_number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const QString whole = CopyOf(++attempt_number);
    const qint64 work_time = RunBenchWork({c.command, whole, c.sheet});
    Db().Connect(PayrollAddress(whole));
    ASSERT_EQ(c.kept(), c.all);
    Db().Disconnect();

    int partly = 0;
    std::vector<KillPoint> points = KillPointsInWork(c.lines, work_time);
    std::ranges::copy(after_records(int(c.all.size())), std::back_inserter(points));
    for (const KillPoint& point : points) {
      SCOPED_TRACE(testing::Message() << "line " << point.line << ", record " << point.records
                                      << ", " << point.delay << " ms");
      const QString attempt = CopyOf(++attempt_number);
      KillBench({c.command, attempt, c.sheet}, point);

      Db().Connect(PayrollAddress(attempt));
      const QList<int> kept = c.kept();
      EXPECT_EQ(kept, c.all.mid(0, kept.size()));
      EXPECT_EQ(WrittenNotes(c.table), kept.size());
      if (point.records > 0) {
        EXPECT_GE(kept.size(), point.records);
        EXPECT_LT(kept.size(), c.all.size());
      }
      if (!kept.isEmpty() && kept.size() < c.all.size()) ++partly;
      Db().Disconnect();
      if (!c.keeps_keys) continue;

      RunBench({c.command, attempt, c.sheet});
      Db().Connect(PayrollAddress(attempt));
      EXPECT_EQ(c.kept(), c.all);
      EXPECT_EQ(WrittenNotes(c.table), c.all.size());
      Db().Disconnect();
    }
    // Otherwise every kill fell before the first commit or after the last, and showed nothing.
    EXPECT_GT(partly, 0);
  }
}

// The imports of files that run in one transaction.
TEST_F(KilledImport, LeavesNothingOfAFileImportedInOneTransactionAndAddsNothingTwice) {
  struct {
    const char* command;
    const char* file;
    std::vector<int> lines;  // Of progress, where it shows any.
  } cases[] = {
      {"import-time-sheets-csv", "tabeles.csv", {}},
      {"import-time-sheets-dbf", "tabeles.dbf", {2, kEmployees / 2}},
      {"import-booklets", "gramatinas.xml", {}},
      {"import-sick-leaves", "lapas.xml", {}},
  };
  int attempt_number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Written by the first run, from the employees of the model.
    const QStringList source{"--source", folder.File(c.file)};
    const QString whole = CopyOf(++attempt_number);
    const qint64 work_time = RunBenchWork(QStringList{c.command, whole} + source);
    const QStringList imported = ContentsOf(whole);
    ASSERT_NE(imported, before);
    RunBench(QStringList{c.command, whole} + source);
    EXPECT_EQ(ContentsOf(whole), imported);

    int inside = 0;
    for (const KillPoint& point : KillPointsInWork(c.lines, work_time)) {
      SCOPED_TRACE(testing::Message() << "line " << point.line << ", " << point.delay << " ms");
      const QString attempt = CopyOf(++attempt_number);
      const bool killed = KillBench(QStringList{c.command, attempt} + source, point);
      const QStringList left = ContentsOf(attempt);
      if (killed && left == before) ++inside;
      EXPECT_TRUE(left == before || left == imported);

      RunBench(QStringList{c.command, attempt} + source);
      EXPECT_EQ(ContentsOf(attempt), imported);
    }
    // Otherwise every kill fell after the commit, and showed nothing.
    EXPECT_GT(inside, 0);
  }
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
