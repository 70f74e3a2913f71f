#pragma once

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QTabWidget>
#include <vector>

// A window's layout as one expression:
//
//   VBox({Form({{"Kods", code}, {"Periods", HBox({from, "līdz", to, Stretch()})}}),
//         Grow(grid),
//         HBox({Stretch(), print})})

namespace meldrux {

// A widget, a layout, or a text that becomes a label.
struct LayoutItem {
  LayoutItem() = default;
  LayoutItem(QWidget* widget) : widget(widget) {}
  LayoutItem(QLayout* layout) : layout(layout) {}
  LayoutItem(const QString& text);
  LayoutItem(const char* text) : LayoutItem(QString(text)) {}

  QWidget* widget = nullptr;
  QLayout* layout = nullptr;
  int stretch = 0;
};

// Takes the spare room, in proportion to `share`.
LayoutItem Grow(LayoutItem item, int share = 1);
// Spare room left empty.
inline LayoutItem Stretch() { return Grow({}); }

QBoxLayout* VBox(const std::vector<LayoutItem>& items);
QBoxLayout* HBox(const std::vector<LayoutItem>& items);
// Rows of cells; {} is an empty cell.
QGridLayout* Cells(const std::vector<std::vector<LayoutItem>>& rows);

struct FormLine {
  QString label;  // Also names the control's field in messages. Empty: the control takes the line.
  LayoutItem control;
};
QFormLayout* Form(const std::vector<FormLine>& lines);

QGroupBox* Group(const QString& title, const LayoutItem& content);
// The content as one widget without margins, to show, hide or disable together.
QWidget* Panel(const LayoutItem& content);
QTabWidget* Tabs(const std::vector<FormLine>& pages);

// Lays out a window or a page, with the style's margins.
void SetContent(QWidget* widget, const LayoutItem& content);

// Makes Tab go through a window in the order of its layouts, whatever order they were made in.
void SetTabOrderByLayout(QWidget* window);

// The width of so many ordinary characters in the widget's font.
int CharactersWide(const QWidget* widget, int count);

}  // namespace meldrux
