#include "platform/widgets/inputs.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QWidgetAction>

#include "platform/db/field.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/widgets/layout.h"

namespace meldrux {
namespace {

constexpr int kDateWidth = 14;  // With the calendar's button.
constexpr int kNumberWidth = 10;
constexpr int kIntegerWidth = 7;
constexpr int kLongestShortText = 16;

}  // namespace

void ValueEdit::SuitTo(const Column& column) {
  int width = column.size > 0 && column.size <= kLongestShortText ? column.size + 2 : 0;
  if (column.type == ColumnType::Date) {
    width = kDateWidth;
    if (!calendar_) {
      calendar_ = addAction(QIcon::fromTheme("view-calendar"), TrailingPosition);
      connect(calendar_, &QAction::triggered, this, &ValueEdit::ShowCalendar);
    }
  } else if (column.type == ColumnType::Number || column.type == ColumnType::Integer) {
    width = column.type == ColumnType::Number ? kNumberWidth : kIntegerWidth;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  if (!has_own_width_) Fit(width);
}

void ValueEdit::SetWidth(int characters) {
  has_own_width_ = true;
  Fit(characters);
}

void ValueEdit::Fit(int characters) {
  if (std::exchange(characters_, characters) == characters) return;
  setSizePolicy(characters ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  updateGeometry();
}

QSize ValueEdit::sizeHint() const {
  constexpr int kOrdinaryText = 22;
  return {CharactersWide(this, (characters_ ? characters_ : kOrdinaryText) + 1),
          QLineEdit::sizeHint().height()};
}

QVariant ValueEdit::Parsed(ColumnType type) {
  try {
    return FitToColumn(text(), {.type = type},
                       accessibleName().isEmpty() ? text() : accessibleName());
  } catch (const FieldError&) {
    setFocus();
    throw;
  }
}

void ValueEdit::keyPressEvent(QKeyEvent* event) {
  if (calendar_ && event->keyCombination() == (Qt::AltModifier | Qt::Key_Down)) {
    return ShowCalendar();
  }
  QLineEdit::keyPressEvent(event);
}

void ValueEdit::ShowCalendar() {
  if (isReadOnly()) return;
  QMenu popup(this);
  auto* calendar = new QCalendarWidget;
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  const QDate typed = ParseDate(text());
  calendar->setSelectedDate(typed.isValid() ? typed : Today());
  auto* holder = new QWidgetAction(&popup);
  holder->setDefaultWidget(calendar);
  popup.addAction(holder);

  QDate chosen;
  for (const auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated}) {
    connect(calendar, signal, &popup, [&](QDate date) {
      chosen = date;
      popup.close();
    });
  }
  calendar->setFocus();
  popup.exec(mapToGlobal(rect().bottomLeft()));
  if (!chosen.isValid()) return;
  // As if typed, for all who watch what the user does.
  selectAll();
  insert(FormatDate(chosen));
  emit editingFinished();
}

DateEdit::DateEdit(const QString& name) {
  setObjectName(name);
  SuitTo({.type = ColumnType::Date});
  connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
    const QDate date = ParseDate(text);
    if (date.isValid() && text == FormatDate(date)) emit DateChanged(date);
  });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    if (const QDate date = ParseDate(text()); date.isValid()) SetDate(date);
  });
}

void DateEdit::SetDate(QDate date) { setText(FormatDate(date)); }

NumberEdit::NumberEdit(const QString& name, const QString& mask) : mask_(mask) {
  setObjectName(name);
  SuitTo({.type = ColumnType::Number});
}

void NumberEdit::SetNumber(double value) { setText(FormatMask(value, mask_)); }

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items,
                       int columns)
    : QGroupBox(title) {
  setObjectName(name);
  auto* grid = new QGridLayout(this);
  if (title.isEmpty()) {
    setStyleSheet("QGroupBox { border: none; margin: 0; padding: 0; }");
    grid->setContentsMargins({});
  }
  const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i]);
    buttons_.addButton(button, i);
    grid->addWidget(button, i % rows, i / rows);
  }
  grid->setAlignment(Qt::AlignTop);
  connect(&buttons_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
    if (checked) emit IndexChanged(index);
  });
}

void RadioGroup::SetIndex(int index) {
  if (Item(index)) return Item(index)->setChecked(true);
  if (Index() < 0) return;
  buttons_.setExclusive(false);
  buttons_.checkedButton()->setChecked(false);
  buttons_.setExclusive(true);
  emit IndexChanged(-1);
}

}  // namespace meldrux
