#include "platform/widgets/layout.h"

#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>

#include "platform/widgets/bound_control.h"

namespace meldrux {
namespace {

QBoxLayout* Fill(QBoxLayout* box, const std::vector<LayoutItem>& items) {
  for (const LayoutItem& item : items) {
    if (item.widget) {
      box->addWidget(item.widget, item.stretch);
    } else if (item.layout) {
      box->addLayout(item.layout, item.stretch);
    } else {
      box->addStretch(item.stretch);
    }
  }
  return box;
}

QWidget* FirstControl(const LayoutItem& item) {
  if (item.widget || !item.layout || item.layout->count() == 0) return item.widget;
  return item.layout->itemAt(0)->widget();
}

void CollectTabStops(QWidget* widget, QWidgetList& stops);

void CollectTabStops(QLayout* layout, QWidgetList& stops) {
  for (int i = 0; i < layout->count(); ++i) {
    if (QWidget* widget = layout->itemAt(i)->widget()) CollectTabStops(widget, stops);
    if (QLayout* inner = layout->itemAt(i)->layout()) CollectTabStops(inner, stops);
  }
}

void CollectTabStops(QWidget* widget, QWidgetList& stops) {
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    stops << tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) CollectTabStops(tabs->widget(i), stops);
  } else if (auto* splitter = qobject_cast<QSplitter*>(widget)) {
    for (int i = 0; i < splitter->count(); ++i) CollectTabStops(splitter->widget(i), stops);
  } else if (auto* area = qobject_cast<QScrollArea*>(widget); area && area->widget()) {
    CollectTabStops(area->widget(), stops);
  } else {
    if (widget->focusPolicy() & Qt::TabFocus) stops << widget;
    if (widget->layout()) CollectTabStops(widget->layout(), stops);
  }
}

}  // namespace

LayoutItem::LayoutItem(const QString& text) : widget(new QLabel(text)) {}

LayoutItem Grow(LayoutItem item, int share) {
  item.stretch = share;
  return item;
}

QBoxLayout* VBox(const std::vector<LayoutItem>& items) { return Fill(new QVBoxLayout, items); }

QBoxLayout* HBox(const std::vector<LayoutItem>& items) { return Fill(new QHBoxLayout, items); }

QGridLayout* Cells(const std::vector<std::vector<LayoutItem>>& rows) {
  auto* grid = new QGridLayout;
  for (int row = 0; row < std::ssize(rows); ++row) {
    for (int column = 0; column < std::ssize(rows[row]); ++column) {
      const LayoutItem& item = rows[row][column];
      if (item.widget) grid->addWidget(item.widget, row, column);
      if (item.layout) grid->addLayout(item.layout, row, column);
      if (item.stretch) grid->setColumnStretch(column, item.stretch);
    }
  }
  return grid;
}

QFormLayout* Form(const std::vector<FormLine>& lines) {
  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  for (const auto& [text, control] : lines) {
    if (text.isEmpty()) {
      control.widget ? form->addRow(control.widget) : form->addRow(control.layout);
      continue;
    }
    auto* label = new QLabel(text);
    control.widget ? form->addRow(label, control.widget) : form->addRow(label, control.layout);
    if (QWidget* first = FirstControl(control)) {
      label->setBuddy(first);
      QString name = QString(text).remove(u'&').remove(u':').trimmed();
      first->setAccessibleName(name);
      if (auto* bound = dynamic_cast<BoundControl*>(first)) bound->SuggestLabel(name);
    }
  }
  return form;
}

QGroupBox* Group(const QString& title, const LayoutItem& content) {
  auto* group = new QGroupBox(title);
  SetContent(group, content);
  return group;
}

QWidget* Panel(const LayoutItem& content) {
  auto* panel = new QWidget;
  SetContent(panel, content);
  panel->layout()->setContentsMargins({});
  return panel;
}

QTabWidget* Tabs(const std::vector<FormLine>& pages) {
  auto* tabs = new QTabWidget;
  for (const auto& [title, content] : pages) {
    auto* page = new QWidget;
    SetContent(page, content);
    tabs->addTab(page, title);
  }
  return tabs;
}

void SetContent(QWidget* widget, const LayoutItem& content) {
  widget->setLayout(content.layout ? content.layout : VBox({content}));
}

void SetTabOrderByLayout(QWidget* window) {
  QWidgetList stops;
  CollectTabStops(window, stops);
  for (qsizetype i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

int CharactersWide(const QWidget* widget, int count) {
  return widget->fontMetrics().horizontalAdvance(u'0') * count;
}

}  // namespace meldrux
