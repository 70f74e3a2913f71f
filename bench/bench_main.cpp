// meldrux_bench: makes a made-up company of any size, and times the calculation and the closing on
// it with the program's own code, without windows.

#include <sys/resource.h>

#include <csignal>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSettings>
#include <QThread>
#include <iostream>

#include "bank/payees.h"
#include "bank/xml_payment_files.h"
#include "bench/bench_counts.h"
#include "bench/bench_growth.h"
#include "bench/bench_incoming.h"
#include "bench/bench_refused_records.h"
#include "bench/bench_workbooks.h"
#include "bench/made_up_company.h"
#include "core/data_module.h"
#include "core/months.h"
#include "events/event_row.h"
#include "import/archive_imports.h"
#include "import/file_imports.h"
#include "import/import_frame.h"
#include "import/money_imports.h"
#include "import/sheet.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/formats/dbase.h"
#include "platform/formats/windows1257.h"
#include "platform/formats/workbook.h"
#include "platform/host/files.h"
#include "platform/host/progress.h"
#include "platform/host/prompts.h"
#include "reports/postings/text_postings.h"
#include "reports/postings/workbook_postings.h"
#include "reports/postings/xml_postings.h"
#include "reports/revenue/company_cars.h"
#include "reports/revenue/employee_notices.h"
#include "reports/revenue/non_resident_income.h"
#include "reports/revenue/territory_tax.h"
#include "reports/revenue/ui/revenue_printouts.h"
#include "reports/state/contribution_file.h"
#include "reports/surveys/labour_survey.h"
#include "reports/surveys/pay_structure_survey.h"
#include "reports/surveys/ui/survey_printouts.h"
#include "reports/wagetax/notice_file.h"
#include "reports/wagetax/ui/notice_printouts.h"
#include "reports/worktime/overtime.h"
#include "reports/worktime/pay_calculation.h"
#include "reports/worktime/rule_checker.h"
#include "reports/worktime/sick_leave_list.h"
#include "reports/worktime/ui/pay_printouts.h"
#include "reports/worktime/work_time_table.h"
#include "userreports/definition.h"
#include "userreports/free_data.h"
#include "userreports/report_run.h"
#include "userreports/ui/template_printout.h"

namespace meldrux {
namespace {

constexpr int kWrongUse = 2;
constexpr char kUsage[] =
    "meldrux_bench create FILE --month YYYY-MM [--employees N] [--closed M]\n"
    "    Makes a database of N employees (100 unless given), with M closed months (none unless\n"
    "    given) before the open month.\n"
    "meldrux_bench calculate FILE [--kill-at-line N]\n"
    "meldrux_bench close FILE [--kill-at-line N] | close-calculated FILE\n"
    "meldrux_bench close-calculation FILE | cancel FILE | recalculate FILE | advance FILE\n"
    "meldrux_bench interim FILE | calculate-when-changed FILE\n"
    "meldrux_bench declaration FILE\n"
    "meldrux_bench bank-list FILE\n"
    "meldrux_bench bank-file FILE\n"
    "meldrux_bench time-table FILE\n"
    "meldrux_bench time-rules FILE\n"
    "meldrux_bench sick-leave-list FILE | overtime FILE\n"
    "meldrux_bench labour-survey FILE | labour-survey-printout FILE\n"
    "meldrux_bench pay-structure FILE | pay-structure-printout FILE\n"
    "meldrux_bench territory-tax FILE\n"
    "meldrux_bench non-resident-file FILE | non-resident-printout FILE\n"
    "meldrux_bench notices-file FILE | notices-printout FILE\n"
    "meldrux_bench car-file FILE\n"
    "meldrux_bench postings-workbook FILE | postings-xml FILE\n"
    "meldrux_bench postings-scala FILE | postings-sap FILE | postings-hansa FILE\n"
    "meldrux_bench wage-tax-notice FILE\n"
    "meldrux_bench import-pay-lines FILE\n"
    "meldrux_bench write-incoming FILE KIND PATH | import-incoming FILE KIND PATH\n"
    "meldrux_bench user-report-wide FILE | user-report-value FILE\n"
    "meldrux_bench import-time-sheets-csv FILE | import-time-sheets-dbf FILE [OPTIONS]\n"
    "meldrux_bench import-booklets FILE | import-sick-leaves FILE [OPTIONS]\n"
    "meldrux_bench vacation-pay FILE | sick-pay FILE | average-earnings FILE\n"
    "meldrux_bench vacation-reserve FILE\n"
    "meldrux_bench user-report FILE | user-report-template FILE\n"
    "meldrux_bench add-photos FILE | user-report-photos FILE\n"
    "meldrux_bench import-cards FILE WORKBOOK [--kill-at-line N] [--kill-after-records N]\n"
    "meldrux_bench import-pay-lines-long FILE WORKBOOK [--kill-at-line N]\n"
    "meldrux_bench import-payments FILE WORKBOOK [--kill-after-records N]\n"
    "meldrux_bench write-workbook KIND WORKBOOK | read-workbook WORKBOOK | check-archive ARCHIVE\n"
    "    Calculates the open month, closes it, or for the month before makes the contributions\n"
    "    declaration, reads the bank list or writes an ISO 20022 payment file, and tells how long\n"
    "    that took and how many statements it ran. The next three read the open month's\n"
    "    accounting table, check its working time, or list its sick-leave sheets; overtime reads\n"
    "    the month before's overtime report in both its forms. The surveys are\n"
    "    those of the last closed quarter and of the last closed October, as the file or laid out\n"
    "    on paper. The last four lay out the tax by territory of every month there is, declare "
    "the\n"
    "    month before's income of a tenth of the employees made non-residents, declare everyone's\n"
    "    hiring and read the list file back, or declare the company cars of the month before's\n"
    "    quarter; with -printout the non-residents and the notices are laid out on paper. The\n"
    "    postings of the month before go to the workbook or the XML file, and the wage-tax notice\n"
    "    of the last whole year is laid out on both its sheets and written as its text file. The "
    "pay\n"
    "    calculations are laid out for the first vacation, or sheet A, of the open month, the\n"
    "    average earnings for that vacation's employee, and the reserve of the month before for\n"
    "    every employee, with its spreadsheet. The\n"
    "    user report lists every employee's pay in every closed month into its grid's rows; with\n"
    "    -template 5,000 of its rows are printed through a template grouped by month and\n"
    "    employee, with a data block of three pay lines under each row (the report's own run is\n"
    "    not timed). add-photos gives the first 300 employees a photo of 4000 x 3000 pixels\n"
    "    each, and user-report-photos prints them through a template, each in a box of 20 x 15\n"
    "    mm, and tells the printing's peak of memory beside what the rows took before it. With\n"
    "    --kill-at-line the program kills itself, as a power cut would, when the work reports\n"
    "    its Nth line of progress. import-pay-lines imports five closed-month pay lines for\n"
    "    every card of the closed months, from a workbook in the long format written first.\n"
    "    The time-sheet imports load every employee's sheet of the open month from a CSV file or\n"
    "    a dBASE table, import-booklets every employee's tax booklet with a dependant and a\n"
    "    predicted non-taxable minimum, and import-sick-leaves a certificate of three days for\n"
    "    every employee, each from a file written first. Their options: --source PATH imports\n"
    "    that file, written there first when there is none; --kill-at-line N. import-cards and\n"
    "    import-pay-lines-long import the archive cards, or the pay lines in the long format, of\n"
    "    the workbook given, and import-payments its payments under the bonus code; with\n"
    "    --kill-after-records N the program kills itself once the import has committed N of the\n"
    "    sheet's records.\n"
    "    write-workbook writes a workbook of one of the kinds real, bomb, strings, far-column,\n"
    "    far-row and right-column, and read-workbook reads one as the imports do, without a\n"
    "    database, and tells how many records it gave or why it was refused; it also writes the\n"
    "    workbooks and archives of counts beyond bounds of bench_counts.h. check-archive ARCHIVE\n"
    "    looks at a file as the backup does before it replaces it.\n"
    "    write-incoming DATABASE KIND PATH writes a time sheet, booklet or certificate file of "
    "one\n"
    "    of the kinds dbf-no-width, dbf-no-tab-number, csv-wide, csv-too-large, "
    "booklets-one-line,\n"
    "    booklets-too-large and certificates-one-line, and import-incoming DATABASE KIND PATH\n"
    "    imports it as its button does and tells what the user was told; the kinds\n"
    "    csv-repeated-N, dbf-repeated-N, dependants-N and certificates-N (N 10000 or 40000) and\n"
    "    certificates-no-end-20000 repeat one kind of record, and tell how many boxes were shown;\n"
    "    those of tools/bench's bounds (csv-short-N, booklets-N, pensions-N, pay-lines-long-N,\n"
    "    pay-lines-two-N, pay-lines-full-N, changes-N and others) are each import's dearest file\n"
    "    at its bound of records and one past it; those of bench_refused_records.h are 100,000\n"
    "    records that the import refuses or tells of, each quoting a cell of 32,767 characters.\n"
    "    rtf-groups, rtf-paragraphs, notices-one-character, notices-too-large and\n"
    "    picture-too-large are a document, a notice list and a picture read as their windows read\n"
    "    them, and photo-NAME and letterhead-NAME a picture of bench_incoming.h in the photo\n"
    "    window and as the letterhead's logo; workbook-pipe and csv-pipe a named pipe, and "
    "workbook-device and csv-device the\n"
    "    device given as PATH, chosen as a workbook or a CSV time sheet.\n"
    "    user-report-wide runs a\n"
    "    user report whose rows hold 16,000 letters each, user-report-value one of a text of some\n"
    "    500 MB.\n"
    "    close-calculated calculates the open month, untimed, and then closes it, as a month\n"
    "    is closed only once everyone's pay is calculated.\n"
    "    close-calculation closes the current calculation by its kind, as the calculation\n"
    "    window does; cancel cancels it for everybody; recalculate calculates the first employee\n"
    "    anew; advance cancels the calculation, makes it an advance and calculates that, and\n"
    "    interim the same with an interim payment. calculate-when-changed reads the calculation,\n"
    "    waits until another program has closed or changed it, and then calculates the one it\n"
    "    read, as a window left open would.\n"
    "    Every piece of work says \"working\" on a line of its own as it starts.\n";

// Agrees to every question, as the accountant who started the work would; errors are told on the
// standard error, and make the work fail. Warnings are told there too.
class AgreeingUser : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override {
    if (prompt.kind == PromptKind::Error) {
      failed = true;
      std::cerr << prompt.text.toStdString() << '\n';
      if (!prompt.details.isEmpty()) std::cerr << prompt.details.toStdString() << '\n';
    } else if (prompt.kind == PromptKind::Warning) {
      std::cerr << prompt.text.toStdString() << '\n';
    }
    switch (prompt.buttons) {
      case Buttons::Ok:
      case Buttons::OkCancel:
        return Answer::Ok;
      default:
        return Answer::Yes;
    }
  }
  QString Choose(FileChoice, const FileRequest&) override { return file; }
  bool OpenInDesktop(const QString&) override { return false; }

