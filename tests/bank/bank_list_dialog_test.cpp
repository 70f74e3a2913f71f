#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "bank/ui/launchers.h"
#include "core/event_kind.h"
#include "core/ui/selection_dialog.h"
#include "payroll/calculation_run.h"
#include "platform/formats/latvian.h"
#include "platform/host/settings.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::HasSubstr;
using testing::Not;

class BankListDialog : public PayrollTest {
 protected:
  BankListDialog() : PayrollTest(QDate(2025, 3, 1)) {
    SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}});
    account = AddCompanyAccount("LV80HABA0001402041234", "Swedbank", "HABALV22");
  }

  // Paid from the company's account into their own at the bank.
  int Employee(TestEmployee employee, const QString& iban) {
    employee.more.reserve(employee.more.size() + 3);
    employee.more.push_back({"BANK_KONTS", iban});
    employee.more.push_back({"ISBANK", BankNamed("SEB banka", "UNLALV2X")});
    employee.more.push_back({"ISISIBANK", account});
    return Hire(employee);
  }

  // March 2025 calculated: Anna 1000.00 less 105.00, 228.23 and an advance of 200.00; Jānis
  // 740.00 less 77.70 and 38.84.
  void CalculateMarch() {
    const int anna =
        Employee({.personal_code = "010180-12345", .more = {{"HAS_RISK", 1}, {"IR_NEAPL_MIN", 0}}},
                 "LV97UNLA0050012345678");
    const int janis = Employee(
        {.name = "Jānis", .surname = "Ozols", .salary = 740, .personal_code = "020285-10101"},
        "LV12UNLA0050087654321");
    AddDeduction(anna, "AV", 200);
    AddEvent(janis, EventKind::Relief, {{"YESNO4", "T"}, {"NEAPL_MIN", 510}});
    user.AnswerOthers(Answer::Yes);
    ASSERT_TRUE(AprVudu());
  }

  static Window& Open() { return ShowAnew(CheckArhBankSarForm(nullptr)); }

  static const char* Item(int scope) {
    return std::array{"Avanss", "Visi maksājumi", "Visi maksājumi, izņemot avansu"}[scope];
  }

  int account = 0;
};

TEST_F(BankListDialog, ListsAndWritesTheSameSumsInEveryFormat) {
  CalculateMarch();
  RegWriteString(folder.Path(), "arc_teleHABA", "Atskaites");
  RegWriteString(folder.File("akmens.dbf"), "arc_akmensUNBA_dbf", "Atskaites");
  RegWriteString(folder.File("akmens.txt"), "arc_akmensUNBA_txt", "Atskaites");
  RegWriteString(folder.File("seb.dbf"), "arc_UNBA_dbf", "Atskaites");
  RegWriteString(folder.Path(), "arc_MaestroVudu", "Atskaites");
  RegWriteString(folder.File("nordea.txt"), "arc_Nordea", "Atskaites");
  RegWriteString(folder.File("fidavista.xml"), "arc_PAREX_digi", "Atskaites");
  RegWriteString(folder.File("iso.xml"), "arc_ISO20022", "Atskaites");

  const struct {
    double total;
    QStringList amounts, absent;
  } cases[] = {{200.00, {"200,00"}, {"623,46"}},
               {1290.23, {"666,77", "623,46"}, {"466,77", "200,00"}},
               {1090.23, {"466,77", "623,46"}, {"666,77", "200,00"}}};
  const struct {
    const char* button;
    const char* file;
  } formats[] = {{"m_pRBtn2", "telehansa_msg.txt"}, {"m_pRBtn3", "telehansa_rec.txt"},
                 {"m_pRBtn5", "akmens.dbf"},        {"m_pRBtn6", "akmens.txt"},
                 {"m_pRBtn7", "seb.dbf"},           {"m_pRBtn8", "AL12F301.dbf"},
                 {"m_pRBtn9", "nordea.txt"},        {"m_pRBtn10", "fidavista.xml"},
                 {"RadioButton1", "iso.xml"}};
  Window& dialog = Open();
  Type(dialog, "ebBtbCode", "12");
  for (const char* edit :
       {"m_pEdExtId", "m_pMEdDocNr", "m_pMEdDigiNpk", "m_pEdExtId2", "m_pMEdDocNr2"}) {
    Type(dialog, edit, "7");
  }
  for (int scope = 0; scope < 3; ++scope) {
    SCOPED_TRACE(Item(scope));
    Choose(dialog, "rgIncluded", Item(scope));
    Click(dialog, "m_pRBtn0");
    const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBB"); });
    EXPECT_EQ(printed.LineWith("KOPĀ"), "KOPĀ | " + FormatMask(cases[scope].total, "#,##0.00"));

    for (const auto& format : formats) {
      SCOPED_TRACE(format.button);
      Click(dialog, format.button);
      Click(dialog, "VeidotBB");
      QString file = QString::fromLatin1(ReadWholeFile(folder.File(format.file)));
      // The card project's table and the XML files write amounts with a decimal point.
      static const QRegularExpression kPointed("^(m_pRBtn8|m_pRBtn10|RadioButton1)$");
      if (kPointed.match(format.button).hasMatch()) file.replace(u'.', u',');
      for (const QString& amount : cases[scope].amounts) EXPECT_TRUE(file.contains(amount));
      for (const QString& amount : cases[scope].absent) EXPECT_FALSE(file.contains(amount));
    }
  }
}

}  // namespace
}  // namespace meldrux

