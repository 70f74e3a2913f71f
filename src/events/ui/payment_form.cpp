#include "core/lookups.h"
#include "events/money_events.h"
#include "events/ui/event_forms.h"
#include "events/ui/pay_code_dialog.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr char kSection[] = "Izm";
constexpr char kLastWay[] = "MaksVeids";
constexpr char kLastPayCode[] = "MaksSifrsVeids";
constexpr char kLastItem[] = "MaksGabDarbsVeids";
constexpr char kAsHoursSection[] = "Klasif";
constexpr char kAsHours[] = "cbAsHours";

constexpr int kHoursADay = 8;
enum Page { kAmountPage, kPieceworkPage };

int Remembered(const char* name, int otherwise) {
  return RegValueExists(name, kSection) ? RegReadInt(name, kSection) : otherwise;
}

// A new payment starts like the last one, so that a series of them is quick to enter.
class TIzmMaksForm : public PayCodeDialog {
 public:
  explicit TIzmMaksForm(QWidget* owner);

  void Preset(const EventPreset& preset) override {
    PayCodeDialog::Preset(preset);
    GabdarIsn = preset.piecework_item;
  }

 private:
  void Load() override;
  void Gather() override;
  void Saved() override;
  void OnHide() override;

  bool IsPiecework() const { return event_.As<PaymentWay>("KODS2") == PaymentWay::Piecework; }
  void StartNewPayment();
  void ShowWay();
  void CountAsHoursIfUsual();

  DbEdit* amount_ = Edit("SUMMA", "SUMMA");
  QLabel* amount_label_ = Named<QLabel>("SummaLabel");
  QLabel* unit_ = Named<QLabel>("UnitLabel");
  DbLookup* item_ =
      Renamed("GabdarDBLookupComboBox",
              new DbLookup(event_, "KODS3", "SELECT ISN, NOS FROM N_GABDAR ORDER BY NOS"));
  DbEdit* quantity_ = Edit("SkaitsDBEdit", "SUMMA1");
  QTabWidget* pages_;
  // Until a payment has been saved, a new one is a sum of money.
  int GabdarIsn = Remembered(kLastItem, kNoPieceworkItem);
};

TIzmMaksForm::TIzmMaksForm(QWidget* owner)
    : PayCodeDialog(owner, "IzmMaksForm", "Maksājums",
                    {.codes_sql = "SELECT ISN, NOS, SIFRS FROM N_SIFRS WHERE PM = '+' ORDER BY NOS",
                     .code_list = "SifrsLookupComboBox",
                     .month_list = "cmbMenesis"}) {
  SifrsIsn = Remembered(kLastPayCode, 0);
  refusal_kind_ = PromptKind::Information;
  auto* unit = new DbLookup(event_, "SUMMA3", "SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS");
  QFormLayout* amount_page = Form({{"Šifrs", CodeLine()},
                                   {"Dienas", Edit("edDays", "KODS5")},
                                   {"Stundas", Edit("edHours", "SUMMA5")}});
  amount_page->insertRow(0, amount_label_, HBox({amount_, unit_, Stretch()}));
  amount_->SuggestLabel("Summa");
  QFormLayout* piecework_page =
      Form({{"Veids", item_},
            {"Skaits",
             HBox({quantity_, CheckBox("cbAsHours", "YESNO", "Skaits kā stundas"), Stretch()})},
            {"Dienas", Edit("SUMMA2", "SUMMA2")}});
  pages_ = Tabs({{"Summa", amount_page}, {"Gabaldarbs", piecework_page}});
  // The page follows the payment way, so Tab passes over the titles. Left as a stop, the pages
  // would hand the focus on to their titles and keep Tab from ever reaching the period above them.
  pages_->setFocusPolicy(Qt::NoFocus);
  SetEditor(VBox({PeriodGroup("DBE"),
                  Form({{"Mēnesis", month_list_},
                        {"Veids", ComboBox("cmbVeids", "KODS2", PaymentWayNames())},
                        {"Struktūrv.", Renamed("DBLookupComboBox1", unit)}}),
                  pages_}),
            {.document = DocumentUse::Payment});

  OnChange({"KODS2"}, [this] {
    ShowWay();
    CountAsHoursIfUsual();
    if (IsPiecework()) item_->setFocus();
  });
  OnChange({"KODS5", "SUMMA2"}, [this] {
    event_.Set("SUMMA5", event_.IsNull("KODS5") ? Null() : kHoursADay * event_.Int("KODS5"));
  });
}

void TIzmMaksForm::Load() {
  PayCodeDialog::Load();
  if (event_.IsInserting()) {
    StartNewPayment();
  } else {
    event_.Set({{"KODS2", event_.Int("KODS2")}, {"KODS3", event_.Int("KODS3")}});
  }
  ShowWay();
  (IsPiecework() ? quantity_ : amount_)->setFocus();
}

void TIzmMaksForm::StartNewPayment() {
  event_.Set("KODS3", GabdarIsn);
  if (GabdarIsn != kNoPieceworkItem) {
    event_.Set("KODS2", PaymentWay::Piecework);
  } else if (const int way = Remembered(kLastWay, static_cast<int>(PaymentWay::Sum)); way >= 0) {
    event_.Set("KODS2", way);
  }
  event_.Set("SUMMA3", GetFieldText("N_KADRI", "ISSTRV", event_.Employee()));
  CountAsHoursIfUsual();
}

void TIzmMaksForm::ShowWay() {
  const bool is_percentage = IsPercentage(event_.As<PaymentWay>("KODS2"));
  amount_label_->setText(is_percentage ? "Procenti" : "Summa");
  unit_->setText(is_percentage ? "%" : "EUR");
  pages_->setTabEnabled(kPieceworkPage, IsPiecework());
  pages_->setCurrentIndex(IsPiecework() ? kPieceworkPage : kAmountPage);
  if (!IsPiecework()) event_.Set("KODS3", kNoPieceworkItem);
}

void TIzmMaksForm::CountAsHoursIfUsual() {
  if (IsPiecework() && RegReadInt(kAsHours, kAsHoursSection) == 1) event_.Set("YESNO", true);
}

void TIzmMaksForm::Gather() {
  PayCodeDialog::Gather();
  if (IsPiecework()) RegWriteInt(event_.Flag("YESNO"), kAsHours, kAsHoursSection);
}

void TIzmMaksForm::Saved() {
  PayCodeDialog::Saved();
  GabdarIsn = event_.Int("KODS3");
}

void TIzmMaksForm::OnHide() {
  const auto remember = [this](const char* field, const char* name) {
    RegWriteInt(event_.IsNull(field) ? -1 : event_.Int(field), name, kSection);
  };
  remember("KODS2", kLastWay);
  remember("KODS3", kLastItem);
  remember("KODS", kLastPayCode);
}

}  // namespace

EventDialog* IzmMaksForm(QWidget* owner) { return SingleWindow<TIzmMaksForm>(owner); }

}  // namespace meldrux