  bool failed = false;
  QString file;  // Chosen in every file chooser.
};

bool CalculateForAll() { return AprVudu(); }

bool CloseCalculation() {
  switch (DataUnitXE().Parameters().As<CalculationKind>("APR_VEIDS")) {
    case CalculationKind::Advance:
      return NoslAvanss();
    case CalculationKind::Interim:
      return NoslStrpizm();
    default:
      return NoslVudu();
  }
}

bool RecalculateFirst() {
  return RecalculateEmployee(Db().SelectValue("SELECT MIN(ISN) FROM N_KADRI").toInt());
}

// The salary calculation given up for an advance or an interim payment, as a second accountant
// might, and that calculated.
bool ReplaceBy(CalculationKind kind) {
  if (!AtcVudu()) return false;
  DataSet& parameters = DataUnitXE().Parameters();
  parameters.Edit();
  parameters.Set("APR_VEIDS", kind);
  parameters.Post();
  Db().Commit();
  return kind == CalculationKind::Advance ? AprAvanss() : AprVudu();
}

// The calculation as the database holds it now, read past the parameters row that the program
// shows.
ShownCalculation StoredCalculation() {
  Db().Commit();
  const Row row = Db().SelectOne("SELECT MEN_S, APR_NR, APR_VEIDS FROM N_PRM");
  return {.month = row.Date("MEN_S"),
          .number = row.Int("APR_NR"),
          .kind = row.As<CalculationKind>("APR_VEIDS")};
}

// A window left open on the calculation while another user closes or changes it, and its button
// pressed only then: what is run is the calculation that the window read.
bool CalculateWhenChanged() {
  const ShownCalculation shown = ShownCalculation::AsShown();
  QElapsedTimer waited;
  waited.start();
  while (StoredCalculation() == shown) {
    if (waited.elapsed() > 60'000) {
      std::cerr << "the calculation was never changed\n";
      return false;
    }
    QThread::msleep(20);
  }
  return AprVudu(kAllEmployees, {}, shown);
}

// The month before the open one, as the accountant sends it after closing.
bool MakeDeclaration() {
  const ContributionRequest request{.month = AddMonths(OpenMonth(), -1),
                                    .group = ContributionGroup::File};
  const std::vector<ContributionLine> lines =
      ContributionLines(request, ReadContributionRows(request));
  return !lines.empty() && !ContributionFile(request.month, lines).isEmpty();
}

// The rows of every layout of the accounting table; those without a time sheet get their plan.
bool ReadTimeTable() { return !ReadWorkTimeTable({.month = OpenMonth()}).empty(); }

bool CheckTimeRules() {
  CheckWorkingTime(OpenMonth(), {});
  return true;
}

bool ListSickLeaves() { return !ReadSickLeaveLines(OpenMonth()).empty(); }
// Everyone's overtime period holds the month before the open one, on his card and in the archive.
void MakeOvertimePeriods() {
  for (const char* table : {"N_KADRI", "A_ARC"}) {
    Db().Execute(QString("UPDATE %1 SET virsst_from = :from, virsst_to = :to").arg(table),
                 {{"from", AddMonths(OpenMonth(), -3)}, {"to", AddMonths(OpenMonth(), 2)}});
  }
}

// Both forms of the month before's overtime report, of everyone whose period holds the month.
bool ReadOvertime() {
  const QDate month = AddMonths(OpenMonth(), -1);
  return !ReadOvertimeSummary(month, OvertimeChoice::All).empty() &&
         !ReadOvertimeExpanded(month, OvertimeChoice::All).empty();
}
// The quarter before the open month's.
LabourSurveyRequest LastClosedQuarter() {
  const QDate quarter = AddMonths(OpenMonth(), -3 - (OpenMonth().month() - 1) % 3);
  return {.year = quarter.year(), .quarter = (quarter.month() - 1) / 3 + 1};
}

bool WriteLabourSurvey() {
  return !LabourSurveyFile(ComputeLabourSurvey(LastClosedQuarter())).isEmpty();
}

bool PrintLabourSurvey() {
  return !LabourSurveyPrintout(ComputeLabourSurvey(LastClosedQuarter())).pages().empty();
}

// The open month's first vacation or sick-leave sheet A.
int FirstAbsence(EventKind kind) {
  return Db()
      .SelectValue(
          "SELECT MIN(ISN) FROM A_IZM WHERE ISIM = :kind AND COALESCE(KODS1, 0) = 0 AND "
          "COALESCE(KODS, 0) = 0",
          {{"kind", kind}})
      .toInt();
}

bool PrintVacationPay() {
  const int vacation = FirstAbsence(EventKind::Vacation);
  return vacation > 0 &&
         !VacationPayPrintout(CalculateVacationPay({.event = StoredAbsence(vacation)}))
              .pages()
              .empty();
}

bool PrintSickPay() {
  const int sheet = FirstAbsence(EventKind::SickLeave);
  return sheet > 0 &&
         !SickPayPrintout(CalculateSickPay({.event = StoredAbsence(sheet)})).pages().empty();
}

bool PrintAverageEarnings() {
  const Row vacation = StoredAbsence(FirstAbsence(EventKind::Vacation));
  return vacation &&
         !AverageEarningsPrintout(
              ListAverageEarnings({vacation.Int("ISKADRI")}, {.date = vacation.Date("DAT_S"),
                                                              .absence = EventPeriod(vacation)}))
              .pages()
              .empty();
}

// Of the month before, whose pay lines everybody has.
bool PrintVacationReserve() {
  const QDate month = AddMonths(OpenMonth(), -1);
  return !VacationExtPrintout(month, ReadVacationReserve(month, {})).pages().empty();
}

PayStructureSurvey LastClosedOctober() {
  const QDate month = AddMonths(OpenMonth(), -1);
  const int year = month.month() >= 10 ? month.year() : month.year() - 1;
  return ComputePayStructureSurvey({.year = QString::number(year)});
}

bool WritePayStructureSurvey() {
  const PayStructureSurvey survey = LastClosedOctober();
  return !survey.employees.empty() && !PayStructureSurveyFile(survey).isEmpty();
}

bool PrintPayStructureSurvey() {
  const PayStructureSurvey survey = LastClosedOctober();
  return !survey.employees.empty() && PayStructurePrintoutA4(survey).pages().size() > 5 &&
         !PayStructurePrintoutA3(survey).pages().empty();
}

// Counts the lines of progress, and at the chosen one ends the process at once: no destructor,
// no rollback, no closed file.
class Tripwire : public ProgressSink {
 public:
  explicit Tripwire(int line) : line_(line) {}

