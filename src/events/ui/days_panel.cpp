#include "events/ui/days_panel.h"

#include "platform/widgets/commands.h"
#include "platform/widgets/db_grid.h"

namespace meldrux {

DaysPanel::DaysPanel(EventRow& absence, const Kind& kind)
    : absence_(absence),
      split_(kind.split),
      parts_(Columns{{.name = "MONTH"},
                     {.name = "CALENDAR_DAYS", .type = ColumnType::Integer},
                     {.name = "DAYS", .type = ColumnType::Number}}),
      button_(Button(
          {.name = "DienasBitButton", .icon = "view-calendar", .run = [this] { Toggle(); }})),
      caption_(Named<QLabel>("Vid_vuduLabel")) {
  auto* grid = new DbGrid("SummasSG", parts_,
                          {{.field = "MONTH", .title = "Mēnesis", .width = 11},
                           {.field = "CALENDAR_DAYS", .title = "Kalend. dienas"},
                           {.field = "DAYS", .title = kind.days_title, .mask = kind.days_mask}});
  constexpr int kLinesShown = 7;
  grid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);  // The form keeps its width.
  grid->setFixedHeight(fontMetrics().height() * kLinesShown);
  auto* rate = Renamed(kind.earnings_box, new DbEdit(absence, "SUMMA"));
  absence.Options("SUMMA") = {.label = "Vidējā izpeļņa", .mask = "0.00##"};
  earnings_ = Panel(HBox({caption_, rate, "EUR"}));

  std::vector<LayoutItem> line = {earnings_, Stretch()};
  line.insert(line.end(), kind.buttons.begin(), kind.buttons.end());
  DienasPanel = Renamed("DienasPanel", Panel(VBox({grid, HBox(line)})));
  SetContent(this, VBox({HBox({button_, Stretch()}), DienasPanel}));
  layout()->setContentsMargins({});
  Close();
}

void DaysPanel::SetPaidByEmployer(bool paid) { earnings_->setVisible(paid); }

void DaysPanel::Toggle() {
  if (!DienasPanel->isHidden()) return Close();
  absence_.Flush();
  Rows rows;
  try {
    for (const AbsencePart& part : split_(absence_)) {
      rows.push_back(part.month.isNull() ? Row()
                                         : Row::Of({{"MONTH", MonthName(part.month.month())},
                                                    {"CALENDAR_DAYS", part.calendar_days},
                                                    {"DAYS", part.days}}));
    }
  } catch (const FieldError& refusal) {
    emit absence_.FieldRefused(refusal.Field());
    throw;
  }
  parts_.Load(rows);
  ShowDaysPanel(true);
}

void DaysPanel::ShowDaysPanel(bool open) {
  DienasPanel->setVisible(open);
  button_->setText(open ? "<< Dienas" : "Dienas >>");
}

}  // namespace meldrux
