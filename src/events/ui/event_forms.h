#pragma once

#include <span>

#include "events/ui/event_dialog.h"

namespace meldrux {

// One kind of event as the register offers it.
struct EventFormEntry {
  EventKind kind;
  const char* caption;
  EventDialog* (*form)(QWidget* owner);
  bool starts_group = false;  // A line parts it from the item above.
  bool in_menu = true;
  const char* hint = "";
};

// In the order of the register's menu.
std::span<const EventFormEntry> EventForms();

// The kind's form; null when it has none.
EventDialog* GetIzmForm(QWidget* owner, EventKind kind);

// The forms, each made on first use.
EventDialog* IzmMaksForm(QWidget* owner);
EventDialog* IzmIeturejumsForm(QWidget* owner);
EventDialog* IzmAlimentiForm(QWidget* owner);
EventDialog* IzmParadsForm(QWidget* owner);
EventDialog* IzmAtlaidesForm(QWidget* owner);
EventDialog* IzmAtvalinajumsForm(QWidget* owner);
EventDialog* IzmSlimibasLapaForm(QWidget* owner);
EventDialog* IzmKomandejumsForm(QWidget* owner);
EventDialog* IzmAttaisnotiKav(QWidget* owner);
EventDialog* IzmStrukturvienibasMaina(QWidget* owner);
EventDialog* IzmAtsauksanaNoAtval(QWidget* owner);
EventDialog* IzmTabelesDati_planotaForm(QWidget* owner);
EventDialog* IzmTabelesDati_izverstaForm(QWidget* owner);
// The simple or the detailed one, as the parameters say.
EventDialog* ActualTimeSheetForm(QWidget* owner);

}  // namespace meldrux
