#include <QMenu>

#include "events/ui/event_forms.h"
#include "events/ui/paid_absence_dialog.h"
#include "events/vacation.h"
#include "reports/worktime/ui/launchers.h"

namespace meldrux {
namespace {

constexpr char kAverageReport[] = "Vidējā izpeļņa dienā";
constexpr char kPayReport[] = "Atvaļinājuma apmaksas aprēķins";
constexpr char kReportsButton[] = "AtskVeidsSpeedButton";

// The list has room for the father's leave in full; a description has not.
Choices OfferedKinds() {
  Choices kinds = VacationKindNames();
  const QVariant paternity = Param::ToValue(VacationKind::Paternity);
  std::ranges::find(kinds, paternity, &Param::value)->name =
      "Bērna kopšanas atvaļinājums - tēvam 10 dienas";
  return kinds;
}

struct PrintActions {
  std::function<void()> average, pay;
};

std::vector<LayoutItem> PrintButtons(const PrintActions& actions) {
  QToolButton* reports =
      IconButton({.name = kReportsButton, .icon = "go-down", .hint = "Izdrukas veids"});
  auto* menu = Named<QMenu>("AtskVeidiPM", reports);
  On(menu->addAction(kPayReport), &QAction::triggered, menu, actions.pay);
  On(menu->addAction(kAverageReport), &QAction::triggered, menu, actions.average);
  On(reports, &QToolButton::clicked, menu,
     [=] { menu->popup(reports->mapToGlobal(reports->rect().bottomLeft())); });
  return {Button({.name = "bPrintVidVudu",
                  .text = "Drukāt",
                  .icon = "document-print",
                  .run = actions.average}),
          reports};
}

class TIzmAtvalinajumsForm : public PaidAbsenceDialog {
 public:
  explicit TIzmAtvalinajumsForm(QWidget* owner);

 private:
  void Load() override;
  bool CountsDays() const override { return IsEnteredByDayCount(Kind()); }

  VacationKind Kind() const { return VacationKindOf(event_); }
  Row Card() const;
  void StartKind();
  void ShowKind();
  QString EarningsCaption() const;
  void PrintAverage();
  void PrintPay();

  DbEdit* first_day_ = Edit("Dat_sDBE", "DAT_S");
  QWidget* last_day_ = Panel(Form({{"Līdz", Edit("Dat_bDBE", "DAT_B")}}));
  QWidget* day_count_ = Panel(Form({{"Dienas", DayCountBox()}}));
  QLabel* extra_days_label_ = Named<QLabel>("PapildDienasLabel");
  DbCheckBox* children_ = CheckBox(
      "m_pDBCBoxChild3To16Years", "YESNO2",
      "Bērnu skaits vecumā līdz 16 gadiem vairāk \nkā 2 vai bērns invalīds līdz 18 gadiem");
};

TIzmAtvalinajumsForm::TIzmAtvalinajumsForm(QWidget* owner)
    : PaidAbsenceDialog(owner, "IzmAtvalinajumsForm", "Atvaļinājums",
                        {.split = SplitVacationDays,
                         .days_title = "Atvaļin. dienas",
                         .earnings_box = "Vid_vuduDBEdit",
                         .buttons = PrintButtons({.average = [this] { PrintAverage(); },
                                                  .pay = [this] { PrintPay(); }})}) {
  DbComboBox* kind = ComboBox("VeidsCB", "KODS1", OfferedKinds());
  first_control_ = kind;
  DbEdit* extra_days = Edit("PapildDienasDBE", "KODS");
  extra_days->SuggestLabel("Papilddienas");
  extra_days->SetWidth(7);
  SetEditor(
      VBox({Form({{"Veids", kind}}),
            Group(" Periods ", HBox({Form({{"No", first_day_}}), last_day_, day_count_,
                                     extra_days_label_, extra_days, Stretch()})),
            Group(" Par periodu ", HBox({Form({{"No", Edit("Dat_1DBE", "DAT_1")}}),
                                         Form({{"Līdz", Edit("Dat_2DBE", "DAT_2")}}), Stretch()})),
            HBox({Form({{"Izmaksāt", payout_}}), already_paid_,
                  CheckBox("NeapmDBCheckBox", "YESNO1", "Netiek apmaksāts"), Stretch()}),
            children_}),
      {.document = DocumentUse::Vacation, .panel = days_});

  OnChange({"KODS1"}, [this] {
    StartKind();
    ShowKind();
    FollowPeriod();
  });
  OnChange({"KODS"}, [this] {
    if (Kind() != VacationKind::Compensation) days_->Close();
  });
}

void TIzmAtvalinajumsForm::Load() {
  event_.Set("KODS1", Kind());
  PaidAbsenceDialog::Load();
  ShowKind();
  if (first_day_->isEnabled()) first_day_->setFocus();
}

Row TIzmAtvalinajumsForm::Card() const {
  return Db().SelectOne("SELECT TL, VAC_DAYS_END FROM N_KADRI WHERE ISN = :isn",
                        {{"isn", event_.Employee()}});
}

void TIzmAtvalinajumsForm::StartKind() {
  using enum VacationKind;
  if (event_.IsInserting()) {
    event_.Set("YESNO1", Kind() == ChildCare || Kind() == Pregnancy || Kind() == Unpaid);
  }
  if (const double unused = Card().Double("VAC_DAYS_END"); Kind() == Compensation && unused > 0) {
    event_.Set("KODS", unused);
  }
}

void TIzmAtvalinajumsForm::ShowKind() {
  const bool is_annual = Kind() == VacationKind::Annual;
  const bool is_compensation = Kind() == VacationKind::Compensation;
  last_day_->setVisible(Kind() == VacationKind::ChildCare);
  day_count_->setVisible(Kind() != VacationKind::ChildCare);
  first_day_->setEnabled(!is_compensation);
  day_count_->setEnabled(!is_compensation);
  extra_days_label_->setText(is_compensation ? "Dienas" : "Papilddienas");
  children_->setVisible(is_annual);
  if (!is_annual) event_.Set("YESNO2", false);
  days_->findChild<QWidget*>(kReportsButton)->setEnabled(is_annual);
  days_->SetEarningsCaption(EarningsCaption());
}

QString TIzmAtvalinajumsForm::EarningsCaption() const {
  if (Kind() == VacationKind::Study &&
      GetDgrAttVeids(event_.Employee()) != AbsencePay::AverageEarnings) {
    return Card().Flag("TL") ? "Stundas likme:" : "Darba samaksa dienā:";
  }
  return Kind() == VacationKind::Compensation ? "Vidējā izpeļņa dienā:" : AverageCaption();
}

// A compensation is paid at the average on the day after the employment ends.
void TIzmAtvalinajumsForm::PrintAverage() {
  if (Kind() == VacationKind::Compensation) {
    const QDate day_after = EmployeeWorkTime(event_.Employee()).Card().Date("DAT_LIDZ").addDays(1);
    VidVuduPrintout_Load(this, event_.Employee(), day_after, {day_after, day_after});
  } else {
    VidVuduPrintout_Load(this, event_.Employee(), event_.Date("DAT_S"), EventPeriod(event_));
  }
}

void TIzmAtvalinajumsForm::PrintPay() { Atv_Slim_aprekins_Load(this, event_, DocumentNumber()); }

}  // namespace

EventDialog* IzmAtvalinajumsForm(QWidget* owner) {
  return SingleWindow<TIzmAtvalinajumsForm>(owner);
}

}  // namespace meldrux
