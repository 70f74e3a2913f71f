#include "personnel/ui/optional_date.h"

#include "platform/formats/latvian.h"
#include "platform/widgets/commands.h"
#include "platform/widgets/layout.h"

namespace meldrux {

OptionalDate::OptionalDate(const QString& name)
    : box_(Named<QCheckBox>(name + "Check")), edit_(new DateEdit(name)) {
  SetContent(this, HBox({box_, edit_, Stretch()}));
  layout()->setContentsMargins({});
  edit_->setEnabled(false);
  connect(box_, &QCheckBox::toggled, edit_, &QWidget::setEnabled);
  connect(box_, &QCheckBox::toggled, this, &OptionalDate::Changed);
  connect(edit_, &DateEdit::DateChanged, this, &OptionalDate::Changed);
}

void OptionalDate::SetDate(QDate date, QDate proposal) {
  const QSignalBlocker not_by_the_user(this);
  edit_->SetDate(date.isValid() ? date : proposal);
  box_->setChecked(date.isValid());
}

QDate OptionalDate::Date() {
  edit_->setAccessibleName(accessibleName());
  return IsTicked() ? RequiredDate(*edit_) : QDate();
}

// Not a focus proxy: the tab key would then pass the box by.
void OptionalDate::focusInEvent(QFocusEvent*) { IsTicked() ? edit_->setFocus() : box_->setFocus(); }

QDate OptionalDate::ShownDate() const { return ParseDate(edit_->text()); }

QDate RequiredDate(DateEdit& edit) {
  const QDate date = edit.Date();
  if (date.isValid()) return date;
  edit.setFocus();
  throw Error(QString("Lauks \"%1\" ir jāaizpilda.").arg(edit.accessibleName()));
}

}  // namespace meldrux
