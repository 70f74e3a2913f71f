#include "import/time_sheet_import.h"

#include "core/event_kind.h"
#include "platform/formats/dbase.h"
#include "platform/formats/windows1257.h"
#include "platform/host/progress.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

QDate Mar(int day) { return {2024, 3, day}; }

// March 2024 is open: Monday to Friday, 8 hours, 21 working days; Anna has tab number 17.
class TimeSheetImport : public PayrollTest {
 protected:
  // Her time sheet of the month: its day codes as numbers, and the columns asked for.
  Row Sheet(QDate month = Mar(1)) const {
    return Db().SelectOne("SELECT * FROM a_izm WHERE iskadri = :k AND isim = 23 AND datums = :m",
                          {{"k", anna}, {"m", month}});
  }

  static QString Codes(const Row& sheet, const char* column = "TXT1", int days = 5) {
    QStringList codes;
    const QString text = sheet.Value(column).toString();
    for (int day = 0; day < std::min<int>(days, text.size()); ++day) {
      codes << QString::number(text[day].unicode());
    }
    return codes.join(u',');
  }

  int anna = Hire({.more = {{"TAB_NR", 17}}});
};

const QByteArray kCsv =
    "Tabeles nr;Vārds;1;2;3;4;5;Sv;Virs;Nakts\r\n"
    "17;Anna;8:30;BR;BR;8;8;0;1,5;2\r\n";

TEST_F(TimeSheetImport, ACsvLineBecomesTheMonthsSheetWithItsAbsences) {
  struct {
    const char* what;
    Params vacation;  // from the 3rd to the 4th of March
    const char* codes;
  } cases[] = {
      {"a vacation", {{"KODS1", 0}}, "38,7,7,4,38"},
      {"a vacation only asked for", {{"KODS1", 0}, {"WEB_STATUS", 1}}, "38,7,7,38,38"},
      {"an additional vacation on the 5th",
       {{"KODS1", 8}, {"DAT_S", Mar(5)}, {"DAT_B", Mar(5)}},
       "38,7,7,38,16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Params vacation = {{"DAT_S", Mar(3)}, {"DAT_B", Mar(4)}};
    for (const Param& value : c.vacation) {
      std::erase_if(vacation, [&](const Param& p) { return p.name == value.name; });
      vacation.push_back(value);
    }
    const int event = AddEvent(anna, EventKind::Vacation, vacation);
    ImportCsvTimeSheets(kCsv, Mar(1));
    const Row sheet = Sheet();
    EXPECT_EQ(Codes(sheet), c.codes);
    EXPECT_EQ(Codes(sheet, "MINUTES"), "40,10,10,10,10");
    EXPECT_EQ(sheet.Int("KODS"), 21);
    EXPECT_EQ(sheet.Double("SUMMA"), 168);
    EXPECT_EQ(sheet.Double("SUMMA2"), 2);
    EXPECT_EQ(sheet.Double("SUMMA3"), 0);
    EXPECT_EQ(sheet.Double("SUMMA4"), 1.5);
    Db().Execute("DELETE FROM a_izm WHERE isn = :k", {{"k", event}});
    Db().Commit();
  }
  EXPECT_EQ(Sheet().Int("KODS1"), 2);
  EXPECT_EQ(Sheet().Double("SUMMA1"), 16.5);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 1);
}

TEST_F(TimeSheetImport, ReadsTheSameFileInEitherEncodingAndKeepsARecordedAbsence) {
  AddEvent(anna, EventKind::TimeSheet, {{"TXT1", QString(QChar(38)) + QChar(38) + QChar(4)}});
  const QByteArray line = "Tabeles nr;Vārds;1;2;3\r\n17;Ņina;SL;8;AT\r\n";
  ImportCsvTimeSheets(ToWindows1257(QString::fromUtf8(line)), Mar(1));
  const QString in_code_page = Codes(Sheet());
  ImportCsvTimeSheets(line, Mar(1));
  // An absence in the file gives way to what the month's sheet already shows.
  EXPECT_EQ(in_code_page, "38,38,4");
  EXPECT_EQ(Codes(Sheet()), in_code_page);
}

