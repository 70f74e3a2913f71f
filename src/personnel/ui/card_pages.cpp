#include "personnel/ui/card_pages.h"

#include <QFocusEvent>

#include "core/calculation_state.h"
#include "core/employee_record.h"
#include "core/worktime/work_schedule.h"
#include "personnel/ui/card_fields.h"
#include "personnel/ui/employee_controls.h"
#include "platform/formats/latvian.h"
#include "platform/widgets/event_handler.h"
#include "registers/ui/launchers.h"

namespace meldrux::card {
namespace {

constexpr Register kUnits{"ISSTRV", "SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS",
                          CheckStrvForm};
constexpr Register kSchedules{"ISDGR", "SELECT ISN, DGR_NOS FROM N_DGR ORDER BY DGR_NOS",
                              CheckDgrForm};
constexpr Register kPositions{"ISAMATS", "SELECT ISN, AMATS_NOS FROM N_AMATS ORDER BY AMATS_NOS",
                              CheckAmatsForm};
constexpr Register kSpecialities{"ISSPEC", "SELECT ISN, SPEC_NOS FROM N_SPEC ORDER BY SPEC_NOS",
                                 CheckSpecForm, true};
constexpr Register kNationalities{
    "ISTAUTIBA", "SELECT ISN, TAUT_NOS FROM N_TAUTIBA ORDER BY TAUT_NOS", CheckTautibasForm, true};
constexpr Register kCitizenships{"ISPILS", "SELECT ISN, PILS_NOS FROM N_PILS ORDER BY PILS_NOS",
                                 CheckPilsForm, true};
constexpr Register kEducation{"ISIZGL", "SELECT ISN, IZGL_NOS FROM N_IZGL ORDER BY IZGL_NOS",
                              CheckIzglForm, true};
constexpr Register kBanks{"ISBANK", "SELECT ISN, MFO FROM N_BANK ORDER BY MFO", CheckBankForm,
                          true};

constexpr char kCompanyAccounts[] = R"(
    SELECT A.ISN, COALESCE(A.KONTS, '') || '; ' || COALESCE(TRIM(B.MFO), '') || '; ' ||
                  COALESCE(TRIM(B.SWIFT), '')
    FROM N_ISI_BANKAS A JOIN N_BANK B ON B.ISN = A.ISBANK
    ORDER BY A.KONTS, B.SWIFT, B.MFO)";

constexpr int kRoyaltyContract = 2;

constexpr auto Edit = EmployeeEdit;

DbRadioGroup* Radio(const QString& field, const QString& title, const Choices& choices,
                    int columns = 1) {
  return new DbRadioGroup(CurrentEmployee(), field, title, choices, columns);
}

// Two columns of equal width, each filled from the top.
QLayout* SideBySide(std::vector<LayoutItem> left, std::vector<LayoutItem> right) {
  for (auto* column : {&left, &right}) {
    if (std::ranges::none_of(*column, &LayoutItem::stretch)) column->push_back(Stretch());
  }
  return HBox({Grow(VBox(left)), Grow(VBox(right))});
}

// Hiring and dismissal set these dates. The first may be put right, but not by a slip of the hand.
QWidget* EmploymentPeriodGroup() {
  DbEdit* hired = Edit("DAT_NO");
  hired->setEnabled(false);
  hired->SuggestLabel("Darba periods");
  auto* label = Named<QLabel>("DatNoLabel", "No");
  label->setToolTip("Dubultklikšķis ļauj labot datumu");
  OnDoubleClick(label, [hired] {
    hired->setEnabled(true);
    hired->setFocus();
  });
  OnEvent<QFocusEvent>(hired, QEvent::FocusOut, [hired](const QFocusEvent& leaving) {
    const bool for_a_moment =
        leaving.reason() == Qt::PopupFocusReason || leaving.reason() == Qt::ActiveWindowFocusReason;
    const bool is_mistyped = !hired->text().isEmpty() && ParseDate(hired->text()).isNull();
    if (!for_a_moment && !is_mistyped) hired->setEnabled(false);
    return false;
  });
  DbEdit* dismissed = Edit("DAT_LIDZ");
  dismissed->SetViewOnly(true);
  dismissed->setEnabled(false);

  QGroupBox* group = Group("Darba periods", HBox({label, hired, "Līdz", dismissed, Stretch()}));
  QPalette legible = group->palette();
  legible.setColor(QPalette::Disabled, QPalette::Text,
                   legible.color(QPalette::Active, QPalette::Text));
  group->setPalette(legible);
  return group;
}

QWidget* TaxBookletGroup() {
  return Group("Nodokļu grāmatiņa",
               Form({{"", Radio("STATUS", "", {{"Ir grāmatiņa", "G"}, {"Nav grāmatiņas", "K"}}, 2)},
                     {"Numurs", Edit("GR_KODS")},
                     {"Datums no", Span(OptionalDay("IESN_GRAM"), "līdz", OptionalDay("IZB_GRAM"))},
                     {"Izsniedza", Edit("GR_IZSN")},
                     {"Teritorijas kods", Edit("FIN_KODS")},
                     {"Maksātāja reģistrācijas nr.", Edit("MAK_KODS")}}));
}

QWidget* AddressGroup(const QString& title, const QString& prefix) {
  DbEdit* index = Edit(prefix + "INDEX");
  index->SetWidth(12);
  return Group(title, Form({{"Iela", Edit(prefix + "STREET")},
                            {"Pilsēta, apdzīvota vieta", Edit(prefix + "CITY")},
                            {"Indekss", index}}));
}

QWidget* PassportGroup() {
  DbEdit* series = Edit("PAS_SER");
  series->SetCapitals(true);
  return Group("Pases dati", Form({{"Serija", Span(series, "Nr.", Edit("PAS_NR"))},
                                   {"Izdeva", Edit("PAS_IZD")},
                                   {"Izdošanas datums", OptionalDay("PAS_DAT")},
                                   {"Derīga līdz", OptionalDay("PAS_DER")}}));
}

QLayout* NonResidentFields() {
  DbEdit* code = Edit("COUNTRY_SHORT");
  code->SuggestLabel("Valsts kods");
  code->setToolTip("Valsts divu burtu kods");
  QGroupBox* group = Group("", Form({{"Valsts", HBox({Edit("COUNTRY"), code})},
                                     {"Personas apliecība", Edit("NERZ_DOC_NR")},
                                     {"Izdošanas datums", OptionalDay("NERZ_DOC_DAT")},
                                     {"Derīga līdz", OptionalDay("NERZ_DOC_DER")}}));
  FollowField(group, "NEREZID", [group] { group->setEnabled(CurrentEmployee().Flag("NEREZID")); });
  return VBox({Flag("NEREZID", "Nerezidents"), group});
}

QWidget* BankGroup() {
  return Group("Bankas rekvizīti",
               Form({{"Konta numurs", Edit("BANK_KONTS")},
                     {"Kartes numurs", Edit("KARTES_NR")},
                     {"Bankas MFO",
                      HBox({Lookup(kBanks.field, kBanks.sql), PickButton(kBanks, "Banku saraksts"),
                            ClearButton(kBanks.field, "Noņemt darbiniekam banku")})},
                     {"SWIFT kods",
                      Renamed("ISBANK_SWIFT",
                              Lookup(kBanks.field, "SELECT ISN, SWIFT FROM N_BANK ORDER BY MFO"))},
                     {"Parole", Secret("BANK_PASS")},
                     {"Izmaksas konts", Lookup("ISISIBANK", kCompanyAccounts)}}));
}

// A contract whose kind was never chosen is one of employment.
class ContractKinds : public DbRadioGroup {
 public:
  ContractKinds()
      : DbRadioGroup(CurrentEmployee(), "AGREEMENT_TYPE", "Līguma veids",
                     {{"Darba līgums", 0},
                      {"Uzņēmuma līgums", 1},
                      {"Autoratlīdzības līgums (izdevumu norma", kRoyaltyContract}}) {
    DbComboBox* norm = Suggesting("AUT_IZD_NORMA", {"50", "40", "30", "25", "20", "15"});
    norm->SuggestLabel("Izdevumu norma");
    static_cast<QGridLayout*>(layout())->addLayout(HBox({norm, "%)", Stretch()}), kRoyaltyContract,
                                                   1);
    FollowField(this, Field(), [this, norm] {
      norm->setVisible(CurrentEmployee().Int(Field()) == kRoyaltyContract);
    });
    Reload();
  }

