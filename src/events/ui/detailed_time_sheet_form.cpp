// The time sheet in which a day's hours follow from its start, its end and its rest.

#include "core/data_module.h"
#include "events/time_sheet_checks.h"
#include "events/time_sheet_entry.h"
#include "events/ui/event_forms.h"
#include "events/ui/time_sheet_dialog.h"

namespace meldrux {
namespace {

// The controls of one day's times.
struct DayTimes {
  explicit DayTimes(const QString& number);

  Shift Typed() const;
  // A rest alone makes no shift.
  bool HasStartOrEnd() const;
  void SetShift(const Shift& shift) const;
  // A day without hours has no times.
  void SetInUse(bool in_use) const;

  QLabel* times_label;
  ValueEdit* start;
  QLabel* dash;
  ValueEdit* end;
  QLabel* rest_label;
  ValueEdit* rest;
};

DayTimes::DayTimes(const QString& number)
    : times_label(Named<QLabel>("LaiksLabel" + number, "Laiks")),
      start(Named<ValueEdit>("Laiks1edit" + number)),
      dash(Named<QLabel>("spliters" + number, "-")),
      end(Named<ValueEdit>("Laiks2edit" + number)),
      rest_label(Named<QLabel>("AtputaLabel" + number, "Atpūta")),
      rest(Named<ValueEdit>("AtputaEdit" + number)) {
  constexpr int kLongestTime = 5;
  for (ValueEdit* edit : {start, end, rest}) {
    edit->setMaxLength(kLongestTime);
    edit->setFixedWidth(CharactersWide(edit, kLongestTime + 1));
    edit->setAlignment(Qt::AlignCenter);
  }
  for (QWidget* control : QWidgetList{times_label, start, dash, end, rest_label, rest}) {
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
  }
}

Shift DayTimes::Typed() const {
  return {.start = ParseWorkTime(start->text()),
          .end = ParseWorkTime(end->text()),
          .rest = ParseWorkTime(rest->text())};
}

bool DayTimes::HasStartOrEnd() const {
  return std::ranges::any_of(std::array{start->text(), end->text()}, [](const QString& text) {
    return !text.isEmpty() && text != "00:00";
  });
}

void DayTimes::SetShift(const Shift& shift) const {
  start->setText(shift.start.toString("H:mm"));
  end->setText(shift.end.toString("H:mm"));
  rest->setText(shift.rest.toString("H:mm"));
}

void DayTimes::SetInUse(bool in_use) const {
  if (!in_use) SetShift({});
  for (QWidget* control : QWidgetList{times_label, start, dash, end, rest_label, rest}) {
    control->setVisible(in_use);
  }
}

class TIzmTabelesDati_izverstaForm : public TimeSheetDialog {
 public:
  explicit TIzmTabelesDati_izverstaForm(QWidget* owner);

 private:
  void Load() override;
  void Gather() override;

  QWidget* MakeBox(int slot, QLabel* day_number, TabeleEdit* cell);
  const DayTimes& TimesOf(int day) const { return times_[grid_->SlotOf(day)]; }
  void ShowTimesOfWorkedDays();
  void TakeTimes(int day);
  void WarnAndConfirm();

  std::vector<DayTimes> times_;  // By slot.
};

TIzmTabelesDati_izverstaForm::TIzmTabelesDati_izverstaForm(QWidget* owner)
    : TimeSheetDialog(owner, "IzmTabelesDati_izverstaForm", "Tabeles dati") {
  SetActualGrid(new MonthGrid(SheetUse::Actual,
                              std::bind_front(&TIzmTabelesDati_izverstaForm::MakeBox, this)));
  grid_->ShowWeekNumbers();
  On(grid_, &MonthGrid::Changed, this, [this] { ShowTimesOfWorkedDays(); });
}

QWidget* TIzmTabelesDati_izverstaForm::MakeBox(int slot, QLabel* day_number, TabeleEdit* cell) {
  const QString number = QString::number(slot + 1);
  const DayTimes& times = times_.emplace_back(number);
  for (ValueEdit* edit : {times.start, times.end, times.rest}) {
    On(edit, &QLineEdit::textEdited, this, [=, this] { TakeTimes(grid_->DayIn(slot)); });
  }
  QFont bold = day_number->font();
  bold.setBold(true);
  day_number->setFont(bold);
  day_number->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  cell->setFixedWidth(times.start->width());

  auto* box = Named<QFrame>("GBTabele" + number);
  box->setFrameShape(QFrame::StyledPanel);
  auto* table = new QGridLayout(box);
  table->setContentsMargins(3, 3, 3, 3);
  table->setSpacing(2);
  // Tab follows the order in which they are added.
  table->addWidget(Renamed("DienaLabel" + number, day_number), 0, 0);
  table->addWidget(Renamed("DienaEdit" + number, cell), 0, 1);
  table->addWidget(times.times_label, 1, 0);
  table->addWidget(times.start, 1, 1);
  table->addWidget(times.dash, 1, 2);
  table->addWidget(times.end, 1, 3);
  table->addWidget(times.rest_label, 0, 4, Qt::AlignCenter);
  table->addWidget(times.rest, 1, 4);
  return box;
}

void TIzmTabelesDati_izverstaForm::Load() {
  TimeSheetDialog::Load();
  const auto stored = WorkTimeStrings::Of(event_);
  for (int day = 1; day <= grid_->Days(); ++day) TimesOf(day).SetShift(Shift::Of(stored.Day(day)));
  ShowTimesOfWorkedDays();
}

void TIzmTabelesDati_izverstaForm::ShowTimesOfWorkedDays() {
  for (int day = 1; day <= grid_->Days(); ++day) {
    TimesOf(day).SetInUse(IsWorkedDayCode(grid_->Cell(day).Tag));
  }
}

// A time that is only half typed changes nothing yet.
void TIzmTabelesDati_izverstaForm::TakeTimes(int day) {
  const Shift shift = TimesOf(day).Typed();
  if (!shift.IsValid() || !TimesOf(day).HasStartOrEnd()) return;
  const QTime worked = WorkedTime(event_.Employee(), OpenMonth().addDays(day - 1), shift);

  TabeleEdit& cell = grid_->Cell(day);
  const auto code = IsHolidayWorkCode(cell.Tag) ? HolidayWorkCode : WorkCode;
  cell.SetDay({code(worked.hour()), worked.minute()});
  cell.setText(worked.toString("HH:mm"));
  RecountTotals();
}

void TIzmTabelesDati_izverstaForm::Gather() {
  TimeSheetDialog::Gather();
  WarnAndConfirm();
  WorkTimeStrings times;
  for (int day = 1; day <= grid_->Days(); ++day) times.SetDay(day, TimesOf(day).Typed().Stored());
  event_.Set(times.Values());
}

// Only the last question decides; the answers to the warnings stop nothing.
void TIzmTabelesDati_izverstaForm::WarnAndConfirm() {
  EmployeeWorkTime employee(event_.Employee());
  QStringList warnings = ShortWeekWarnings(employee, grid_->Sheet());
  warnings << CheckOvertimeLimit(employee, event_.Double("SUMMA1"));
  for (const QString& warning : std::as_const(warnings)) {
    if (!warning.isEmpty()) AskYesNo(warning, PromptKind::Warning);
  }
  if (!AskYesNo("Turpināt saglabāšanu?")) throw Abort();
}

}  // namespace

EventDialog* IzmTabelesDati_izverstaForm(QWidget* owner) {
  return SingleWindow<TIzmTabelesDati_izverstaForm>(owner);
}

}  // namespace meldrux
