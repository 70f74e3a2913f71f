#include "core/confirmations.h"
#include "platform/formats/latvian.h"
#include "registers/labelled_note.h"
#include "registers/references.h"
#include "registers/ui/clear_button.h"
#include "registers/ui/launchers.h"
#include "registers/ui/weekday_captions.h"
#include "registers/unit_rules.h"

namespace meldrux {
namespace {

constexpr int kNoSupervisor = 0;
constexpr int kTimeWidth = 7;

// The start or the end of a weekday's work: two fields in one box. The row follows each keystroke
// that makes a whole time; a half-typed one is refused only when the row is saved or left.
class ShiftTimeBox : public ValueEdit {
 public:
  ShiftTimeBox(DataSet& units, ShiftEdge edge) : units_(units), edge_(edge) {
    setObjectName(QString("Laiks%1edit%2").arg(edge.side).arg(edge.weekday));
    setAlignment(Qt::AlignCenter);
    SetWidth(kTimeWidth);
    On(&units, &DataSet::ValueChanged, this, [this](const QString& field) {
      if (field.isEmpty()) Load();
    });
    On(&units, &DataSet::StateChanged, this, [this] { setReadOnly(!units_.AcceptsInput()); });
    On(this, &QLineEdit::textEdited, this, [this](const QString& typed) { Store(typed); });
    units.on_flush.Add(this, [this] { RefuseHalfTyped(); });
  }

 private:
  void Load() {
    const bool blank =
        units_.IsNull(edge_.HourField()) && (units_.IsInserting() || units_.IsEmpty());
    setText(blank ? QString() : FormatShiftTime(edge_.Of(units_)));
  }

  void Store(const QString& typed) {
    if (!Guarded([this] { units_.Edit(); })) return Load();
    if (const auto time = ParseShiftTime(typed)) SetShiftTime(units_, edge_, *time);
  }

  void RefuseHalfTyped() {
    if (ParseShiftTime(text())) return;
    setFocus();
    throw FieldError(edge_.HourField(), QString("Laukā \"%1, %2\" ir jāievada laiks (ss:mm).")
                                            .arg(kWeekdayCaptions[edge_.weekday - 1],
                                                 edge_.side == ShiftEdge::Start ? "No" : "Līdz"));
  }

  DataSet& units_;
  ShiftEdge edge_;
};

class TStrvForm : public ClassifierWindow {
 public:
  explicit TStrvForm(QWidget* owner)
      : ClassifierWindow(owner,
                         {.name = "StrvForm",
                          .title = "Struktūrvienības",
                          .grid = "StrukturvienibasDBGrid",
                          .buttons = "Strv_",
                          .table = "N_STRV",
                          .order = "STRV_NOS",
                          .right = Right::Units,
                          .columns = {{"ISN"},
                                      {"STRV_NOS", "Struktūrvienības / nodaļas nosaukums", 40},
                                      {"STRV_KODS", "Kods", 14},
                                      {"APGROZIJUMS", "Apgrozijums"},
                                      {"COST_CENTRE", "Izmaksu centrs"},
                                      {"DAT_I", "Datums"}},
                          .note = LabelledNote({{"Struktūrvienība: ", "STRV_NOS"}}),
                          .find = {.name = "STRV_NOS",
                                   .code = "STRV_KODS",
                                   .code_not_found = "Struktūrvienību ar šādu kodu neatradu!!!!"},
                          .typing_edits = true,
                          .asks_on_leaving = true,
                          .keeps_order = false,
                          .keeps_row = false,
                          .editor_below = true}) {
    InstallUnitRules(rows_);
    KeepUsedUnits(rows_);
    SetEditor(HBox({Grow(Particulars()), WorkingTime()}));
  }

 protected:
  void Save() override {
    PostConfirmed(rows_);
    ResetOrder();
    ReloadSorted(rows_.Key());
  }

 private:
  QWidget* Particulars() {
    auto* supervisor = new DbLookup(
        rows_, "ISSUPERVISOR", "SELECT ISN, NAME FROM N_SUPERVISOR WHERE ISN <> 0 ORDER BY NAME");
    supervisor->AllowClearing(kNoSupervisor);
    QWidget* clear = ClearChoiceButton("m_pSBtnSupervisor", rows_, "ISSUPERVISOR", kNoSupervisor);
    return Group("Struktūrvienības / Nodaļas",
                 Form({{"Struktūrvienības / nodaļas nosaukums", Edit("STRV_NOS")},
                       {"Kods", Edit("STRV_KODS")},
                       {"Apgrozījums", Edit("APGROZIJUMS")},
                       {"Izmaksu centrs (SAP)", Edit("COST_CENTRE")},
                       {"Dynamics NAV Struktūrvienības dimensija", Edit("NAV_DIMENSIJA")},
                       {"Vadītājs", HBox({supervisor, clear})}}));
  }

  QWidget* WorkingTime() {
    DbEdit* rest = Edit("ATPUTAS_STUNDAS");
    rest->SetWidth(kTimeWidth);
    On(rest, &QLineEdit::textEdited, this, [this](const QString& typed) {
      const std::optional<double> hours = typed.isEmpty() ? 0 : ParseNumber(typed);
      if (hours && rows_.IsEditing()) RecalculateUnitWeek(rows_, *hours);
    });
    auto* paid = new DbCheckBox(rows_, "APMAKSATA_ATPUTA", "Apmaksāts");
    return Group(
        "Struktūrvienības darba laiks",
        VBox({new DbCheckBox(rows_, "IZMANTOT_DARBA_LAIKU",
                             "Izmantot struktūrvienības darba laiku pie tabeles aizpildīšanas"),
              Form({{"Atpūtas laiks, h", HBox({rest, paid, Stretch()})}}), Week()}));
  }

  QLayout* Week() {
    std::vector<std::vector<LayoutItem>> lines = {{{}, "No", "Līdz", "Stundas", Stretch()}};
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
      const QString caption = kWeekdayCaptions[day - 1];
      DbEdit* hours = Edit(UnitHoursField(day));
      hours->SetWidth(kTimeWidth);
      rows_.Options(hours->Field()) = {.label = caption + ", Stundas", .mask = "0.##"};
      lines.push_back({new DbCheckBox(rows_, "IR_DARBA_DIENA" + QString::number(day), caption),
                       new ShiftTimeBox(rows_, {day, ShiftEdge::Start}),
                       new ShiftTimeBox(rows_, {day, ShiftEdge::End}), hours});
    }
    QGridLayout* week = Cells(lines);
    week->setVerticalSpacing(2);
    return week;
  }
};

}  // namespace

ClassifierWindow* CheckStrvForm(QWidget* owner) { return SingleWindow<TStrvForm>(owner); }

}  // namespace meldrux
