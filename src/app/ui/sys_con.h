#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "platform/db/data_set.h"
#include "platform/widgets/inputs.h"
#include "platform/widgets/window.h"

namespace meldrux {

// The system settings: the program's switches, the open month, e-mail and the data service.
class TSysCon : public Dialog {
 public:
  explicit TSysCon(QWidget* owner);

 protected:
  void OnShow() override;
  bool OnAccept() override;
  void OnHide() override;

 private:
  QLayout* CalculationPage();
  QLayout* ConfigurationPage();
  QLayout* AccountsPage();
  QLayout* DisplayPage();
  QLayout* MailPage();
  QWidget* Switch(const QString& field, const QString& text);

  void MovePendingMonth(int months);
  void ShowCurrentMonth();
  void ShowMailSettings();
  void TakeMailSettings();
  void StoreUserOptions() const;

  DataSet qN_PRM{{.sql = "SELECT * FROM N_PRM", .table = "N_PRM"}};
  DataSet qN_ISI{{.sql = "SELECT * FROM N_ISI", .table = "N_ISI"}};
  QDate PendingMonth;
  QString shown_mail_password_;

  QTabWidget* Sist_iestPageControl = nullptr;
  QLabel* Tek_menStaticText = Named<QLabel>("Tek_menStaticText");
  RadioGroup* RadioGroup1 = new RadioGroup(
      "RadioGroup1", "Tips", {"Pordelt", "Windows - ar bildi Meldrux 1", "Windows - bez bildes"});
  QComboBox* cmbAUTH_TYPE = Named<QComboBox>("cmbAUTH_TYPE");
  QComboBox* cmbUSE_TLS = Named<QComboBox>("cmbUSE_TLS");
  QLineEdit* mail_password_ = Named<QLineEdit>("USER_PASSWORD");
};

}  // namespace meldrux
