#include <thread>

#include "bank/xml_payment_month.h"
#include "core/months.h"
#include "support/bench_program.h"

namespace meldrux {
namespace {

using testing::ElementsAre;

class XmlPayees : public XmlPaymentMonth {
 protected:
  // The open month's payout events: whose, how much, and their text.
  static QStringList Payouts() {
    QStringList payouts;
    for (const Row& event : Db().Select(R"(
             SELECT e.ISKADRI, e.SUMMA, e.IZM_TEXT FROM A_IZM e JOIN N_SIFRS s ON s.ISN = e.KODS
             WHERE e.ISIM = 11 AND s.SIFRS = 'IZM' AND e.DATUMS = :men_s ORDER BY e.ISN)",
                                        {{"men_s", kMarch}})) {
      payouts << QString("%1 %2 %3")
                     .arg(event.Int("ISKADRI"))
                     .arg(XmlAmount(event.Double("SUMMA")), event.Text("IZM_TEXT"));
    }
    return payouts;
  }
};

TEST_F(XmlPayees, WithholdsWhatTheFileHasPaidOnceItIsWritten) {
  CalculateMarch();
  XmlPaymentRequest request = Request();
  request.payout_events = true;
  request.path = folder.File("nav/alga.xml");
  EXPECT_THAT(ErrorOf([&] { ExportIso20022(request); }).toStdString(),
              testing::StartsWith("Neizdevās saglabāt failu"));
  EXPECT_THAT(Payouts(), ElementsAre());

  request.path = folder.File("alga.xml");
  ExportIso20022(request);
  // Committed: a rollback of whatever follows does not take them away.
  Db().Rollback();
  EXPECT_THAT(
      Payouts(),
      ElementsAre(QString("%1 466.77 Izmaksa: 466,77EUR [01.03.2025-31.03.2025]").arg(anna),
                  QString("%1 623.46 Izmaksa: 623,46EUR [01.03.2025-31.03.2025]").arg(janis)));
  // The file's own events leave them calculated.
  EXPECT_EQ(ColumnTexts("SELECT APR_STATUS FROM N_KADRI ORDER BY ISN"), (QStringList{"1", "1"}));
  EXPECT_EQ(DataUnitXE().Parameters().Int("APR_STATUS"), 1);

  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AtcVudu());
  Calculate();
  EXPECT_THAT(Amounts(request), ElementsAre("Anna Bērziņa 0.00", "Jānis Ozols 0.00"));
  EXPECT_EQ(ErrorOf([&] { ExportIso20022(request); }), "Nav ierakstu par maksājumiem!");
  const XmlPaymentResult nothing = ExportFidavista(request);
  EXPECT_EQ(nothing.payments, 0);
  EXPECT_EQ(nothing.running_number, 0);
  EXPECT_FALSE(Written().contains("<BenSet>"));
  EXPECT_EQ(Payouts().size(), 2);
}

// The file was asked for in March, and another user closed March before it was written: the file
// is refused whole in the program's words, nothing withheld and no file left to send; one asked
// for in April, the month now open, is made.
TEST_F(XmlPayees, AFileStartedBeforeAnotherUserClosedTheMonthIsRefusedWhole) {
  const char kPayouts[] = "A_IZM e JOIN N_SIFRS s ON s.ISN = e.KODS WHERE s.SIFRS = 'IZM'";
  CalculateMarch();
  XmlPaymentRequest request = Request();
  request.payout_events = true;
  WriteWholeFile(request.path, "an old payment");
  Db().Commit();
  const auto [closed, said] = StartedBench("close", database_path).Finish();
  ASSERT_TRUE(closed) << said.toStdString();
  for (const auto& write : {ExportIso20022, ExportFidavista}) {
    EXPECT_EQ(ErrorOf([&] { write(request); }),
              "Cits lietotājs tikko noslēdza mēnesi Marts, 2025, tāpēc nekas netika saglabāts. To "
              "var ievadīt tagad atvērtajā mēnesī Aprīlis, 2025.");
    EXPECT_EQ(CountRows(kPayouts), 0);
    EXPECT_FALSE(QFile::exists(request.path));
  }
  request.open_month = AddMonths(kMarch, 1);
  request.first_month = request.last_month = kMarch;
  DataUnitXE().Parameters().Reopen();
  EXPECT_EQ(ExportIso20022(request).payments, 2);
  // March is paid from its archive now, which is not withheld again.
  EXPECT_EQ(CountRows(kPayouts), 0);
}

