#pragma once

#include <QLabel>
#include <QTabWidget>

#include "platform/widgets/window.h"

// The window of the data imports. Each import is one line of a tab: a button and a label beside
// it, both of which start it, and maybe a control of its own after them. An import is added with
// its line to ImportLines() in import_window.cpp, in the place where it is to show.

namespace meldrux {

class TImportForm;

// The tabs, left to right.
enum class ImportTab { Classifiers, Archive, OtherData };

// One import's line of the window.
struct ImportLine {
  ImportTab tab;
  QString button;  // Object names.
  QString label;
  QString caption;  // Of the label.
  std::function<void(TImportForm& window)> run;
  // Controls of the import's own, after the label; the window owns them. Made once.
  std::function<QWidget*(TImportForm& window)> controls = {};
  // Before each showing of the window.
  std::function<void(TImportForm& window)> on_show = {};
  // Of the button: the kind of file the import reads.
  QString icon = "x-office-spreadsheet";
};

// A label that starts its import when clicked, and shows that it can be while the mouse is over
// it.
class ImportLabel : public QLabel {
 public:
  ImportLabel(const QString& name, const QString& caption, std::function<void()> run);

  bool IsHighlighted() const { return highlighted_; }

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetHighlighted(bool on);

  std::function<void()> run_;
  bool highlighted_ = false;
};

class TImportForm : public Window {
 public:
  explicit TImportForm(QWidget* owner);

  // Runs an import with every import of the window disabled until it ends, however it ends; its
  // failure goes to the error dialog.
  void RunImport(const std::function<void()>& import);

 protected:
  void OnShow() override;

 private:
  QTabWidget* MainPageControl = Named<QTabWidget>("MainPageControl");
  std::vector<ImportLine> lines_;
};

}  // namespace meldrux
