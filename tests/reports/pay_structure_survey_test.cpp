#include <QXmlStreamReader>

#include "core/event_kind.h"
#include "platform/formats/latvian.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "reports/surveys/pay_structure_survey.h"
#include "reports/surveys/ui/launchers.h"
#include "reports/surveys/ui/survey_printouts.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"
#include "support/windows.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

class PayStructureSurveyTest : public PayrollTest {
 protected:
  PayStructureSurveyTest() : PayrollTest(QDate(2025, 1, 1)) {
    SetCompany({{"VADITAJS", "Jānis Bērziņš"}, {"EMAIL_FROM", ""}});
    ChangeRow("N_AMATS", PositionNamed("Grāmatvedis"), {{"AMATS_KODS", "241101"}});
  }

  // A woman paid 1000 a month all the year, with overtime in October and unpaid leave in June.
  static int Employed() {
    const int anna = Hire({.more = {{"VS", "S"}, {"AGREEMENT_TYPE2", 1}}});
    for (int month = 1; month <= 12; ++month) {
      std::vector<TestPayLine> pay = {{"01", 1000, 21, month == 10 ? 184.0 : 168.0}, {"SN", 105}};
      if (month == 10) pay.push_back({"VS", 50.50, 0, 4});
      AddClosedMonth(anna, QDate(2024, month, 1), pay);
    }
    AddEvent(anna, EventKind::Vacation,
             {{"KODS1", 3},
              {"DAT_S", QDate(2024, 6, 1)},
              {"DAT_B", QDate(2024, 6, 10)},
              {"DATUMS", QDate(2024, 6, 1)}});
    return anna;
  }

  // The cells of section B as "column=value", and the others as "row/column=value".
  static QStringList Cells(const QByteArray& file) {
    QStringList cells;
    QXmlStreamReader xml(file);
    QString row, column, value;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isEndElement() && xml.name() == u"CellValue") {
        cells << (row == "B" ? column : row + "/" + column) + "=" + value;
      }
      if (!xml.isStartElement()) continue;
      if (xml.name() == u"RowNumber") row = xml.readElementText();
      if (xml.name() == u"ColumnNumber") column = xml.readElementText();
      if (xml.name() == u"Value") value = xml.readElementText();
      if (xml.name() == u"Code") value += " #" + xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
  }

  static PayStructureSurvey Survey(Selection selection = {}) {
    return ComputePayStructureSurvey({.year = "2024", .agreement = 2, .selection = selection});
  }
};

TEST_F(PayStructureSurveyTest, WritesEachEmployeesYearAndOctober) {
  Employed();
  const QByteArray file = PayStructureSurveyFile(Survey());
  EXPECT_TRUE(
      file.contains("\r\n        <Submitter>\r\n"
                    "            <FirstName>Jānis Bērziņš</FirstName>\r\n"
                    "            <LastName>Jānis Bērziņš</LastName>\r\n"
                    "            <Phone>67000000</Phone>\r\n"
                    "        </Submitter>\r\n"));
  EXPECT_TRUE(file.contains("Survey.xsd\"             xmlns=\"https://e.csb.gov.lv/eSurvey/"));
  EXPECT_TRUE(
      file.contains("            <Value>1,00</Value>\r\n"
                    "            <Code>001</Code>\r\n"
                    "            <Mark>false</Mark>\r\n"));
  EXPECT_THAT(Cells(file),
              ElementsAre("13/2=1", "21D/2=1", "22/2=1", "23/2=1", "24/2=1", "2=1 #001",
                          "3=01.01.1990 #001", "5=241101 #001", "6=Grāmatvedis #001", "7=1,00 #001",
                          "8=1 #001", "9=4 #001", "10=12051 #001", "11=12051 #001", "12=12 #001",
                          "13=0,00 #001", "14=0 #001", "15=1051 #001", "16=51 #001", "17=0 #001",
                          "18=188 #001", "19=4 #001", "20=0 #001"));

  // Should the bureau move its schema, the setting follows it.
  RegWriteString("aptaujas.example.lv", "esurvey_host", "Atsk");
  EXPECT_TRUE(PayStructureSurveyFile(Survey()).contains(
      "xmlns=\"https://aptaujas.example.lv/eSurvey/XMLSchemas/Survey/v1-0\""));
}