  void SetShown(bool) override {}
  void AddLine(const QString&) override {
    if (++lines_ == line_) raise(SIGKILL);
  }
  void StartCounting(int) override {}
  void Advance(int) override {}

 private:
  const int line_;
  int lines_ = 0;
  Seam<ProgressSink> installed_{*this};
};

// Ends the process at once, as the Tripwire does, once the import has committed so many of its
// records: an import that shows no lines of progress is killed at a point of its own work too.
class RecordTripwire : public CommittedRecords {
 public:
  explicit RecordTripwire(int records) : records_(records) {}

  void Committed(int records) override {
    if (records >= records_) raise(SIGKILL);
  }

 private:
  const int records_;
  Seam<CommittedRecords> installed_{*this};
};

// The salaries of the month before, from the company's one account.
BankRequest SalariesOfMonthBefore() {
  const QDate month = AddMonths(OpenMonth(), -1);
  return {.first_month = month,
          .last_month = month,
          .scope = PayeeScope::Net,
          .company_account = Db().SelectValue("SELECT MIN(ISN) FROM N_ISI_BANKAS").toInt()};
}

// Every employee's pay in every closed month, by time-sheet number and month, into the rows that
// the result window's grid shows.
bool RunUserReport() {
  const Result result =
      RunReport({.definition = WriteDefinition({.select = {10, 93, 81, 103},
                                                .order = {{10, "ASC"}, {81, "ASC"}},
                                                .sum = {{103, "SUM"}}})});
  DataSet grid_rows(*result.columns);
  grid_rows.Load(result.rows);
  return grid_rows.Count() > 0;
}

// 5,000 rows of that report, grouped by month and employee, each with three of his pay lines of
// the month read by a data block as the reports user, laid out on pages. The report also selects
// the keys of the employee and of the month, through which the block finds his lines: the
// time-sheet number has no index, and looking an employee up by it costs a read of every employee.
Rows user_report_rows;

void RunUserReportForTemplate() {
  const Result result =
      RunReport({.definition = WriteDefinition({.select = {10, 91, 92, 93, 81, 103},
                                                .order = {{81, "ASC"}, {10, "ASC"}},
                                                .sum = {{103, "SUM"}}})});
  user_report_rows.assign(result.rows.begin(),
                          result.rows.begin() + std::min<size_t>(result.rows.size(), 5000));
}

bool PrintUserReportThroughTemplate() {
  const auto field = [](double x, const QString& expression) {
    return TemplateElement{
        .kind = ElementKind::Expression, .x = x, .width = 40, .text = expression};
  };
  const auto band = [](BandKind kind, std::vector<TemplateElement> elements) {
    return TemplateBand{.kind = kind, .height = 5, .elements = std::move(elements)};
  };
  ReportTemplate layout;
  layout.Band(BandKind::Title) = band(BandKind::Title, {field(0, "'Algas pa mēnešiem'")});
  layout.Band(BandKind::Detail) =
      band(BandKind::Detail, {field(0, "TAB_NR"), field(20, "UZVARDS"), field(100, "SUMMA")});
  layout.Band(BandKind::Summary) = band(BandKind::Summary, {field(100, "SUM(SUMMA)")});
  layout.groups = {
      {.field = "MEN_S",
       .header = band(BandKind::GroupHeader, {field(0, "FORMAT(MEN_S, 'MM.yyyy')")}),
       .footer = band(BandKind::GroupFooter, {field(0, "'Mēnesī'"), field(100, "SUM(SUMMA)")})},
      {.field = "TAB_NR",
       .footer = band(BandKind::GroupFooter, {field(100, "SUM(SUMMA) & ' (' & COUNT() & ')'")})}};
  layout.blocks = {{.name = "RINDAS",
                    .sql = "SELECT FIRST 3 P.SUMMA FROM A_ARC A JOIN A_ARCPPM P ON P.ISARC = A.ISN "
                           "WHERE A.ISKADRI = :ISKADRI AND A.ISARCPRM = :ISARCPRM",
                    .place = BlockPlace::Detail,
                    .detail = band(BandKind::Block, {field(110, "SUMMA")}),
                    .footer = band(BandKind::BlockFooter, {field(110, "SUM(SUMMA)")})}};
  Printout printout = TemplatePrintout(layout, user_report_rows, "Algas");
  return user_report_rows.size() == 5000 && printout.pages().size() > 1;
}

// 300 employees, each with a photo of 4000 x 3000 pixels in N_KADRI.FOTO (stored by add-photos),
// listed through a template that prints the photo in a box of 20 x 15 mm beside the name.
constexpr int kPhotographed = 300;
constexpr QSize kPhotoPixels(4000, 3000);

// A camera's photo, different for every employee: a figure before a light background, and the
// grain of a real photo, which is what makes its file as large as one.
QByteArray MadeUpPhoto(int employee) {
  QImage image(kPhotoPixels, QImage::Format_RGB32);
  QLinearGradient light(0, 0, 0, image.height());
  light.setColorAt(0, QColor(228, 234, 240));
  light.setColorAt(1, QColor(140, 156, 178));
  QPainter painter(&image);
  painter.fillRect(image.rect(), light);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromHsv(employee * 37 % 360, 90, 200));
  painter.drawEllipse(QPoint(2000, 1250), 620, 800);
  painter.drawRect(900, 2200, 2200, 800);
  painter.setPen(Qt::black);
  painter.setFont(QFont("Sans", 160));
  painter.drawText(QRect(0, 60, 4000, 300), Qt::AlignCenter, QString::number(employee));
  painter.end();
  quint32 grain = static_cast<quint32>(employee) * 2654435761u + 1;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      grain = grain * 1664525u + 1013904223u;
      const int shift = static_cast<int>(grain >> 28) - 8;
      const QRgb pixel = line[x];
      line[x] =
          qRgb(std::clamp(qRed(pixel) + shift, 0, 255), std::clamp(qGreen(pixel) + shift, 0, 255),
               std::clamp(qBlue(pixel) + shift, 0, 255));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 85);
  return bytes;
}