// Another user's run holds Anna when the file is asked for, and pays her anew before it lets her
// go: the file waits for it, and pays and withholds what that run left.
TEST_F(XmlPayees, AFileWaitsForTheRunThatIsPayingAPayee) {
  CalculateMarch();
  Database other;
  other.Connect(Db().Address());
  other.Execute("UPDATE N_KADRI SET APR_STATUS = 1 WHERE ISN = :anna", {{"anna", anna}});
  other.Execute(R"(
      UPDATE A_PPM SET SUMMA = 1100
      WHERE ISKADRI = :anna AND ISSIFRS = (SELECT ISN FROM N_SIFRS WHERE SIFRS = '01'))",
                {{"anna", anna}});
  ALittleLater let_go([&] { other.Commit(); }, std::chrono::milliseconds(500));
  XmlPaymentRequest request = Request();
  request.payout_events = true;
  const XmlPaymentResult result = ExportIso20022(request);
  let_go.Wait();
  EXPECT_EQ(result.total, 566.77 + 623.46);
  EXPECT_THAT(
      Payouts(),
      ElementsAre(QString("%1 566.77 Izmaksa: 566,77EUR [01.03.2025-31.03.2025]").arg(anna),
                  QString("%1 623.46 Izmaksa: 623,46EUR [01.03.2025-31.03.2025]").arg(janis)));
}

TEST_F(XmlPayees, PaysTheOpenAndTheClosedMonthsApartAndWithholdsOnlyTheOpenOnes) {
  const int anna = Payee({});
  AddClosedMonth(anna, kJanuary, {{"01", 300}, {"AV", 100}});
  AddClosedMonth(anna, kFebruary, {{"01", 702.80}});
  ChangeRow("A_ARCPRM", MonthRatesKey(kFebruary), {{"PAMAT_VAL", 0}});
  AddPayLine(anna, {"01", 500});
  const int renamed = Payee({.surname = "Zariņa"});
  AddClosedMonth(renamed, kJanuary, {{"01", 10}}, {{"UZVARDS", "Vītola"}});
  AddClosedMonth(renamed, kFebruary, {{"01", 20}});

  XmlPaymentRequest request = Request();
  request.first_month = kJanuary;
  EXPECT_THAT(Amounts(request),
              ElementsAre("Anna Bērziņa 500.00", "Anna Bērziņa 902.80 closed",
                          "Anna Vītola 10.00 closed", "Anna Zariņa 20.00 closed"));
  // Only February was kept in lats: its 702.80 are 999.99 euro.
  request.convert_to_euro = true;
  EXPECT_THAT(Amounts(request).mid(0, 2),
              ElementsAre("Anna Bērziņa 500.00", "Anna Bērziņa 1199.99 closed"));
  request.scope = PayeeScope::Advance;
  EXPECT_THAT(Amounts(request), ElementsAre("Anna Bērziņa 100.00 closed"));

  // A period before the open month leaves it out.
  request = Request();
  request.first_month = kJanuary;
  request.last_month = kFebruary;
  request.payout_events = true;
  EXPECT_EQ(ExportIso20022(request).total, 932.80);
  EXPECT_THAT(Payouts(), ElementsAre());
  request.last_month = kMarch;
  ExportIso20022(request);
  EXPECT_THAT(
      Payouts(),
      ElementsAre(QString("%1 500.00 Izmaksa: 500,00EUR [01.03.2025-31.03.2025]").arg(anna)));

  // An open month kept in lats is paid in euro, and withheld in its own lats.
  ChangeRow("A_ARCPRM", MonthRatesKey(kMarch), {{"PAMAT_VAL", 0}});
  request.first_month = kMarch;
  request.convert_to_euro = true;
  EXPECT_EQ(ExportIso20022(request).total, 711.44);
  EXPECT_EQ(Payouts().value(1),
            QString("%1 500.00 Izmaksa: 500,00EUR [01.03.2025-31.03.2025]").arg(anna));
}

