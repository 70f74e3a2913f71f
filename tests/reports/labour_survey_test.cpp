#include <QXmlStreamReader>

#include "core/event_kind.h"
#include "core/worktime/work_calendar.h"
#include "platform/host/files.h"
#include "reports/surveys/labour_survey.h"
#include "reports/surveys/survey_period.h"
#include "reports/surveys/ui/launchers.h"
#include "reports/surveys/ui/survey_printouts.h"
#include "support/cpu_time.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"
#include "support/windows.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

const QDate kJanuary(2024, 1, 1);
const QDate kFebruary(2024, 2, 1);
const QDate kMarch(2024, 3, 1);

class LabourSurveyTest : public PayrollTest {
 protected:
  LabourSurveyTest() : PayrollTest(QDate(2024, 4, 1)) {
    SetCompany({{"NOS", "SIA \"Ozols & Co\""}, {"ADRESE2", ""}, {"EMAIL_FROM", ""}});
  }

  static int PartTimeSchedule() {
    return AddRow("N_DGR", {{"DGR_NOS", "Pusslodze"},
                            {"DGR_VEIDS", 0},
                            {"NEP_SL", 1},
                            {"D2", "T"},
                            {"D3", "T"},
                            {"D4", "T"},
                            {"D5", "T"},
                            {"D6", "T"},
                            {"S2", 4},
                            {"S3", 4},
                            {"S4", 4},
                            {"S5", 4},
                            {"S6", 4}});
  }

  static void InGroup(const QString& position, int group) {
    ChangeRow("N_AMATS", PositionNamed(position), {{"ISPROF_GROUP", group}});
  }

  // Anna works full time all the quarter, Jānis part time from 15 February, and a contractor
  // does a job in March.
  // Gives Jānis.
  static int FirstQuarter() {
    AddHoliday(QDate(2024, 1, 1));
    AddHoliday(QDate(2024, 3, 29));
    InGroup("Grāmatvedis", 2);
    InGroup("Strādnieks", 9);
    const int anna = Hire({.more = {{"VS", "S"}}});
    for (const QDate month : {kJanuary, kFebruary, kMarch}) {
      std::vector<TestPayLine> pay = {{"01", 1000, 21, 160}, {"SN", 105}, {"IN", 79}};
      if (month == kFebruary) {
        // Additional vacation, of March; the calculation notes the kind on the line.
        pay.push_back({.code = "04",
                       .amount = 200.40,
                       .days = 4,
                       .hours = 32,
                       .month_offset = 1,
                       .more = {{"SUBCODE", static_cast<int>(VacationKind::Additional)}}});
      }
      AddClosedMonth(anna, month, pay, {{"SOC_UZN", 235.90}});
    }
    const int janis = Hire({.name = "Jānis",
                            .surname = "Ozols",
                            .booklet = false,
                            .from = QDate(2024, 2, 15),
                            .position = "Strādnieks",
                            .schedule = PartTimeSchedule(),
                            .more = {{"VS", "V"}}});
    AddClosedMonth(janis, kFebruary, {{"01", 200, 0, 44}}, {{"SOC_UZN", 47.18}});
    AddClosedMonth(janis, kMarch, {{"01", 400, 0, 80}}, {{"SOC_UZN", 94.36}});
    const int contractor = Hire({.name = "Pēteris",
                                 .surname = "Kalns",
                                 .position = "Strādnieks",
                                 .more = {{"VS", "V"}, {"AGREEMENT_TYPE", 1}}});
    AddClosedMonth(contractor, kMarch, {{"01", 300}});
    return janis;
  }

  // Each cell as "row/column=value", in the file's order.
  static QStringList Cells(const QByteArray& file) {
    QStringList cells;
    QXmlStreamReader xml(file);
    QString row, column;
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      if (xml.name() == u"RowNumber") row = xml.readElementText();
      if (xml.name() == u"ColumnNumber") column = xml.readElementText();
      if (xml.name() == u"Value") cells << row + "/" + column + "=" + xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
  }

  static LabourSurvey Survey(int quarter = 1, Selection selection = {}) {
    return ComputeLabourSurvey({.year = 2024, .quarter = quarter, .selection = selection});
  }
};