int AddPhotos(const QString& path) {
  OpenCompany(path);
  const Rows employees =
      Db().Select(QString("SELECT FIRST %1 ISN FROM N_KADRI ORDER BY ISN").arg(kPhotographed));
  qint64 stored = 0;
  for (const Row& employee : employees) {
    const QByteArray photo = MadeUpPhoto(employee.Int("ISN"));
    stored += photo.size();
    Db().Execute("UPDATE N_KADRI SET FOTO = :foto WHERE ISN = :isn",
                 {{"foto", photo}, {"isn", employee.Int("ISN")}});
  }
  Db().Commit();
  DataUnitXE().ClosetDatabaseXE();
  const double each = static_cast<double>(stored) / std::max<size_t>(employees.size(), 1);
  std::cout << "photos=" << employees.size()
            << " photo_mb=" << QString::number(each / 1e6, 'f', 1).toStdString() << std::endl;
  return employees.size() == kPhotographed ? EXIT_SUCCESS : EXIT_FAILURE;
}

// A figure of the process's memory in KB: "VmRSS:" what it holds now, "VmHWM:" its peak since the
// count was last started afresh.
long MemoryKb(const char* line) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& each : status.readAll().split('\n')) {
    if (each.startsWith(line)) return each.mid(qstrlen(line)).trimmed().split(' ')[0].toLong();
  }
  return 0;
}

Rows photographed_rows;
long memory_before_kb = 0;

// The report's rows, photos and all, are read before the clock starts; the kernel then counts the
// peak afresh ("5" to clear_refs), so that the one told after the printing is the printing's.
void ReadPhotographed() {
  photographed_rows = RunReport({.kind = ReportKind::Sql,
                                 .sql = "SELECT TAB_NR, VARDS, UZVARDS, FOTO FROM N_KADRI "
                                        "WHERE FOTO IS NOT NULL ORDER BY ISN"})
                          .rows;
  QFile peak("/proc/self/clear_refs");
  if (peak.open(QIODevice::WriteOnly)) peak.write("5");
  memory_before_kb = MemoryKb("VmRSS:");
}

bool PrintPhotographed() {
  ReportTemplate layout;
  layout.Band(BandKind::Detail) = {
      .kind = BandKind::Detail,
      .height = 17,
      .elements = {
          {.kind = ElementKind::Field, .width = 20, .field = "TAB_NR"},
          {.kind = ElementKind::Expression, .x = 25, .width = 80, .text = "VARDS & ' ' & UZVARDS"},
          {.kind = ElementKind::Picture,
           .x = 110,
           .y = 1,
           .width = 20,
           .height = 15,
           .field = "FOTO"}}};
  std::vector<UnreadPictures> unread;
  Printout printout = TemplatePrintout(layout, photographed_rows, "Darbinieki", &unread);
  int pictures = 0;
  for (const print::Page& page : printout.pages()) {
    for (const print::Band& band : page.bands) {
      pictures += static_cast<int>(std::ranges::count_if(band.items, &print::Item::is_picture));
    }
  }
  std::cout << "pictures=" << pictures << " pages=" << printout.pages().size()
            << " before_mb=" << memory_before_kb / 1024
            << " printing_peak_mb=" << MemoryKb("VmHWM:") / 1024 << '\n';
  return photographed_rows.size() == kPhotographed && pictures == kPhotographed && unread.empty();
}

bool ReadBankList() { return !ReadPayees(SalariesOfMonthBefore()).empty(); }

bool WriteBankFile() {
  const BankRequest salaries = SalariesOfMonthBefore();
  const PrivateFolder folder;
  const XmlPaymentResult result = ExportIso20022({.path = folder.File("alga.xml"),
                                                  .first_month = salaries.first_month,
                                                  .last_month = salaries.last_month,
                                                  .scope = salaries.scope,
                                                  .company_account = salaries.company_account,
                                                  .payment_id = "1",
                                                  .document_number = "1"});
  return result.payments > 0;
}

