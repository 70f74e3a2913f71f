#include <QDir>

#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"
#include "reports/revenue/non_resident_income.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/revenue/ui/revenue_printouts.h"

namespace meldrux {
namespace {

using namespace print;

constexpr char kSettings[] = "Atsk";
constexpr char kKindSetting[] = "foreign_income_int";
constexpr int kCodeBoxes = 11;

constexpr std::array kKindNotes = {
    "6 - Ienākums no nekustamā īpašuma izmantošanas",
    "7 - Komercdarbības ienākums",
    "10 - Dividendes",
    "11 - Procenti",
    "12 - Ienākums no intelektuālā īpašuma vai ienākumi no kustamā īpašuma izmantošanas",
    "13 - Ienākums no LR esoša nekustamā īpašuma atsavināšanas",
    "15 - Darba alga",
    "16 - Direktora alga, ienākums no pienākumu pildīšanas komercsabiedrības padomē vai valdē",
    "17 - Ienākums no mākslinieku, sportistu vai treneru darbības",
    "18 - Pensijas",
    "19 - Darba samaksa un cita atlīdzība, kuru fiziskajai personai izmaksā valsts vai pašvaldība "
    "par tai sniegtajiem pakalpojumiem",
    "21 - Cits ienākums",
};

// The company's code, a character a box as the form has it: its registration number, or the
// owner's personal code when it has none.
Box CodeBoxes(const Row& company) {
  const QString code =
      company.Text("REG_NR").isEmpty() ? company.Text("FIZ_PERKODS") : company.Text("REG_NR");
  std::vector<Box> boxes;
  for (int place = 0; place < kCodeBoxes; ++place) {
    boxes.push_back(Text(code.mid(place, 1)).Centre().Width(6).Height(6).Middle().Frame());
  }
  return Across(boxes).Fit();
}

Box Heading(QDate month, const Row& company) {
  const QString period = QString("par %1.gada %2")
                             .arg(month.year())
                             .arg(MonthName(month.month(), MonthForm::Accusative).toLower());
  return Down({Text("4.pielikums\nMinistru kabineta 2010.gada 21.septembra noteikumiem Nr.899")
                   .Size(8)
                   .Right(),
               Text("Valsts ieņēmumu dienestam").Bold(), Gap(3),
               Text("Iedzīvotāju ienākuma nodokļa pārskats par fiziskās personas –  nerezidenta – "
                    "gūtajiem ienākumiem\nun samaksāto nodokli Latvijas Republikā")
                   .Size(12)
                   .Bold()
                   .Centre(),
               Text(period).Centre(), Gap(3),
               Grid({90, 0}, {{Text("Izmaksātāja nosaukums/vārds, uzvārds").Size(8),
                               Text(company.Text("NOS") + company.Text("FIZ_VARDS")).Bold()},
                              {Text("Nodokļu maksātāja reģistrācijas kods/\npersonas kods").Size(8),
                               CodeBoxes(company)},
                              {Text("Adrese").Size(8), company.Text("ADRESE")}}),
               Gap(3)});
}

Box Closing(const Row& company) {
  QString kinds;
  for (const char* kind : kKindNotes) kinds += QString(kinds.isEmpty() ? "" : "\n") + kind;
  return Down(
      {Gap(6),
       FramedGrid({40, 60, 40, 0},
                  {{"Amats", "Vārds, uzvārds", "Paraksts", "Datums"},
                   {"Grāmatvedis (-e)", company.Text("GRAMATVEDE"), Box(), FormatDate(Today())}}),
       Gap(4),
       Down(
           {Text("Piezīmes:").Bold(), "1. * Ienākuma saņēmēja veida kods:", "01 – fiziska persona.",
            "2. ** Ienākuma veida kods:", Text(kinds).Indent(5),
            "3. *** Administratīvo teritoriju vienību klasifikatora kods.",
            "4. 10.ailē norāda nekustamā īpašuma atrašanās vietas pašvaldības ATVK kodu, ja 9.ailē "
            "tiek uzrādīts ienākuma veids (kods) 6 vai 13.",
            "5. Dokumenta rekvizītu \"paraksts\" neaizpilda, ja elektroniskais dokuments ir "
            "sagatavots atbilstoši normatīvajiem aktiem par elektronisko dokumentu noformēšanu."})
           .Size(8)});
}

void DeclareColumns(Table<Row>& table, const QString& income_kind) {
  table.RowNumbers("Nr.p. k.");
  table.Column("Nerezidenta - ienākuma saņēmēja|vārds", "VARDS");
  table.Column("Nerezidenta - ienākuma saņēmēja|uzvārds", "UZVARDS");
  table.Column("Personas kods vai identifikācijas numurs rezidences valstī", "NERZ_DOC_NR");
  table
      .Column("Ienākuma saņēmēja dzimšanas  datums (gggg.mm.dd.)",
              [](const Row& row) { return row.Date("DZG").toString("yyyy.MM.dd"); })
      .Centre();
  table.Column("Ienākuma saņēmēja veids (kods)*", [](const Row&) { return "01"; }).Centre();
  table.Column("Rezidences valsts", "COUNTRY");
  table
      .Column("Adrese rezidences valstī (iela, numurs; pilsēta, apdzīvota vieta; pasta indekss)",
              [](const Row& row) {
                return JoinedAddress(
                    {row.Text("K_ADR_STREET"), row.Text("K_ADR_CITY"), row.Text("K_ADR_INDEX")});
              })
      .Share(2);
  table.Column("Ienākuma veids (kods)**", [income_kind](const Row&) { return income_kind; })
      .Size(7)
      .Share(1.5);
  table.Column("ATVK kods***");
  table.Column("Izmaksas datums", [](const Row& row) { return row.Text("ALGAS_DAT"); }).Centre();
  table.Column("Ienākuma summa (Ls)", "BRUTTO").Mask("#0.00");
  table.Column("Nodokļa likme (%)", "IEN_NOD_LIKME").Mask("#0.00");
  table.Column("Nodokļa summa (Ls)", "IEN_NOD").Mask("#0.00");
}

class TfmForeignReport : public ReportDialog {
 public:
  explicit TfmForeignReport(QWidget* owner);