 private:
  void Load(const QVariant& value) override { DbRadioGroup::Load(value.toInt()); }
};

// Only a schedule with a cycle has a place in it to start from.
QWidget* CycleStartLine() {
  auto* unit = Named<QLabel>("DgrNedLabel");
  QWidget* line =
      Panel(HBox({"Tekošajā mēnesī darba grafiks sākas ar", Edit("DGR_NED"), unit, Stretch()}));
  QWidget* holder = Panel(line);
  FollowField(line, "ISDGR", [line, unit] {
    const int schedule = CurrentEmployee().Int("ISDGR");
    const Row row = schedule ? Db().SelectOne("SELECT DGR_VEIDS FROM N_DGR WHERE ISN = :ISN",
                                              {{"ISN", schedule}})
                             : Row();
    const auto kind = row.As<ScheduleKind>("DGR_VEIDS");
    unit->setText(kind == ScheduleKind::TwoWeeks ? "nedēļu" : "dienu");
    line->setVisible(kind == ScheduleKind::TwoWeeks || kind == ScheduleKind::Rolling);
  });
  return holder;
}

QWidget* OvertimePeriodGroup() {
  DbEdit* from = Edit("VIRSST_FROM");
  On(from, &QLineEdit::editingFinished, from, [from] {
    DataSet& employee = CurrentEmployee();
    const QDate start = ParseDate(from->text());
    const QDate end = start.isValid() ? OvertimePeriodEnd(employee, start) : QDate();
    if (end.isNull() || end == employee.Date("VIRSST_TO")) return;
    employee.Edit();
    employee.Set("VIRSST_TO", end);
  });
  return Group("Virsstundu aprēķina periods",
               Form({{"No:", Span(from, "Līdz:", Edit("VIRSST_TO"))}}));
}

QWidget* ReliefsGroup() {
  static constexpr std::pair<const char*, const char*> kReliefs[] = {
      {"NEAPL_MIN", "Neapliekamais minimums"},
      {"ATV_APG", "Par apgādājamiem"},
      {"ATV_REP", "Politiski represētai personai"},
      {"ATV_NAC", "Nacionālās pretošanās kustības dalībniekam"},
      {"ATV_INV", "Par invaliditāti"},
      {"ATV_AUT", "Autora izdevumu norma"}};
  std::vector<std::vector<LayoutItem>> rows = {{{}, "Starpizmaksas", "Zoze", "Kopā", Stretch()}};
  for (const auto& [field, caption] : kReliefs) {
    std::vector<LayoutItem>& row = rows.emplace_back(std::vector<LayoutItem>{caption});
    for (const char* suffix : {"_STIZM", "", "_KOPA"}) {
      DbEdit* edit = Money(QString(field) + suffix);
      edit->SuggestLabel(caption);
      row.emplace_back(edit);
    }
  }
  return Group("Atvieglojumi", Cells(rows));
}

}  // namespace

