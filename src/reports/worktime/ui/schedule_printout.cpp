#include "reports/worktime/ui/schedule_printout.h"

#include "core/months.h"
#include "core/ui/printouts.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

using namespace print;

constexpr int kMostDays = 31;
constexpr double kNameWidth = 55;
constexpr double kDayTextSize = 7;
constexpr double kCountWidth = 11;

// What sets one layout apart from the others.
struct Layout {
  enum class Name { Full, Initial };

  Name name;
  bool bold_name;
  bool position;
  bool days_beside_name;
  bool sums;    // The row's hours, the hourly rate and the pay for them.
  bool counts;  // Worked days and hours, and the days away by kind.
};

constexpr std::array<Layout, 4> kLayouts = {{
    {.name = Layout::Name::Full, .bold_name = true, .position = true},
    {.name = Layout::Name::Initial, .bold_name = true, .position = true, .sums = true},
    {.name = Layout::Name::Initial, .bold_name = false, .position = true, .counts = true},
    {.name = Layout::Name::Full, .bold_name = true, .days_beside_name = true},
}};

// A row as it is printed.
struct Line {
  WorkTimeRow row;
  QStringList cells;
  DayCounts counts;
  double hours = 0;  // With the piecework counted as hours, in the layout of counts.
};

constexpr std::array<const char*, 9> kLegend = {
    "1. Nostrādātās dienas (kopā)",
    "2. Nostrādātās stundas (kopā)",
    "3. Nakts stundas",
    "4. Virsstundas",
    "5. Brīvdienu un svētku stundas",
    "6. Neattaisnoti (NN)",
    "7. Darba nespējas lapa (SL, SB)",
    "8. Atvaļinājums (AT, BK, GR, BA, KM, MA)",
    "9. Citi gadījumi (SE, CT)",
};

class Schedule {
 public:
  Schedule(const ScheduleRequest& request, std::vector<WorkTimeRow> rows)
      : request_(request), layout_(kLayouts[static_cast<int>(request.form)]) {
    if (request.form == ScheduleForm::Plain && request.signatures) {
      layout_.name = Layout::Name::Initial;
    }
    for (WorkTimeRow& row : rows) {
      Line& line = lines_.emplace_back(Line{.row = std::move(row)});
      for (int day = 1; day <= kMostDays; ++day) {
        line.cells << (line.row.services ? QString() : BuildDays(line.row, request.month, day));
      }
      line.counts = CountDays(line.row, request.month);
      line.hours = line.counts.hours + (layout_.counts ? line.row.extra_hours : 0);
    }
  }

  Printout Make() {
    Printout printout =
        LetterheadPrintout({.title = QString("Darba laika uzskaites tabula - %1.g. %2")
                                         .arg(request_.month.year())
                                         .arg(MonthName(request_.month.month())),
                            .paper = Paper::A4Landscape},
                           {.notes = {request_.units}});
    Table<Line> table(std::move(lines_));
    table.Size(8);
    width_ = printout.width();
    table.GroupBy([](const Line& line) { return line.row.unit; }).Heading([](const Line& line) {
      return line.row.unit_name;
    });
    DeclareColumns(table);
    if (layout_.counts) table.Totals("PAVISAM KOPĀ");
    printout.Add(table);
    if (layout_.counts) printout.Add(Legend());
    printout.Add(Signature());
    return printout;
  }

 private:
  QString NameOf(const WorkTimeRow& row) const {
    if (row.first_name.isEmpty()) return row.surname;
    if (layout_.name == Layout::Name::Full) return row.first_name + " " + row.surname;
    return row.first_name.left(1) + "." + row.surname;
  }

  void DeclareColumns(Table<Line>& table) {
    auto name = table.Column("Uzvārds", [this](const Line& line) { return NameOf(line.row); })
                    .Bold(layout_.bold_name);
    if (layout_.days_beside_name) {
      name.Width(kNameWidth);
      DeclareDays(table);
      return;
    }
    name.Width(kNameWidth);
    if (layout_.position) table.Column("Amats", [](const Line& line) { return line.row.position; });
    if (request_.form == ScheduleForm::Plain && request_.signatures) {
      table.Column("Paraksts", [](const Line&) { return QString(); }).Width(40);
    }
    if (layout_.sums) DeclareSums(table);
    if (layout_.counts) DeclareCounts(table);
    table.NextLine();
    DeclareDays(table);
  }