 private:
  void OnShow() override;
  void CreateReport() override;
  void CreateEdsFile();
  void RememberKind();

  QComboBox* m_pCBoxIncome = Named<QComboBox>("m_pCBoxIncome");
};

TfmForeignReport::TfmForeignReport(QWidget* owner)
    : ReportDialog(owner, {.name = "fmForeignReport",
                           .title = "Pārskats par nerezidenta ienākumiem",
                           .period = {.kind = ReportDeclaration::Period::FixedMonths,
                                      .title = "Atskaites periods",
                                      .from = {"cmbStart", "No:"},
                                      .to = {"cmbEnd", "Līdz:"}},
                           .selection = {.calculations = ReportDeclaration::Selecting::ByPeriod},
                           .buttons = {.select = "bFilter",
                                       .create = "bReport",
                                       .close = "bClose",
                                       .close_text = "&Aizvērt"}}) {
  PeriodGroup()->setObjectName("gbPeriod");
  m_pCBoxIncome->setMinimumWidth(CharactersWide(m_pCBoxIncome, 50));
  m_pCBoxIncome->setMaximumWidth(CharactersWide(m_pCBoxIncome, 70));
  QPushButton* file_button = Button(
      {.name = "m_pBitBtnEDS", .text = "VIDam priekš EDS", .icon = "document-save", .run = [this] {
         CreateEdsFile();
       }});
  SetOptions({PeriodGroup(), Form({{"Ienākumu veids:", m_pCBoxIncome}})}, {file_button});
}

void TfmForeignReport::OnShow() {
  ReportDialog::OnShow();
  m_pCBoxIncome->clear();
  for (const char* kind : kIncomeKinds) m_pCBoxIncome->addItem(kind);
  const int saved =
      RegValueExists(kKindSetting, kSettings) ? RegReadInt(kKindSetting, kSettings) : 0;
  m_pCBoxIncome->setCurrentIndex(saved >= 0 && saved < m_pCBoxIncome->count() ? saved : 0);
  AcceptButton()->setFocus();
}

void TfmForeignReport::RememberKind() {
  RegWriteInt(m_pCBoxIncome->currentIndex(), kKindSetting, kSettings);
}

// The open month is shown with its own lines; a closed month is declared in the month after it,
// so for any other month its month before is shown.
void TfmForeignReport::CreateReport() {
  RememberKind();
  const QDate month = PeriodStart();
  const QDate read = month == OpenMonth() ? month : AddMonths(month, -1);
  Rows rows = ReadNonResidentIncome(read, ChosenSelection(), NonResidentOrder::BySurname);
  if (rows.empty()) ShowMessage("Nav datu!");
  ShowReport(this, Report_Foreign(month, m_pCBoxIncome->currentText(), std::move(rows)));
}

// The declaration always holds the month before the chosen one.
void TfmForeignReport::CreateEdsFile() {
  const QString path = ChooseFileToSave({.title = "Saglabājamā faila nosaukums",
                                         .path = QDir::currentPath() + "/",
                                         .filters = {"DUF files|*.duf"},
                                         .suffix = "duf"});
  if (path.isEmpty()) return;
  RememberKind();
  const QDate month = AddMonths(PeriodStart(), -1);
  // What is missing of the company is told first, whether the month has anyone or not.
  const NonResidentPayer payer = ReadNonResidentPayer();
  const Rows rows = ReadNonResidentIncome(month, ChosenSelection(), NonResidentOrder::ByFirstName);
  if (rows.empty()) return ShowMessage("Nav datu!");
  WriteWholeFile(path, NonResidentIncomeFile(payer, rows, m_pCBoxIncome->currentText()));
  ShowMessage("Fails priekš EDS izveidots veiksmīgi!");
}

}  // namespace

Printout Report_Foreign(QDate month, const QString& income_kind, Rows rows) {
  const Row company = Db().SelectOne(
      "SELECT nos, fiz_vards, nod_inspekcija, reg_nr, fiz_perkods, adrese, fiz_adrese, gramatvede "
      "FROM n_isi");
  Printout printout({.title = "Pārskats par nerezidenta iegūtajiem ienākumiem (" +
                              month.toString("MM.yyyy") + ")",
                     .paper = Paper::A4Landscape,
                     .size = 9});
  printout.SetPageFooter(StandardFooter());
  printout.Add(Heading(month, company));
  Table table(std::move(rows));
  table.ruling = Ruling::Grid;
  table.first_column_number = 1;
  table.Size(8).Captions().Size(7);
  DeclareColumns(table, income_kind);
  printout.Add(table);
  printout.Add(Closing(company));
  return printout;
}

Window* CheckForeignReport(QWidget* owner) { return SingleWindow<TfmForeignReport>(owner); }

}  // namespace meldrux
