#pragma once

#include "core/ui/classifier_window.h"

namespace meldrux {

// The documents of all employees.
class TDokForm : public ClassifierWindow {
 public:
  explicit TDokForm(QWidget* owner);

  // Set before showing, and cleared by hiding: the employee of new documents, and the document to
  // show on.
  int KadriIsn = 0;
  int DokIsn = 0;

 protected:
  void OnShow() override;
  void OnHide() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillNewDocuments();
  QLayout* MakeFields();
  QWidget* MakeSearch();
  QToolButton* MakePrintButton();

  QLineEdit* SearchBox(const char* name, const std::function<void(const QString&)>& find);
  void FindSurname(const QString& prefix);
  void ShowOnlySurname(const QString& surname);
  void EditText();
  void PrintDocument(bool page_numbers);

  Rows employees_;
  DbComboBox* employee_ = nullptr;
  QLineEdit* surname_search_ = nullptr;
  QList<QObject*> search_boxes_;
  bool is_new_ = false;
  bool is_filtered_ = false;
};

}  // namespace meldrux
