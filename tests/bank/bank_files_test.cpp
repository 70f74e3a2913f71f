#include "bank/akmens_files.h"
#include "bank/card_files.h"
#include "bank/mt101_file.h"
#include "bank/seb_card_file.h"
#include "bank/telehansa_file.h"
#include "bank/ui/bank_list_printout.h"
#include "bank/xml_payment_files.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/windows1257.h"
#include "platform/host/error.h"
#include "support/cpu_time.h"
#include "support/dbf_reader.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

const QDate kFebruary(2025, 2, 1);
const QDate kMarch(2025, 3, 1);

QString Blanks(int count) { return QString(count, u' '); }

// Bērziņa 466.77, Liepa -50.00 and no account, Ozols 623.46: each one's net pay of March, in
// the order of their surnames.
class BankFiles : public PayrollTest {
 protected:
  BankFiles() : PayrollTest(kMarch) {
    SetCompany({{"NOS", "SIA A & B"}});
    account = AddCompanyAccount("LV80HABA0001402041234", "Swedbank", "HABALV22");
    anna = Employee({.personal_code = "010180-12345"}, "LV97UNLA0050012345678",
                    {{"01", 1000}, {"SN", 105}, {"IN", 228.23}, {"AV", 200}, {"US", 235.90}});
    peteris = Employee({.name = "Pēteris",
                        .surname = "Liepa",
                        .personal_code = "030390-11111",
                        .to = QDate(2025, 3, 31)},
                       "", {{"01", 100}, {"AV", 150}});
    janis = Employee(
        {.name = "Jānis", .surname = "Ozols", .personal_code = "020285-10101", .from = kMarch},
        "LV12UNLA0050087654321", {{"01", 740}, {"SN", 77.70}, {"IN", 38.84}});
  }

  int Employee(TestEmployee employee, const QString& iban, const std::vector<TestPayLine>& pay) {
    employee.more = {{"BANK_KONTS", iban},
                     {"ISBANK", BankNamed("SEB banka", "UNLALV2X")},
                     {"ISISIBANK", account}};
    const int key = Hire(employee);
    for (const TestPayLine& line : pay) AddPayLine(key, line);
    return key;
  }

  BankRequest Request(PayeeScope scope = PayeeScope::Net) const {
    return {
        .first_month = kMarch, .last_month = kMarch, .scope = scope, .company_account = account};
  }

  QStringList ReadTable(const QString& name) const { return ReadWithDbfread(folder.File(name)); }

  int account = 0, anna = 0, peteris = 0, janis = 0;
};

TEST_F(BankFiles, ReadsOneRowAMonthPartWithTheScopesSumsInEuro) {
  AddClosedMonth(anna, kFebruary, {{"01", 703}, {"SN", 70.28}});
  ChangeRow("A_ARCPRM", MonthRatesKey(kFebruary), {{"PAMAT_VAL", 0}});
  const auto amounts = [&](BankRequest request) {
    QStringList texts;
    for (const Payee& payee : ReadPayees(request)) {
      texts << QString("%1%2 %3")
                   .arg(payee.surname, payee.closed_month ? "*" : "")
                   .arg(payee.amount, 0, 'f', 2);
    }
    return texts;
  };
  BankRequest both = Request();
  both.first_month = kFebruary;
  EXPECT_THAT(amounts(both),
              ElementsAre("Bērziņa* 632.72", "Bērziņa 466.77", "Liepa -50.00", "Ozols 623.46"));
  both.to_euro = true;
  EXPECT_THAT(amounts(both),
              ElementsAre("Bērziņa* 900.28", "Bērziņa 466.77", "Liepa -50.00", "Ozols 623.46"));
  both.scope = PayeeScope::Advance;
  EXPECT_THAT(amounts(both), ElementsAre("Bērziņa 200.00", "Liepa 150.00"));
  both.scope = PayeeScope::NetBeforeAdvance;
  both.last_month = kFebruary;
  EXPECT_THAT(amounts(both), ElementsAre("Bērziņa* 900.28"));

  // The condition of each part is in that part's own tables.
  both.selection.units = {{.key = UnitNamed("Administrācija")}};
  both.selection.pay_codes = {{.key = PayCodeKey("01")}};
  EXPECT_THAT(amounts(both), ElementsAre("Bērziņa* 1000.28"));
  both.last_month = kMarch;
  both.selection.calculations = {{.key = 1}};
  EXPECT_NO_THROW(ReadPayees(both));
}