// Laid out on paper, which is all it is made for.
bool PrintTaxByTerritory() {
  const std::vector<QDate> months = ArchiveMonths();
  const TerritoryTaxRequest request{.first_month = months.front(), .last_month = months.back()};
  return !Report_IenNodTerKods(request, ReadTerritoryTax(request)).pages().empty();
}

// A tenth of the company, with all that the declaration asks of a foreigner, in the month before
// too; and the accountant and the pay day that it asks of the company.
void MakeNonResidents() {
  Db().Execute(
      "UPDATE n_isi SET gramatvede = COALESCE(gramatvede, 'Ilze Liepa'), "
      "algas_dat = COALESCE(algas_dat, 10)");
  for (const char* table : {"N_KADRI", "A_ARC"}) {
    const QString key = QString(table) == "N_KADRI" ? "isn" : "iskadri";
    Db().Execute(QString("UPDATE %1 SET nerezid = 1, adr_street = 'Gedimino 1', adr_city = "
                         "'Vilnius', adr_index = 'LT-01103' WHERE MOD(%2, 10) = 5")
                     .arg(table, key));
  }
  Db().Execute(
      "UPDATE n_kadri SET country = 'Lietuva', country_short = 'LT', nerz_doc_nr = 'LT7701', "
      "nerz_doc_dat = dzg WHERE MOD(isn, 10) = 5");
  Db().Commit();
}

bool WriteNonResidentFile() {
  const Rows rows =
      ReadNonResidentIncome(AddMonths(OpenMonth(), -1), {}, NonResidentOrder::ByFirstName);
  return !rows.empty() &&
         !NonResidentIncomeFile(ReadNonResidentPayer(), rows, kIncomeKinds[6]).isEmpty();
}

// The last closed month shows the month before it, as the file does.
bool PrintNonResidents() {
  const QDate month = AddMonths(OpenMonth(), -1);
  return !Report_Foreign(
              month, kIncomeKinds[6],
              ReadNonResidentIncome(AddMonths(month, -1), {}, NonResidentOrder::BySurname))
              .pages()
              .empty();
}

// Of everyone hired.
bool WriteNoticesFiles() {
  const Notices notices = NoticesFromHires(QDate(1900, 1, 1), OpenMonthEnd(), {});
  const Notices read_back = ReadNoticeList(NoticeListFile(notices), "zinas.txt");
  return !notices.empty() && read_back.size() == notices.size() &&
         !NoticesFile(read_back).isEmpty() && NoticeLines(read_back).size() == notices.size();
}

bool PrintNotices() {
  const Notices notices = NoticesFromHires(QDate(1900, 1, 1), OpenMonthEnd(), {});
  return Report_Zinas("Ziņas par darba ņēmējiem", {}, NoticeLines(notices)).pages().size() > 1;
}

bool WriteCarFile() {
  const QDate month = AddMonths(OpenMonth(), -1);
  const CarQuarter quarter{QString::number(month.year()), (month.month() + 2) / 3};
  return !CompanyCarFile(quarter, ReadCarBenefit(quarter)).isEmpty();
}

// One row a card in the long format: the basic pay with its days and hours, a holiday pay, a
// bonus and the two taxes.
int WritePayLinesWorkbook(const QString& path) {
  constexpr int kColumns = 58;
  Workbook book;
  for (int column = 0; column < kColumns; ++column) book.Set(0, column, QString("K%1").arg(column));
  int row = 0;
  for (const Row& card : Db().Select("SELECT ISN FROM A_ARC ORDER BY ISN")) {
    ++row;
    const std::pair<int, QVariant> cells[] = {{0, card.Int("ISN")}, {1, 21},    {2, 168},
                                              {3, 1000.0},          {5, 62.5},  {6, 100.0},
                                              {51, 105.0},          {52, 180.6}};
    for (const auto& [column, value] : cells) book.Set(row, column, value);
  }
  book.Save(path);
  return row;
}

// Everyone's day of the open month as a time sheet gives it: eight hours on a working day, a
// vacation on the 10th, a day off at the weekend.
struct BenchDay {
  QString cell;
  int code;
};

std::vector<BenchDay> BenchMonth() {
  std::vector<BenchDay> days;
  const QDate first = OpenMonth();
  for (QDate day = first; day <= OpenMonthEnd(); day = day.addDays(1)) {
    if (day.dayOfWeek() > 5) {
      days.push_back({"BR", 7});
    } else if (day.day() == 10) {
      days.push_back({"AT", 4});
    } else {
      days.push_back({"8", 38});
    }
  }
  return days;
}

Rows BenchEmployees() { return Db().Select("SELECT ISN, TAB_NR, PER_KODS FROM N_KADRI"); }

int WriteTimeSheetCsv(const QString& path) {
  const std::vector<BenchDay> month = BenchMonth();
  QStringList header{"Tabeles nr", "Vārds"};
  for (int day = 1; day <= int(month.size()); ++day) header << QString::number(day);
  header << "Sv"
         << "Virs"
         << "Nakts";
  QString text = header.join(u';') + "\r\n";
  const Rows employees = BenchEmployees();
  for (const Row& employee : employees) {
    QStringList line{employee.Text("TAB_NR"), "Vārds"};
    for (const BenchDay& day : month) line << day.cell;
    line << "0"
         << "1,5"
         << "2";
    text += line.join(u';') + "\r\n";
  }
  WriteWholeFile(path, text.toUtf8());
  return int(employees.size());
}

int WriteTimeSheetDbase(const QString& path) {
  const std::vector<BenchDay> month = BenchMonth();
  std::vector<DbaseField> fields{{"TABELES", DbaseField::Number, 6}};
  for (int day = 1; day <= int(month.size()); ++day) {
    fields.push_back({QString("N%1").arg(day), DbaseField::Number, 3});
  }
  fields.push_back({"NAKTS_ST", DbaseField::Number, 3});
  fields.push_back({"VIRSST", DbaseField::Number, 3});
  DbaseTable table(fields);
  const Rows employees = BenchEmployees();
  for (const Row& employee : employees) {
    std::vector<QVariant> record{employee.Int("TAB_NR")};
    for (const BenchDay& day : month) record.emplace_back(day.code);
    record.emplace_back(2);
    record.emplace_back(1);
    table.AddRecord(record);
  }
  WriteWholeFile(path, table.Bytes(OpenMonth()));
  return int(employees.size());
}

