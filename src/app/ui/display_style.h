#pragma once

#include <optional>

namespace meldrux {

// In the order in which the system settings offer them.
enum class DisplayStyle { Own = 0, SystemWithPicture = 1, System = 2 };

inline constexpr char kDisplayStyleSetting[] = "MainFormVeidsXE";

// The user's choice; none when the setting holds a number that stands for no style.
std::optional<DisplayStyle> ChosenDisplayStyle();

// Gives all windows the program's own look, or the desktop's.
void ApplyDisplayStyle(DisplayStyle style);

}  // namespace meldrux
