#pragma once

#include <QWidget>
#include <functional>

#include "personnel/document_rules.h"

class QPushButton;

namespace meldrux {

// The part of a dialog in which the user asks for a document: a button, and under it, when opened,
// the number, the date and the template. It writes nothing; the dialog's owner passes Choice() to
// AddEventDocument once the employee or the event is saved. Put it last in the dialog's layout: the
// dialog grows and shrinks with it.
class DocumentPanel : public QWidget {
 public:
  // For Hiring it asks about the order and the contract. Hiring and dismissal give `opening_date`,
  // the date in their own dialog, which the document takes whenever the panel is opened.
  explicit DocumentPanel(DocumentUse use, std::function<QDate()> opening_date = {},
                         QWidget* parent = nullptr);

  // At every showing of the dialog: closed and empty, or open on the document that `event` has.
  void Reset(int event = 0);
  void ShowDocumentPanel(bool open);

  DocumentChoice Choice() const;
  // For Hiring only.
  DocumentChoice ContractChoice() const;

 private:
  class Line;

  void ShowOpen(bool open);

  std::function<QDate()> opening_date_;
  QWidget* DokPanel;
  std::vector<Line*> lines_;
  QPushButton* open_button_ = nullptr;
  QPushButton* close_button_ = nullptr;
};

}  // namespace meldrux
