#pragma once

#include "platform/printing/exports.h"
#include "platform/printing/page_search.h"
#include "platform/printing/printout.h"
#include "platform/widgets/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPrinter;
class QSpinBox;
class QToolBar;

namespace meldrux {
namespace print {
class PageView;
}

// The thumbnails and the search of a preview.
enum class SideBar { Hidden, Shown };

// Shows a printout's pages, prints them and saves them to a file.
class PreviewWindow : public Window {
 public:
  PreviewWindow(QWidget* owner, Printout printout, SideBar side_bar);
  ~PreviewWindow() override;

  const print::Pages& pages() const { return pages_; }

  // Prints the pages that the printer's settings ask for.
  void PrintOn(QPrinter& printer) const;

 private:
  void AddOutputTools(QToolBar* bar);
  void AddPagingTools(QToolBar* bar);
  void AddZoomTools(QToolBar* bar);
  QWidget* MakeSideBar();

  void Print();
  void Save(const print::ExportFilter& filter);
  void ShowPageNumber(int index);
  void ShowZoom();
  void Search();
  void ShowMatch(int step);

  Printout printout_;
  const print::Pages& pages_;
  std::vector<print::Match> matches_;
  int match_ = 0;

  print::PageView* view_;
  QSpinBox* page_number_ = nullptr;
  QList<QAction*> backwards_, forwards_;
  QComboBox* zoom_ = nullptr;
  QListView* thumbnails_ = nullptr;
  QLineEdit* search_ = nullptr;
  QLabel* match_count_ = nullptr;
};

// Returns when the user has closed the preview.
void ShowPreview(QWidget* owner, Printout printout, SideBar side_bar);

}  // namespace meldrux