TEST_F(PayStructureSurveyTest, CountsOnlyThoseEmployedOnTheLastDayOfOctober) {
  Employed();
  const QDate october(2024, 10, 1);
  const int selected = Hire({.surname = "Ābele", .personal_code = ""});
  AddClosedMonth(selected, october);
  AddClosedMonth(Hire({.surname = "Left", .to = QDate(2024, 10, 30)}), october, {{"01", 900}});
  AddClosedMonth(Hire({.surname = "Later", .from = QDate(2024, 11, 1)}), october);
  Hire({.surname = "Unpaid"});  // no closed month of the year
  AddClosedMonth(Hire({.surname = "Old"}), QDate(2023, 10, 1));

  const PayStructureSurvey all = Survey();
  EXPECT_EQ(all.headcount, 2);
  EXPECT_EQ(all.all_staff, 2);
  EXPECT_FALSE(all.selected);

  const PayStructureSurvey one = Survey({.employees = {{selected}}});
  EXPECT_EQ(one.headcount, 1);
  EXPECT_EQ(one.all_staff, 2);
  // Without a personal code the birth date is left out, and so is pay that is none.
  EXPECT_THAT(Cells(PayStructureSurveyFile(one)),
              ElementsAre("13/2=1", "21D/2=1", "22/2=1", "23/2=2", "24/2=2", "2=0 #001",
                          "5=241101 #001", "6=Grāmatvedis #001", "7=1,00 #001", "9=4 #001",
                          "12=1 #001", "13=0,00 #001", "14=0 #001", "15=0 #001", "16=0 #001",
                          "17=0 #001", "18=0 #001", "19=0 #001", "20=0 #001"));

  // A few cents are pay all the same: the cells are there, rounded to no euro.
  const int cents = Hire({.surname = "Cents"});
  AddClosedMonth(cents, october, {{"01", 0.40}});
  EXPECT_THAT(Cells(PayStructureSurveyFile(Survey({.employees = {{cents}}}))),
              IsSupersetOf({"10=0 #001", "11=0 #001"}));
}

TEST_F(PayStructureSurveyTest, PrintsFiveA4PagesOrOneA3Sheet) {
  const int anna = Employed();
  // Sick leave sheet B over ten days of a 30-day month.
  AddEvent(anna, EventKind::SickLeave,
           {{"KODS", 1}, {"DAT_S", QDate(2024, 9, 21)}, {"DAT_B", QDate(2024, 9, 30)}});
  const PayStructureSurvey survey = Survey();
  EXPECT_EQ(survey.employees[0].months_with_pay, 11);  // 10 + 20/30 + 20/30

  const Printed a4 = ReadPrintout(PayStructurePrintoutA4(survey));
  for (int page = 1; page <= 5; ++page)
    a4.Snapshot("pay_structure_a4_" + QString::number(page), page);
  EXPECT_EQ(a4.PageCount(), 5);
  EXPECT_THAT(a4.Lines(2), IsSupersetOf({"Ir darba koplīgums nozarē | 13 | 1",
                                         "Dati sniegti par visiem (1) vai daļu (2) darba ņēmēju | "
                                         "23 | 1"}));
  EXPECT_THAT(a4.Lines(3),
              testing::Contains("1 | 1 | 01011990 | 241101 | Grāmatvedis | 0 | 1 | 4"));
  EXPECT_THAT(a4.Lines(4), testing::Contains("12050,5 | 12050,5 | 11 | 0"));
  EXPECT_THAT(a4.Lines(5), testing::Contains("1050,5 | 50,5 | 188 | 4 |  "));

  const Printed a3 = ReadPrintout(PayStructurePrintoutA3(survey));
  a3.Snapshot("pay_structure_a3");
  EXPECT_EQ(a3.PageCount(), 1);
  EXPECT_THAT(a3.Lines(), testing::Contains("1 | 1 | 01011990 | 241101 | Grāmatvedis | 0 | 1 | 4 | "
                                            "12050,5 | 12050,5 | 11 | 0 | 1050,5 | 50,5 | 188 | "
                                            "4 |  "));
}

