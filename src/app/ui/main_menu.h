#pragma once

#include <QKeySequence>
#include <QWidget>
#include <functional>

#include "core/rights.h"

namespace meldrux {

// A command, a menu of `items`, or without a caption a separator.
struct MenuItem {
  QString caption;
  QString name;
  std::optional<Right> right;  // Its "R" is needed; without it the command does nothing.
  std::function<void(QWidget* owner)> launch;  // Empty: the program lacks this window.
  QKeySequence key;
  bool hidden = false;
  std::vector<MenuItem> items;
};

std::vector<MenuItem> MainMenu();

// The commands of the toolbar.
MenuItem EmployeesCommand();
MenuItem CalculationCommand();

void ShowHelp(QWidget* owner);

}  // namespace meldrux
