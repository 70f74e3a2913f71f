#include "import/archive_imports.h"
#include "core/audit.h"
#include "import/import_fixture.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

// Each line of a card: code, amount, days, hours, month offset and calculation.
QStringList PayLines(int card) {
  QStringList lines;
  for (const Row& line :
       Db().Select("SELECT s.SIFRS, p.SUMMA, p.DD, p.ST, p.MEN, p.APR_NR FROM A_ARCPPM p "
                   "JOIN N_SIFRS s ON s.ISN = p.ISSIFRS WHERE p.ISARC = :card ORDER BY p.ISN",
                   {{"card", card}})) {
    lines << QStringList{line.Text("SIFRS"), line.Text("SUMMA"), line.Text("DD"),
                         line.Text("ST"),    line.Text("MEN"),   line.Text("APR_NR")}
                 .join(u' ');
  }
  return lines;
}

class ArchiveImport : public ImportTest, public testing::WithParamInterface<WorkbookKind> {};

TEST_P(ArchiveImport, MakesMonthsOfTheirMonthTexts) {
  Choose({{"ISN", "Mēnesis", "SN_DAR", "SN_UZN", "P_SN_DAR", "P_SN_UZN", "NEAPL_MIN", "IN_ZIMES"},
          {7, "02.2016", 10.5, 23.59, 10.5, 23.59, 75, 2},
          {5, "03.2015", Formula("10+0.5", 10.5), 23.59, "", "", 75, 2},
          {9, "", 0, 0, 0, 0, 0, 0}},
         GetParam());
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportArchiveMonths();

  const Row march = RowOf("A_ARCPRM", 5);
  EXPECT_EQ(march.Date("MEN_S"), QDate(2015, 3, 1));
  EXPECT_EQ(march.Date("MEN_B"), QDate(2015, 3, 31));
  EXPECT_EQ(march.Double("SN_DAR"), 10.5);
  EXPECT_EQ(march.Double("P_SN_DAR"), 0);
  EXPECT_EQ(RowOf("A_ARCPRM", 7).Date("MEN_B"), QDate(2016, 2, 29));
  EXPECT_EQ(RowOf("A_ARCPRM", 9).Date("MEN_S"), QDate(1899, 12, 30));
  EXPECT_EQ(AuditNotes("A_ARCPRM").value(1),
            "Arhīva mēnešu imports no .XLS faila: Nosaukums: 03.2015");
  // The open month's row has the key 100001; lower keys from a sheet leave the next one above it.
  EXPECT_GT(MonthRatesKey(QDate(2024, 4, 1)), 100001);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ArchiveImport,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx), KindName);

