#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

#include "platform/widgets/window.h"
#include "userreports/catalogue.h"
#include "userreports/definition.h"

namespace meldrux {

class DataSet;

// "Brīvo atskaišu veidotājs": a report's columns from the catalogue, with their order, totals,
// grouping and conditions. Beside the list, for the report that it was opened for.
class TFreeForm : public Window {
 public:
  explicit TFreeForm(QWidget* owner);
  ~TFreeForm() override;

  // Shows the definition of the list's current report; saving writes into that report.
  void OpenFor(DataSet& list);
  // The list has saved the new report that the designer was opened for: the key it was given.
  void NewReportSaved(const DataSet& list, int key);

  QTreeWidget *SelectedListView, *LaukiListView, *OrderListView, *SumListView, *GroupListView,
      *WhereListView;
  QString Title = kNoTitle;

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnHide() override;

  void FillFields();
  void AddField();
  QTreeWidgetItem* SelectedField() const;
  void Append(QTreeWidget* list, const QStringList& texts, std::optional<int> key, QWidget* page);
  void AddOrder(const QString& direction);
  void AddSum();
  void ChangeSum();
  void AddCondition();
  void EditCondition(QTreeWidgetItem* item);
  bool AskCondition(int key, QString& expression, QString& value);
  void AddConnective(const QString& word);
  void ShowTitle();
  void Read(const QString& text);
  ReportDefinition Definition() const;
  void Save();

  QPointer<DataSet> list_;
  int report_key_ = 0;
  Catalogue catalogue_;
  QGroupBox* LaukiGroupBox;
  QComboBox* TabDBLookupComboBox;
  QTabWidget* PagesPageControl;
  QWidget *LaukiTabSheet, *OrderTabSheet, *SumTabSheet, *GroupTabSheet, *WhereTabSheet;
};

TFreeForm* CheckFreeForm(QWidget* owner);

}  // namespace meldrux
