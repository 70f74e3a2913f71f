#include "platform/formats/latvian.h"
#include "reports/postings_fixture.h"
#include "reports/wagetax/notice_file.h"
#include "reports/wagetax/wage_tax_notice.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using Amount = WageTaxRecipient::Amount;

const QDate kDecember(2024, 12, 1);
const QDate kJanuary(2025, 1, 1);
const QDate kMarch(2025, 3, 1);

class WageTax : public PostingsTest {
 protected:
  static std::vector<WageTaxRecipient> Notice(QDate first, QDate last, int december_months = 0) {
    return ReadWageTaxNotice(
        {.first_month = first, .last_month = last, .december_months = december_months});
  }

  // "surname: 01 03 08 10 11 12" of each recipient.
  static QStringList Amounts(const std::vector<WageTaxRecipient>& recipients) {
    QStringList lines;
    for (const WageTaxRecipient& recipient : recipients) {
      QStringList amounts;
      for (const Amount amount :
           {Amount::Gross, Amount::NonTaxableMinimum, Amount::Contributions, Amount::OtherExpenses,
            Amount::TaxedIncome, Amount::TaxWithheld}) {
        amounts << FormatNumber(recipient[amount], 2, u'.');
      }
      lines << recipient.surname + ": " + amounts.join(' ');
    }
    return lines;
  }

  // Jānis's closed December, whose pay ahead for January belongs to the next year's notice.
  void CloseDecember() {
    ChangeRow("A_ARCPRM", MonthRatesKey(kDecember), {{"NEAPL_MIN", 550}});
    AddClosedMonth(janis, kDecember, {{.code = "01", .amount = 100, .month_offset = 1}},
                   {{"NEAPL_MIN_KOPA", 0}});
  }
};

TEST_F(WageTax, ListsEachResidentWithTheSumsOfThePeriod) {
  const int foreigner =
      Hire({.surname = "Smith", .personal_code = "300380-99999", .more = {{"NEREZID", 1}}});
  AddPayLine(foreigner, {"01", 900});

  const std::vector<WageTaxRecipient> notice = Notice(kMarch, kMarch);
  EXPECT_THAT(Amounts(notice), ElementsAre("Bērziņa: 1000.00 0.00 105.00 0.00 895.00 228.23",
                                           "Ozols: 740.00 510.00 77.70 0.00 152.30 38.84"));
  EXPECT_EQ(notice[0].IncomeFrom, QDate(2025, 3, 3));
  EXPECT_EQ(notice[0].IncomeTo, QDate(2025, 3, 31));
  EXPECT_EQ(notice[1].IncomeFrom, kMarch);
}

