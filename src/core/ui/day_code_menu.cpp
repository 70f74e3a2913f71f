#include "core/ui/day_code_menu.h"

namespace meldrux {
namespace {

constexpr int kUsualHours = 8;
constexpr int kMostHoursOffered = 20;

// From hours on a working day to as many on a day off, and back. Any other code counts as hours.
DayCode WithHolidayHoursSwitched(DayCode code) {
  const int number = static_cast<int>(code);
  constexpr int kApart = kHolidayWorkCodeBase - kWorkCodeBase;
  if (number >= kHolidayWorkCodeBase) return DayCode{number - kApart};
  return DayCode{number + (number >= kWorkCodeBase ? kApart : kHolidayWorkCodeBase)};
}

}  // namespace

DayCodeMenu::DayCodeMenu(SheetUse use, QWidget* parent) : QMenu(parent) {
  setObjectName("TabKodiPM");
  AddHours();
  if (use != SheetUse::Planned) AddAbsences(use);
  AddItems(this, {{"Svētku diena", DayCode::Holiday}, {"Brīvdiena", DayCode::DayOff}});
  if (use != SheetUse::Planned) AddItems(this, {{"Ārpus darba perioda", DayCode::NotEmployed}});

  addSeparator();
  holiday_hours_ = addAction("Svētku stundas", this,
                             [this] { emit Chosen(WithHolidayHoursSwitched(current_)); });
  holiday_hours_->setObjectName("SvStMenuItem");
  holiday_hours_->setCheckable(true);
  addSeparator();
  addAction("Atlikt");
}

void DayCodeMenu::AddItems(QMenu* menu, const std::vector<Item>& items) {
  for (const Item& item : items) {
    menu->addAction(item.text, this, [this, code = item.code] { emit Chosen(code); });
  }
}

void DayCodeMenu::AddHours() {
  QMenu* menu = addMenu("Nostrādātas stundas");
  for (int hours = 1; hours <= kMostHoursOffered; ++hours) {
    if (hours == kUsualHours + 1) menu = menu->addMenu("Vairāk");
    const QString unit = hours == 1 ? " stunda" : " stundas";
    AddItems(menu, {{QString::number(hours) + unit, WorkCode(hours)}});
  }
}

void DayCodeMenu::AddAbsences(SheetUse use) {
  using enum DayCode;
  const bool archived = use == SheetUse::Archived;
  const Item trip{"Komandējums", BusinessTrip};

  if (archived) {
    AddItems(this, {{"Neierašanas darbā", Unjustified}});
  } else {
    QMenu* away = addMenu("Neierašanas darbā");
    AddItems(away->addMenu("Attaisnotu iemeslu dēļ"),
             {trip, {"Kvalifikācijas paaugstināšana", Training}, {"Citi gadījumi", OtherAbsence}});
    AddItems(away, {{"Neattaisnotu iemeslu dēļ", Unjustified}});
  }

  QMenu* leave = addMenu("Atvaļinājums");
  AddItems(leave, {{"Kārtējais", Vacation},
                   {"Bērna kopšana", ChildCare},
                   {"Grūtniecības", Pregnancy},
                   {"Bezalgas", UnpaidLeave}});
  if (archived) AddItems(leave, {trip});
  AddItems(leave,
           {{"Mācību atvaļinājums", StudyLeave}, {"Bērna kopšana - tēvam 10 dienas", Paternity}});
  if (!archived) AddItems(leave, {{"Papildatvaļinājums", AdditionalVacation}});

  AddItems(addMenu(archived ? "Slimības lapa" : "Darba nespējas lapa"),
           {{"Lapa A", SickA}, {"Lapa B", SickB}});
}

void DayCodeMenu::Offer(DayCode current, const QWidget& cell) {
  current_ = current;
  holiday_hours_->setChecked(IsHolidayWorkCode(current));
  popup(cell.mapToGlobal(QPoint(0, cell.height())));
}

}  // namespace meldrux
