#pragma once

#include "platform/widgets/inputs.h"
#include "platform/widgets/window.h"

namespace meldrux {

// Prints the audit log for a range of records and days.
class TSysLog : public Dialog {
 public:
  explicit TSysLog(QWidget* owner);

 protected:
  bool OnAccept() override;
  void OnHide() override;

 private:
  QLineEdit* IsnNO = Named<QLineEdit>("IsnNO");
  QLineEdit* IsnLIDZ = Named<QLineEdit>("IsnLIDZ");
  DateEdit* DatumsNo = new DateEdit("DatumsNo");
  DateEdit* DatumsLidz = new DateEdit("DatumsLidz");
};

}  // namespace meldrux