int WriteBookletFile(const QString& path) {
  const QString year = QString::number(OpenMonth().year());
  QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gigvs>\r\n";
  const Rows employees = BenchEmployees();
  for (const Row& employee : employees) {
    text += "<gigv>\r\n<pers_kods>" + employee.Text("PER_KODS").remove(u'-') +
            "</pers_kods>\r\n<numurs_reg>" + employee.Text("TAB_NR") +
            "</numurs_reg>\r\n<datums_no>" + year + "-01-01</datums_no>\r\n" +
            "<apgadajamais>\r\n<vards_uzvards>Jānis Bērziņš</vards_uzvards>\r\n<datums_no>" + year +
            "-01-01</datums_no>\r\n</apgadajamais>\r\n<prognozetais_mnm>\r\n" +
            "<veids>Prognozētais mēneša neapliekamais minimums</veids>\r\n" +
            "<summa>250.00</summa>\r\n<datums_no>" + year + "-01-01</datums_no>\r\n<datums_lidz>" +
            year + "-12-31</datums_lidz>\r\n</prognozetais_mnm>\r\n</gigv>\r\n";
  }
  WriteWholeFile(path, (text + "</gigvs>\r\n").toUtf8());
  return int(employees.size());
}

// A certificate A for every employee, from Monday the 4th to the 6th of the open month.
int WriteSickLeaveFile(const QString& path) {
  const QDate first = OpenMonth().addDays(3);
  QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Certificates>\r\n";
  const Rows employees = BenchEmployees();
  for (const Row& employee : employees) {
    text += "<CertificateData>\r\n<PersonID>" + employee.Text("PER_KODS").remove(u'-') +
            "</PersonID>\r\n<RegistrationNumber>B" + employee.Text("TAB_NR") +
            "</RegistrationNumber>\r\n<CertificateType>A</CertificateType>\r\n<StartDate>" +
            first.toString(Qt::ISODate) + "</StartDate>\r\n<EndDate>" +
            first.addDays(2).toString(Qt::ISODate) +
            "</EndDate>\r\n<StatusText>Izsniegta</StatusText>\r\n</CertificateData>\r\n";
  }
  WriteWholeFile(path, (text + "</Certificates>\r\n").toUtf8());
  return int(employees.size());
}

// Every unit posts every pay code, the salary's contribution to accounts of its own. Made before
// the clock starts, as the accountant has made them long before.
void AddPostingRules() {
  if (Db().SelectValue("SELECT COUNT(*) FROM N_KONTESANA").toInt() > 0) return;
  UnitOfWork work;
  std::vector<int> accounts;
  for (const char* number : {"7210", "5610", "7310", "5720", "7311", "5721"}) {
    accounts.push_back(Db().Insert("N_KONTI", {{"KONTS", number}, {"KONTS_NOS", number}}));
  }
  Db().Execute(R"(
      INSERT INTO N_KONTESANA (ISSTRV, ISSIFRS, ISDEBETS, ISKREDITS, PAMATS, ALTERN_USN,
                               ALT_ISDEBETS, ALT_ISKREDITS)
      SELECT u.ISN, s.ISN, IIF(s.SIFRS = 'US', :us_debit, :debit),
             IIF(s.SIFRS = 'US', :us_credit, :credit), s.NOS, IIF(s.SIFRS = '01', 1, 0),
             :alt_debit, :alt_credit
      FROM N_STRV u CROSS JOIN N_SIFRS s)",
               {{"debit", accounts[0]},
                {"credit", accounts[1]},
                {"us_debit", accounts[2]},
                {"us_credit", accounts[3]},
                {"alt_debit", accounts[4]},
                {"alt_credit", accounts[5]}});
  work.Commit();
}

// The month before the open one, which is closed.
PostingMonth MonthBefore() {
  return {.closed = Db().SelectValue("SELECT ISN FROM A_ARCPRM WHERE MEN_S = :men_s",
                                     {{"men_s", AddMonths(OpenMonth(), -1)}})
                        .toInt()};
}

bool ExportWorkbook() {
  const PrivateFolder folder;
  const std::vector<WorkbookPosting> postings =
      WorkbookPostings(PostingSource(MonthBefore(), {}), PostingRules(), /*per_employee=*/true);
  return !postings.empty() &&
         WriteWorkbookPostings(folder.File("postings.xlsx"), {.date = OpenMonth()}, postings,
                               /*per_employee=*/true);
}

bool ExportXml() {
  const PrivateFolder folder;
  const std::vector<XmlPosting> postings =
      XmlPostings(PostingSource(MonthBefore(), {}), PostingRules());
  if (postings.empty()) return false;
  WriteWholeFile(folder.File("postings.xml"), XmlPostingsFile(OpenMonth(), postings));
  return true;
}

// The open month's postings, every employee a document of his own.
bool ExportScala() {
  const PrivateFolder folder;
  const QStringList lines =
      ScalaLines(PostingSource({}, {}), PostingRules(),
                 {.date = OpenMonth(), .month = OpenMonth().month(), .first_number = "A00001"});
  WriteWholeFile(folder.File("scala.txt"), Windows1257Lines(lines));
  return lines.size() > 2;
}

bool ExportSap() {
  const PrivateFolder folder;
  const QString name = SapFileName(OpenMonth());
  const QStringList lines =
      SapLines(PostingSource({}, {}), PostingRules(), RiskLiableByUnit(), name, OpenMonth());
  WriteWholeFile(folder.File(name), Windows1257Lines(lines));
  return lines.size() > 1;
}

// The eight accounts of the four totals, which the made-up company lacks.
void AddHansaAccounts() {
  UnitOfWork work;
  Params keys;
  for (const char* key : {"ALG_DEB", "ALG_KRED", "IN_DEB", "IN_KRED", "SN_DEB", "SN_KRED",
                          "UZN_SN_DEB", "UZN_SN_KRED"}) {
    keys.push_back({key, Db().Insert("N_KONTI", {{"KONTS", key}, {"KONTS_NOS", key}})});
  }
  Db().Update("N_PRM", Db().SelectValue("SELECT ISN FROM N_PRM").toInt(), keys);
  work.Commit();
}

bool ExportHansa() {
  const PrivateFolder folder;
  const HansaTotals totals = ReadHansaTotals({});
  const auto accounts = ReadHansaAccounts();
  if (!accounts || totals.pay == 0) return false;
  WriteWholeFile(folder.File("hansa.dbf"), HansaFile("Komentārs", OpenMonth(), totals, *accounts));
  return true;
}

