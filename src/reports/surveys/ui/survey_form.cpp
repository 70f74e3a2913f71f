#include "reports/surveys/ui/survey_form.h"

namespace meldrux::survey_form {

using namespace print;

Box Figure(std::optional<int> value) {
  return Text(value ? QString::number(*value) : QString()).Centre().Middle();
}

Box Crossed() { return Text("X").Centre().Middle(); }

Box Heading(const QString& text) { return Down({Gap(2), Text(text).Bold(), Gap(1)}); }

Box Respondent(const std::vector<std::pair<QString, QString>>& lines) {
  std::vector<std::vector<Box>> rows;
  for (const auto& [label, value] : lines) rows.push_back({label, Text(value).Bold()});
  return FramedGrid({55, 0}, std::move(rows));
}

Box Signature(const QString& who) {
  return Down({Gap(8), Grid({0, 0, 0}, {{Text(who), "Paraksts ____________________",
                                         "Datums ____.____.________"}})});
}

}  // namespace meldrux::survey_form