QLayout* EmploymentPage(QWidget* salary) {
  QLayout* supervisor =
      HBox({Lookup("ISSUPERVISOR", "SELECT ISN, NAME FROM N_SUPERVISOR ORDER BY NAME"),
            ClearButton("ISSUPERVISOR", "Noņemt darba vadītāju", "Dzēst")});
  return SideBySide(
      {Form({{"Tabeles numurs", Edit("TAB_NR")},
             {"Personas kods", Edit("PER_KODS")},
             {"Uzvārds", Edit("UZVARDS")},
             {"Vārds", Edit("VARDS")},
             {"Struktūrvienība", Reference(kUnits)},
             {"Darba grafiks", Reference(kSchedules)},
             {"Amats", Reference(kPositions)},
             {"Darba vadītājs", supervisor},
             {"Personīgais konts", Edit("PERS_KONTS")},
             {"Līguma Nr.", Edit("LIGUMA_NR")}}),
       EmploymentPeriodGroup(),
       Group("Darba alga",
             VBox({salary, Flag("TL", "Stundu likme"), Flag("PEC_ST", "Aprēķins pēc stundām"),
                   Flag("NO_SALARY", "Algu neizmaksāt")}))},
      {TaxBookletGroup(),
       Group("Nodokļi", VBox({Flag("PENSIONARS", "Darbinieki ar vecuma pensiju"),
                              Flag("PENSIONARS_IZD", "Darbinieki ar izdienas pensiju"),
                              Flag("INVALIDS", "I vai II grupas invalīds"),
                              Flag("INVALIDS3", "III grupas invalīds"),
                              Flag("IR_NEAPL_MIN", "Ir neapliekamais minimums"),
                              Flag("NAV_SN", "Nav sociālā nodokļa"),
                              Flag("HAS_RISK", "Ir riska valsts nodeva")}))});
}