TEST_F(WageTax, DecembersPayAheadCountsOnceInTheNoticeOfTheYearItIsFor) {
  CloseDecember();
  struct {
    const char* what;
    QDate first, last;
    int december_months;
    QStringList janis;
  } cases[] = {
      {"the year it is for", kJanuary, kMarch, 0, {"Ozols: 840.00 510.00 77.70 0.00 252.30 38.84"}},
      {"December's own year", kDecember, kDecember, 0, {}},
      {"kept in December", kDecember, kDecember, 1, {"Ozols: 100.00 0.00 0.00 0.00 100.00 0.00"}},
      {"then not again", kJanuary, kMarch, 1, {"Ozols: 740.00 510.00 77.70 0.00 152.30 38.84"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList janis = Amounts(Notice(c.first, c.last, c.december_months));
    janis.removeIf([](const QString& line) { return !line.startsWith("Ozols"); });
    EXPECT_EQ(janis, c.janis);
  }
}

TEST_F(WageTax, AChangedSurnameIsStillOneRecipientNamedAsInHisLatestMonth) {
  AddClosedMonth(janis, kJanuary, {{"01", 740}}, {{"UZVARDS", "Ābols"}});
  const std::vector<WageTaxRecipient> notice = Notice(kJanuary, kMarch);
  ASSERT_EQ(notice.size(), 2u);
  EXPECT_EQ(notice[1].surname, "Ozols");
  EXPECT_EQ(notice[1][Amount::Gross], 1480);
}

TEST_F(WageTax, TheTransitionMonthLeavesOutLeaversAndTheMonthsBeforeTheBooklet) {
  ChangeRow("N_KADRI", janis, {{"IESN_GRAM", QDate(2025, 2, 10)}});
  AddClosedMonth(janis, kJanuary, {{"01", 740}});
  const int leaver =
      Hire({.surname = "Kalna", .personal_code = "030385-11111", .to = QDate(2025, 3, 15)});
  AddPayLine(leaver, {"01", 300});

  const std::vector<WageTaxRecipient> notice =
      ReadWageTaxNotice({.first_month = kJanuary, .last_month = kMarch, .transition = true});
  // Anna handed her booklet in on the day she was hired, after the month had begun.
  EXPECT_THAT(Amounts(notice), ElementsAre("Ozols: 740.00 510.00 77.70 0.00 152.30 38.84"));
  EXPECT_EQ(notice[0].IncomeFrom, QDate(2025, 2, 10));
}

TEST_F(WageTax, TheTextFileHasThePayerTheIndexAndASectionOfEachRecipient) {
  SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}, {"ADRESE", "Rīga\nBrīvības 1"}});
  ChangeRow("N_KADRI", anna,
            {{"GR_KODS", "AB 123456"},
             {"STATUS", "G"},
             {"FIN_KODS", "0100"},
             {"ADR_STREET", "Liepu 3"},
             {"ADR_CITY", "Rīga"},
             {"ADR_INDEX", "LV-1010"}});
  const QByteArray file = WageTaxNoticeFile(2025, Notice(kMarch, kMarch));
  ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
  const QStringList lines = QString::fromUtf8(file.mid(3)).split("\r\n");
  EXPECT_EQ(lines.mid(0, 16),
            QStringList({"[Maksatajs]", "Gads=2025", "NMR=40003124321", "Nosaukums=SIA A & B",
                         "Adrese=Rīga Brīvības 1", "ATK_kods=010000", "Vaditajs=Jānis Ozols",
                         "Izpilditajs=Ilze Liepa", "Telefons=67000000", "Datums_aizp=20.03.2025",
                         "", "[Sanemejs]", "1=S1", "2=S2", "", "[S1]"}));
  EXPECT_EQ(lines.mid(16, 24), QStringList({"San_NMR=01018012345",
                                            "San_nosauk=Anna Bērziņa",
                                            "S_adrese=Liepu 3 Rīga LV-1010",
                                            "S_ATK_kods=0100",
                                            "Gram_kart=G",
                                            "AG_serija=AB",
                                            "AG_numurs=123456",
                                            "Ienak_veids=1",
                                            "Ienak_no=03.03.2025",
                                            "Ienak_lidz=31.03.2025",
                                            "01=1000.00",
                                            "02=0.00",
                                            "03=0.00",
                                            "04=0.00",
                                            "05=0.00",
                                            "06=0.00",
                                            "07=0.00",
                                            "08=105.00",
                                            "09=0.00",
                                            "10=0.00",
                                            "11=895.00",
                                            "12=228.23",
                                            "13=228.23",
                                            ""}));
  EXPECT_EQ(lines[40], "[S2]");
  EXPECT_EQ(lines.size(), 16 + 25 + 24 + 1);
  EXPECT_EQ(lines.last(), "");
}

TEST_F(WageTax, ABookletCodeSplitsAtItsFirstBlank) {
  struct {
    const char* code;
    const char* series;
    const char* number;
  } cases[] = {{" AB 123456 ", "AB", "123456"},
               {"123456", "", "123456"},
               {"", "", ""},
               {"AB 12 34", "AB", "12 34"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(TextBeforeSpace(c.code), c.series);
    EXPECT_EQ(TextAfterSpace(c.code), c.number);
  }
}

}  // namespace
}  // namespace meldrux
