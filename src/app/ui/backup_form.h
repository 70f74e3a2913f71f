#pragma once

#include <QCheckBox>
#include <QLineEdit>

#include "app/backup.h"
#include "platform/widgets/window.h"

namespace meldrux {

// Backs up now, and sets the daily backup.
class TDatuArhForm : public Dialog {
 public:
  explicit TDatuArhForm(QWidget* owner);

 protected:
  bool OnAccept() override;
  void OnHide() override { Settings().Store(); }

 private:
  BackupSettings Settings() const;
  void MakeArchiveName();
  void PickArchive();

  QCheckBox* NoDatumaCheckBox =
      Named<QCheckBox>("NoDatumaCheckBox", "Arhīva vārdu veidot no datuma");
  QCheckBox* VisasCheckBox = Named<QCheckBox>("VisasCheckBox", "Arhivēt visas datu bāzes");
  QLineEdit* ArhivsEdit = Named<QLineEdit>("ArhivsEdit");
  QCheckBox* cbAuto = Named<QCheckBox>("cbAuto", "Veikt katru dienu plkst.:");
  QLineEdit* TimeEd = Named<QLineEdit>("TimeEd");
};

inline TDatuArhForm* CheckDatuArhForm(QWidget* owner) { return SingleWindow<TDatuArhForm>(owner); }

}  // namespace meldrux
