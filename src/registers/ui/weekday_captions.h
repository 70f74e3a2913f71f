#pragma once

#include <array>

namespace meldrux {

// From Monday, as the windows of working time label their days.
inline constexpr std::array kWeekdayCaptions = {"Pirmdien",  "Otrdien",  "Trešdien", "Ceturdien",
                                                "Piektdien", "Sestdien", "Svētdien"};

}  // namespace meldrux