TEST_F(LabourSurveyTest, FindsTheQuartersWorkingDaysByTheReferenceWeek) {
  AddHoliday(QDate(2024, 1, 1));
  AddHoliday(QDate(2024, 3, 29));
  AddHoliday(QDate(2024, 6, 8), {{"VEIDS", 4}});  // a Saturday to work
  WorkCalendar calendar;
  const struct {
    QDate date;
    int step;
    QDate day;
  } cases[] = {
      {QDate(2024, 1, 1), +1, QDate(2024, 1, 2)},   {QDate(2024, 3, 31), -1, QDate(2024, 3, 28)},
      {QDate(2024, 6, 30), -1, QDate(2024, 6, 28)}, {QDate(2024, 6, 9), -1, QDate(2024, 6, 8)},
      {QDate(2024, 4, 2), +1, QDate(2024, 4, 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(NextWorkingDay(calendar, c.date, c.step), c.day);

  // A two-week reference schedule is read as its first week, whatever the week of the month.
  ChangeRow("N_DGR", kReferenceSchedule, {{"DGR_VEIDS", 1}, {"D2", "F"}, {"D9", "T"}});
  WorkCalendar two_weeks;
  EXPECT_EQ(NextWorkingDay(two_weeks, QDate(2024, 7, 1), +1), QDate(2024, 7, 2));
  EXPECT_EQ(NextWorkingDay(two_weeks, QDate(2024, 7, 8), +1), QDate(2024, 7, 9));

  ChangeRow("N_DGR", kReferenceSchedule, {{"D3", "F"}, {"D4", "F"}, {"D5", "F"}, {"D6", "F"}});
  WorkCalendar without_work;
  EXPECT_THROW(NextWorkingDay(without_work, QDate(2024, 7, 1), +1), Error);
}

TEST_F(LabourSurveyTest, WritesTheFirstQuartersFile) {
  FirstQuarter();
  const QByteArray file = LabourSurveyFile(Survey());
  EXPECT_TRUE(file.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
  EXPECT_TRUE(file.endsWith("    </CellValueList>\r\n</Survey>\r\n"));
  EXPECT_TRUE(
      file.contains("    <RespondentInfo>\r\n"
                    "        <RegistrationNumber>40003000001</RegistrationNumber>\r\n"
                    "        <Name>SIA &quot;Ozols &amp; Co&quot;</Name>\r\n"
                    "        <LegalAddress>Brīvības iela 1, Rīga</LegalAddress>\r\n"
                    "        <Phone>67000000</Phone>\r\n"
                    "    </RespondentInfo>\r\n"
                    "    <SurveyInfo>\r\n"
                    "        <Code>2-darbs</Code>\r\n"
                    "        <Period>\r\n"
                    "            <Year>2024</Year>\r\n"
                    "            <Quarter>C1</Quarter>\r\n"
                    "        </Period>\r\n"
                    "    </SurveyInfo>\r\n"
                    "    <CellValueList>\r\n"
                    "        <CellValue>\r\n"
                    "            <RowNumber>1110</RowNumber>\r\n"
                    "\t\t       <ColumnNumber>1</ColumnNumber>\r\n"
                    "\t\t       <Value>1</Value>\r\n"
                    "\t           <Mark>false</Mark>\r\n"
                    "        </CellValue>\r\n"));
  EXPECT_TRUE(
      file.contains("<Survey xsi:schemaLocation=\"https://e.csb.gov.lv/eSurvey/XMLSchemas/"
                    "Survey/v1-0 Survey.xsd\" \t\t\t\t\txmlns="));

  EXPECT_THAT(
      Cells(file),
      ElementsAre("1110/1=1", "1140/1=2", "1141/1=1", "1142/1=1", "1144/1=0", "1145/1=0",  //
                  "1310/1=160", "1320/1=204", "1330/1=240", "1310/2=160", "1320/2=160",
                  "1330/2=160", "1310/3=0", "1320/3=44", "1330/3=80",  //
                  "1340/1=0", "1350/1=0", "1360/1=32", "1340/2=0", "1350/2=0", "1360/2=32",
                  "1340/3=0", "1350/3=0", "1360/3=0",  //
                  "1410/1=1", "1420/1=2", "1430/1=2", "1410/2=1", "1420/2=1", "1430/2=1",
                  "1410/3=0", "1420/3=1", "1430/3=1",  //
                  "1440/1=1000", "1450/1=1200", "1460/1=1600", "1440/2=1000", "1450/2=1000",
                  "1460/2=1200", "1440/3=0", "1450/3=200", "1460/3=400",  //
                  "1470/1=3800", "1470/2=3200", "1470/3=600", "1471/1=3600", "1473/1=200",
                  "1477/1=0", "1474/1=0", "1480/1=3248", "1490/1=0",                       //
                  "1540/2=0", "1510/2=0", "1550/2=0", "1520/2=0", "1560/2=0", "1530/2=0",  //
                  "1610/1=480", "1610/2=480", "1610/3=0", "1620/1=32", "1620/2=32", "1620/3=0",
                  "1630/1=1", "1640/1=1", "1650/1=1", "1630/2=1", "1640/2=1", "1650/2=1",
                  "1630/3=0", "1640/3=0", "1650/3=0", "1660/1=3200", "1660/2=3200", "1660/3=0",  //
                  "2140/1=0", "2140/2=0", "2140/3=1", "2140/4=300", "330/1=0", "340/1=0", "350/1=0",
                  "400/1=3", "401/1=0", "402/1=1", "403/1=0", "404/1=0", "405/1=0", "406/1=0",
                  "407/1=0", "408/1=0", "409/1=2", "410/1=0"));
}

TEST_F(LabourSurveyTest, CountsTheSelectedAlone) {
  const int janis = FirstQuarter();
  const LabourSurvey survey = Survey(1, {.employees = {{janis}}});
  EXPECT_EQ(survey.on_last_day, 1);
  EXPECT_EQ(survey.main_job, 0);
  EXPECT_EQ(survey.hours_worked[2].total, 80);
  EXPECT_EQ(survey.hours_worked[2].part_time, 80);
  EXPECT_EQ(survey.hours_not_worked[2].total, 0);
  EXPECT_EQ(survey.QuarterGross().total, 600);
  EXPECT_EQ(survey.net, 600);
  EXPECT_EQ(survey.contractors[2], 0);
  EXPECT_EQ(survey.OccupiedJobs(), 1);
  EXPECT_EQ(survey.women->gross.total, 0);
}

TEST_F(LabourSurveyTest, PrintsTheSameFiguresOnFourPages) {
  FirstQuarter();
  const Printed printed = ReadPrintout(LabourSurveyPrintout(Survey()));
  for (int page = 1; page <= 4; ++page)
    printed.Snapshot("labour_survey_" + QString::number(page), page);
  EXPECT_EQ(printed.PageCount(), 4);
  EXPECT_THAT(
      printed.Lines(),
      IsSupersetOf({"2024. gada pārskata ceturksnis: | I",
                    "darbinieku skaits blakus darbā (bez algas nodokļa grāmatiņām) | "
                    "cilvēki | 1142 | 1 | X | X",
                    "2.mēnesī | stundas | 1320 | 204 | 160 | 44",
                    "3.mēnesī | stundas | 1360 | 32 | 32 | 0",
                    "1.mēnesī | cilvēki | 1410 | 0 | 0 | 0",
                    "Aprēķinātā bruto darba samaksa kopā par ceturkšņa mēnešiem | EUR | "
                    "1470 | 3800 | 3200 | 600",
                    "2.mēnesī | cilvēki | 1520 | 1 | 0 | 1",
                    "2.mēnesī | stundas | 1550 | 44 | 0 | 44", "martā | cilvēki | 1650 | 1 | 1 | 0",
                    "Personas, kuras strādā uz uzņēmuma līguma pamata | 2140 | 0 | 0 | 1 | "
                    "300",
                    "Pavisam | 400 | 3", "9. Vienkāršās profesijas | 409 | 2", "2 (turpinājums)"}));
}

TEST_F(LabourSurveyTest, CountsPeopleAndPayByTheirDatesContractsAndLines) {
  InGroup("Grāmatvedis", 2);
  const QDate june(2024, 6, 1);
  // Hired on the quarter's last working day, 28 June; on child-care leave from the 3rd.
  const int mother = Hire({.from = QDate(2024, 6, 28), .more = {{"VS", "S"}, {"NEREZID", 1}}});
  AddClosedMonth(mother, june, {{"01", 100}, {"US", 23.59}});
  AddRow("A_DOK_VEIDS", {{"ISN", 5}, {"NOSAUKUMS", "Bērna kopšanas atvaļinājums"}});
  const int template_key = AddRow("N_PAVELE", {{"PAV_VEIDS", 5}, {"PAV_NOS", "Rīkojums"}});
  for (const QDate end : {QDate(2025, 6, 1), QDate(2024, 12, 31)}) {
    AddRow("A_DOK", {{"ISPAVELE", template_key},
                     {"ISKADRI", mother},
                     {"DOK_NR", "1"},
                     {"DOK_DAT_NO", QDate(2024, 6, 3)},
                     {"DOK_DAT_LIDZ", end}});
  }
  // Left the day before; no start date; without a booklet or a status.
  AddClosedMonth(Hire({.surname = "A", .to = QDate(2024, 6, 27)}), june, {{"01", 900}},
                 {{"SOC_UZN", 212.31}});
  AddClosedMonth(Hire({.surname = "B", .from = QDate(), .more = {{"STATUS", ""}}}), june,
                 {{"01", 900}, {"12", 1000}, {"PF", 50.5}, {"VP", 70}});
  // Vacation pay of June booked in May and in July, and a correction of June booked in
  // September; a sick pay line of May.
  const int anna = Hire({.surname = "C"});
  AddClosedMonth(anna, QDate(2024, 5, 1),
                 {{.code = "04", .amount = 300, .hours = 24, .month_offset = 1},
                  {.code = "02", .amount = 80, .hours = 8, .more = {{"SUBCODE", 3}}}});
  AddClosedMonth(
      anna, QDate(2024, 7, 1),
      {{.code = "04", .amount = 150, .hours = 16, .month_offset = -1, .more = {{"SUBCODE", 8}}}});
  AddClosedMonth(anna, QDate(2024, 9, 1),
                 {{.code = "04", .amount = -10, .hours = 0, .month_offset = -3}});
  ChangeRow("N_SIFRS", PayCodeKey("VP"), {{"SOC_PAB", 1}});

  const LabourSurvey survey = Survey(2);
  EXPECT_EQ(survey.last_working_day, QDate(2024, 6, 28));
  EXPECT_EQ(survey.on_last_day, 1);  // the mother: A has left, and B has no start date
  EXPECT_EQ(survey.main_job, 1);
  EXPECT_EQ(survey.second_job, 0);
  EXPECT_EQ(survey.SecondJobInFile(), 0);
  EXPECT_EQ(survey.child_care, 2);  // documents, not people
  EXPECT_EQ(survey.non_residents, 1);
  // B holds a job without a start date; the mother's is on leave twice over.
  EXPECT_EQ(survey.occupied_jobs[2], 2 - 2);
  EXPECT_EQ(survey.hours_not_worked[1].total, 8);
  EXPECT_EQ(survey.hours_not_worked[2].total, 24 + 16);
  EXPECT_EQ(survey.vacation, 300 + 150 - 10);
  EXPECT_EQ(survey.sick_pay, 80);
  EXPECT_EQ(survey.severance, 1000);
  EXPECT_EQ(survey.pension_schemes, 51);
  EXPECT_EQ(survey.benefits, 70);
  EXPECT_EQ(survey.gross[1].total, 80);
  // The pension scheme's contribution is a payment too.
  EXPECT_EQ(survey.gross[2].total, 2391);
  // The file counts those with the employer's contribution, the paper those with a line of it.
  EXPECT_EQ(survey.paid[2].total, 2);
  EXPECT_EQ(survey.paid_on_paper[2].total, 1);
  EXPECT_FALSE(survey.women.has_value());
  EXPECT_EQ(survey.part_month_people[2].total, 2);  // the mother came and A left in June
}

TEST_F(LabourSurveyTest, TheDialogWritesTheFileOrShowsWhyItCannot) {
  FirstQuarter();
  Window* dialog = CheckParskParDarbuForm(nullptr);
  dialog->Show();
  EXPECT_EQ(TextOf(*dialog, "GadsMaskEdit"), "2024");
  Snapshot(*dialog);
  Choose(*dialog, "Lapas_form", ".XML fails");

  user.WillChoose("");
  Click(*dialog, "btVeidot");
  EXPECT_THAT(user.last_request.path.toStdString(), testing::EndsWith("/2-darbs2024"));

  // A query that fails leaves no file behind, and no word of one.
  const QString path = folder.File("2-darbs.xml");
  const auto rename = [](const QString& from, const QString& to) {
    Db().Execute(QString("ALTER TABLE A_DOK ALTER COLUMN %1 TO %2").arg(from, to));
    Db().Commit();
  };
  rename("DOK_DAT_LIDZ", "DOK_DAT_END");
  user.WillChoose(path);
  user.Expect("DOK_DAT_LIDZ");
  Click(*dialog, "btVeidot");
  EXPECT_FALSE(QFile::exists(path));
  Choose(*dialog, "Lapas_form", "Atskaite");
  user.Expect("DOK_DAT_LIDZ");
  EXPECT_TRUE(ReadPreviews([&] { Click(*dialog, "btVeidot"); }).empty());

  rename("DOK_DAT_END", "DOK_DAT_LIDZ");
  Choose(*dialog, "Lapas_form", ".XML fails");
  user.WillChoose(path);
  user.Expect("Faila izveide pabeigta!!!");
  Click(*dialog, "btVeidot");
  EXPECT_EQ(ReadWholeFile(path), LabourSurveyFile(Survey()));
}

}  // namespace
}  // namespace meldrux
