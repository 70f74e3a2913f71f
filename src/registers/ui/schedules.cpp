#include "platform/host/prompts.h"
#include "registers/schedule_rules.h"
#include "registers/ui/launchers.h"
#include "registers/ui/schedule_days.h"

namespace meldrux {
namespace {

class TDgrForm : public ClassifierWindow {
 public:
  explicit TDgrForm(QWidget* owner)
      : ClassifierWindow(owner, {.name = "DgrForm",
                                 .title = "Darba grafiki",
                                 .grid = "DarbaGrafikiDBGrid",
                                 .buttons = "Dgr_",
                                 .table = "N_DGR",
                                 .order = "DGR_NOS",
                                 .right = Right::Schedules,
                                 .columns = {{"ISN"}, {"DGR_NOS", "Darba grafika nosaukums"}},
                                 .note = ScheduleNote(),
                                 .typing_edits = true}) {
    InstallScheduleRules(rows_);
    SetEditor(VBox({Form({{"Darba grafika nosaukums", Renamed("NosDBE", Edit("DGR_NOS"))}}),
                    Options("DGR_VEIDS", "Darba grafika veids",
                            {"1 nedēļas grafiks", "2 nedēļu grafiks", "Slīdošais grafiks"}, 3),
                    new ScheduleDays(rows_),
                    HBox({new DbCheckBox(rows_, "NEP_SL", "Nepilna slodze"),
                          new DbCheckBox(rows_, "STR_SV_D", "Strādā svētku dienās"), Stretch()}),
                    CalculationRules(), Stretch()}));
  }

 protected:
  void BeforePost() override {
    if (!IsEmptyRollingSchedule(rows_)) return;
    ShowMessage("Slīdošais grafiks nedrīkst būt tukšs!!!");
    rows_.Cancel();
  }

 private:
  // Stores the number of the chosen item.
  DbRadioGroup* Options(const QString& field, const QString& title, const QStringList& items,
                        int columns = 1) {
    Choices choices;
    for (const QString& item : items) choices.emplace_back(item, static_cast<int>(choices.size()));
    return new DbRadioGroup(rows_, field, title, choices, columns);
  }

  QLayout* CalculationRules() {
    return Cells({{Options("ST", "Vidējās algas aprēķins",
                           {"Dienas vidējā izpeļņa", "Stundas vidējā izpeļņa",
                            "Summētā darba laika dienas vidējā izpeļņa"}),
                   PlannedTime()},
                  {VBox({Options("ATV_VEIDS", "Atvaļinājuma aprēķins",
                                 {"Darba dienas", "Kalendārās dienas (proporcionāli)"}),
                         Options("ATT_VEIDS", "Attaisnoto kavējumu aprēķins",
                                 {"Noteikta darba samaksa", "Vidējā izpeļņa"})}),
                   Overtime()}});
  }

  QWidget* PlannedTime() {
    DbRadioGroup* group = Options("NOT_DARBA_LAIKA_VEIDS", "Plānotais darba laiks",
                                  {"Darba grafiks ", "Stundas nedēļā", "Slodze"});
    const auto add_beside = [&](PlannedTimeKind kind, const QString& field) {
      const int item = static_cast<int>(kind);
      rows_.SuggestLabel(field, group->Item(item)->text());
      static_cast<QGridLayout*>(group->layout())->addWidget(Edit(field), item, 1);
    };
    add_beside(PlannedTimeKind::WeeklyHours, "NORM_ST");
    add_beside(PlannedTimeKind::Workload, "NOT_DARBA_LAIKA_SLODZE");
    return group;
  }

  QWidget* Overtime() {
    const QString title = "Virsstundu aprēķins";
    rows_.SuggestLabel("VIRSST_MEN", title);
    return Group(
        title,
        VBox({HBox({Edit("VIRSST_MEN"), "mēneši", Stretch()}),
              Options("VIRSST_APR_VEIDS", {},
                      {"Algas likme", "Plānotas stundas nedēļā", "Slodzes vidējā stundas likme"}),
              Stretch()}));
  }
};

}  // namespace

ClassifierWindow* CheckDgrForm(QWidget* owner) { return SingleWindow<TDgrForm>(owner); }

}  // namespace meldrux
