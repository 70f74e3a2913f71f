#include "core/data_module.h"
#include "platform/formats/latvian.h"
#include "reports/surveys/ui/survey_form.h"
#include "reports/surveys/ui/survey_printouts.h"

namespace meldrux {
namespace {

using namespace print;
using namespace survey_form;
using Employee = PayStructureEmployee;
using Staff = Table<Employee>;

constexpr std::array kAgreements = {"Ir darba koplīgums komercsabiedrībā vai iestādē",
                                    "Ir darba koplīgums, kas attiecas tikei uz vietējo vienību",
                                    "Ir darba koplīgums nozarē",
                                    "Ir darba koplīgums teritorijā",
                                    "Ir starpkonfederāciju darba koplīgums",
                                    "Nav darba koplīguma"};

constexpr char kTitle[] = "PĀRSKATS PAR DARBA SAMAKSAS STRUKTŪRU";
constexpr char kDeadline[] = "Iesniedz līdz 2015.gada 2.martam";
constexpr char kClosingNotes[] =
    "Darba samaksā ietver visus darba ņēmējam aprēķinātos maksājumus pirms nodokļu un sociālās "
    "apdrošināšanas iemaksu ieturēšanas.";

// A sum as it was summed, with its cents; nothing when there were no lines.
Box AsStored(std::optional<double> value) {
  return value ? Text(FormatNumber(*value)).Right() : Box();
}

Box TitleBlock(const PayStructureSurvey& survey, const Record& company, bool with_email) {
  std::vector<std::pair<QString, QString>> respondent = {{"Nosaukums", company.Text("NOS")},
                                                         {"Adrese", company.Text("ADRESE")},
                                                         {"Tālrunis", company.Text("TALRUNIS")}};
  if (with_email) respondent.emplace_back("E-pasts", company.Text("EMAIL_FROM"));
  respondent.emplace_back("Reģistrācijas numurs", company.Text("REG_NR"));
  return Down({Text(kBureau).Bold().Centre(), Gap(8), Text("5-darbs").Size(16).Bold().Right(),
               Text("VSPARK 10515007").Size(8).Right(), Text(kTitle).Size(15).Bold().Centre(),
               Text(survey.year_text + ". gadā").Size(12).Bold().Centre(), Gap(2),
               Text(kDeadline).Centre(), Gap(6), Respondent(respondent), Gap(4),
               Text("Pārskatu aizpildīja").Bold(),
               Respondent({{"Vārds, uzvārds", company.Text("GRAMATVEDE")},
                           {"Tālrunis", company.Text("TALRUNIS")}}),
               Gap(6), Text(kElectronic).Size(8), Gap(2), Text(kConfidential).Size(8)});
}

Box SectionA(const PayStructureSurvey& survey) {
  std::vector<std::vector<Box>> agreements = {{Text("Darba koplīguma veids").Bold(),
                                               Text("Rindas kods").Centre(),
                                               Text("Atzīme").Centre()}};
  for (int i = 0; i < 6; ++i) {
    agreements.push_back({Text(kAgreements[i]), Text(QString::number(11 + i)).Centre(),
                          Text(i == survey.agreement ? "1" : "  ").Centre()});
  }
  const std::vector<std::vector<Box>> general = {
      {Text("Vispārīgie dati").Bold(), Text("Rindas kods").Centre(), Text("Skaits").Centre()},
      {Text("Darba ņēmēju skaits 2014.gada 31.oktobrī"), Text("21").Centre(),
       Figure(survey.headcount)},
      {Text("t.sk. darba ņēmēji, par kuriem sniegti dati B sadaļā"), Text("22").Centre(),
       Figure(survey.headcount)},
      {Text("Dati sniegti par visiem (1) vai daļu (2) darba ņēmēju"), Text("23").Centre(),
       Figure(survey.selected ? 2 : 1)},
      {Text("Darba ņēmēju skaits uzņēmumā kopā 2014.gada 31.oktobrī"), Text("24").Centre(),
       Figure(survey.all_staff)}};
  return Down({Heading("A. ZIŅAS PAR UZŅĒMUMU"), Text("1. Darba koplīgums").Bold(),
               FramedGrid({0, 18, 18}, agreements), Gap(3), Text("2. Vispārīgie dati").Bold(),
               FramedGrid({0, 18, 18}, general), Gap(3),
               Text("2. Darba ņēmēji ir personas, kas strādā uz darba līguma pamata.\n"
                    "3. Ietver arī darba ņēmējus, kuri atrodas atvaļinājumā.\n"
                    "4. Ja dati sniegti par daļu darba ņēmēju, norāda, kā tie atlasīti.\n"
                    "5. Ietver visus uzņēmuma darba ņēmējus.")
                   .Size(8)});
}

// The A3 sheet heads its groups of columns with the form's own captions.
constexpr std::array kColumnGroups = {"Personas dati|", "2014.gads (1.janvāris–31.decembris)|",
                                      "2014.gada oktobris|"};
// The A4 form gives the profession a narrow column of its own, where a long name takes two lines
// and leaves the room for the other columns' captions.
constexpr double kA4ProfessionWidth = 42;

// Columns of section B from `first` to `last`, as the paper writes them.
void DeclareColumns(Staff& table, int first, int last, bool line_numbers, bool grouped) {
  const auto in = [&](int column) { return column >= first && column <= last; };
  const auto caption = [&](int column, const QString& text) {
    if (!grouped) return text;
    return kColumnGroups[column <= 9 ? 0 : column <= 14 ? 1 : 2] + text;
  };
  if (line_numbers && in(1)) table.RowNumbers(caption(1, "Nr."));
  if (in(2)) table.Column(caption(2, "Dzimums"), &Employee::sex).Centre();
  if (in(3)) {
    table.Column(caption(3, "Dzimšanas datums"), [](const Employee& e) {
      return e.born.isValid() ? e.born.toString("ddMMyyyy") : QString();
    });
  }
  if (in(4)) table.Column(caption(4, "Izglītība"), &Employee::education).Centre();
  if (in(5)) table.Column(caption(5, "Profesijas kods"), &Employee::profession_code);
  if (in(6)) {
    auto profession = table.Column(caption(6, "Profesija"), &Employee::profession);
    if (!grouped) profession.Width(kA4ProfessionWidth);
  }
  if (in(7)) {
    table
        .Column(caption(7, "Darba laiks"),
                [](const Employee& e) {
                  return e.part_time ? QString::number(*e.part_time) : QString();
                })
        .Centre();
  }
  if (in(8)) {
    table
        .Column(
            caption(8, "Līguma veids"),
            [](const Employee& e) { return e.contract ? QString::number(*e.contract) : QString(); })
        .Centre();
  }
  if (in(9)) table.Column(caption(9, "Darba stāžs, gadi"), &Employee::years_employed).Centre();
  if (in(10))
    table.Column(caption(10, "Bruto samaksa"), [](const Employee& e) { return AsStored(e.gross); });
  if (in(11)) {
    table.Column(caption(11, "t.sk. regulārā"),
                 [](const Employee& e) { return AsStored(e.regular); });
  }
  if (in(12)) table.Column(caption(12, "Mēneši ar samaksu"), &Employee::months_with_pay).Centre();
  if (in(13)) table.Column(caption(13, "Natūrā"), [](const Employee&) { return "0"; }).Centre();
  if (in(14)) {
    table.Column(caption(14, "Atvaļinājuma dienas"),
                 [](const Employee& e) { return AsStored(e.vacation_days); });
  }
  if (in(15)) {
    table.Column(caption(15, "Regulārā bruto samaksa"),
                 [](const Employee& e) { return AsStored(e.october_regular); });
  }
  if (in(16)) {
    table.Column(caption(16, "t.sk. par virsstundām"),
                 [](const Employee& e) { return AsStored(e.october_overtime); });
  }
  if (in(17)) {
    table.Column(caption(17, "t.sk. piemaksas par maiņu darbu"),
                 [](const Employee& e) { return AsStored(e.october_shifts); });
  }
  if (in(18)) {
    table.Column(caption(18, "Apmaksātās stundas"),
                 [](const Employee& e) { return AsStored(e.october_hours); });
  }
  if (in(19)) {
    table.Column(caption(19, "t.sk. virsstundas"),
                 [](const Employee& e) { return AsStored(e.october_overtime_hours); });
  }
  if (in(20)) {
    table
        .Column(caption(20, "Slimības lapa"),
                [](const Employee& e) { return e.october_sick_days ? "1" : " "; })
        .Centre();
  }
}

// Rows are as high as `heights` says, by their place in the list, when it says anything.
void AddStaff(Printout& printout, const PayStructureSurvey& survey, int first, int last,
              bool line_numbers, bool grouped = false, std::span<const double> heights = {}) {
  Staff table(survey.employees);
  table.ruling = Ruling::Grid;
  table.first_column_number = first;
  table.Size(8).Captions().Size(7);
  DeclareColumns(table, first, last, line_numbers, grouped);
  if (!heights.empty()) {
    table.OnRow([&table, heights](const Employee& employee, TableRow& row) {
      row.Height(heights[&employee - table.rows().data()]);
    });
  }
  printout.Add(table);
}

Printout FormPage(const QString& title, Paper paper = Paper::A4) {
  return Printout({.title = title, .paper = paper, .font = kSansSerif, .size = 9});
}

Box ClosingNotes(const Record& company) {
  return Down({Gap(4), Text(kClosingNotes).Size(8), Signature(company.Text("GRAMATVEDE"))});
}

// One of the three pages that section B takes on A4.
struct StaffPage {
  QString title, heading;
  int first, last;  // of the form's columns
};

// How high a page's heading, captions and rows come out by themselves.
struct Heights {
  double heading = 0, captions = 0;
  std::vector<double> rows;
};

Heights Measure(const PayStructureSurvey& survey, const StaffPage& page) {
  Printout scratch = FormPage(page.title);
  scratch.Add(Heading(page.heading));
  AddStaff(scratch, survey, page.first, page.last, /*line_numbers=*/page.first == 1);
  Heights heights;
  for (const Page& laid : scratch.pages()) {
    for (const Band& band : laid.bands) {
      if (band.role == Role::Body && heights.heading == 0) heights.heading = band.height;
      if (band.role == Role::ColumnHeader) heights.captions = band.height;
      if (band.role == Role::Detail) heights.rows.push_back(band.height);
    }
  }
  return heights;
}

// Only the personal-data page names the employees, by their line numbers, so the year's and
// October's pages must hold the same employees row for row. Each row is made as high as the
// highest of its three, and each page's heading with its captions as high as the highest, so that
// the three pages break alike and a row stands at the same height on all of them.
void AddSectionB(Printout& printout, const PayStructureSurvey& survey, const Record& company) {
  const std::array<StaffPage, 3> pages = {
      StaffPage{"B sadaļa", "B. ZIŅAS PAR DARBA ŅĒMĒJIEM", 1, 9},
      StaffPage{"B sadaļa, gads", survey.year_text + ".gads (1.janvāris–31.decembris)", 10, 14},
      StaffPage{"B sadaļa, oktobris", survey.year_text + ".gada oktobris", 15, 20}};

  std::array<Heights, 3> measured;
  double top = 0;
  std::vector<double> rows(survey.employees.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    measured[i] = Measure(survey, pages[i]);
    top = std::max(top, measured[i].heading + measured[i].captions);
    for (size_t row = 0; row < std::min(rows.size(), measured[i].rows.size()); ++row) {
      rows[row] = std::max(rows[row], measured[i].rows[row]);
    }
  }

  for (size_t i = 0; i < pages.size(); ++i) {
    const StaffPage& page = pages[i];
    Printout part = FormPage(page.title);
    // On every page, so that each says what it holds and all start their rows alike.
    const Box heading = Heading(page.heading).Height(top - measured[i].captions);
    part.SetPageHeader([heading](int) { return heading; });
    AddStaff(part, survey, page.first, page.last, /*line_numbers=*/page.first == 1,
             /*grouped=*/false, rows);
    if (&page == &pages.back()) part.Add(ClosingNotes(company));
    printout.Append(std::move(part));
  }
}

}  // namespace

Printout PayStructurePrintoutA4(const PayStructureSurvey& survey) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();

  Printout printout = FormPage("Pārskats par darba samaksas struktūru");
  printout.Add(TitleBlock(survey, company, /*with_email=*/false));

  Printout section_a = FormPage("A sadaļa");
  section_a.Add(SectionA(survey));
  printout.Append(std::move(section_a));

  AddSectionB(printout, survey, company);
  return printout;
}

Printout PayStructurePrintoutA3(const PayStructureSurvey& survey) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();

  Printout printout = FormPage("Pārskats par darba samaksas struktūru", Paper::A3Landscape);
  printout.Add(Across(
      {TitleBlock(survey, company, /*with_email=*/true), Gap(10).Width(10), SectionA(survey)}));
  printout.Add(Heading("B. ZIŅAS PAR DARBA ŅĒMĒJIEM"));
  AddStaff(printout, survey, 1, 20, /*line_numbers=*/true, /*grouped=*/true);
  printout.Add(ClosingNotes(company));
  return printout;
}

}  // namespace meldrux