TEST_F(PayStructureSurveyTest, TheDialogMakesTheChosenOutput) {
  Employed();
  Window* dialog = CheckParskDarbs5Form(nullptr);
  dialog->Show();
  Snapshot(*dialog);
  EXPECT_EQ(TextOf(*dialog, "GadsMaskEdit"), "2025");
  Type(*dialog, "GadsMaskEdit", "2024");
  Choose(*dialog, "RGKopligums", "Ir darba koplīgums nozarē");
  Choose(*dialog, "Lapas_form", "A3");
  EXPECT_EQ(ReadPreview([&] { Click(*dialog, "m_pBitBtnCreate"); }).PageCount(), 1);

  Choose(*dialog, "Lapas_form", ".XML");
  const QString path = folder.File("5-darbs.xml");
  user.WillChoose(path);
  user.Expect("Faila izveide pabeigta!!!");
  Click(*dialog, "m_pBitBtnCreate");
  EXPECT_EQ(ReadWholeFile(path), PayStructureSurveyFile(Survey()));

  Type(*dialog, "GadsMaskEdit", "");
  user.Expect("nav pareizs gads");
  Click(*dialog, "m_pBitBtnCreate");
}

TEST_F(PayStructureSurveyTest, TheA4SheetsPagesHoldTheSameEmployeesRowForRow) {
  // Two hundred employees, each paid 1000 plus his number a month; every fifth has a profession
  // whose name takes two lines in its column.
  CloneEmployee(Employed(), 199);
  Db().Execute(R"(
      UPDATE a_arcppm SET summa = 1000 + (SELECT n_kadri.tab_nr FROM a_arc
                                          JOIN n_kadri ON n_kadri.isn = a_arc.iskadri
                                          WHERE a_arc.isn = a_arcppm.isarc)
      WHERE issifrs = (SELECT isn FROM n_sifrs WHERE sifrs = '01'))");
  const QString long_name = "Darba samaksas un personāla uzskaites grāmatvedis";
  const int long_named = PositionNamed(long_name);
  ChangeRow("N_AMATS", long_named, {{"AMATS_KODS", "133001"}});
  Db().Execute("UPDATE n_kadri SET isamats = :position WHERE MOD(tab_nr, 5) = 0",
               {{"position", long_named}});
  Db().Commit();

  Window* dialog = CheckParskDarbs5Form(nullptr);
  dialog->Show();
  Type(*dialog, "GadsMaskEdit", "2024");
  Choose(*dialog, "Lapas_form", "A4");
  const Printed printed = ReadPreview([&] { Click(*dialog, "m_pBitBtnCreate"); });
  EXPECT_EQ(printed.ItemOf(long_name).lines.size(), 2u);

  // The first text of each row of the pages with a caption, and where the row stands.
  using Rows = std::vector<std::pair<QString, double>>;
  const auto pages_with = [&](const QString& caption) {
    std::vector<Rows> pages;
    for (int page = 1; page <= printed.PageCount(); ++page) {
      Rows rows;
      for (const print::Band& band : printed.pages[page - 1].bands) {
        if (band.role == print::Role::Detail) {
          rows.emplace_back(band.ItemRows().front().front()->text, band.top);
        }
      }
      if (printed.Lines(page).join('\n').contains(caption)) pages.push_back(rows);
    }
    return pages;
  };
  const std::vector<Rows> personal = pages_with("Profesijas kods");
  const std::vector<Rows> year = pages_with("Mēneši ar samaksu");
  const std::vector<Rows> october = pages_with("Slimības lapa");
  ASSERT_GT(personal.size(), 1u);
  ASSERT_EQ(year.size(), personal.size());
  ASSERT_EQ(october.size(), personal.size());
  int employee = 0;
  for (size_t sheet = 0; sheet < personal.size(); ++sheet) {
    SCOPED_TRACE(sheet);
    ASSERT_EQ(year[sheet].size(), personal[sheet].size());
    ASSERT_EQ(october[sheet].size(), personal[sheet].size());
    for (size_t row = 0; row < personal[sheet].size(); ++row) {
      ++employee;
      EXPECT_EQ(personal[sheet][row].first, QString::number(employee));
      EXPECT_EQ(year[sheet][row].first, FormatNumber(12 * (1000 + employee) + 50.5));
      EXPECT_EQ(october[sheet][row].first, FormatNumber(1000 + employee + 50.5));
      EXPECT_DOUBLE_EQ(year[sheet][row].second, personal[sheet][row].second);
      EXPECT_DOUBLE_EQ(october[sheet][row].second, personal[sheet][row].second);
    }
  }
  EXPECT_EQ(employee, 200);
  const int sheets = static_cast<int>(personal.size());
  printed.Snapshot("pay_structure_a4_personal_2", 4);
  printed.Snapshot("pay_structure_a4_year_2", 4 + sheets);
  printed.Snapshot("pay_structure_a4_october_2", 4 + 2 * sheets);
}

}  // namespace
}  // namespace meldrux
