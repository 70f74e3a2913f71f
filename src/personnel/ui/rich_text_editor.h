#pragma once

#include "platform/widgets/db_rich_edit.h"
#include "platform/widgets/window.h"

class QLabel;
class QMenu;

namespace meldrux {

// Edits one rich-text field of the current row of another window's data set.
class TEditForm : public Window {
 public:
  explicit TEditForm(QWidget* owner);

  // Returns when the editor is closed. A new row is saved first. Saving the text saves the row's
  // other changes with it; giving the text up leaves them as they are. Without "W" among `letters`,
  // the calling window's, the text can only be read and printed.
  void EditText(DataSet& rows, const QString& field, const QString& letters);

 protected:
  bool CanClose() override;
  void OnHide() override;

 private:
  QLayout* MakeTools();
  QToolButton* MakeInsertButton();
  QToolButton* MakeFontButton();
  QToolButton* Changing(QToolButton* button);

  void BeginEdit();
  void LoadText();
  void Save();
  bool OfferToSave();
  void LoadFile();
  void PrintPreview();
  void ChooseFont();
  void InsertPlaceholder();
  bool Modified() const { return DBRichEdit->document()->isModified(); }

  RichEdit* DBRichEdit;
  QLabel* status_;
  std::vector<QWidget*> changing_tools_;
  QString placeholder_;  // The last one chosen.

  DataSet* EditedDataSet = nullptr;
  QString FieldName;
  bool began_edit_ = false;
  // The document is the stored text as it was read, untouched since.
  bool as_stored_ = false;
};

TEditForm* CheckEditForm(QWidget* owner);

// A view of a rich-text field that runs `edit` at a double click.
DbRichEdit* RichTextView(DataSet& rows, const QString& field, std::function<void()> edit);

}  // namespace meldrux
