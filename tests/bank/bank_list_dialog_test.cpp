#include <QRadioButton>

#include "bank/ui/launchers.h"
#include "core/event_kind.h"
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

  static Window& Open() {
    Window* dialog = CheckArhBankSarForm(nullptr);
    dialog->hide();
    dialog->Show();
    return *dialog;
  }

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
                 {"m_pRBtn9", "nordea.txt"}};
  Window& dialog = Open();
  Type(dialog, "ebBtbCode", "12");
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
      // The card project's table keeps its amounts as dBASE numbers.
      if (QString(format.button) == "m_pRBtn8") file.replace(u'.', u',');
      for (const QString& amount : cases[scope].amounts) EXPECT_TRUE(file.contains(amount));
      for (const QString& amount : cases[scope].absent) EXPECT_FALSE(file.contains(amount));
    }
  }
}

}  // namespace
}  // namespace meldrux
