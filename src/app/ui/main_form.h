#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "app/backup.h"
#include "app/ui/main_menu.h"
#include "app/ui/svg_picture.h"
#include "platform/widgets/window.h"

namespace meldrux {

// The main window: a low strip of menu, toolbar and status bar.
class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* owner);

  // Reads the parameters row anew.
  void RefreshStatusBar();

 signals:
  void Closed();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void KeepOnScreen();
  void AddItems(QMenu* menu, const std::vector<MenuItem>& items);
  void AddToolbar();
  void AddStatusBar();
  void Run(const MenuItem& item);
  void FollowDisplayStyle();
  void RefreshOnReturn();

  SvgPicture* CoolBar1 = Named<SvgPicture>("CoolBar1", kToolbarPicture);
  QLabel* date_ = Named<QLabel>("DatePanel");
  QLabel* kind_ = Named<QLabel>("KindPanel");
  QLabel* database_ = Named<QLabel>("DatabasePanel");
  QLabel* status_ = Named<QLabel>("StatusPanel");
  QLabel* month_ = Named<QLabel>("MonthPanel");
  QTimer* Timer1 = Named<QTimer>("Timer1", this);
  BackupSchedule backup_schedule_;
  bool refresh_failed_ = false;
};

}  // namespace meldrux
