#include <QDir>

#include "core/data_module.h"
#include "core/file_dialogs.h"
#include "core/remembered_path.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "reports/revenue/company_cars.h"
#include "reports/revenue/ui/launchers.h"

namespace meldrux {
namespace {

using namespace print;

constexpr double kDigitBox = 7;

Box DigitBox(const QString& digit) {
  return Text(digit).Bold().Centre().Middle().Width(kDigitBox).Height(kDigitBox).Frame();
}

// The signature's caption under its line.
Box Signed(const QString& label, const QString& name, const QString& caption) {
  return Grid({50, 0}, {{Text(label).Bottom(), Text(name).Centre().Frame(kBottom)},
                        {Box(), Text(caption).Size(7).Centre()}});
}

Printout Report_DienAuto(const CarQuarter& quarter, const CarBenefit& benefit) {
  const Row company = Db().SelectOne("SELECT nos, reg_nr, vaditajs, gramatvede FROM n_isi");
  Printout printout({.title = "Pārskats par automobiļu izmantošanu personīgām vajadzībām"});
  std::vector<Box> year;
  for (int place = 0; place < 4; ++place) year.push_back(DigitBox(quarter.year.mid(place, 1)));
  year.insert(year.end(), {Text("gads").Indent(2).Middle().Fit(), Gap(10),
                           DigitBox(QString::number(quarter.quarter)),
                           Text("ceturksnis").Indent(2).Middle().Fit()});
  const auto figure = [](const QString& number, const QString& text, const QString& value) {
    return std::vector<Box>{Text(number).Centre(), text, Text(value).Centre().Middle()};
  };
  printout.Add(Down(
      {Text("Pielikums Ministru kabineta\n2009.gada 28.decembra noteikumiem Nr.1666\nValsts "
            "ieņēmumu dienestam")
           .Right(),
       Gap(8),
       Grid({0, 80}, {{"Nodokļa maksātāja nosaukums", Text(company.Text("NOS")).Right().Bold()},
                      {"reģistrācijas numurs", Text(company.Text("REG_NR")).Right().Bold()}}),
       Gap(8),
       Text("Pārskats par labumu, par kādu palielināts ar nodokli apliekamais ienākums \nno darba "
            "devēja vieglo pasažieru automobiļu izmantošanas personīgām vajadzībām")
           .Size(12)
           .Bold()
           .Centre(),
       Gap(6), Across({Box(), Across(year).Fit(), Box()}), Gap(8),
       FramedGrid(
           {10, 0, 35},
           {figure("1.",
                   "Nodokļu maksātājam (darba devējam) piederošo vai tā rīcībā esošo vieglo "
                   "automobiļu skaits pārskata periodā",
                   QString::number(benefit.cars)),
            figure("2.",
                   "Nodokļu maksātājam (darba devējam) piederošo vai tā rīcībā esošo vieglo "
                   "automobiļu skaits pārskata periodā, kuri izmantoti personīgām vajadzībām",
                   QString::number(benefit.private_cars)),
            figure("3.",
                   "Labums, par kādu nodokļu maksātājs (darba devējs) ir palielinājis "
                   "fiziskajām personām (labuma guvējiem) ar nodokli apliekamo ienākumu no "
                   "automobiļu izmantošanas personīgām vajadzībām",
                   FormatNumber(benefit.benefit))}),
       Gap(14),
       Grid({50}, {{Text(FormatDate(Today())).Centre().Frame(kBottom)},
                   {Text("(datums)").Size(7).Centre()}}),
       Gap(8), Signed("Vadītājs", company.Text("VADITAJS"), "(vārds, uzvārds un paraksts)"), Gap(8),
       Signed("Pārskatu sagatavoja", company.Text("GRAMATVEDE"), "(vārds, uzvārds un paraksts)")}));
  return printout;
}

class TDienAutoVeid : public ReportDialog {
 public:
  explicit TDienAutoVeid(QWidget* owner);

 private:
  void CreateReport() override;

  QComboBox* CetComboBox = Named<QComboBox>("CetComboBox");
  QLineEdit* GadsMaskEdit = Named<QLineEdit>("GadsMaskEdit");
  RadioGroup* VeidsRadioGroup =
      new RadioGroup("VeidsRadioGroup", "Atskaites veids", {"Uz ekrāna", "XML failā (EDS)"}, 2);
};

TDienAutoVeid::TDienAutoVeid(QWidget* owner)
    : ReportDialog(owner, {.name = "DienAutoVeid",
                           .title = "Pārskats par automobiļu izmantošanu personīgām vajadzībām",
                           .heading = "Pārskats par automobiļu izmantošanu personīgām vajadzībām",
                           .period = {.kind = ReportDeclaration::Period::None},
                           .selection = {.offered = false}}) {
  CetComboBox->addItems({"Pirmais (Jan, Feb, Mar)", "Otrais (Apr, Mai, Jūn)",
                         "Trešais (Jūl, Aug, Sep)", "Ceturtais (Okt, Nov, Dec)"});
  GadsMaskEdit->setInputMask("9999");
  GadsMaskEdit->setMaximumWidth(CharactersWide(GadsMaskEdit, 8));
  GadsMaskEdit->setText(QString::number(OpenMonth().year()));
  VeidsRadioGroup->SetIndex(0);
  SetOptions({Group(" Atskaites periods ", HBox({Form({{"Ceturksnis", CetComboBox}}),
                                                 Form({{"Gads", GadsMaskEdit}}), Stretch()})),
              VeidsRadioGroup});
}

void TDienAutoVeid::CreateReport() {
  const CarQuarter quarter{.year = GadsMaskEdit->text().trimmed(),
                           .quarter = CetComboBox->currentIndex() + 1};
  quarter.From();  // A year that is no year stops here, before anything is asked.
  if (VeidsRadioGroup->Index() == 0) {
    return ShowReport(this, Report_DienAuto(quarter, ReadCarBenefit(quarter)));
  }
  const QString path =
      WithExtension(SaveDialog(SaveFilter::Xml, QDir::currentPath() + "/"), ".xml");
  if (path.isEmpty()) return;
  WriteWholeFile(path, CompanyCarFile(quarter, ReadCarBenefit(quarter)));
  ShowMessage("Fails izveidots!!!!");
}

}  // namespace

Window* CheckDienAutoVeid(QWidget* owner) { return SingleWindow<TDienAutoVeid>(owner); }

}  // namespace meldrux
