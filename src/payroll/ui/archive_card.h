#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "core/ui/month_grid.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {

class TArhForm;

// The employee's row of the month selected in the archive: his data as they were, the month's
// figures, and its time sheet with the events that reach into it.
class TArhKarteForm : public Window {
 public:
  explicit TArhKarteForm(TArhForm* archive);

  // The archive has moved to another month.
  void ShowMonth();

  MonthGrid* TabeleP;

 protected:
  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;

 private:
  QWidget* PersonalPage();
  QWidget* EmploymentPage();
  QWidget* FiguresPage();
  QWidget* TimeSheetPage();
  DbEdit* Edit(const QString& field, int characters = 0);
  DbLookup* Lookup(const QString& field, const QString& sql);
  QLayout* Cleared(DbLookup* lookup, const QString& hint, const QVariant& none);
  DbCheckBox* Box(const QString& field, const QString& text);
  void LoadArcTabele();
  void StoreArcTabele();
  void DeleteEvent();
  void FollowRow();

  TArhForm* archive_;
  std::vector<DbLookup*> lookups_;
  QToolButton* m_pSBtnSupervisor = nullptr;
  QWidget* norm_ = nullptr;
  TimeSheet shown_;  // As the cells were filled.
  int shown_row_ = -1;
  bool showing_ = false;
};

TArhKarteForm* CreateArhKarteForm(TArhForm* archive);

// Sets the days that a schedule has in a closed month on all the month's rows of that schedule.
class TArhDatuAizpildForm : public Dialog {
 public:
  explicit TArhDatuAizpildForm(QWidget* owner);

  QDate ArcMonth;

 protected:
  void OnShow() override;
  bool OnAccept() override;

 private:
  QLineEdit* GrafDDEdit = Named<QLineEdit>("GrafDDEdit");
  QLineEdit* DDSvEdit = Named<QLineEdit>("DDSvEdit");
  QComboBox* DgrLCB = Named<QComboBox>("DgrLCB");
  QCheckBox* TuksiCB = Named<QCheckBox>("TuksiCB", "Aizpildīt tikai tukšus laukus");
};

}  // namespace meldrux