TEST_F(BankFiles, WritesTelehansaByteForByte) {
  const QString notes = ExportTelehansa(folder.Path(), Request(), /*layout2004=*/true, 1);
  EXPECT_EQ(notes, "Nav iekļauti failā: Pēteris Liepa (-50,00)");

  const QString header = "M0341416LV80HABA0001402041234EUR" + Blanks(12) + "0.00" + Blanks(11) +
                         " Darba alga" + Blanks(130) + Blanks(140) + "02" + Blanks(702);
  const QString anna_line = "Anna Bērziņa" + Blanks(18) + "010180-12345466,77" + Blanks(9) +
                            "LV97UNLA0050012345678 UNLALV2X    SEB banka" + Blanks(21) + Blanks(80);
  const QString janis_line = "Jānis Ozols" + Blanks(19) + "020285-10101623,46" + Blanks(9) +
                             "LV12UNLA0050087654321 UNLALV2X    SEB banka" + Blanks(21) +
                             Blanks(80);
  EXPECT_EQ(header.size(), 1044);
  EXPECT_EQ(anna_line.size(), 201);
  EXPECT_EQ(ReadWholeFile(folder.File("telehansa_msg.txt")),
            ToWindows1257(header + "\r\n" + anna_line + "\r\n" + janis_line + "\r\n"));
  EXPECT_EQ(ReadWholeFile(folder.File("telehansa_rec.txt")),
            ToWindows1257("Anna Bērziņa" + Blanks(18) + "\t010180-12345\t466,77" + Blanks(9) +
                          "\tLV97UNLA0050012345678\tUNLALV2X    \r\n"
                          "Jānis Ozols" +
                          Blanks(19) + "\t020285-10101\t623,46" + Blanks(9) +
                          "\tLV12UNLA0050087654321\tUNLALV2X    \r\n"));

  // The older layout's fields are narrower, and a long name is cut in the message alone.
  ChangeRow("N_KADRI", janis, {{"VARDS", "Jānis Kārlis\tEduards"}});
  ExportTelehansa(folder.Path(), Request(), /*layout2004=*/false, 0);
  const QStringList lines = FromWindows1257(ReadWholeFile(folder.File("telehansa_msg.txt")))
                                .split("\r\n", Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].size(), 1036 + 8);  // the company's 21 characters overflow its 13
  EXPECT_TRUE(lines[0].startsWith("M0341416LV80HABA0001402041234LVL "));
  EXPECT_EQ(lines[2].left(48), "Jānis Kārlis Eduards Ozols    020285-10101623,46");
  EXPECT_TRUE(ReadWholeFile(folder.File("telehansa_rec.txt"))
                  .contains(ToWindows1257("Jānis Kārlis Eduards Ozols    \t")));
}

