#include "core/data_module.h"
#include "reports/surveys/ui/survey_form.h"
#include "reports/surveys/ui/survey_printouts.h"

namespace meldrux {
namespace {

using namespace print;
using namespace survey_form;
using Cells = std::vector<Box>;

const std::vector<double> kColumns = {88, 17, 14, 22, 22, 22};

constexpr std::array kGroups = {
    "Vadītāji",
    "Vecākie speciālisti",
    "Speciālisti",
    "Kalpotāji",
    "Pakalpojumu un tirdzniecības darbinieki",
    "Kvalificēti lauksaimniecības, mežsaim- niecības un zivsaimniecības darbinieki",
    "Kvalificēti strādnieki un amatnieki",
    "Iekārtu un mašīnu oeperatori un istrādājumu montieri",
    "Vienkāršās profesijas",
    "Militārās profesijas"};

// The three columns of a row: the total, full time and part time.
Cells Split(std::optional<SplitFigure> figure) {
  if (!figure) return {Figure({}), Figure({}), Figure({})};
  return {Figure(figure->total), Figure(figure->FullTime()), Figure(figure->part_time)};
}

Cells TotalOnly(std::optional<int> value) { return {Figure(value), Crossed(), Crossed()}; }

Box Line(const QString& caption, const QString& unit, const QString& code, Cells values) {
  Cells cells = {Text(caption).Size(8), Text(unit).Centre().Middle(), Text(code).Centre().Middle()};
  for (Box& value : values) cells.push_back(std::move(value));
  return FramedGrid(kColumns, {std::move(cells)});
}

Box Captions(const QString& second) {
  return FramedGrid(kColumns,
                    {{Text("").Centre(), Text("Mēr-vienība").Centre(), Text("Rindas kods").Centre(),
                      Text("Kopā").Centre(), Text("t.sk. faktiski strādāja").Centre().Span(2)},
                     {Text("A").Centre(), Text("B").Centre(), Text("C").Centre(),
                      Text("1").Centre(), Text("2").Centre(), Text("3").Centre()},
                     {Box(), Box(), Box(), Box(), Text(second).Centre(),
                      Text("nepilnu darba laiku").Centre()}})
      .Size(8);
}

Box Months(const QString& caption, const QString& unit, const QStringList& codes,
           const MonthFigures& figures, bool split = true) {
  Box rows = Down({Text(caption).Size(8).Bold()});
  const std::array names = {"1.mēnesī", "2.mēnesī", "3.mēnesī"};
  for (int i = 0; i < 3; ++i) {
    rows.Add(
        Line(names[i], unit, codes[i], split ? Split(figures[i]) : TotalOnly(figures[i].total)));
  }
  return rows;
}

Box FirstPage(const LabourSurvey& survey, const Record& company) {
  Cells quarters;
  for (int quarter = 1; quarter <= 4; ++quarter) {
    const char* numeral[] = {"I", "II", "III", "IV"};
    quarters.push_back(
        Text(quarter == survey.quarter ? numeral[quarter - 1] : "").Bold().Centre().Middle());
  }
  return Down({Text(kBureau).Bold().Centre(), Gap(10), Text("2-darbs").Size(16).Bold().Right(),
               Text("PĀRSKATS PAR DARBU").Size(16).Bold().Centre(),
               Text("ceturkšņa").Size(12).Centre(),
               Text("Iesniedz līdz 15.datumam pēc pārskata ceturkšņa").Centre(), Gap(6),
               Across({Text(QString::number(survey.year) + ". gada pārskata ceturksnis:")
                           .Bold()
                           .Width(70)
                           .Middle(),
                       FramedGrid({10, 10, 10, 10}, {quarters}).Height(8).Width(40), Box()}),
               Gap(8),
               Respondent({{"Nosaukums", company.Text("NOS")},
                           {"Adrese", company.Text("ADRESE")},
                           {"", company.Text("ADRESE2")},
                           {"Tālrunis", company.Text("TALRUNIS")},
                           {"Reģistrācijas numurs", company.Text("REG_NR")}}),
               Gap(6), Text("Kontaktpersona").Bold(),
               Respondent({{"Vārds, uzvārds", company.Text("GRAMATVEDE")},
                           {"Tālrunis:", company.Text("TALRUNIS")}}),
               Gap(10), Text(kElectronic).Size(9), Gap(3), Text(kConfidential).Size(9)});
}

Box SecondPage(const LabourSurvey& s) {
  return Down({
      Heading("1. DATI PAR DARBA ŅĒMĒJIEM, PAR KURIEM JĀVEIC DARBA LAIKA UZSKAITE"),
      Heading("1.1. DARBA ŅĒMĒJU SKAITS DARBA ATTIECĪBĀS (IESKAITOT NEREZIDENTUS)"),
      Captions("pilnu darba laiku"),
      Line("Darba ņēmēju skaits ceturkšņa pirmajā kalendārajā darba dienā", "cilvēki", "1110",
           TotalOnly(s.on_first_day)),
      Line("Darba ņēmēju skaits ceturkšņa pēdējā kalendārajā darba dienā", "cilvēki", "1140",
           TotalOnly(s.on_last_day)),
      Line("t.sk. darbinieku skaits pamatdarbā (ar algas nodokļa grāmatiņām)", "cilvēki", "1141",
           TotalOnly(s.main_job)),
      Line("darbinieku skaits blakus darbā (bez algas nodokļa grāmatiņām)", "cilvēki", "1142",
           TotalOnly(s.second_job)),
      Line("no 1140.rindas – bērna kopšanas atvaļinājumā", "cilvēki", "1144",
           TotalOnly(s.child_care)),
      Line("no 1140.rindas - nerezidenti", "cilvēki", "1145", TotalOnly(s.non_residents)),
      Heading("1.3. NOSTRĀDĀTAIS UN APMAKSĀTAIS LAIKS"),
      Months("Faktiski nostrādātās stundas", "stundas", {"1310", "1320", "1330"}, s.hours_worked),
      Months("Nenostrādātās, bet apmaksātās stundas (ikgadējie atvaļinājumi, darbnespējas lapas A "
             "u.c.)",
             "stundas", {"1340", "1350", "1360"}, s.hours_not_worked),
      Heading("1.4. DARBA SAMAKSA"),
      Months("Darba ņēmēju skaits, kam aprēķināta darba samaksa", "cilvēki",
             {"1410", "1420", "1430"}, s.paid_on_paper),
      Months("Aprēķinātā bruto darba samaksa", "EUR", {"1440", "1450", "1460"}, s.gross),
      Line("Aprēķinātā bruto darba samaksa kopā par ceturkšņa mēnešiem", "EUR", "1470",
           Split(s.QuarterGross())),
      Line("t.sk. regulārā darba samaksa, ko aprēķina katru mēnesi", "EUR", "1471",
           TotalOnly(s.regular)),
      Line("samaksa par ikgadējo atvaļinājumu un papildatvaļinājumu; dīkstāves un citu "
           "nenostrādāto dienu apmaksa",
           "EUR", "1473", TotalOnly(s.vacation + s.unworked)),
      Line("neregulāra darba samaksa, ko neaprēķina katru mēnesi (ceturkšņa, pusgada, gada "
           "prēmijas, prēmijas svētkos, 13. alga u.c.); piemaksas pie atvaļinājuma, atvaļinājuma "
           "pabalsts; kompensācija par neizmantot atvaļinājumu",
           "EUR", "1474", TotalOnly(s.Irregular())),
      Line("darbnespējas lapu A samaksa", "EUR", "1477", TotalOnly(s.sick_pay)),
      Line("no 1470.rindas - aprēķinātā neto darba samaksa", "EUR", "1480", TotalOnly(s.net)),
      Line("no 1470.rindas - nerezidentiem aprēķinātā bruto darba samaksa", "EUR", "1490",
           TotalOnly(s.non_resident_pay)),
      Line("no 1470.rindas - darba samaksai saņemtās subsīdijas", "EUR", "1499", TotalOnly(0)),
  });
}

Box Contractors(const LabourSurvey& s) {
  const std::vector<double> widths = {78, 14, 22, 22, 22, 27};
  return FramedGrid(
             widths,
             {{Text("").Centre(), Text("Rindas kods").Centre(),
               Text("Nodarbināto skaits pa ceturkšņa mēnešiem").Centre().Span(3),
               Text("Aprēķinātā bruto darba samaksa kopā par ceturkšņa mēnešiem, euro").Centre()},
              {Box(), Box(), Text("1.mēn.").Centre(), Text("2.mēn.").Centre(),
               Text("3.mēn.").Centre(), Box()},
              {Text("Personas, kuras strādā uz uzņēmuma līguma pamata").Size(8),
               Text("2140").Centre(), Figure(s.contractors[0]), Figure(s.contractors[1]),
               Figure(s.contractors[2]), Figure(s.contractor_pay)}})
      .Size(8);
}

Box Cost(const QString& caption, const QString& code, std::optional<int> value) {
  return FramedGrid({123, 14, 48}, {{Text(caption).Size(8), Text(code).Centre(), Figure(value)}});
}

Box ThirdPage(const LabourSurvey& s) {
  const auto women = s.women;
  const std::optional<MonthFigures> women_paid = women ? std::optional(women->paid) : std::nullopt;
  Box women_rows = Down({Text("Sieviešu skaits, kam aprēķināta darba samaksa").Size(8).Bold()});
  const std::array months = {"janvārī", "februārī", "martā"};
  for (int i = 0; i < 3; ++i) {
    women_rows.Add(Line(months[i], "cilvēki", QString::number(1630 + 10 * i),
                        Split(women_paid ? std::optional((*women_paid)[i]) : std::nullopt)));
  }
  return Down({
      Heading("1.5. DATI PAR DARBA ŅĒMĒJIEM, KURI NAV BIJUŠI DARBA ATTIECĪBĀS PILNU MĒNESI"),
      Text("(no 1.3. un 1.4. sadaļas - nav nostrādājuši pilnu mēnesi sakarā ar pieņemšanu vai "
           "atlaišanu no darba)")
          .Size(8),
      Captions("normālo darba laiku"),
      Months("Darba ņēmēju skaits", "cilvēki", {"1510", "1520", "1530"}, s.part_month_people),
      Months("Faktiski nostrādātās stundas", "stundas", {"1540", "1550", "1560"},
             s.part_month_hours),
      Heading("1.6. DATI PAR SIEVIETĒM (aizpilda tikai par 1.ceturksni)"),
      Line("Faktiski nostrādātās stundas sievietēm kopā 1.ceturksnī (no 1310. līdz 1330.rindai)",
           "stundas", "1610", Split(women ? std::optional(women->hours_worked) : std::nullopt)),
      Line("Nenostrādātās, bet apmaksātās stundas sievietēm kopā 1. ceturksnī", "stundas", "1620",
           Split(women ? std::optional(women->hours_not_worked) : std::nullopt)),
      women_rows,
      Line("Aprēķinātā bruto darba samaksa sievietēm kopā par 1.ceturksni", "EUR", "1660",
           Split(women ? std::optional(women->gross) : std::nullopt)),
      Heading("2.iedaļa. DATI PAR PĀRĒJIEM NODARBINĀTAJIEM (neietvert 1.iedaļā uzrādītos darba "
              "ņēmējus)"),
      Contractors(s),
      Heading("3.iedaļa. CITAS DARBA DEVĒJA IZMAKSAS"),
      FramedGrid({123, 14, 48},
                 {{Text("").Centre(), Text("Rindas kods").Centre(), Text("Euro").Centre()}})
          .Size(8),
      Cost("Darba devēja valsts sociālās apdrošināšanas obligātās iemaksas", "310", {}),
      Cost("t.sk. par darba ņēmējiem, par kuriem jāveic darba laika uzskaite", "311", {}),
      Cost("Darba devēja brīvprātīgās sociālās apdrošināšanas iemaksas par nodarbinātajiem "
           "(pensiju, veselības, dzīvības un nelaimes gadījumu apdrošināšana)",
           "330", s.pension_schemes),
      Cost("Darba devēja izmaksātie pabalsti un kompensācijas esošajiem un bijušajiem "
           "darbiniekiem",
           "340", s.benefits),
      Cost("Atlaišanas pabalsti (bruto)", "350", s.severance),
      Cost("t.sk. atlaišanas pabalsti darbinieku skaita samazināšanas dēļ", "351", {}),
  });
}

Box FourthPage(const LabourSurvey& s) {
  const std::vector<double> widths = {103, 14, 34, 34};
  std::vector<Cells> jobs = {
      {Text("Profesiju pamatgrupas").Centre(), Text("Rindas kods").Centre(),
       Text("Aizņemto darbvietu skaits\n(1140.rindas 1.aile - 1144.rindas 1. aile + 2120.rindas "
            "3.aile + 2130.rindas 3.aile)")
           .Centre(),
       Text("Brīvo darbvietu skaits").Centre()},
      {Text("Pavisam").Bold(), Text("400").Centre(), Figure(s.OccupiedJobs()), Box()}};
  for (int group = 1; group <= 10; ++group) {
    jobs.push_back({Text(QString("%1. %2").arg(group).arg(kGroups[group - 1])),
                    Text(QString::number(400 + group)).Centre(), Figure(s.occupied_jobs[group]),
                    Box()});
  }
  return Down({
      Cost("Darba devēja izdevumi darbinieku apmācībai", "380", {}),
      Cost("Citas darba devēja izmaksas", "390", {}),
      Heading("4. AIZŅEMTO UN BRĪVO DARBVIETU SKAITS PA PROFESIJU PAMATGRUPĀM"),
      FramedGrid(widths, std::move(jobs)).Size(8),
      Heading("5. STREIKI"),
      Cost("Streikojošo darba ņēmēju skaits", "510", {}),
      Cost("Streiku skaits", "520", {}),
      Cost("Streika dēļ nenostrādātās stundas", "530", {}),
      Gap(4),
      Cost("Cik laika (stundās) aizņēma šā pārskata aizpildīšana?", "", {}),
      Signature("Vadītājs"),
  });
}

}  // namespace

Printout LabourSurveyPrintout(const LabourSurvey& survey) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  Printout printout({.title = "Ceturkšņa pārskats par darbu", .font = kSansSerif, .size = 9});
  printout.SetPageFooter([](int page) {
    const QString continued = page == 2 || page == 3 ? " (turpinājums)" : "";
    return page == 1 ? Box() : Text(QString::number(page) + continued).Size(8).Right();
  });
  printout.Add(FirstPage(survey, company));
  printout.NewPage();
  printout.Add(Down({Text("Konsultācijas par pārskata aizpildīšanu sniedz Centrālās statistikas "
                          "pārvaldes speciālisti")
                         .Size(8)
                         .Italic(),
                     SecondPage(survey)}));
  printout.NewPage();
  printout.Add(ThirdPage(survey));
  printout.NewPage();
  printout.Add(FourthPage(survey));
  return printout;
}

}  // namespace meldrux
