#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <optional>

#include "import/money_imports.h"
#include "platform/widgets/commands.h"

namespace meldrux {

// The pay code of the payments import: chosen by its name in the list, or found by typing the
// beginning of its code and pressing Enter. Both the list and the code box show the code that will
// be used.
class PayCodeChoice : public QWidget {
 public:
  PayCodeChoice();

  // Reads the payment and deduction codes anew and chooses the first code of "PM"; without one
  // the choice stays, or else falls on the first code.
  void Reload();
  // Chooses the first code, by name, that begins with the text, whatever its case; false when
  // there is none.
  bool ChooseByCode(const QString& beginning);

  std::optional<ChosenPayCode> Chosen() const;

 private:
  void ShowChosenCode();

  QComboBox* SifrsLookupComboBox = Named<QComboBox>("SifrsLookupComboBox");
  QLineEdit* FindKODS = Named<QLineEdit>("FindKODS");
  std::vector<ChosenPayCode> codes_;
};

}  // namespace meldrux