  void DeclareDays(Table<Line>& table) {
    const QDate end = MonthEnd(request_.month);
    // The cells are narrowed until a month of them fits beside the name.
    const double width = (width_ - (layout_.days_beside_name ? kNameWidth : 0)) / kMostDays;
    for (int day = 1; day <= kMostDays; ++day) {
      const QDate date = request_.month.addDays(day - 1);
      const QString caption =
          date <= end ? QString("%1|%2").arg(day).arg(WeekdayAbbrev(date)) : QString("|");
      table.Column(caption, [day](const Line& line) { return line.cells[day - 1]; })
          .Centre()
          .NoWrap()
          .Size(kDayTextSize)
          .Width(width);
    }
  }

  void DeclareSums(Table<Line>& table) {
    table.Column("Paraksts", [](const Line&) { return QString(); }).Width(30);
    table.Column("Pavisam", [](const Line& line) { return line.hours; }).Mask("0.00").Fit();
    table
        .Column("Likme",
                [](const Line& line) {
                  return line.row.hourly ? Number(line.row.rate, "#0.00#") : Box(" ");
                })
        .Fit();
    const QString sum_caption = request_.currency == Currency::Euro ? "Summa, EUR" : "Summa, Ls";
    table
        .Column(sum_caption,
                [](const Line& line) {
                  return line.row.hourly ? Number(line.row.rate * line.hours, "#0.00") : Box(" ");
                })
        .Fit();
  }

  void DeclareCounts(Table<Line>& table) {
    table.Column("D. a. / likme", [](const Line& line) { return Number(line.row.rate, "#0.00#"); })
        .Width(20);
    const QString worked = "Nostrādāts mēnesī|";
    const QString of_which = worked + "Tajā skaitā|";
    const QString away = "Neierašanās darbā|";
    const auto count = [&](const QString& caption, auto value) {
      table.Column(caption, value).Width(kCountWidth).Total();
    };
    count(worked + "1", [](const Line& line) { return line.counts.worked_days; });
    table.Column(worked + "2", [](const Line& line) { return line.hours; })
        .Mask("0.00")
        .Width(2 * kCountWidth)
        .Total();
    count(of_which + "3", [](const Line& line) { return line.row.night_hours; });
    count(of_which + "4", [](const Line& line) { return line.row.overtime_hours; });
    count(of_which + "5", [](const Line& line) { return line.row.holiday_hours; });
    count(away + "6", [](const Line& line) { return line.counts.unjustified; });
    count(away + "7", [](const Line& line) { return line.counts.sick; });
    count(away + "8", [](const Line& line) { return line.counts.away; });
    count(away + "9", [](const Line& line) { return line.counts.other; });
  }

  static Box Legend() {
    Box legend = Down({Gap(3), Text("Atšifrējums:").Bold()}).Size(8);
    for (int i = 0; i < static_cast<int>(kLegend.size()); ++i) {
      if (i == 2) legend.Add(Text("Tajā skaitā:").Italic());
      if (i == 5) legend.Add(Text("Darbā neierašanās dienas:").Italic());
      legend.Add(Text(kLegend[i]).Indent(4));
    }
    return legend;
  }

  static Box Signature() {
    const Row company = Db().SelectOne("SELECT VAD_AMATS, VADITAJS FROM N_ISI");
    return Down({Gap(8), Text(QString("%1: _____________________________ /%2/")
                                  .arg(company.Text("VAD_AMATS"), company.Text("VADITAJS")))
                             .Right()});
  }

  ScheduleRequest request_;
  Layout layout_;
  double width_ = 0;
  std::vector<Line> lines_;
};

}  // namespace

Printout SchedulePrintout(const ScheduleRequest& request, std::vector<WorkTimeRow> rows) {
  return Schedule(request, std::move(rows)).Make();
}

}  // namespace meldrux