namespace meldrux {
namespace {

TEST_F(BankListDialog, PrintsTheListInBothLayouts) {
  CalculateMarch();
  SetCompany({{"NOS", "SIA A & B"},
              {"GRAMATVEDE", "Ilze Kalna"},
              {"VADITAJS", "Guntis Bērzs"},
              {"VAD_AMATS", "Valdes loceklis"},
              {"BANK_NAME", ""},
              {"BANK_SWIFT", ""},
              {"BANK_KONTS", "LV80HABA0001402041234"}});
  const int card =
      Employee({.surname = "Kalniņa", .more = {{"KARTES_NR", "4000123412341234"}}}, "");
  AddPayLine(card, {"01", 100});
  Window& dialog = Open();
  Choose(dialog, "rgIncluded", "Visi maksājumi, izņemot avansu");
  const Printed plain = ReadPreview([&] { Click(dialog, "VeidotBB"); });
  EXPECT_THAT(
      plain.Lines(),
      testing::IsSupersetOf(
          {"SIA A & B", "Brīvības iela 1, Rīga, PVN reg. nr. 40003000001",
           ", konts LV80HABA0001402041234", "Saraksts pārskaitījumam bankai: 2025.g. Marts",
           "Nr. | Uzvārds | Vārds | Personas kods | Konta / kartes numurs | Summa",
           "1 | Bērziņa | Anna | 010180-12345 | LV97UNLA0050012345678 | 466,77",
           "2 | Kalniņa | Anna | 010190-12345 | 4000123412341234 | 100,00",
           "3 | Ozols | Jānis | 020285-10101 | LV12UNLA0050087654321 | 623,46", "KOPĀ | 1 190,23",
           " Viens tūkstotis viens simts deviņdesmit EUR divdesmit  trīs  centi",
           "Grāmatvede | : _______________________ |  / Ilze Kalna /",
           "Valdes loceklis | : _______________________ |  / Guntis Bērzs /"}));
  EXPECT_FALSE(plain.Has("IZMAKSĀTI"));
  plain.Snapshot("bank_list");

  Click(dialog, "m_pRBtn1");
  Check(dialog, "m_pChBoxSignature", false);
  Type(dialog, "cmbDatNo", "05.04.2025");
  Type(dialog, "cmbDatLidz", "10.04.2025");
  Snapshot(dialog);
  const Printed payout = ReadPreview([&] { Click(dialog, "VeidotBB"); });
  EXPECT_THAT(payout.Lines(), testing::IsSupersetOf(
                                  {"IZMAKSĀT NO 05.04.2025 LĪDZ 10.04.2025 SUMMU EUR | 1 190,23",
                                   "Grāmatvede (-is) | : _______________________",
                                   "IZMAKSĀTI | _________________________ EUR",
                                   "DEPONĒTI | _________________________ EUR",
                                   "Pārbaudīja grāmatvede (-is): ______________________________"}));
  EXPECT_EQ(RegReadInt("arc_ArhBankSar", "Atskaites"), 0);
  payout.Snapshot("bank_list_payout");
}

TEST_F(BankListDialog, WritesTheFileUnderTheNameTypedAndSaysWhichItIs) {
  CalculateMarch();
  Window& dialog = Open();
  Click(dialog, "RadioButton1");
  for (const char* edit : {"m_pEdExtId2", "m_pMEdDocNr2"}) Type(dialog, edit, "7");
  const QString named = folder.File(R"(alga "x".xml)");
  user.WillChoose(named);
  user.Expect("Fails: " + named);
  Click(dialog, "VeidotBB");
  EXPECT_TRUE(QFile::exists(named));
  EXPECT_EQ(QDir(folder.Path()).entryList({"*.xml"}), QStringList{R"(alga "x".xml)"});
}

TEST_F(BankListDialog, AsksForAPathOnceAndKeepsCodesAndNumbers) {
  AddPayLine(Employee({}, "LV97UNLA0050012345678"), {"01", 500});
  AddPayLine(Employee({.surname = "Ozola"}, "LV12UNLA0050087654321"), {"01", 300});
  AddPayLine(Hire({.surname = "Liepa"}), {"01", 900});  // he has no bank, so is not selected
  Window& dialog = Open();
  Choose(dialog, "rgIncluded", "Visi maksājumi");
  Click(dialog, "m_pRBtn7");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "Nav norādīts");
  user.WillChoose(folder.File("LIST"));
  user.Expect("Dati veiksmīgi eksportēti");
  Click(dialog, "VeidotBB");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), folder.File("LIST.dbf"));
  user.Expect("Dati veiksmīgi eksportēti");
  Click(dialog, "VeidotBB");  // asks nothing
  EXPECT_EQ(ReadWholeFile(folder.File("LIST.dbf")).count("UNLALV2X"), 2);
  Click(dialog, "m_pBitBtnClearStatus");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "Nav norādīts");

  Click(dialog, "m_pRBtn9");
  Type(dialog, "ebNordeaNpk", "");
  Type(dialog, "ebNordeaClientCode", "KL01");
  user.WillChoose(folder.File("nordea.txt"));
  user.Expect("Eksporta beigas");
  Click(dialog, "VeidotBB");
  EXPECT_EQ(TextOf(dialog, "ebNordeaNpk"), "3");
  EXPECT_EQ(RegReadInt("arc_nordea_npk", "Atskaites"), 3);
  EXPECT_EQ(RegReadString("arc_nordea_client_code", "Atskaites"), "KL01");

  Click(dialog, "m_pRBtn8");
  Type(dialog, "ebBtbCode", "../12");
  user.WillChoose(folder.Path());
  user.Expect("BTB reģistrācijas datos nedrīkst būt");
  Click(dialog, "VeidotBB");
  EXPECT_FALSE(RegValueExists("btb_code", "Atskaites"));

  Click(dialog, "m_pRBtn10");
  user.Expect("Nav ievadīts Maksājuma unikālais identifikators!");
  Click(dialog, "VeidotBB");

  // A number field clicked anywhere is typed on at its end.
  auto* number = dialog.findChild<QLineEdit*>("m_pMEdDigiNpk");
  Type(dialog, "m_pMEdDigiNpk", "123");
  number->setCursorPosition(0);
  QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(2, number->height() / 2));
  EXPECT_TRUE(number->hasFocus());
  EXPECT_EQ(number->cursorPosition(), 3);
}

