#include "events/ui/event_forms.h"

namespace meldrux {

std::span<const EventFormEntry> EventForms() {
  using enum EventKind;
  static constexpr EventFormEntry kForms[] = {
      {.kind = Relief, .caption = "Atvieglojumi", .form = IzmAtlaidesForm},
      {.kind = Vacation,
       .caption = "Atvaļinājums",
       .form = IzmAtvalinajumsForm,
       .starts_group = true},
      {.kind = Recall, .caption = "Atsaukšana no atvaļinājuma", .form = IzmAtsauksanaNoAtval},
      {.kind = SickLeave, .caption = "Darba nespējas lapa", .form = IzmSlimibasLapaForm},
      {.kind = BusinessTrip, .caption = "Komandējums", .form = IzmKomandejumsForm},
      {.kind = JustifiedAbsence, .caption = "Attaisnotie kavējumi", .form = IzmAttaisnotiKav},
      {.kind = Payment, .caption = "Maksājums", .form = IzmMaksForm, .starts_group = true},
      {.kind = Deduction, .caption = "Ieturējums", .form = IzmIeturejumsForm},
      {.kind = Maintenance,
       .caption = "Uzturlīdzekļi/Izpildraksti",
       .form = IzmAlimentiForm,
       .starts_group = true},
      {.kind = Debt, .caption = "Parāds", .form = IzmParadsForm, .in_menu = false},
      {.kind = PlannedTimeSheet,
       .caption = "Plānotie tabeles dati",
       .form = IzmTabelesDati_planotaForm,
       .starts_group = true,
       .hint = "Tiek izmantoti pie slimības lapas aprēķina"},
      {.kind = TimeSheet,
       .caption = "Faktiskie (reālie) tabeles dati",
       .form = ActualTimeSheetForm,
       .hint = "Tiek izmantoti pie algas aprēķina"},
      {.kind = Posting,
       .caption = "Nosūtīšana uz citu struktūrvienību",
       .form = IzmStrukturvienibasMaina,
       .starts_group = true},
  };
  return kForms;
}

EventDialog* GetIzmForm(QWidget* owner, EventKind kind) {
  const auto forms = EventForms();
  const auto entry = std::ranges::find(forms, kind, &EventFormEntry::kind);
  return entry != forms.end() ? entry->form(owner) : nullptr;
}

}  // namespace meldrux
