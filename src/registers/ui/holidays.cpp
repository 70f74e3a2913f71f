#include "core/worktime/work_calendar.h"
#include "registers/labelled_note.h"
#include "registers/ui/launchers.h"

namespace meldrux {
namespace {

class TSvetkiForm : public ClassifierWindow {
 public:
  explicit TSvetkiForm(QWidget* owner)
      : ClassifierWindow(
            owner,
            {.name = "SvetkiForm",
             .title = "Svētku dienas",
             .grid = "SvetkuDienasDBGrid",
             .buttons = "Svetki_",
             .table = "N_SVETKI",
             .order = "NOS",
             .right = Right::Holidays,
             .columns = {{"ISN"},
                         {.field = "NOS", .title = "Nosaukums", .width = 30, .editable = true},
                         {.field = "DATUMS", .title = "Datums", .editable = true},
                         {.field = "VEIDS", .title = "Veids", .visible = false},
                         {.field = "PARN_DAT", .title = "Pārnestais datums", .editable = true}},
             .note = LabelledNote({{"Svētku nosaukums: ", "NOS"},
                                   {"Datums: ", "DATUMS"},
                                   {"Veids: ", "VEIDS", "0"},
                                   {"Pārnestais datums: ", "PARN_DAT"},
                                   {"Darba dienas stundas: ", "DD_STUNDAS", "0"}}),
             .find = {.name = "NOS"},
             .typing_edits = true,
             .asks_on_leaving = true,
             .keeps_row = false,
             .predicts_key = false}) {
    auto* kind = new DbRadioGroup(rows_, "VEIDS", " Veids ",
                                  {{"Svētku diena", CalendarDayKind::Holiday},
                                   {"Pārnesta darba diena", CalendarDayKind::MovedWorkDay},
                                   {"Brīvdiena", CalendarDayKind::ExtraDayOff},
                                   {"Darba diena", CalendarDayKind::ExtraWorkDay}});
    SetEditor(Form({{"Nosaukums", Edit("NOS")},
                    {"Datums", Edit("DATUMS")},
                    {"", kind},
                    {"Pārnesta no", moved_from_},
                    {"Stundas", hours_}}));
    On(kind, &RadioGroup::IndexChanged, this, [this] { FollowKind(); });
    FollowKind();
    rows_.on_write.Add([](DataSet::Change) { ClearDayStringCaches(); });
  }

 private:
  void FollowKind() {
    const auto kind = rows_.As<CalendarDayKind>("VEIDS");
    moved_from_->setEnabled(kind == CalendarDayKind::MovedWorkDay);
    hours_->setEnabled(kind == CalendarDayKind::ExtraWorkDay);
    // Merely passing such a row in the list must not take the focus from the grid.
    if (moved_from_->isEnabled() && rows_.IsEditing()) moved_from_->setFocus();
  }

  DbEdit* moved_from_ = Edit("PARN_DAT");
  DbEdit* hours_ = Edit("DD_STUNDAS");
};

}  // namespace

ClassifierWindow* CheckSvetkiForm(QWidget* owner) { return SingleWindow<TSvetkiForm>(owner); }

}  // namespace meldrux
