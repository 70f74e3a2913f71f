#pragma once

#include <QTreeWidget>

#include "core/selection_choices.h"

namespace meldrux {

// Rows with a check box in front. A click or the space bar inverts a row's check, a click on the
// "*" title every row's. Columns are counted from the one after the check box.
class ChoiceList : public QTreeWidget {
  Q_OBJECT

 public:
  struct Title {
    QString text;
    int width = 0;  // In characters; the last column takes what is left.
    Qt::Alignment align = Qt::AlignLeft;
  };

  ChoiceList(const QString& name, std::vector<Title> titles);

  void SetTitle(int column, const QString& text) { headerItem()->setText(column + 1, text); }
  // Drops the checks.
  void Fill(const SelectionChoices& choices);
  int Count() const { return topLevelItemCount(); }
  // From the top.
  Selection::Items Checked() const;

  // Ascending by value, empty cells last.
  void SortBy(int column);
  // Goes to the first row whose text begins so, in any case.
  void GoTo(int column, const QString& beginning);

  // Enter inverts the row's check and moves on; otherwise it is left to the window.
  bool enter_checks = true;

 signals:
  void TitleClicked(int column);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<Title> titles_;
};

}  // namespace meldrux