TEST_F(BankFiles, WritesTheAkmensTextWithItsOwnLettersByteForByte) {
  const QString path = folder.File("akmens.txt");
  EXPECT_EQ(ExportAkmensTxt(path, Request(PayeeScope::Advance), 1),
            "Nav iekļauti failā: Pēteris Liepa (nav bankas konta)");
  QByteArray expected = "\r\n";
  expected +=
      "20250320"
      "1       "
      "LV80HABA0001402041234"
      "200,00" +
      Blanks(11).toLatin1() +
      "EUR"
      "UNLALV2X "
      "LV97UNLA0050012345678";
  expected +=
      "Anna B\xF1rzi\xB7"
      "a" +
      Blanks(48).toLatin1();
  expected +=
      "010180-12345"
      "Avanss" +
      Blanks(134 + 92).toLatin1() + "\r\n";
  EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST_F(BankFiles, WritesThePayeesToTheDbaseTables) {
  EXPECT_EQ(ExportSebCardDbf(folder.File("SEB.DBF"), ReadPayees(Request())),
            "Nav iekļauti failā: Pēteris Liepa (-50,00)");
  EXPECT_THAT(ReadTable("SEB.DBF"),
              ElementsAre("ID|AMTC|BIC|CRC|CRNAME|CRLUR",
                          "1|466,77|UNLALV2X|LV97UNLA0050012345678|Anna Bērziņa|010180-12345",
                          "2|623,46|UNLALV2X|LV12UNLA0050087654321|Jānis Ozols|020285-10101"));

  ExportAkmensDbf(folder.File("akmens.dbf"), Request(PayeeScope::NetBeforeAdvance), 0);
  const QStringList akmens = ReadTable("akmens.dbf");
  ASSERT_EQ(akmens.size(), 3);
  EXPECT_EQ(akmens[0],
            "DOK_DAT|ID|DBA|DBSUB|DBSUBNAM|AMTC|CURR|MFO|CRA|CRNAME|CRLUR|CRSUB|"
            "CRSUBNAM|CRSUBLUR|TARGET");
  EXPECT_EQ(akmens[2],
            "20250320|2|LV80HABA0001402041234|||623,46|LVL|UNLALV2X|LV12UNLA0050087654321|"
            "Jānis Ozols|020285-10101||||Darba alga");
}

// Whoever is owed nothing or less, or has no account, no file pays; each closing message names
// them all, and the counts and sums are those of the others.
TEST_F(BankFiles, EveryFormatLeavesOutWhomItCannotPay) {
  const auto hire = [&](const char* surname, const char* code, const QString& iban,
                        std::vector<TestPayLine> pay) {
    Employee({.name = "Ieva", .surname = surname, .personal_code = code}, iban, pay);
  };
  hire("Kalns", "111111-11111", "LV33UNLA0050000000001", {{"01", 100}, {"AV", 112}});
  hire("Lapa", "222222-22222", "LV33UNLA0050000000002", {{"01", 100}, {"AV", 100}});
  hire("Krūms", "333333-33333", "", {{"01", 300}});
  const QString left_out =
      "Nav iekļauti failā: Ieva Kalns (-12,00), Ieva Krūms (nav bankas konta), Ieva Lapa (0,00), "
      "Pēteris Liepa (-50,00)";

  const QString out = folder.File("out");
  QDir().mkpath(out);
  int number = 1;
  const XmlPaymentRequest xml{.path = out + "/alga.xml",
                              .first_month = kMarch,
                              .last_month = kMarch,
                              .company_account = account,
                              .payment_id = "ALGA0325",
                              .document_number = "17"};
  // Both of those paid, and no more, in the result's count and sum.
  const auto xml_note = [&](XmlPaymentResult (*write)(const XmlPaymentRequest&)) {
    const XmlPaymentResult result = write(xml);
    EXPECT_EQ(result.payments, 2);
    EXPECT_EQ(result.total, 1090.23);
    return NotPaidNote(result);
  };
  const struct {
    const char* format;
    std::function<QString()> write;
    QStringList files;
  } cases[] = {
      {"text of two files",
       [&] { return ExportTelehansa(out, Request(), true, 1); },
       {"telehansa_msg.txt", "telehansa_rec.txt"}},
      {"fixed-width text",
       [&] { return ExportAkmensTxt(out + "/a.txt", Request(), 1); },
       {"a.txt"}},
      {"dBASE order", [&] { return ExportAkmensDbf(out + "/a.dbf", Request(), 1); }, {"a.dbf"}},
      {"dBASE to cards",
       [&] { return ExportSebCardDbf(out + "/s.dbf", ReadPayees(Request())); },
       {"s.dbf"}},
      {"card tables", [&] { return ExportBtbFiles(out, "12", Request(), 1); }, {"AL12F301.dbf"}},
      {"MT101", [&] { return ExportMT101(out + "/n.txt", Request(), number, "", 1); }, {"n.txt"}},
      {"FiDAViSta", [&] { return xml_note(ExportFidavista); }, {"alga.xml"}},
      {"ISO 20022", [&] { return xml_note(ExportIso20022); }, {"alga.xml"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.write(), left_out);
    for (const QString& file : c.files) {
      const QByteArray written = ReadWholeFile(out + "/" + file);
      EXPECT_TRUE(written.contains("010180-12345")) << qPrintable(file);
      for (const char* code : {"111111-11111", "222222-22222", "333333-33333", "030390-11111"}) {
        EXPECT_FALSE(written.contains(code)) << qPrintable(file) << " " << code;
      }
    }
  }
  EXPECT_EQ(number, 3);
  // Both of those paid, and no more, in the files' own counts.
  EXPECT_TRUE(ReadWholeFile(out + "/alga.xml").contains("<CtrlSum>1090.23</CtrlSum>"));
  EXPECT_EQ(FromWindows1257(ReadWholeFile(out + "/telehansa_msg.txt")).mid(340, 2), "02");
}

TEST_F(BankFiles, SplitsTheCardholdersOfTheMonthAndNamesTheirTables) {
  ChangeRow("N_KADRI", anna,
            {{"BANK_PASS", "Rīga"},
             {"PAS_SER", "LV "},
             {"PAS_NR", " 1234567"},
             {"ADR_STREET", "Brīvības iela 100, dzīvoklis 25, ieeja no pagalma"},
             {"ADR_CITY", "Rīga"},
             {"ADR_INDEX", "LV-1001"}});
  ChangeRow("N_KADRI", janis, {{"DZG", QVariant()}});
  EXPECT_EQ(ExportBtbFiles(folder.Path(), "12", Request(), 1),
            "Nav iekļauti failā: Pēteris Liepa (-50,00)");

  EXPECT_EQ(BtbFileName("AL", "12", QDate(2025, 11, 1)), "AL12FB01");
  EXPECT_THAT(ReadTable("AO12F301.dbf"),
              ElementsAre("P_KOD|F_NAMES|SURNAME|M_NAME|B_DATE|ID_CARD|R_STREET|R_CITY|R_CNTRY|"
                          "R_PCODE|S_CTRL",
                          "010180-12345|Anna|Bērziņa|Rīga|1990-01-01|LV1234567|"
                          "Brīvības iela 100, dzīvoklis 2|Rīga|Latvija|LV-1001|"));
  EXPECT_THAT(ReadTable("AD12F301.dbf"),
              ElementsAre(testing::_, "020285-10101|Jānis|Ozols||None||||Latvija||"));
  EXPECT_THAT(ReadTable("AB12F301.dbf"), ElementsAre("P_KOD|F_NAMES|SURNAME|B_DATE|S_CTRL",
                                                     "030390-11111|Pēteris|Liepa|2025-03-31|"));
  EXPECT_THAT(ReadTable("AL12F301.dbf"), ElementsAre("P_KOD|F_NAMES|SURNAME|AMOUNT|S_CTRL",
                                                     "010180-12345|Anna|Bērziņa|466.77|EUR",
                                                     "020285-10101|Jānis|Ozols|623.46|EUR"));
}

TEST_F(BankFiles, WritesTheMT101ForThoseDueMoneyByteForByte) {
  int number = 7;
  const QString path = folder.File("nordea.txt");
  EXPECT_EQ(ExportMT101(path, Request(), number, "KL01", 1),
            "Nav iekļauti failā: Pēteris Liepa (-50,00)");
  EXPECT_EQ(number, 9);
  EXPECT_EQ(ReadWholeFile(path),
            ToWindows1257("{1:F01NDEAFIHHAXXX          }{2:I101NDEALV2XXXXXN}{4:\r\n"
                          ":20:\r\n:21R:KL01\r\n:52A:NDEALV2X\r\n:30:250320\r\n"
                          ":21:250320/7\r\n:25:SALARY\r\n:32B:EUR466,77\r\n"
                          ":50H:/LV80HABA0001402041234\r\nSIA A & B\r\n:57A:UNLALV2X\r\n"
                          ":59:/LV97UNLA0050012345678\r\nAnna Bērziņa\r\n/ID/010180-12345\r\n"
                          ":70:Darba alga\r\n:71A:BEN\r\n"
                          ":21:250320/8\r\n:25:SALARY\r\n:32B:EUR623,46\r\n"
                          ":50H:/LV80HABA0001402041234\r\nSIA A & B\r\n:57A:UNLALV2X\r\n"
                          ":59:/LV12UNLA0050087654321\r\nJānis Ozols\r\n/ID/020285-10101\r\n"
                          ":70:Darba alga\r\n:71A:BEN\r\n-}"));
}

TEST_F(BankFiles, RefusesWhatTheBankCouldNotTakeAndLeavesThePathAlone) {
  BankRequest without_account = Request();
  without_account.company_account = 0;
  ChangeRow("N_KADRI", anna, {{"ISISIBANK", 0}});
  int number = 1;
  const QString out = folder.File("out");
  QDir().mkpath(out);
  const std::vector<std::function<void()>> writers = {
      [&] { ExportTelehansa(out, without_account, true, 1); },
      [&] { ExportAkmensDbf(out + "/a.dbf", without_account, 1); },
      [&] { ExportAkmensTxt(out + "/a.txt", without_account, 1); },
      [&] { ExportMT101(out + "/n.txt", without_account, number, "", 1); }};
  for (const auto& write : writers) {
    try {
      write();
      ADD_FAILURE() << "written without the company's account";
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(), "Nav uzņēmuma bankas konta!");
    }
  }
  EXPECT_EQ(number, 1);

  BankRequest nobody = Request();
  nobody.first_month = nobody.last_month = kFebruary;
  EXPECT_THROW(ExportTelehansa(out, nobody, true, 1), Error);
  EXPECT_THROW(ExportBtbFiles(out, "../12", Request(), 1), Error);
  EXPECT_TRUE(QDir(out).isEmpty());
}

TEST_F(BankFiles, ReplacesNoFileOfASetThatCannotBeWrittenWhole) {
  const QString out = folder.File("out");
  QDir().mkpath(out);
  // A folder in the place of the set's last file stops it from being written.
  const auto blocked = [&](const QString& name) {
    QDir(out).removeRecursively();
    QDir().mkpath(out + "/" + name);
    for (const char* old : {"telehansa_rec.txt", "AO12F301.dbf"}) {
      WriteWholeFile(out + "/" + QString(old), "old");
    }
  };
  int number = 1;
  const struct {
    const char* blocked;
    std::function<void()> write;
    const char* message;
  } cases[] = {
      {"telehansa_msg.txt", [&] { ExportTelehansa(out, Request(), true, 1); },
       "Kļūda atverot failu!"},
      {"AL12F301.dbf", [&] { ExportBtbFiles(out, "12", Request(), 1); }, "Kļūda atverot failu!"},
      {"n.txt", [&] { ExportMT101(out + "/n.txt", Request(), number, "", 1); },
       "Kļūda atverot failu!"},
      {"a.txt", [&] { ExportAkmensTxt(out + "/a.txt", Request(), 1); }, "Kļūda, atverot failu!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.blocked);
    blocked(c.blocked);
    EXPECT_EQ(ErrorOf(c.write), c.message);
    EXPECT_EQ(ReadWholeFile(out + "/telehansa_rec.txt"), "old");
    EXPECT_EQ(ReadWholeFile(out + "/AO12F301.dbf"), "old");
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
  }
  EXPECT_EQ(number, 1);

  // Nor is a link there, to a copy of the database say: it is refused, not written through.
  const QString database = folder.File("payroll_copy.fdb");
  WriteWholeFile(database, "the database");
  QDir(out).removeRecursively();
  QDir().mkpath(out);
  WriteWholeFile(out + "/telehansa_rec.txt", "old");
  ASSERT_TRUE(QFile::link(database, out + "/telehansa_msg.txt"));
  try {
    ExportTelehansa(out, Request(), true, 1);
    ADD_FAILURE() << "written through the link";
  } catch (const Error& error) {
    EXPECT_EQ(error.Message(), "Kļūda atverot failu!");
    EXPECT_EQ(error.Details(), QString("Fails %1/telehansa_msg.txt ir simboliska saite, tajā nevar "
                                       "rakstīt.")
                                   .arg(out));
  }
  EXPECT_EQ(ReadWholeFile(database), "the database");
  EXPECT_EQ(ReadWholeFile(out + "/telehansa_rec.txt"), "old");
}

TEST_F(BankFiles, TakesAThousandEmployeesWithTwoYearsOfHistoryInItsStride) {
  for (int back = 1; back <= 24; ++back) {
    AddClosedMonth(anna, AddMonths(kMarch, -back),
                   {{"01", 1000}, {"SN", 105}, {"IN", 228.23}, {"AV", 200}});
  }
  CloneEmployee(anna, 999);

  BankRequest two_years = Request();
  two_years.first_month = AddMonths(kMarch, -24);
  int number = 1;
  const std::pair<const char*, std::function<void()>> runs[] = {
      {"list", [&] { EXPECT_EQ(ReadPayees(two_years).size(), 2 * 1000 + 2); }},
      {"printed list",
       [&] { EXPECT_GT(Report_BankSar({}, ReadPayees(two_years)).pages().size(), 30); }},
      {"Telehansa", [&] { ExportTelehansa(folder.Path(), two_years, true, 1); }},
      {"card tables", [&] { ExportBtbFiles(folder.Path(), "1", two_years, 1); }},
      {"MT101", [&] { ExportMT101(folder.File("n.txt"), two_years, number, "", 1); }}};
  for (const auto& [what, run] : runs) {
    const qint64 start = CpuMilliseconds();
    run();
    const qint64 spent = CpuMilliseconds() - start;
    EXPECT_LT(spent, 2000) << what;
    qInfo("%s: %lld ms", what, spent);
  }
  EXPECT_EQ(number, 1 + 2 * 1000 + 1);
}

}  // namespace
}  // namespace meldrux
