#include "personnel/ui/card_fields.h"

#include <QKeyEvent>

#include "core/ui/classifier_window.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/launchers.h"
#include "personnel/ui/rich_text_editor.h"
#include "platform/widgets/event_handler.h"

namespace meldrux::card {

DbEdit* Money(const QString& field) {
  CurrentEmployee().Options(field).mask = "#0.00";
  return EmployeeEdit(field);
}

DbEdit* Secret(const QString& field) {
  DbEdit* edit = EmployeeEdit(field);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

DbEdit* OptionalDay(const QString& field) {
  DbEdit* edit = EmployeeEdit(field);
  OnEvent<QKeyEvent>(edit, QEvent::KeyPress, [edit](const QKeyEvent& press) {
    if (press.key() != Qt::Key_Delete || edit->isReadOnly()) return false;
    edit->selectAll();
    edit->del();
    emit edit->editingFinished();
    return true;
  });
  return edit;
}

DbCheckBox* Flag(const QString& field, const QString& text) {
  return new DbCheckBox(CurrentEmployee(), field, text);
}

DbComboBox* Numbered(const QString& field, const QStringList& texts) {
  Choices choices;
  for (const QString& text : texts) choices.emplace_back(text, int(choices.size()) + 1);
  return new DbComboBox(CurrentEmployee(), field, choices);
}

DbComboBox* Suggesting(const QString& field, const QStringList& texts) {
  Choices choices;
  for (const QString& text : texts) choices.emplace_back(text, text);
  auto* list = new DbComboBox(CurrentEmployee(), field, choices);
  list->AllowTyping();
  list->setMinimumContentsLength(4);
  return list;
}

QLayout* Span(DbEdit* from, const QString& between, DbEdit* to) {
  to->SuggestLabel(QString(between).remove(u':'));
  return HBox({from, between, to, Stretch()});
}

DbLookup* Lookup(const QString& field, const QString& sql) {
  return new DbLookup(CurrentEmployee(), field, sql);
}

QAbstractButton* PickButton(const Register& target, const QString& hint) {
  QToolButton* button = IconButton(
      {.name = QString(target.field) + "_ListSB", .icon = "view-list-text", .hint = hint});
  On(button, &QToolButton::clicked, button, [button, target] {
    QWidget* card = button->window();
    // The user may have added or renamed rows, whichever one he then chose.
    const auto refresh = qScopeGuard([card, target] {
      for (QComboBox* list : card->findChildren<QComboBox*>()) {
        auto* lookup = dynamic_cast<DbLookup*>(list);
        if (lookup && lookup->Field() == target.field) Guarded([lookup] { lookup->Refresh(); });
      }
    });
    WithToolsDetached(
        [&] { target.window(card->parentWidget())->PickInto(CurrentEmployee(), target.field); });
  });
  return button;
}

QAbstractButton* ClearButton(const QString& field, const QString& hint, const QString& text) {
  const auto clear = [field] {
    CurrentEmployee().Edit();
    CurrentEmployee().Clear(field);
  };
  QToolButton* button = IconButton(
      {.name = field + "_ClearSB", .text = text, .icon = "edit-clear", .hint = hint, .run = clear});
  if (!text.isEmpty()) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FollowField(button, field, [=] { button->setEnabled(CurrentEmployee().Int(field) != 0); });
  return button;
}

QLayout* Reference(const Register& target) {
  QBoxLayout* line = HBox({Lookup(target.field, target.sql), PickButton(target, "Saraksts")});
  if (target.optional) line->addWidget(ClearButton(target.field, "Nodzēst vērtību"));
  return line;
}

QLayout* LongText(const QString& field, const QString& caption) {
  QPushButton* button =
      Button({.name = field + "_EditSB", .text = caption, .icon = "document-edit"});
  const auto edit = [button, field] {
    if (CurrentEmployee().IsEmpty()) return;
    WithToolsDetached([&] {
      CheckEditForm(button->window())
          ->EditText(CurrentEmployee(), field, GetRightsString(Right::Employees));
    });
  };
  On(button, &QPushButton::clicked, button, edit);
  DbRichEdit* view = RichTextView(CurrentEmployee(), field, edit);
  // It takes the room that the page has left, and asks for none.
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  view->setMinimumHeight(view->fontMetrics().height() * 3);
  return VBox({HBox({button, Stretch()}), Grow(view)});
}

}  // namespace meldrux::card
