#include "reports/state/ui/contribution_printout.h"

#include "core/currency.h"
#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/printouts.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

using namespace print;
using Line = ContributionLine;

constexpr char kTitle[] =
    "Ziņojums par valsts sociālās apdrošināšanas obligātajām iemaksām no darba ņēmēju darba "
    "ienākumiem, iedzīvotāju ienākuma nodokli un uzņēmējdarbības riska valsts nodevu pārskata "
    "mēnesī";

constexpr std::array kCategories = {
    "darba ņēmēji, kuri ir apdrošināmi atbilstoši visiem valsts sociālās apdrošināšanas veidiem",
    "darba ņēmēji, kuri ir pakļauti valsts pensiju apdrošināšanai, invaliditātes apdrošināšanai, "
    "maternitātes un slimības apdrošināšanai, vecāku apdrošināšanai un sociālajai apdrošināšanai "
    "pret nelaimes gadījumiem darbā un arodslimībām (darba ņēmēji, kuri ir izdienas pensijas "
    "saņēmēji vai invalīdi – valsts speciālās pensijas saņēmēji)",
    "darba ņēmēji, kuri ir pakļauti valsts pensiju apdrošināšanai, maternitātes un slimības "
    "apdrošināšanai, vecāku apdrošināšanai un sociālajai apdrošināšanai pret nelaimes gadījumiem "
    "darbā un arodslimībām (darba ņēmēji, kuri ir sasnieguši vecumu, kas dod tiesības saņemt "
    "valsts vecuma pensiju, un darba ņēmēji, kuriem ir piešķirta valsts vecuma pensija ar "
    "atvieglotiem noteikumiem)",
    "darba ņēmēji, kuri saskaņā ar tiesas spriedumu vai attiecīgās valsts pārvaldes iestādes "
    "pieņemtu pārvaldes lēmumu atjaunoti darbā un kuriem izmaksāta atlīdzība par darba piespiedu "
    "kavējumu vai kuriem saskaņā ar tiesas spriedumu vai attiecīgās valsts pārvaldes iestādes "
    "pieņemtu pārvaldes lēmumu izmaksāti laikus neizmaksātie darba ienākumi",
    "personas, kuras nav obligāti sociāli apdrošinātas",
    "darba ņēmēji, kuri tiek nodarbināti brīvības atņemšanas soda izciešanas laikā un ir pakļauti "
    "valsts pensiju apdrošināšanai, invaliditātes apdrošināšanai un apdrošināšanai pret bezdarbu",
    "darba ņēmēji, kuri tiek nodarbināti brīvības atņemšanas soda izciešanas laikā un ir pakļauti "
    "valsts pensiju apdrošināšanai (darba ņēmēji, kuri sasnieguši vecumu, kas dod tiesības saņemt "
    "valsts vecuma pensiju, un darba ņēmēji, kuriem ir piešķirta valsts vecuma pensija ar "
    "atvieglotiem noteikumiem)"};

// The box of the form that a group is reported under, counted from 1.
int CategoryOf(ContributionGroup group) {
  switch (group) {
    case ContributionGroup::ServicePensioners:
      return 2;
    case ContributionGroup::OldAgePensioners:
      return 3;
    case ContributionGroup::Leavers:
    case ContributionGroup::Under15:
      return 5;
    default:
      return 1;
  }
}

Box Labelled(const QString& label, const QString& value) {
  return Phrase({label, Text(value).Bold()});
}

Box Heading(QDate month, const Record& company) {
  const QString period =
      QString("%1.g. %2").arg(month.year()).arg(MonthName(month.month(), MonthForm::Locative));
  return Down({Text("3. pielikums\nMinistru kabineta\n2010.gada 7.septembra\nnoteikumiem Nr.827")
                   .Size(8)
                   .Right(),
               Labelled("Nodokļu maksātāja kods", company.Text("REG_NR")), Gap(2),
               Text(company.Text("NOS")).Bold().Centre().Middle().Height(7).Frame(),
               Text("Darba devēja nosaukums vai vārds un uzvārds").Size(8).Centre(), Gap(3),
               Text(kTitle).Size(12).Bold().Centre(), Gap(1), Text(period).Size(11).Bold().Centre(),
               Gap(2), Labelled("Darba ienākumu izmaksas datums", company.Text("ALGAS_DAT")),
               Gap(2)});
}