TEST_F(TimeSheetImport, MarksHolidaysAndTheRegistersEventsAsTheRegisterDoes) {
  AddHoliday(Mar(5));
  AddEvent(anna, EventKind::SickLeave, {{"DAT_S", Mar(6)}, {"DAT_B", Mar(16)}, {"KODS", 0}});
  AddEvent(anna, EventKind::JustifiedAbsence,
           {{"DAT_S", Mar(18)}, {"DAT_B", Mar(18)}, {"KODS1", 47}});
  QString header = "Tabeles nr";
  QString line = "17";
  for (int day = 1; day <= 18; ++day) {
    header += ";" + QString::number(day);
    line += day == 4 ? ";AT" : ";8";
  }
  ImportCsvTimeSheets((header + "\r\n" + line + "\r\n").toUtf8(), Mar(1));
  // A sick sheet A is the employer's for its first ten days; a paid holiday is eight hours.
  EXPECT_EQ(Codes(Sheet(), "TXT1", 18), "38,38,38,4,68,2,2,2,2,2,2,2,2,2,2,3,38,68");
}

// A header as wide as a spreadsheet's row, and lines of a hundred thousand cells more.
TEST_F(TimeSheetImport, FindsItsCellsAmongManyOthers) {
  const QByteArray before(16384 - 8, ';');
  const QByteArray many(100000, ';');
  const QByteArray file = "Vārds" + before + "Tabeles nr;1;2;3;Sv;Virs;Nakts\r\n" +
                          "Ilze\r\n" +  // ends before its tab number
                          "Anna" + before + "17;8;AT;;1;2;3" + many + "\r\n";
  ImportCsvTimeSheets(file, Mar(1));
  const Row sheet = Sheet();
  EXPECT_EQ(Codes(sheet), "38,4,1");
  EXPECT_EQ(sheet.Double("SUMMA3"), 1);
  EXPECT_EQ(sheet.Double("SUMMA4"), 2);
  EXPECT_EQ(sheet.Double("SUMMA2"), 3);
}

// No good cell is that long, so such a cell reads as one that holds nothing it could be.
TEST_F(TimeSheetImport, ACellOfAHundredThousandCharactersReadsAsABadOne) {
  const QByteArray letters(100000, 'x');
  const QByteArray digits(100000, '1');
  // The header's days end before the long number; of the hour cells only the last is good.
  ImportCsvTimeSheets("Tabeles nr;1;2;3;" + digits + ";Virs;Nakts\r\n17;" + letters + ";" + digits +
                          ";8;" + digits + ";" + letters + ";2\r\n",
                      Mar(1));
  const Row sheet = Sheet();
  EXPECT_EQ(Codes(sheet, "TXT1", 31), "7,7,38");
  EXPECT_EQ(Codes(sheet, "MINUTES", 31), "10,10,10");
  EXPECT_EQ(sheet.Double("SUMMA3") + sheet.Double("SUMMA4"), 0);
  EXPECT_EQ(sheet.Double("SUMMA2"), 2);
  // Nor is one of zeros before Anna's, whatever it would read as whole.
  const QByteArray zeros = QByteArray(99998, '0') + "17";
  for (const QByteArray& tab_number : {letters, digits, zeros}) {
    try {
      ImportCsvTimeSheets("Tabeles nr;1\r\n" + tab_number + ";8\r\n", Mar(1));
      ADD_FAILURE();
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(), "Tabeles numurs nav skaitlis: " + tab_number.left(40) + "…");
    }
  }
}

TEST_F(TimeSheetImport, InAClosedMonthChangesOnlyTheArchivedDays) {
  const QDate february(2024, 2, 1);
  const int archived =
      AddClosedMonth(anna, february, {}, {{"TABELE", QString(QChar(38)) + QChar(38) + QChar(4)}});
  ImportCsvTimeSheets("Tabeles nr;1;2;3;4;Sv;Virs;Nakts\r\n17;8:15;8;AT;SL;1;2;3\r\n", february);
  const Row row = RowOf("A_ARC", archived);
  EXPECT_EQ(Codes(row, "TABELE"), "38,38,4,2");
  EXPECT_EQ(Codes(row, "MINUTES"), "25,10,10,10");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 0);
}

