#pragma once

#include "app/ui/main_form.h"
#include "support/payroll_fixture.h"

namespace meldrux {

// The windows that stand beside the employee list, each with the list's button that opens it.
inline constexpr std::pair<const char*, const char*> kListCompanions[] = {
    {"KarteSB", "KarteForm"}, {"IzmSB", "IzmForm"}, {"AprSB", "AprForm"}, {"ArhSB", "ArhForm"}};

class MainFormTest : public PayrollTest {
 protected:
  MainFormTest() { main_form.show(); }

  // Chooses the menu item, and does `work` in the modal window that it opens.
  void Open(const QString& item, const QString& window, std::function<void(QWidget&)> work) {
    WhenShown(window, std::move(work));
    Trigger(main_form, item);
  }

  TMainForm& main_form = *SingleWindow<TMainForm>(nullptr);
};

}  // namespace meldrux