Box Categories(int ticked) {
  Box boxes = Down().Size(7.5);
  for (int number = 1; const char* text : kCategories) {
    boxes.Add(Across({Text(number++ == ticked ? "[X]" : "[ ]").Bold().Width(8), text}));
  }
  return boxes.Add(Gap(3));
}

auto Insured(double Line::*amount) {
  return [amount](const Line& line) { return line.under_15 ? Text("--").Right() : line.*amount; };
}

auto IfAny(std::optional<double> Line::*amount) {
  return [amount](const Line& line) { return line.*amount ? Box(*(line.*amount)) : Box(); };
}

// The rows of these columns are written without the thousands' blank and with their zeros.
auto TotalAsMoney(double Line::*amount, bool blank_zero) {
  return [=](Table<Line>::Span lines) {
    return Number(Sum(lines, amount), kMoney).BlankZero(blank_zero);
  };
}

void DeclareColumns(Table<Line>& table, Currency currency, const QString& contributions_day) {
  const QString unit = currency == Currency::Euro ? " (EUR)" : " (latos)";
  table.RowNumbers("Nr.\np.k.");
  table.Column("Personas kods vai reģistrācijas numurs", &Line::personal_code).NoWrap();
  table.Column("Vārds, uzvārds",
               [](const Line& line) { return line.first_name + " " + line.surname; });
  table.Column("Darba ienākumi" + unit, Insured(&Line::income))
      .Mask("#0.00")
      .Total(TotalAsMoney(&Line::income, /*blank_zero=*/false));
  table.Column("Aprēķinātās VSA obligātās iemaksas" + unit, Insured(&Line::contributions))
      .Mask(kMoney)
      .Total();
  table.Column("Precizētie darba ienākumi (+ vai -)" + unit, Insured(&Line::corrected_income))
      .Mask("#0.00")
      .Total(TotalAsMoney(&Line::corrected_income, /*blank_zero=*/true));
  table
      .Column("Precizētās aprēķinātās VSA oblig. iemaksas\n(+ vai -)" + unit,
              Insured(&Line::corrected_contributions))
      .Mask(kMoney)
      .BlankZero()
      .Total();
  table.Column("Ieturētais iedzīvotāju ienākuma nodoklis" + unit, IfAny(&Line::income_tax))
      .Mask("0.00")
      .Total();
  table.Column("Uzņēmēj-darbības riska valsts nodeva" + unit, IfAny(&Line::risk_duty))
      .Mask("0.00")
      .Total();
  table
      .Column("Obligāto iemaksu veikšanas datums",
              [contributions_day](const Line&) { return contributions_day; })
      .Centre();
  table.Column("Nostrādāto stundu skaits mēnesī", &Line::hours).Mask(kMoney).BlankZero();
}

Box Signature(const Record& company) {
  const QDate today = Today();
  const QString date =
      QString("%1.gads %2.%3").arg(today.year()).arg(today.day()).arg(MonthName(today.month()));
  return Down({Gap(6), Grid({32, 0, 20}, {{"Amats", company.Text("VAD_AMATS")},
                                          {"Vārds, uzvārds", company.Text("VADITAJS")},
                                          {Text("Paraksts").Height(8).Bottom(),
                                           Text("________________________").Bottom()},
                                          {"Datums:", date},
                                          {"Tālruņa numurs:", company.Text("TALRUNIS"), "Z.v."}})});
}

}  // namespace

Printout Report_SocNod(const ContributionRequest& request, std::vector<ContributionLine> lines) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();

  Printout printout({.title = "VSA obligātās iemaksas"});
  printout.SetPageFooter(StandardFooter());
  printout.Add(Heading(request.month, company));
  printout.Add(Categories(CategoryOf(request.group)));

  Table table(std::move(lines));
  table.ruling = Ruling::Grid;
  table.first_column_number = 1;
  table.Size(8).Captions().Size(7).Bold(false);
  DeclareColumns(table, MonthCurrency(request.month), company.Text("SN_DAT"));
  table.Totals("KOPĀ");
  printout.Add(table);

  printout.Add(Signature(company));
  return printout;
}

}  // namespace meldrux