QLayout* PersonPage() {
  return SideBySide(
      {Group("Dzimšanas dati", Form({{"Datums", OptionalDay("DZG")}, {"Vieta", Edit("DZ_VIETA")}})),
       Radio("VS", "Dzimums", {{"Vīrietis", "V"}, {"Sieviete", "S"}}, 2), PassportGroup(),
       Form(
           {{"Ģimenes stāvoklis", Numbered("GIM_STAV", {"precejies (-usies)", "šķīries (-usies)",
                                                        "neprecejies (-usies)", "atraitnis (-e)"})},
            {"Tālrunis", Edit("TELEFONS")},
            {"E-pasts", Edit("EPASTS")},
            {"Specialitāte", Reference(kSpecialities)},
            {"Tautība", Reference(kNationalities)},
            {"Pilsonība", Reference(kCitizenships)}})},
      {AddressGroup("Pieraksta adrese", "ADR_"), AddressGroup("Faktiskā adrese", "FAKT_ADR_"),
       Grow(LongText("PIEZIMES", "Piezīmes"))});
}

QLayout* EducationPage() {
  return SideBySide({Form({{"Izglītība", Reference(kEducation)}}),
                     Grow(LongText("IZGLITIBAS_APR", "Informācija par izglītību")),
                     Grow(LongText("PAP_IZGLITIBAS_APR", "Informācija par papildus izglītību"))},
                    {Group("Valsts valodas apliecība",
                           Form({{"Nr.", Edit("VA_NR")},
                                 {"Izdota", OptionalDay("VA_DAT")},
                                 {"Kategorija", Numbered("VA_KATEG", {"1 zemākā", "2 vidējā",
                                                                      "3 augstākā", ""})}})),
                     Group("Autovadītāja tiesības",
                           Form({{"Nr.", Edit("AT_NR")},
                                 {"Kategorija", Suggesting("AT_KATEG", {"A", "B", "C", "D", "E"})},
                                 {"Izdotas", OptionalDay("AT_IZD_DAT")},
                                 {"Derīgas līdz", OptionalDay("AT_DER_LIDZ")}}))});
}

QLayout* OtherDataPage(QWidget* photo_button) {
  return SideBySide(
      {BankGroup(), new ContractKinds,
       Radio("AGREEMENT_TYPE2", "Līguma termiņš",
             {{"Uz nenoteiktu laiku", 1},
              {"Uz noteiktu laiku", 2},
              {"Uz noteikta darba izpildīšanas laiku", 3},
              {"Māceklis, praktikants", 4}}),
       HBox({photo_button, Stretch()})},
      {NonResidentFields(),
       Group("Automašīna", Form({{"Marka", Edit("AM_MARKA")}, {"Valsts numurs", Edit("AM_NR")}})),
       Group("\"Scala\" dimensijas", Form({{"Izmaksu c.", Edit("CC")},
                                           {"Projekts", Edit("PROJ")},
                                           {"Brends", Edit("BRAND")}})),
       Group("Web pieeja",
             Form({{"Lietotājvārds", Edit("WEB_USERNAME")}, {"Parole", Secret("WEB_PASSWORD")}}))});
}

QWidget* VacationBalanceGroup() {
  return Group(
      "Neizmantotais atvaļinājums",
      VBox({Group("Mēneša sākumā",
                  Form({{"Dienas:", Edit("VAC_DAYS_START")},
                        {"Summa:", Money("VAC_AMT_START")},
                        {"Uzņēmuma sociālais nodoklis:", Money("VAC_TAX_AMT_START")}})),
            Group("Mēneša beigās", Form({{"Dienas:", Edit("VAC_DAYS_END")}})),
            Group("Par periodu",
                  Form({{"No", Span(Edit("VAC_PERIOD_FROM"), "Līdz", Edit("VAC_PERIOD_TO"))}}))}));
}

QLayout* CalculationPage(QWidget* vacation_balance) {
  QLayout* month =
      SideBySide({Radio("APR_STATUS", "Aprēķina statuss",
                        {{"Nav aprēķināts", CalculationStatus::NotCalculated},
                         {"Ir aprēķināts", CalculationStatus::Calculated},
                         {"Darbinieks nestrādā", CalculationStatus::NotEmployed}},
                        3),
                  Group("Dienas / stundas",
                        Form({{"Nostrādātas", Span(Edit("NOSTR_DD"), "/", Edit("NOSTR_ST"))},
                              {"Apmaksātas", Edit("APM_DD")},
                              {"Neapmaksātas", Edit("NEAPM_DD")},
                              {"Darba dienas pēc grafika", Edit("GRAF_DD")},
                              {"Apmaksātās svētku dienas", Edit("DD_SV")}})),
                  Form({{"Uzņēmuma sociālais nodoklis", Money("SOC_UZN")}}), CycleStartLine()},
                 {vacation_balance});
  return VBox(
      {month, HBox({Grow(ReliefsGroup()), VBox({OvertimePeriodGroup(), Stretch()})}), Stretch()});
}

}  // namespace meldrux::card