TEST_F(ImportTest, StopsAtAMonthTextThatIsNoMonthAndAtABlankRate) {
  struct {
    const char* why;
    QVariant month;
    QVariant rate;
    const char* error;
  } cases[] = {
      {"a whole date", "01.03.2015", 10, "nav mēnesis"},
      {"a blank rate", "04.2015", " ", "nav skaitlis"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Choose({{"ISN", "Mēnesis", "SN_DAR", "SN_UZN", "P_SN_DAR", "P_SN_UZN", "NEAPL_MIN", "IN_ZIMES"},
            {3, "01.2015", 10},
            {4, c.month, c.rate}});
    EXPECT_THAT(ErrorOf(ImportArchiveMonths).toStdString(), HasSubstr(c.error));
    EXPECT_FALSE(ProgressShown());
  }
  EXPECT_EQ(CountRows("A_ARCPRM WHERE ISN IN (3, 4)"), 1);
}

class ArchiveCards : public ImportTest {
 protected:
  ArchiveCards() {
    AddRow("A_ARCPRM", {{"ISN", 7}, {"MEN_S", QDate(2016, 2, 1)}, {"MEN_B", QDate(2016, 2, 29)}});
  }

  // A card of 25 columns of Anna's in month 7, with these cells changed.
  std::vector<QVariant> Card(int key, const std::vector<std::pair<int, QVariant>>& changes = {}) {
    std::vector<QVariant> row(25);
    row[0] = key;
    row[1] = 7;
    row[2] = anna;
    row[3] = RowOf("N_KADRI", anna).Int("ISSTRV");
    row[4] = RowOf("N_KADRI", anna).Int("ISAMATS");
    row[6] = "Bērziņa";
    row[11] = 850;
    for (const auto& [at, value] : changes) row[at] = value;
    return row;
  }

  WorkbookRows Sheet(std::vector<std::vector<QVariant>> cards) {
    WorkbookRows rows{std::vector<QVariant>(25, "virsraksts")};
    for (auto& card : cards) rows.push_back(std::move(card));
    return rows;
  }

  const int anna = Hire();
};

// A month's minimum or a card's salary that a formula gives is read only as the result saved with
// it; one saved without it, or an error, stops the import at its row.
TEST_F(ArchiveCards, StopsAtAFormulaWithoutItsResultAndAtAnError) {
  Choose({{"ISN", "Mēnesis", "SN_DAR", "SN_UZN", "P_SN_DAR", "P_SN_UZN", "NEAPL_MIN", "IN_ZIMES"},
          {3, "01.2015", 10, 0, 0, 0, 75},
          {4, "02.2015", 10, 0, 0, 0, QVariant::fromValue(FormulaCell{"75"})}});
  EXPECT_THAT(ErrorOf(ImportArchiveMonths).toStdString(),
              HasSubstr("Lapas 3. rindā, kolonnā G: formulai nav saglabāta rezultāta"));
  EXPECT_EQ(CountRows("A_ARCPRM WHERE ISN IN (3, 4)"), 1);

  Choose(Sheet({Card(50),
                Card(51, {{11, QVariant::fromValue(FormulaCell{"A1/0", {}, {}, "#DIV/0!"})}})}),
         WorkbookKind::Xlsx);
  EXPECT_THAT(ErrorOf(ImportArchiveCards).toStdString(),
              HasSubstr("Lapas 3. rindā, kolonnā L: šūnā ir kļūda #DIV/0!."));
  EXPECT_EQ(CountRows("A_ARC WHERE ISN IN (50, 51)"), 1);
}

TEST_F(ArchiveCards, FillsACardOfAClosedMonth) {
  AddRow("N_DGR", {{"ISN", 3}, {"DGR_NOS", "Maiņas"}});
  Choose(Sheet({Card(50, {{10, "T"}, {12, 1}, {13, 250}, {20, Formula("500+10", 510)}, {22, "1"}}),
                Card(51, {{2, Hire({.personal_code = "020290-12345"})}, {5, 3}, {11, "nav"}})}),
         WorkbookKind::Xlsx);
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportArchiveCards();

  const Row card = RowOf("A_ARC", 50);
  EXPECT_EQ(card.Int("ISDGR"), 1);
  EXPECT_EQ(card.Text("STATUS"), "K");
  EXPECT_EQ(card.Text("TL"), "F");
  EXPECT_EQ(card.Text("PENSIONARS"), "T");
  EXPECT_EQ(card.Double("VUDU"), 850);
  EXPECT_EQ(card.Double("ATV_APG_KOPA"), 250);
  EXPECT_EQ(card.Double("NEAPL_MIN"), 510);
  EXPECT_EQ(card.Double("NEAPL_MIN_KOPA"), 510);
  const Row other = RowOf("A_ARC", 51);
  EXPECT_EQ(other.Int("ISDGR"), 3);
  EXPECT_EQ(other.Double("VUDU"), 0);
  EXPECT_EQ(other.Text("STATUS"), "G");
}

// A sheet imported again: a card whose key is taken, or of an employee's month that has one, is
// left out as the database would refuse it, and the others are written.
TEST_F(ArchiveCards, LeavesOutTheCardsTheArchiveHolds) {
  const int other = Hire({.personal_code = "020290-12345"});
  Choose(Sheet({Card(50)}), WorkbookKind::Xlsx);
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportArchiveCards();

  Choose(Sheet({Card(50), Card(52), Card(53, {{2, other}}), Card(53)}), WorkbookKind::Xlsx);
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 3.");
  ImportArchiveCards();
  EXPECT_EQ(CountRows("A_ARC WHERE ISARCPRM = 7"), 2);
  EXPECT_EQ(RowOf("A_ARC", 53).Int("ISKADRI"), other);
  EXPECT_EQ(CountRows("O_LOG WHERE BAZE = 'A_ARC' AND PIEZIMES LIKE '%Nosaukums: 7'"), 2);
}

TEST_F(ArchiveCards, TakesShortPayLinesAndTellsOfAnUnknownCode) {
  AddRow("A_ARC", {{"ISN", 50},
                   {"ISARCPRM", 7},
                   {"ISKADRI", anna},
                   {"UZVARDS", "Bērziņa"},
                   {"ISSTRV", RowOf("N_KADRI", anna).Int("ISSTRV")},
                   {"ISAMATS", RowOf("N_KADRI", anna).Int("ISAMATS")},
                   {"ISDGR", 1}});
  Choose({{"Kartiņa", "Šifrs", "Summa", "Dienas", "Stundas", "Mēnesis"},
          {50, "01", 1000, 20, 160},
          {50, "XX", 5},
          {50, "PM", ""},
          {50, " 04 ", 300, 5, 40, 1.9},
          {50, "SN", 0}});
  user.Expect("ERROR: šifrs 'XX' nav atrasts !!!");
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 1.");
  ImportArchivePayLines();
  EXPECT_EQ(PayLines(50), (QStringList{"01 1000 20 160 0 1", "04 300 5 40 1 1", "SN 0 0 0 0 1"}));
}

TEST_F(ArchiveCards, TellsOfACalculationThatTheDatabaseRefuses) {
  Choose({{"Mēnesis", "Nosaukums", "Nr."}, {7, "Alga", 1}, {8, "Bez mēneša", 1}});
  user.Expect("Kļūda importējot:\nBez mēneša: ");
  user.Expect("izlaisti ieraksti: 1");
  ImportArchiveCalculations();
  EXPECT_EQ(ColumnTexts("SELECT NOS FROM A_ARCAPR"), QStringList{"Alga"});
}

// What an import says in the progress window.
struct ProgressRecorder : ProgressSink {
  void SetShown(bool) override {}
  void AddLine(const QString& text) override { lines << text; }
  void StartCounting(int) override {}
  void Advance(int step) override { steps += step; }

  QStringList lines;
  int steps = 0;
  Seam<ProgressSink> installed{*this};
};

class LongPayLines : public ArchiveCards {
 protected:
  LongPayLines() {
    for (const int key : {50, 60}) {
      AddRow("A_ARC", {{"ISN", key},
                       {"ISARCPRM", 7},
                       {"ISKADRI", Hire({.personal_code = QString("0101%1-12345").arg(key)})},
                       {"UZVARDS", "Bērziņa"},
                       {"ISSTRV", RowOf("N_KADRI", anna).Int("ISSTRV")},
                       {"ISAMATS", RowOf("N_KADRI", anna).Int("ISAMATS")},
                       {"ISDGR", 1}});
    }
  }

  static std::vector<QVariant> Row58(int card, const std::vector<std::pair<int, QVariant>>& cells) {
    std::vector<QVariant> row(58);
    row[0] = card;
    for (const auto& [at, value] : cells) row[at] = value;
    return row;
  }
};

TEST_F(LongPayLines, MakesALineOfEachFilledAmount) {
  ProgressRecorder progress;
  Choose({std::vector<QVariant>(58, "virsraksts"),
          Row58(50, {{1, 21},
                     {2, 168},
                     {3, 1000},
                     {14, Formula("200+100", 300)},
                     {51, 105},
                     {52, 200},
                     {8, -5},
                     {50, 0}}),
          Row58(60, {})},
         WorkbookKind::Xlsx);
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportArchivePayLinesLong();
  EXPECT_EQ(PayLines(50), (QStringList{"01 1000 21 168 0 1", "04 300 0 0 1 1", "SN 105 0 0 0 1",
                                       "IN 200 0 0 0 1"}));
  EXPECT_EQ(PayLines(60), QStringList{"01 0 0 0 0 1"});
  EXPECT_EQ(AuditNotes("A_ARCPPM").size(), 2 + 5);
  // The bar counts the cards, not their lines, so it fills as the sheet is read.
  EXPECT_EQ(progress.steps, 2);
  EXPECT_EQ(progress.lines.size(), 1 + 5);
  EXPECT_EQ(AuditNotes("A_ARCPPM").value(1), "Arhīva izmaksu imports no .XLS faila: šifrs: 01");
}

// The codes are looked up once a run; a missing one cuts every row short at its column.
TEST_F(LongPayLines, StopsEachRowAtACodeThatIsMissing) {
  Db().Execute("DELETE FROM N_SIFRS WHERE SIFRS = 'ASD'");
  Db().Commit();
  Choose({std::vector<QVariant>(58, "virsraksts"), Row58(50, {{3, 900}, {41, 10}, {51, 90}}),
          Row58(60, {{3, 800}})});
  // In one box, whatever the number of cards.
  user.Expect(
      "ERROR: šifrs 'ASD' nav atrasts !!! (lapas 2. rinda)\n"
      "ERROR: šifrs 'ASD' nav atrasts !!! (lapas 3. rinda)");
  user.Expect("izlaisti ieraksti: 2");
  ImportArchivePayLinesLong();
  EXPECT_EQ(PayLines(50), (QStringList{"01 900 0 0 0 1", "NVA 10 0 0 0 1"}));
  EXPECT_EQ(PayLines(60), QStringList{"01 800 0 0 0 1"});
}

// A line that the database refuses leaves no audit row, and the card's other lines go on; each
// written line's audit row is the user's, as any other.
TEST_F(LongPayLines, WritesEachLineWithItsAuditRowOrNeither) {
  Choose({std::vector<QVariant>(58, "virsraksts"), Row58(50, {{3, 900}, {51, 90}}),
          Row58(99, {{3, 800}, {52, 70}})});
  user.Expect("izlaisti ieraksti: 2");
  ImportArchivePayLinesLong();
  EXPECT_EQ(PayLines(50), (QStringList{"01 900 0 0 0 1", "SN 90 0 0 0 1"}));
  EXPECT_EQ(PayLines(99), QStringList{});
  EXPECT_EQ(AuditNotes("A_ARCPPM"),
            (QStringList{"Arhīva izmaksu imports no .XLS faila: Sāk importu!",
                         "Arhīva izmaksu imports no .XLS faila: šifrs: 01",
                         "Arhīva izmaksu imports no .XLS faila: šifrs: SN",
                         "Arhīva izmaksu imports no .XLS faila: Pabeidz importu!"}));
  EXPECT_EQ(ColumnTexts("SELECT DISTINCT IEVKODS || ' ' || IEVDAT || ' ' || ISN_BAZE FROM O_LOG "
                        "WHERE BAZE = 'A_ARCPPM'")
                .size(),
            1);
}

TEST_F(LongPayLines, KeepsTheCardsBeforeACellThatIsNoNumber) {
  Choose({std::vector<QVariant>(58, "virsraksts"), Row58(50, {{3, 900}}),
          Row58(60, {{3, 800}, {51, "simts"}})});
  EXPECT_THAT(ErrorOf(ImportArchivePayLinesLong).toStdString(),
              HasSubstr("\"simts\" nav skaitlis"));
  EXPECT_EQ(PayLines(50), QStringList{"01 900 0 0 0 1"});
  // The card in work is not left half written.
  EXPECT_EQ(PayLines(60), QStringList{});
  EXPECT_FALSE(ProgressShown());
}

// A sheet may bring only so many cards and write only so many lines, however few cells each takes:
// one past either bound is refused before anything is written.
TEST_F(LongPayLines, RefusesASheetOfMoreCardsOrLinesThanItsBounds) {
  const std::vector<QVariant> heading(58, "virsraksts");
  WorkbookRows cards{heading};
  cards.resize(1 + 100001, {50});
  // Every amount filled: the basic pay's line and 25 more.
  std::vector<QVariant> full(58, 10);
  full[0] = 50;
  WorkbookRows lines{heading};
  lines.resize(1 + 3846, full);
  lines.push_back(
      Row58(60, {{3, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {11, 1}, {14, 1}, {17, 1}, {20, 1}}));
  struct {
    const char* what;
    const WorkbookRows& rows;
    const char* told;
  } cases[] = {
      {"cards", cards, "tā lapā ir vairāk nekā 100000 aizpildītu rindu."},
      {"lines, 3,846 cards of 26 and one of 9", lines,
       "tā lapā ir vairāk nekā 100000 izmaksu rindu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = Choose(c.rows, WorkbookKind::Xlsx);
    EXPECT_EQ(ErrorOf(ImportArchivePayLinesLong), "Failu " + path + " nevar nolasīt: " + c.told);
    EXPECT_EQ(PayLines(50), QStringList{});
    EXPECT_EQ(PayLines(60), QStringList{});
    EXPECT_EQ(AuditNotes("A_ARCPPM"), QStringList{});
  }
}

}  // namespace
}  // namespace meldrux