// A header is refused at its first cell past the bounds, however long the line goes on.
TEST_F(TimeSheetImport, RefusesAHeaderPastItsBoundsAndWritesNothing) {
  QByteArray days = "Tabeles nr";
  for (int day = 1; day <= 30; ++day) days += ";" + QByteArray::number(day);
  struct {
    const char* what;
    QByteArray header;
    QDate month;
    const char* refusal;
  } cases[] = {
      {"no days", "Tabeles nr;Vārds;Pirmā", Mar(1),
       "Faila pirmajā rindā nav dienu kolonnu: nav šūnas \"1\"."},
      {"31 days in April", days + ";31;Sv", QDate(2024, 4, 1),
       "Failā ir vairāk dienu nekā mēnesī (30)."},
      {"a million days", "Tabeles nr" + QByteArray(";1").repeated(1'000'000), Mar(1),
       "Failā ir vairāk dienu nekā mēnesī (31)."},
      {"a million cells before the days", QByteArray(1'000'000, ';') + "Tabeles nr;1", Mar(1),
       "Faila pirmajā rindā ir vairāk nekā 16384 šūnu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ImportCsvTimeSheets(c.header + "\r\n17;8;8\r\n", c.month);
      ADD_FAILURE();
    } catch (const FileRefused& refusal) {
      EXPECT_EQ(refusal.Message().toStdString(), c.refusal);
    }
  }
  EXPECT_THROW(ImportCsvTimeSheets("Tabeles nr;1;2\r\nx;8;8\r\n", Mar(1)), Error);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 0);
}

TEST_F(TimeSheetImport, DayCells) {
  struct {
    const char* cell;
    SheetDay day;
  } cases[] = {
      {"8", {WorkCode(8)}},
      {"8:30", {WorkCode(8), 30}},
      {"sl", {DayCode::SickA}},
      {"x", {DayCode::DayOff}},
      {"", {DayCode::NotEmployed}},
      {"7,5", {WorkCode(7)}},
      {"30", {DayCode::DayOff}},
      {"8:75", {DayCode::DayOff}},
      {"PA", {DayCode::DayOff}},
      {"\u00a0 KM ", {DayCode::BusinessTrip}},
      // Hours or minutes too many for a whole number are as many more than a day has.
      {"99999999999", {DayCode::DayOff}},
      {"8:99999999999", {DayCode::DayOff}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(CsvDayCell(QString::fromUtf8(c.cell)), c.day);
  }
}

QByteArray DbaseSheet(std::vector<DbaseField> fields, const std::vector<QVariant>& record) {
  DbaseTable table(std::move(fields));
  table.AddRecord(record);
  return table.Bytes(Mar(1));
}

TEST_F(TimeSheetImport, ADbaseRecordReplacesOnlyTheOpenMonthsSheet) {
  AddEvent(anna, EventKind::TimeSheet, {{"TXT1", "x"}});
  AddEvent(anna, EventKind::TimeSheet,
           {{"DATUMS", QDate(2024, 4, 1)}, {"DAT_S", QDate(2024, 4, 1)}, {"TXT1", "y"}});
  using F = DbaseField;
  // A name first: the records are read in its order, and it is not taken for a heading.
  const QByteArray file = DbaseSheet({{"VARDS", F::Text, 10},
                                      {"tabeles", F::Number, 5},
                                      {"N1", F::Number, 3},
                                      {"N2", F::Number, 3},
                                      {"N4", F::Number, 3},
                                      {"nakts_st", F::Number, 3},
                                      {"virsst", F::Number, 3}},
                                     {"Anna", 17, 38, 68, 4, 3, 1});
  EXPECT_EQ(ImportDbaseTimeSheets("tabele.dbf", file).written, 1);
  const Row sheet = Sheet();
  EXPECT_EQ(Codes(sheet, "TXT1", 31), "38,68,7,4" + QString(",7").repeated(27));
  EXPECT_EQ(sheet.Int("KODS1"), 2);
  EXPECT_EQ(sheet.Double("SUMMA1"), 16);
  EXPECT_EQ(sheet.Double("SUMMA3"), 8);
  EXPECT_EQ(sheet.Double("SUMMA2"), 3);
  EXPECT_EQ(sheet.Double("SUMMA4"), 1);
  EXPECT_EQ(sheet.Int("KODS"), 21);
  EXPECT_EQ(sheet.Double("SUMMA"), 168);
  EXPECT_EQ(Sheet(QDate(2024, 4, 1)).Text("TXT1"), "y");
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 2);
  EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Imports'"), 1);
}

