#pragma once

#include <QPlainTextEdit>

#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {

class TFreeForm;
class TBrowseForm;

// "Atskaišu saraksts": the user reports, to add, name, edit, save, delete and run.
class TFreeList : public Window {
 public:
  explicit TFreeList(QWidget* owner);
  ~TFreeList() override;

  // Reopens in the chosen order, on the report with that key.
  void ReopenList(int isn);

  DataSet SQLFreeList;

 private:
  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;
  void ShowButtons();
  void New();
  void Save();
  void OpenEditor();
  void Run();
  void SortBy(const QString& field);

  QString SortField, LastSortField, SortDirection;
  QToolButton* FreeList_JaunsSB;
  QToolButton* FreeList_LabotSB;
  QToolButton* FreeList_SaglabatSB;
  QToolButton* FreeList_AtceltSB;
  QToolButton* FreeList_DzestSB;
  QToolButton* RunSpeedButton;
  DbEdit* DBEdit1;
  DbRadioGroup* DBRadioGroup1;
  QPushButton* SpeedButton1;
  DbGrid* DBGrid1;
  bool showing_buttons_ = false;
  bool closing_ = false;
};

// "SQL vaicājums": the text of a plain-SQL report.
class TFreeListSQL : public Dialog {
 public:
  explicit TFreeListSQL(QWidget* owner);

  QPlainTextEdit* Memo1;
};

TFreeList* CheckFreeList(QWidget* owner);

}  // namespace meldrux