// Both sheets laid out, and the text file.
bool MakeWageTaxNotice() {
  const int year = OpenMonth().year() - 1;
  const std::vector<WageTaxRecipient> recipients =
      ReadWageTaxNotice({.first_month = QDate(year, 1, 1), .last_month = QDate(year, 12, 1)});
  const NoticePeriod period{.start = QDate(year, 1, 1), .end = QDate(year, 12, 31)};
  const bool printed = !Report_FirmasIenNod(period, "Alga", recipients).pages().empty() &&
                       !Report_FirmasIenNod2(recipients).pages().empty();
  const PrivateFolder folder;
  WriteWholeFile(folder.File("notice.txt"), WageTaxNoticeFile(year, recipients));
  return printed && !recipients.empty();
}

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs one piece of work on an existing file and reports it.
int Measure(const QString& path, const std::function<bool()>& work, AgreeingUser& user,
            const std::function<void()>& prepare = {}) {
  OpenCompany(path);
  if (prepare) prepare();
  const qint64 statements_before = Db().StatementCount();
  // What kills the work half way counts its time from here.
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  const bool succeeded = work() && !user.failed;
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  const qint64 statements = Db().StatementCount() - statements_before;
  DataUnitXE().PrmTable.Reopen();
  std::cout << "employees=" << Db().SelectValue("SELECT COUNT(*) FROM N_KADRI").toInt()
            << " open_month=" << OpenMonth().toString("yyyy-MM").toStdString()
            << " peak_rss_mb=" << PeakMemoryKb() / 1024 << '\n';
  DataUnitXE().ClosetDatabaseXE();
  std::cout << "seconds=" << QString::number(seconds, 'f', 3).toStdString()
            << " statements=" << statements << std::endl;
  return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Reads a workbook as the imports read theirs, and reports its records or why it was refused,
// with the time and the memory that reading took.
int ReadWorkbook(const QString& path) {
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  QString outcome;
  try {
    outcome = QString("records=%1").arg(ImportSheet::Read(path).Records().size());
  } catch (const Error& refusal) {
    outcome = "refused=\"" + refusal.Message() + "\"";
  }
  const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  std::cout << outcome.toStdString() << '\n'
            << "seconds=" << QString::number(seconds, 'f', 3).toStdString()
            << " peak_rss_mb=" << PeakMemoryKb() / 1024 << std::endl;
  return EXIT_SUCCESS;
}

int Create(const QString& path, const QStringList& options) {
  CompanySize size{.employees = 100};
  for (int i = 0; i + 1 < options.size(); i += 2) {
    bool number = true;
    if (options[i] == "--month") {
      size.open_month = QDate::fromString(options[i + 1] + "-01", "yyyy-MM-dd");
    } else if (options[i] == "--employees") {
      size.employees = options[i + 1].toInt(&number);
    } else if (options[i] == "--closed") {
      size.closed = options[i + 1].toInt(&number);
    } else {
      number = false;
    }
    if (!number) return kWrongUse;
  }
  if (options.size() % 2 != 0 || !size.open_month.isValid() || size.employees < 0 ||
      size.closed < 0) {
    return kWrongUse;
  }
  QElapsedTimer timer;
  timer.start();
  MakeCompany(path, size);
  std::cout << "seconds=" << QString::number(timer.elapsed() / 1000.0, 'f', 3).toStdString()
            << " statements=" << Db().StatementCount() << std::endl;
  return EXIT_SUCCESS;
}

int Run(const QStringList& arguments) {
  AgreeingUser user;
  const Seam<Prompter> installed(user);
  // The made-up company's settings stay out of the developer's own.
  const PrivateFolder settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.Path());
  TDataUnitXE data_module;

  if (arguments.size() < 2) return kWrongUse;
  const QString& command = arguments[0];
  const QString& path = arguments[1];
  if (command == "create") return Create(path, arguments.mid(2));
  if (command == "read-workbook" && arguments.size() == 2) return ReadWorkbook(path);
  if (command == "write-workbook" && arguments.size() == 3) {
    return WriteBenchWorkbook(arguments[1], arguments[2]) ||
                   WriteBenchCount(arguments[1], arguments[2])
               ? EXIT_SUCCESS
               : kWrongUse;
  }
  if (command == "check-archive" && arguments.size() == 2) {
    CheckBenchArchive(path);
    return EXIT_SUCCESS;
  }
  if ((command == "write-incoming" || command == "import-incoming") && arguments.size() == 4) {
    OpenCompany(path);
    const bool known = command == "write-incoming"
                           ? WriteBenchIncoming(arguments[2], arguments[3]) ||
                                 WriteBenchGrowth(arguments[2], arguments[3]) ||
                                 WriteBenchRefused(arguments[2], arguments[3])
                           : ImportBenchIncoming(arguments[2], arguments[3]) ||
                                 ImportBenchGrowth(arguments[2], arguments[3]) ||
                                 ImportBenchRefused(arguments[2], arguments[3]);
    return known ? EXIT_SUCCESS : kWrongUse;
  }
  if ((command == "user-report-wide" || command == "user-report-value") && arguments.size() == 2) {
    OpenCompany(path);
    if (!CheckFreeData()) return EXIT_FAILURE;
    command == "user-report-wide" ? RunWideUserReport() : RunOneValueUserReport();
    return EXIT_SUCCESS;
  }
  // Each file is written first, outside the time, unless it is given; the import of a file it
  // wrote must then bring one row of each kind for every employee.
  struct FileImport {
    const char* command;
    const char* file;
    int (*write)(const QString& path);
    std::function<void()> import;
    const char* counted;
  };
  const FileImport file_imports[] = {
      {"import-time-sheets-csv", "tabeles.csv", WriteTimeSheetCsv,
       [] { ImportCsvTimeSheetFile(OpenMonth()); }, "A_IZM WHERE ISIM = 23"},
      {"import-time-sheets-dbf", "tabeles.dbf", WriteTimeSheetDbase, ImportDbaseTimeSheetFile,
       "A_IZM WHERE ISIM = 23"},
      {"import-booklets", "gramatinas.xml", WriteBookletFile, ImportTaxBookletFile,
       "A_IZM WHERE ISIM = 21 AND YESNO4 = 'T' AND NEAPL_MIN = 250"},
      {"import-sick-leaves", "lapas.xml", WriteSickLeaveFile, ImportSickLeaveFile,
       "A_IZM WHERE ISIM = 3"},
  };
  const FileImport* file_import = nullptr;
  for (const FileImport& each : file_imports) {
    if (command == each.command) file_import = &each;
  }
  const bool imports_workbook = command == "import-cards" || command == "import-pay-lines-long" ||
                                command == "import-payments";
  const qsizetype plain_size = imports_workbook ? 3 : 2;
  if (arguments.size() < plain_size || (arguments.size() - plain_size) % 2 != 0) return kWrongUse;
  std::optional<Tripwire> tripwire;
  std::optional<RecordTripwire> record_tripwire;
  QString source;
  for (qsizetype option = plain_size; option < arguments.size(); option += 2) {
    const QString& value = arguments[option + 1];
    if (arguments[option] == "--kill-at-line" && !tripwire &&
        (command == "calculate" || command == "close" || imports_workbook || file_import)) {
      bool number = false;
      tripwire.emplace(value.toInt(&number));
      if (!number) return kWrongUse;
    } else if (arguments[option] == "--kill-after-records" && !record_tripwire &&
               imports_workbook) {
      bool number = false;
      record_tripwire.emplace(value.toInt(&number));
      if (!number) return kWrongUse;
    } else if (arguments[option] == "--source" && source.isEmpty() && file_import) {
      source = value;
    } else {
      return kWrongUse;
    }
  }
  if (imports_workbook) {
    user.file = arguments[2];
    std::function<void()> sheet_import = ImportArchiveCards;
    if (command == "import-pay-lines-long") sheet_import = ImportArchivePayLinesLong;
    if (command == "import-payments") {
      sheet_import = [] {
        const Row bonus =
            Db().SelectOne("SELECT ISN, SIFRS, PM, NOS FROM N_SIFRS WHERE SIFRS = 'PM'");
        ImportPayments(
            {bonus.Int("ISN"), bonus.Text("SIFRS"), bonus.Text("PM"), bonus.Text("NOS")});
      };
    }
    return Measure(
        path,
        [&] {
          sheet_import();
          return true;
        },
        user);
  }
  if (file_import) {
    const PrivateFolder folder;
    user.file = source.isEmpty() ? folder.File(file_import->file) : source;
    OpenCompany(path);
    const bool writes = !QFile::exists(user.file);
    const int employees = writes ? file_import->write(user.file) : 0;
    const QString count = QString("SELECT COUNT(*) FROM ") + file_import->counted;
    DataUnitXE().ClosetDatabaseXE();
    return Measure(
        path,
        [&] {
          file_import->import();
          return !writes || Db().SelectValue(count).toInt() >= employees;
        },
        user);
  }
  if (command == "calculate") return Measure(path, CalculateForAll, user);
  if (command == "close")
    return Measure(
        path, [] { return NoslVudu(); }, user);
  if (command == "close-calculated") {
    return Measure(
        path, [] { return NoslVudu(); }, user, [] { CalculateForAll(); });
  }
  if (command == "close-calculation") return Measure(path, CloseCalculation, user);
  if (command == "cancel")
    return Measure(
        path, [] { return AtcVudu(); }, user);
  if (command == "recalculate") return Measure(path, RecalculateFirst, user);
  if (command == "advance") {
    return Measure(
        path, [] { return ReplaceBy(CalculationKind::Advance); }, user);
  }
  if (command == "interim") {
    return Measure(
        path, [] { return ReplaceBy(CalculationKind::Interim); }, user);
  }
  if (command == "calculate-when-changed") return Measure(path, CalculateWhenChanged, user);
  if (command == "declaration") return Measure(path, MakeDeclaration, user);
  if (command == "bank-list") return Measure(path, ReadBankList, user);
  if (command == "bank-file") return Measure(path, WriteBankFile, user);
  if (command == "time-table") return Measure(path, ReadTimeTable, user);
  if (command == "time-rules") return Measure(path, CheckTimeRules, user);
  if (command == "sick-leave-list") return Measure(path, ListSickLeaves, user);
  if (command == "overtime") return Measure(path, ReadOvertime, user, MakeOvertimePeriods);
  if (command == "labour-survey") return Measure(path, WriteLabourSurvey, user);
  if (command == "labour-survey-printout") return Measure(path, PrintLabourSurvey, user);
  if (command == "pay-structure") return Measure(path, WritePayStructureSurvey, user);
  if (command == "pay-structure-printout") return Measure(path, PrintPayStructureSurvey, user);
  if (command == "territory-tax") return Measure(path, PrintTaxByTerritory, user);
  if (command == "non-resident-file") {
    return Measure(path, WriteNonResidentFile, user, MakeNonResidents);
  }
  if (command == "non-resident-printout") {
    return Measure(path, PrintNonResidents, user, MakeNonResidents);
  }
  if (command == "notices-file") return Measure(path, WriteNoticesFiles, user);
  if (command == "notices-printout") return Measure(path, PrintNotices, user);
  if (command == "car-file") return Measure(path, WriteCarFile, user);
  if (command == "postings-workbook") return Measure(path, ExportWorkbook, user, AddPostingRules);
  if (command == "postings-xml") return Measure(path, ExportXml, user, AddPostingRules);
  // The open month is calculated first, untimed.
  const auto calculated = [](const std::function<void()>& prepare) {
    return [prepare] {
      prepare();
      CalculateForAll();
    };
  };
  if (command == "postings-scala") {
    return Measure(path, ExportScala, user, calculated(AddPostingRules));
  }
  if (command == "postings-sap") return Measure(path, ExportSap, user, calculated(AddPostingRules));
  if (command == "postings-hansa") {
    return Measure(path, ExportHansa, user, calculated(AddHansaAccounts));
  }
  if (command == "wage-tax-notice") return Measure(path, MakeWageTaxNotice, user);
  if (command == "import-pay-lines") {
    const PrivateFolder folder;
    user.file = folder.File("izmaksas.xlsx");
    OpenCompany(path);
    const int cards = WritePayLinesWorkbook(user.file);
    const int lines_before = Db().SelectValue("SELECT COUNT(*) FROM A_ARCPPM").toInt();
    DataUnitXE().ClosetDatabaseXE();
    return Measure(
        path,
        [&] {
          ImportArchivePayLinesLong();
          const int lines = Db().SelectValue("SELECT COUNT(*) FROM A_ARCPPM").toInt();
          return lines - lines_before == 5 * cards;
        },
        user);
  }
  if (command == "vacation-pay") return Measure(path, PrintVacationPay, user);
  if (command == "sick-pay") return Measure(path, PrintSickPay, user);
  if (command == "average-earnings") return Measure(path, PrintAverageEarnings, user);
  if (command == "vacation-reserve") return Measure(path, PrintVacationReserve, user);
  if (command == "user-report") {
    // The report database is made beside the company's, before the clock starts.
    OpenCompany(path);
    const bool connected = CheckFreeData();
    DataUnitXE().ClosetDatabaseXE();
    if (!connected) return EXIT_FAILURE;
    return Measure(path, RunUserReport, user);
  }
  if (command == "user-report-template") {
    OpenCompany(path);
    const bool connected = CheckFreeData();
    DataUnitXE().ClosetDatabaseXE();
    if (!connected) return EXIT_FAILURE;
    return Measure(path, PrintUserReportThroughTemplate, user, RunUserReportForTemplate);
  }
  if (command == "add-photos") return AddPhotos(path);
  if (command == "user-report-photos") {
    OpenCompany(path);
    const bool connected = CheckFreeData();
    DataUnitXE().ClosetDatabaseXE();
    if (!connected) return EXIT_FAILURE;
    return Measure(path, PrintPhotographed, user, ReadPhotographed);
  }
  return kWrongUse;
}  // namespace

}  // namespace
}  // namespace meldrux

int main(int argc, char** argv) {
  // Printouts measure their text, which takes the fonts of a screen; none needs to be shown.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Widgets too: a picture is measured as the photo window shows it.
  const QApplication application(argc, argv);
  int status = meldrux::kWrongUse;
  const bool ended_well =
      meldrux::Guarded([&] { status = meldrux::Run(QCoreApplication::arguments().mid(1)); });
  if (status == meldrux::kWrongUse) std::cerr << meldrux::kUsage;
  return ended_well ? status : EXIT_FAILURE;
}