TEST_F(BankListDialog, OffersConversionForALatsMonthAndSelectsOnlyEmployeesWithABank) {
  const int anna = Employee({}, "LV97UNLA0050012345678");
  AddClosedMonth(anna, QDate(2025, 2, 1), {{"01", 703}});
  ChangeRow("A_ARCPRM", MonthRatesKey(QDate(2025, 2, 1)), {{"PAMAT_VAL", 0}});
  Window& dialog = Open();
  const auto* convert = dialog.findChild<QWidget*>("CbKonvUzEUR");
  EXPECT_FALSE(convert->isVisible());
  EXPECT_EQ(CheckAtlaseForm()->Chosen().bank, Selection::Bank::Any);
  Choose(dialog, "NoComboBox", "Februāris, 2025");
  EXPECT_TRUE(convert->isVisible());
  Check(dialog, "CbKonvUzEUR");
  Choose(dialog, "rgIncluded", "Visi maksājumi");
  const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBB"); });
  EXPECT_EQ(printed.LineWith("KOPĀ"), "KOPĀ | 1 000,28");
  EXPECT_TRUE(printed.Has("Saraksts pārskaitījumam bankai: 2025.g. Februāris - 2025.g. Marts"));

  dialog.reject();
  EXPECT_EQ(CheckAtlaseForm()->Chosen().bank, Selection::Bank::All);
}

}  // namespace
}  // namespace meldrux
