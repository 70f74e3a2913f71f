#include "core/ui/month_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "core/months.h"
#include "core/worktime/week_number.h"
#include "platform/widgets/commands.h"
#include "platform/widgets/event_handler.h"
#include "platform/widgets/layout.h"

namespace meldrux {
namespace {

constexpr int kWeeks = 6;
constexpr int kDaysInWeek = 7;
constexpr int kLastWeekStart = (kWeeks - 1) * kDaysInWeek;

QWidget* PlainBox(int /*slot*/, QLabel* number, TabeleEdit* cell) {
  QBoxLayout* pair = HBox({number, Grow(cell)});
  QWidget* box = Panel(pair);
  // A number stands nearer to its own cell than to that of the week before.
  pair->setSpacing(3);
  pair->setContentsMargins(8, 0, 0, 0);
  return box;
}

// The user is on the way to Save, which looks at the cells itself, or to Cancel.
bool IsPressingButton() {
  return QApplication::mouseButtons() != Qt::NoButton &&
         qobject_cast<QAbstractButton*>(QApplication::focusWidget());
}

}  // namespace

MonthGrid::MonthGrid(SheetUse use, const BoxMaker& make_box)
    : use_(use), menu_(new DayCodeMenu(use, this)), table_(new QGridLayout(this)) {
  setObjectName("TabeleP");
  table_->setContentsMargins({});
  table_->setSpacing(4);
  for (int weekday = 1; weekday <= kDaysInWeek; ++weekday) {
    table_->addWidget(new QLabel(QString("<b>%1</b>").arg(WeekdayAbbrev(weekday))), weekday, 0);
  }
  // Tab follows the order in which the slots are added.
  for (int slot = 0; slot < kSlots; ++slot) {
    slots_.push_back(MakeSlot(slot, make_box ? make_box : PlainBox));
    table_->addWidget(slots_.back().box, 1 + slot % kDaysInWeek, 1 + slot / kDaysInWeek);
    slots_.back().box->hide();
  }
  for (int week = 1; week < kWeeks; ++week) table_->setColumnStretch(week, 1);
  On(menu_, &DayCodeMenu::Chosen, this, [this](DayCode code) { SetChosenCode(code); });
}

MonthGrid::Slot MonthGrid::MakeSlot(int slot, const BoxMaker& make_box) {
  auto* number = new QLabel;
  number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  number->setMinimumWidth(CharactersWide(number, 3));
  auto* cell = Named<TabeleEdit>(slot == 0 ? "Day1E" : QString("Edit%1").arg(slot));
  cell->setToolTip("Stundas (8, 7:30) vai kods (AT, SL). Kodu izvēlne: F4 vai dubultklikšķis");
  On(cell, &TabeleEdit::Exited, this, [=, this] { CellLeft(*cell); });
  On(cell, &TabeleEdit::DoubleClicked, this, [=, this] { OpenMenu(*cell); });
  OnEvent<QKeyEvent>(cell, QEvent::KeyPress,
                     [=, this](const QKeyEvent& press) { return CellKey(slot, press); });

  // Only the sixth week, which few months reach, gives up its room.
  QWidget* box = make_box(slot, number, cell);
  QSizePolicy policy = box->sizePolicy();
  policy.setRetainSizeWhenHidden(slot < kLastWeekStart);
  box->setSizePolicy(policy);
  return {box, number, cell};
}

void MonthGrid::ShowWeekNumbers() {
  for (int week = 1; week <= kWeeks; ++week) {
    week_numbers_.push_back(Named<QLabel>(QString("NedNrLabel%1").arg(week)));
    week_numbers_.back()->setToolTip("Nedēļas Nr.");
    table_->addWidget(week_numbers_.back(), 0, week, Qt::AlignHCenter);
  }
}

void MonthGrid::SetSheet(QDate month, const TimeSheet& sheet) {
  menu_->close();
  month_ = MonthStart(month);
  const DayCode missing = use_ == SheetUse::Archived ? DayCode::DayOff : DayCode::NotEmployed;
  for (int slot = 0; const auto& [box, number, cell] : slots_) {
    const int day = DayIn(slot++);
    const bool in_month = day >= 1 && day <= Days();
    const DayCode code = sheet.days.Has(day) ? sheet.days.Code(day) : missing;
    number->setNum(day);
    cell->clear();
    cell->SetDay(in_month ? SheetDay{code, sheet.minutes.Number(day)} : SheetDay{});
    box->setVisible(in_month);
  }
  table_->setColumnStretch(kWeeks, SlotOf(Days()) >= kLastWeekStart ? 1 : 0);
  for (int week = 0; week < std::ssize(week_numbers_); ++week) {
    const int number = WeekNumber(month_) + week;
    week_numbers_[week]->setNum(number);
    week_numbers_[week]->setVisible(number > 0 && DayIn(week * kDaysInWeek) <= Days());
  }
}

TimeSheet MonthGrid::Sheet() const {
  TimeSheet sheet;
  for (int day = 1; day <= Days(); ++day) sheet.SetDay(day, Cell(day).Day());
  return sheet;
}

bool MonthGrid::TakeTyped() {
  for (int day = 1; day <= Days(); ++day) {
    if (Take(Cell(day))) continue;
    OpenMenu(Cell(day));
    return false;
  }
  return true;
}

void MonthGrid::SetReadOnly(bool on) {
  for (const Slot& slot : slots_) slot.cell->setReadOnly(on);
}

bool MonthGrid::CellKey(int slot, const QKeyEvent& press) {
  TabeleEdit& cell = *slots_[slot].cell;
  const int key = press.key();
  const bool wants_menu =
      key == Qt::Key_F4 || (key == Qt::Key_Down && press.modifiers().testFlag(Qt::AltModifier));
  const bool is_arrow = key == Qt::Key_Up || key == Qt::Key_Down;
  if (!wants_menu && !is_arrow && key != Qt::Key_Tab && key != Qt::Key_Backtab) return false;
  if (wants_menu || !Take(cell)) {
    OpenMenu(cell);
    return true;
  }
  if (is_arrow) {
    const int next = DayIn(slot) + (key == Qt::Key_Up ? -1 : 1);
    Cell(std::clamp(next, 1, Days())).setFocus(Qt::TabFocusReason);
  }
  return is_arrow;
}

void MonthGrid::CellLeft(TabeleEdit& cell) {
  if (Take(cell)) return;
  // The focus cannot be taken back while it is on its way.
  QTimer::singleShot(0, this, [this, &cell] {
    if (!cell.isVisible() || menu_->isVisible() || IsPressingButton()) return;
    Guarded([&] { TakeTyped(); });
  });
}

bool MonthGrid::Take(TabeleEdit& cell) {
  const SheetDay before = cell.Day();
  if (cell.text() == DayText(before)) return true;
  if (!ParseDayCell(cell)) return false;
  PaintDayCell(cell);
  if (cell.Day() != before) emit Changed();
  return true;
}

void MonthGrid::OpenMenu(TabeleEdit& cell) {
  if (cell.isReadOnly()) return;
  Take(cell);  // Hours that were just typed can be made holiday hours at once.
  cell.setFocus();
  cell.selectAll();
  CurrentCell = &cell;
  menu_->Offer(cell.Tag, cell);
}

void MonthGrid::SetChosenCode(DayCode code) {
  if (!CurrentCell) return;
  const bool differs = CurrentCell->Tag != code;
  CurrentCell->clear();
  CurrentCell->SetDay({code, CurrentCell->minutes()});
  if (differs) emit Changed();
}

}  // namespace meldrux
