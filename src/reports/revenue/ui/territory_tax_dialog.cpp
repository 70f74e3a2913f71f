#include <QCheckBox>

#include "core/data_module.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/host/settings.h"
#include "reports/revenue/territory_tax.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/revenue/ui/revenue_printouts.h"
#include "reports/state/ui/row_editor.h"

namespace meldrux {
namespace {

using namespace print;

constexpr char kSettings[] = "Atsk";

Box Heading(const TerritoryTaxRequest& request, const Record& company) {
  const auto month = [](QDate date) { return date.toString("MM.yyyy"); };
  const auto line = [](const QString& label, const QString& value) {
    return std::vector<Box>{label, Text(value).Bold()};
  };
  return Down(
      {Across({CompanyLogo(), Down({Text(company.Text("NOS")).Size(14).Bold(),
                                    Text(request.selection.GetStrStrv("Struktūrvienība(s): "))})}),
       Gap(3),
       Grid({62, 0},
            {line("Taksācijas gads:", QString::number(request.last_month.year())),
             line("Periods:", month(request.first_month) + " - " + month(request.last_month)),
             line("Datums: ", FormatDate(Today())), line("Darba devējs:", company.Text("NOS")),
             line("Adrese:", company.Text("ADRESE")),
             line("Reģistrācijas Nr.:", company.Text("REG_NR")),
             line("Administratīvās teritorijas kods:", company.Text("TER_KODS")),
             line("Algas izmaksas datums:", company.Text("ALGAS_DAT"))}),
       Gap(3)});
}

// Who answers for the report and who made it, with lines to sign on.
Box Signatures(const Record& company) {
  constexpr char kLine[] = ": _____________________________";
  const auto person = [&](const QString& role, const QString& column) {
    return std::vector<Box>{role, QString(kLine) + " /", company.Text(column), "/"};
  };
  return Grid({52, 62, 55, 4}, {person("Atbildīgā amatpersona", "VADITAJS"),
                                person("Izpildītājs", "GRAMATVEDE"),
                                {"Izpildītāja tālruņa numurs", kLine, Box(), Box()}});
}

class TIenNodTerKodsForm : public ReportDialog {
 public:
  explicit TIenNodTerKodsForm(QWidget* owner);

 private:
  void CreateReport() override;

  QCheckBox* NobideCheckBox =
      Named<QCheckBox>("NobideCheckBox", "Nobīde ienākuma nodokļa maksājumos");
  QCheckBox* LabotCheckBox = Named<QCheckBox>("LabotCheckBox", "Pirms drukas - rediģēt");
};

TIenNodTerKodsForm::TIenNodTerKodsForm(QWidget* owner)
    : ReportDialog(owner, {.name = "IenNodTerKodsForm",
                           .title = "Ienākuma nodokļa pārskats",
                           .heading = "Pārskats pa teritorijas kodiem",
                           .selection = {.mask = "023456"},
                           .buttons = {.select = "AtlaseSpeedButton",
                                       .create = "VeidotBitBtn",
                                       .close = "AtliktBitBtn"}}) {
  SetOptions({PeriodGroup(), NobideCheckBox, LabotCheckBox});
  LabotCheckBox->hide();
  if (RegValueExists("in_nobide", kSettings)) {
    NobideCheckBox->setChecked(RegReadInt("in_nobide", kSettings) == 1);
  }
}

void TIenNodTerKodsForm::CreateReport() {
  const TerritoryTaxRequest request{.first_month = PeriodStart(),
                                    .last_month = LastMonth(),
                                    .shifted = NobideCheckBox->isChecked(),
                                    .selection = ChosenSelection()};
  Rows rows = ReadTerritoryTax(request);
  if (LabotCheckBox->isChecked()) rows = CheckEditDataSetForm(this)->Edit(rows);
  ShowReport(this, Report_IenNodTerKods(request, std::move(rows)));
  RegWriteInt(NobideCheckBox->isChecked() ? 1 : 0, "in_nobide", kSettings);
}

}  // namespace

Printout Report_IenNodTerKods(const TerritoryTaxRequest& request, Rows rows) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  Printout printout({.title = "Pārskats pa teritorijas kodiem"});
  printout.SetPageFooter(StandardFooter());
  printout.Add(Heading(request, company));

  const bool euro = TerritoryTaxCurrency(request) == Currency::Euro;
  Table table(std::move(rows));
  table.RowNumbers("Nr.");
  table.Column("Administratīvās teritorijas kods", "TER_KODS").Centre();
  table.Column("Iedzīvotāju IN maksātāju skaits", "SKAITS").Centre().Total();
  table
      .Column(euro ? "Pārskata periodā faktiski ieturētās nodokļa summas (EUR)"
                   : "Pārskata periodā faktiski ieturētās nodokļa summas (latos)",
              "IETUR_NOD")
      .Mask(kMoney)
      .Total();
  table
      .Column(euro ? "Pārskata periodā budžetā faktiski ieskaitītās nodokļa summas (EUR)"
                   : "Pārskata periodā budžetā faktiski ieskaitītās nodokļa summas (latos)",
              "IETUR_NOD")
      .Mask(kMoney)
      .Total();
  table.Totals("KOPĀ");
  printout.Add(table);

  printout.Add(Down({Gap(8), Signatures(company)}));
  return printout;
}

Window* CheckIenNodTerKodsForm(QWidget* owner) { return SingleWindow<TIenNodTerKodsForm>(owner); }

}  // namespace meldrux
