#include "platform/widgets/bound_control.h"

#include <QFocusEvent>
#include <QScopedValueRollback>
#include <QTabWidget>

#include "platform/widgets/commands.h"

namespace meldrux {
namespace {

const QColor kComplaintColour(0xFD, 0xE0, 0xDC);

// Turns to the page that a control lies on.
void Reveal(QWidget* control) {
  for (QWidget* outer = control; outer && !outer->isWindow(); outer = outer->parentWidget()) {
    auto* tabs = qobject_cast<QTabWidget*>(outer);
    for (int i = 0; tabs && i < tabs->count(); ++i) {
      if (tabs->widget(i)->isAncestorOf(control)) tabs->setCurrentIndex(i);
    }
  }
  control->setFocus();
}

}  // namespace

class BoundControl::Watcher : public QObject {
 public:
  Watcher(BoundControl& control, QWidget* widget) : QObject(widget), control_(control) {
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* widget, QEvent* event) override {
    // A widget that is being destroyed still gets events, when its control part is already gone.
    if (!dynamic_cast<BoundControl*>(widget)) return false;
    if (event->type() == QEvent::Show && control_.stale_) Guarded([this] { control_.Reload(); });
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason) control_.OfferTyped();
    }
    return false;
  }

 private:
  BoundControl& control_;
};

BoundControl::BoundControl(DataSet& rows, const QString& field)
    : rows_(&rows), field_(field.toUpper()) {}

void BoundControl::Bind(QWidget* widget) {
  widget_ = widget;
  widget->setObjectName(field_);
  auto* watcher = new Watcher(*this, widget);
  On(rows_.data(), &DataSet::ValueChanged, watcher, [this](const QString& field) {
    if (field.isEmpty() || field == field_) Reload();
  });
  On(rows_.data(), &DataSet::StateChanged, watcher, [this] { SetWritable(IsWritable()); });
  On(rows_.data(), &DataSet::FieldRefused, watcher, [this](const QString& field) {
    if (field == field_ && widget_->window()->isVisible()) Reveal(widget_);
  });
  rows_->on_flush.Add(watcher, [this] { StoreTyped(); });
  Reload();
}

void BoundControl::SetViewOnly(bool on) {
  view_only_ = on;
  SetWritable(IsWritable());
}

void BoundControl::SuggestLabel(const QString& label) { rows_->SuggestLabel(field_, label); }

bool BoundControl::IsWritable() const { return rows_ && !view_only_ && rows_->AcceptsInput(); }

const Column* BoundControl::BoundColumn() const {
  if (!rows_ || !rows_->IsOpen()) return nullptr;
  return &rows_->Layout()[rows_->Layout().IndexOf(field_)];
}

void BoundControl::Reload() {
  if (busy_ || !rows_) return;
  typed_ = false;
  Mark({});
  SetWritable(IsWritable());
  const Column* column = BoundColumn();
  stale_ = column && column->IsBlob() && !widget_->isVisible();
  if (stale_) return;
  const QScopedValueRollback loading(busy_, true);
  Load(rows_->Value(field_));
}

bool BoundControl::BeginEdit() {
  if (!IsWritable()) return false;
  const QScopedValueRollback keeping_input(busy_, true);
  return Guarded([this] { rows_->Edit(); }) && rows_->IsEditing();
}

void BoundControl::Store(const QVariant& value) {
  if (busy_) return;
  if (!BeginEdit() || !Guarded([&] { rows_->Set(field_, value); })) Guarded([this] { Reload(); });
}

void BoundControl::NoteTyping() {
  if (busy_) return;
  typed_ = BeginEdit();
  if (!typed_) Guarded([this] { Reload(); });
}

void BoundControl::StoreTyped() {
  if (!typed_ || !rows_ || !rows_->IsEditing()) return;
  try {
    rows_->Set(field_, TypedValue());
  } catch (const FieldError& error) {
    Mark(error.Message());
    throw;
  }
  if (typed_) Reload();  // The value was the same, in another spelling.
}

void BoundControl::OfferTyped() {
  Guarded([this] {
    try {
      StoreTyped();
    } catch (const FieldError&) {
      // The user may be on the way to Cancel. Saving will say it aloud.
    }
  });
}

void BoundControl::Mark(const QString& complaint) {
  if (!marked_ && complaint.isEmpty()) return;
  if (!marked_) hint_ = widget_->toolTip();
  marked_ = !complaint.isEmpty();
  QPalette palette;
  if (marked_) palette.setColor(QPalette::Base, kComplaintColour);
  widget_->setPalette(palette);
  widget_->setToolTip(marked_ ? complaint : hint_);
}

}  // namespace meldrux