TEST_F(XmlPayees, LeavesOutAndNamesSumsOfNoneOrBelowZero) {
  // 740 - 77.70 - 38.84 - 623.46 is a hair below zero in binary arithmetic.
  const int paid_out = Payee({.name = "Jānis", .surname = "Ozols"});
  for (const TestPayLine& line :
       std::vector<TestPayLine>{{"01", 740}, {"SN", 77.70}, {"IN", 38.84}, {"IZM", 623.46}}) {
    AddPayLine(paid_out, line);
  }
  AddPayLine(Payee({.surname = "Kalna"}), {"IZM", 12.5});
  AddPayLine(Payee({.surname = "Liepa"}), {"01", 100});

  const XmlPaymentResult result = ExportIso20022(Request());
  EXPECT_EQ(result.payments, 1);
  EXPECT_EQ(result.total, 100);
  EXPECT_THAT(result.not_paid, ElementsAre("Anna Kalna (-12,50)", "Jānis Ozols (0,00)"));
  EXPECT_EQ(NotPaidNote(result), "Nav iekļauti failā: Anna Kalna (-12,50), Jānis Ozols (0,00)");
  EXPECT_EQ(Written().count("<CdtTrfTxInf>"), 1);
  EXPECT_EQ(NotPaidNote({}), "");
}

TEST_F(XmlPayees, TakesTheSelectionInEachMonthsOwnTables) {
  const int workshop = Payee({.surname = "Cehe", .unit = "Cehs"});
  const int office = Payee({.surname = "Birojs"});
  for (const int employee : {workshop, office}) {
    AddPayLine(employee, {"01", 100});
    AddPayLine(employee, {.code = "01", .amount = 7, .more = {{"APR_NR", 2}}});
    AddClosedMonth(employee, kFebruary,
                   {{"01", 50}, {.code = "04", .amount = 5, .more = {{"APR_NR", 2}}}});
  }
  XmlPaymentRequest request = Request();
  request.first_month = kFebruary;
  request.selection = {.units = {{UnitNamed("Cehs")}},
                       .calculations = {{1}},
                       .employment = Selection::Employment::Working};
  EXPECT_THAT(Amounts(request), ElementsAre("Anna Cehe 100.00", "Anna Cehe 50.00 closed"));
}

TEST_F(XmlPayees, PaysAThousandEmployeesWithTwoYearsOfHistoryInItsStride) {
  const int model = Payee({});
  const std::vector<TestPayLine> pay = {{"01", 1000}, {"SN", 105}, {"IN", 228.23}, {"AV", 200}};
  for (const TestPayLine& line : pay) AddPayLine(model, line);
  for (int back = 1; back <= 24; ++back) AddClosedMonth(model, AddMonths(kMarch, -back), pay);
  CloneEmployee(model, 999);

  XmlPaymentRequest request = Request();
  request.first_month = AddMonths(kMarch, -24);
  request.payout_events = true;
  request.selection.employment = Selection::Employment::Working;
  const std::clock_t start = std::clock();
  const XmlPaymentResult result = ExportIso20022(request);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_LT(seconds, 2);
  EXPECT_EQ(result.payments, 2000);
  // Each is paid 466.77 for the open month and 24 times that for the closed ones.
  EXPECT_EQ(result.total, 11669250.00);
}

}  // namespace
}  // namespace meldrux
