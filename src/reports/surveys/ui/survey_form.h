#pragma once

#include "platform/printing/box.h"

// What the two survey forms have in common.
namespace meldrux::survey_form {

inline constexpr char kBureau[] = "LATVIJAS REPUBLIKAS CENTRĀLĀ STATISTIKAS PĀRVALDE";
inline constexpr char kConfidential[] =
    "Centrālā statistikas pārvalde garantē sniegtās informācijas konfidencialitāti. Pārskata "
    "datus izmanto tikai statistikas vajadzībām.";
inline constexpr char kElectronic[] =
    "Pārskatu var iesniegt elektroniski Centrālās statistikas pārvaldes elektroniskās datu "
    "vākšanas sistēmā.";

// A whole number as the form writes it; nothing for none.
print::Box Figure(std::optional<int> value);
// A cell that the form crosses out.
print::Box Crossed();
// A section's caption across the page.
print::Box Heading(const QString& text);
// "label: value" lines of the respondent.
print::Box Respondent(const std::vector<std::pair<QString, QString>>& lines);
// The line for the date and the signature.
print::Box Signature(const QString& who);

}  // namespace meldrux::survey_form