// Each employee's sheet is written once, whatever the number of his lines: the last one's.
TEST_F(TimeSheetImport, AnEmployeeGivenOnManyLinesKeepsTheLastOnesSheet) {
  const int berta = Hire({.more = {{"TAB_NR", 18}}});
  const QByteArray csv =
      "Tabeles nr;1;2;Sv;Virs;Nakts\r\n17;8;8;0;0;1\r\n18;4;4;0;0;0\r\n17;BR;6;0;0;2\r\n" +
      QByteArray("17;8;8;0;0;1\r\n").repeated(20) + "17;AT;5;0;0;3\r\n";
  ImportCsvTimeSheets(csv, Mar(1));
  // The vacation of the last line gives way to the day worked that the line before wrote.
  EXPECT_EQ(Codes(Sheet(), "TXT1", 2), "38,35");
  EXPECT_EQ(Sheet().Double("SUMMA2"), 3);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 2);
  EXPECT_EQ(CountRows(QString("A_IZM WHERE ISIM = 23 AND ISKADRI = %1").arg(berta)), 1);

  using F = DbaseField;
  DbaseTable table({{"tabeles", F::Number, 5},
                    {"N1", F::Number, 3},
                    {"nakts_st", F::Number, 3},
                    {"virsst", F::Number, 3}});
  for (const int code : {38, 4, 36}) table.AddRecord({17, code, code / 10, 0});
  EXPECT_EQ(ImportDbaseTimeSheets("tabele.dbf", table.Bytes(Mar(1))).written, 3);
  EXPECT_EQ(Codes(Sheet(), "TXT1", 1), "36");
  EXPECT_EQ(Sheet().Double("SUMMA2"), 3);
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 2);
}

// Every record needs the three, so a table without one of them is no time sheet and its import
// never starts: not even its start is logged.
TEST_F(TimeSheetImport, ADbaseTableWithoutAFieldItNeedsIsRefusedBeforeItStarts) {
  using F = DbaseField;
  for (const char* missing : {"tabeles", "nakts_st", "virsst"}) {
    SCOPED_TRACE(missing);
    std::vector<DbaseField> fields;
    for (const char* name : {"tabeles", "nakts_st", "virsst"}) {
      if (QString(name) != missing) fields.push_back({name, F::Number, 5});
    }
    fields.push_back({"N1", F::Number, 3});
    const QByteArray file = DbaseSheet(fields, {17, 1, 38});
    try {
      ImportDbaseTimeSheets("tabele.dbf", file);
      ADD_FAILURE();
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(), QString("dBASE tabulā tabele.dbf nav lauka \"%1\".").arg(missing));
    }
    EXPECT_FALSE(IsOperationRunning());
  }
  EXPECT_EQ(CountRows("A_IZM WHERE ISIM = 23"), 0);
  EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA = 'Imports'"), 0);
  const DbaseTable none({{"tabeles", F::Number, 5}});
  EXPECT_TRUE(ImportDbaseTimeSheets("tabele.dbf", none.Bytes(Mar(1))).empty);
}

}  // namespace
}  // namespace meldrux
