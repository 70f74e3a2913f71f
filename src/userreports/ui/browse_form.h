#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>

#include "platform/widgets/db_grid.h"
#include "platform/widgets/inputs.h"
#include "platform/widgets/window.h"

namespace meldrux {

class DbNavigator;
class PreviewWindow;

// "Atskaite": a report's rows, to look at, change in memory, save as a workbook and print through
// the report's template.
class TBrowseForm : public Window {
 public:
  explicit TBrowseForm(QWidget* owner);
  ~TBrowseForm() override;

  // The rows of a run, and the report row that the template belongs to.
  void Fill(const Result& result, DataSet& report);

  DataSet& BrowseClientDataSet() { return *rows_; }
  DbGrid* Grid() const { return grid_; }
  QString ReportTitle;
  QStringList TotalFields;

 private:
  void OnShow() override;
  void EditColumn(const QString& field);
  void ShowTotals();
  void Export();
  void Print();
  void EditTemplate();
  QStringList Titles() const;

  std::unique_ptr<DataSet> rows_;
  QPointer<DataSet> report_;
  DbGrid* grid_ = nullptr;
  DbNavigator* navigator_ = nullptr;
  QVBoxLayout* place_ = nullptr;
  QHBoxLayout* navigator_place_ = nullptr;
  QLabel* TotalLabel;
  QPointer<PreviewWindow> preview_;
};

// "Lauka īpašības": a result column's title, width and total.
class TLauksForm : public Dialog {
 public:
  explicit TLauksForm(QWidget* owner);

  void SetColumnCaption(const QString& text) { CaptionEdit->setText(text); }
  QString GetColumnCaption() const { return CaptionEdit->text().trimmed(); }
  void SetColumnWidth(int width) { WidthEdit->setText(QString::number(width)); }
  // 0 when it is not a whole number.
  int GetColumnWidth() const { return WidthEdit->text().trimmed().toInt(); }
  void SetShowTotal(bool on) { SumCheckBox->setChecked(on); }
  bool GetShowTotal() const { return SumCheckBox->isChecked(); }

 private:
  void OnShow() override { CaptionEdit->setFocus(); }

  QLineEdit* CaptionEdit;
  QLineEdit* WidthEdit;
  QCheckBox* SumCheckBox;
};

TBrowseForm* CheckBrowseForm(QWidget* owner);

}  // namespace meldrux
