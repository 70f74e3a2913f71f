#include "platform/printing/preview_window.h"

#include <QPrintDialog>
#include <QPrinter>

#include "platform/host/error.h"
#include "platform/host/prompts.h"
#include "platform/printing/page_painter.h"
#include "platform/printing/page_view.h"

namespace meldrux {

using print::PageView;

namespace {

constexpr int kThumbnailSide = 130;

// Draws a page only when its thumbnail comes into sight.
class Thumbnails : public QAbstractListModel {
 public:
  Thumbnails(const print::Pages& pages, QObject* parent)
      : QAbstractListModel(parent), pages_(pages) {}

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(pages_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole) return index.row() + 1;
    if (role != Qt::DecorationRole) return {};
    if (!drawn_.contains(index.row())) drawn_.insert(index.row(), new QPixmap(Draw(index.row())));
    return *drawn_[index.row()];
  }

 private:
  // Square, so that upright and lying pages make rows of one height.
  QPixmap Draw(int index) const {
    const print::Page& page = pages_[index];
    const double side = std::max(page.size.width(), page.size.height());
    const QImage image = PageImage(page, (kThumbnailSide - 2) / side);
    QPixmap thumbnail(kThumbnailSide, kThumbnailSide);
    thumbnail.fill(Qt::transparent);
    QRect paper = image.rect();
    paper.moveCenter(thumbnail.rect().center());
    QPainter painter(&thumbnail);
    painter.fillRect(paper.adjusted(-1, -1, 1, 1), Qt::gray);
    painter.drawImage(paper, image);
    painter.end();
    return thumbnail;
  }

  const print::Pages& pages_;
  mutable QCache<int, QPixmap> drawn_;
};

QString FileNameFor(QString title, const QString& suffix) {
  constexpr int kLongestName = 100;
  static const QRegularExpression kNotInNames(R"([\\/:*?"<>|\x00-\x1f]|^\.+)");
  title = title.replace(kNotInNames, " ").left(kLongestName).simplified();
  return (title.isEmpty() ? "Atskaite" : title) + '.' + suffix;
}

}  // namespace

PreviewWindow::PreviewWindow(QWidget* owner, Printout printout, SideBar side_bar)
    : QDialog(owner),
      printout_(std::move(printout)),
      pages_(printout_.pages()),
      view_(new PageView(pages_, this)) {
  setObjectName("Preview");
  setWindowTitle(printout_.title());
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  view_->setObjectName("PageView");

  auto* bar = new QToolBar;
  AddOutputTools(bar);
  bar->addSeparator();
  AddPagingTools(bar);
  bar->addSeparator();
  AddZoomTools(bar);
  bar->addSeparator();
  AddCommand(bar, "Close", "window-close", "Aizvērt", {}, [this] { close(); });
  QWidget* side = MakeSideBar();

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(bar, 0, 0, 1, 2);
  layout->addWidget(side, 1, 0);
  layout->addWidget(view_, 1, 1);
  side->setVisible(side_bar == SideBar::Shown);

  connect(view_, &PageView::PageChanged, this, &PreviewWindow::ShowPageNumber);
  connect(view_, &PageView::ZoomChanged, this, &PreviewWindow::ShowZoom);
  ShowPageNumber(0);
  view_->setFocus();
  resize(1100, 760);
}

QAction* PreviewWindow::AddCommand(QToolBar* bar, const char* name, const char* icon,
                                   const QString& text, const QKeySequence& key,
                                   std::function<void()> command) {
  QAction* action = bar->addAction(QIcon::fromTheme(icon), text);
  action->setObjectName(name);
  action->setShortcut(key);
  connect(action, &QAction::triggered, this, [command] { Guarded(command); });
  return action;
}

void PreviewWindow::AddOutputTools(QToolBar* bar) {
  const auto with_text = [bar](QAction* action) {
    auto* button = static_cast<QToolButton*>(bar->widgetForAction(action));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
  };
  with_text(AddCommand(bar, "Print", "document-print", "Drukāt", QKeySequence::Print,
                       [this] { Print(); }));

  auto* formats = new QMenu(this);
  for (const print::ExportFilter* filter : CreateQRFiltri().All()) {
    QAction* action = formats->addAction(filter->name + "...");
    action->setObjectName("Save_" + filter->suffix);
    connect(action, &QAction::triggered, this, [=, this] { Guarded([&] { Save(*filter); }); });
  }
  QToolButton* save =
      with_text(AddCommand(bar, "Save", "document-save", "Saglabāt", QKeySequence::Save,
                           [this] { Save(CreateQRFiltri().QRPDF); }));
  save->setMenu(formats);
  save->setPopupMode(QToolButton::InstantPopup);
}

void PreviewWindow::AddPagingTools(QToolBar* bar) {
  const int count = static_cast<int>(pages_.size());
  backwards_ = {
      AddCommand(bar, "FirstPage", "go-first", "Pirmā lappuse", Qt::Key_Home,
                 [this] { view_->GoToPage(0); }),
      AddCommand(bar, "PriorPage", "go-previous", "Iepriekšējā lappuse", Qt::CTRL | Qt::Key_PageUp,
                 [this] { view_->GoToPage(view_->page() - 1); })};

  page_number_ = new QSpinBox;
  page_number_->setObjectName("PageNumber");
  page_number_->setRange(1, count);
  page_number_->setSuffix(QString(" no %1").arg(count));
  page_number_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  page_number_->setAlignment(Qt::AlignCenter);
  page_number_->setKeyboardTracking(false);
  connect(page_number_, &QSpinBox::valueChanged, this,
          [this](int number) { view_->GoToPage(number - 1); });
  bar->addWidget(page_number_);

  forwards_ = {AddCommand(bar, "NextPage", "go-next", "Nākamā lappuse", Qt::CTRL | Qt::Key_PageDown,
                          [this] { view_->GoToPage(view_->page() + 1); }),
               AddCommand(bar, "LastPage", "go-last", "Pēdējā lappuse", Qt::Key_End,
                          [this, count] { view_->GoToPage(count - 1); })};
}

void PreviewWindow::AddZoomTools(QToolBar* bar) {
  AddCommand(bar, "ZoomOut", "zoom-out", "Tālināt", QKeySequence::ZoomOut,
             [this] { view_->ZoomOut(); });

  zoom_ = new QComboBox;
  zoom_->setObjectName("Zoom");
  zoom_->addItem("Lapas platums", QVariant::fromValue(PageView::Fit::Width));
  zoom_->addItem("Visa lapa", QVariant::fromValue(PageView::Fit::WholePage));
  for (const int percent : {50, 75, 100, 150, 200, 300}) {
    zoom_->addItem(QString("%1 %").arg(percent), percent / 100.0);
  }
  connect(zoom_, &QComboBox::activated, this, [this] {
    const QVariant choice = zoom_->currentData();
    choice.typeId() == QMetaType::Double ? view_->SetZoom(choice.toDouble())
                                         : view_->SetFit(choice.value<PageView::Fit>());
  });
  bar->addWidget(zoom_);

  AddCommand(bar, "ZoomIn", "zoom-in", "Tuvināt", QKeySequence::ZoomIn,
             [this] { view_->ZoomIn(); });
}

QWidget* PreviewWindow::MakeSideBar() {
  search_ = new QLineEdit;
  search_->setObjectName("Search");
  search_->setPlaceholderText("Meklēt");
  search_->setClearButtonEnabled(true);
  connect(search_, &QLineEdit::textChanged, this, &PreviewWindow::Search);
  connect(search_, &QLineEdit::returnPressed, this, [this] { ShowMatch(+1); });
  new QShortcut(QKeySequence::Find, search_, [this] { search_->setFocus(); });

  auto* steps = new QToolBar;
  steps->setIconSize({16, 16});
  AddCommand(steps, "PriorMatch", "go-up", "Iepriekšējais atrastais", Qt::SHIFT | Qt::Key_F3,
             [this] { ShowMatch(-1); });
  AddCommand(steps, "NextMatch", "go-down", "Nākamais atrastais", Qt::Key_F3,
             [this] { ShowMatch(+1); });
  match_count_ = new QLabel;
  match_count_->setObjectName("MatchCount");
  steps->addWidget(match_count_);

  thumbnails_ = new QListView;
  thumbnails_->setObjectName("Thumbnails");
  thumbnails_->setModel(new Thumbnails(pages_, thumbnails_));
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setUniformItemSizes(true);
  thumbnails_->setSpacing(8);
  connect(thumbnails_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (index.isValid() && index.row() != view_->page()) view_->GoToPage(index.row());
          });

  auto* side = new QWidget;
  side->setFixedWidth(kThumbnailSide + 60);
  auto* layout = new QVBoxLayout(side);
  layout->setContentsMargins(6, 0, 6, 6);
  layout->setSpacing(2);
  layout->addWidget(search_);
  layout->addWidget(steps);
  layout->addWidget(thumbnails_);
  return side;
}

void PreviewWindow::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(printout_.title());
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, static_cast<int>(pages_.size()));
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
  if (dialog.exec() == QDialog::Accepted) PrintOn(printer);
}

void PreviewWindow::PrintOn(QPrinter& printer) const {
  const auto is_wanted = [&](int number) {
    if (printer.printRange() == QPrinter::CurrentPage) return number == view_->page() + 1;
    return printer.printRange() != QPrinter::PageRange || printer.pageRanges().contains(number);
  };
  std::vector<const print::Page*> wanted;
  for (int copy = printer.supportsMultipleCopies() ? 1 : printer.copyCount(); copy > 0; --copy) {
    for (size_t i = 0; i < pages_.size(); ++i) {
      if (is_wanted(static_cast<int>(i) + 1)) wanted.push_back(&pages_[i]);
    }
  }
  if (printer.pageOrder() == QPrinter::LastPageFirst) std::ranges::reverse(wanted);
  // The pages have margins of their own.
  printer.setFullPage(true);
  PaintPages(printer, wanted);
}

void PreviewWindow::Save(const print::ExportFilter& filter) {
  const QString path =
      ChooseFileToSave({.title = "Saglabāt atskaiti",
                        .path = FileNameFor(printout_.title(), filter.suffix),
                        .filters = {QString("%1 (*.%2)|*.%2").arg(filter.name, filter.suffix)}});
  if (!path.isEmpty()) filter.Save(path, printout_.title(), pages_);
}

void PreviewWindow::ShowPageNumber(int index) {
  const QSignalBlocker quiet(page_number_);
  page_number_->setValue(index + 1);
  thumbnails_->setCurrentIndex(thumbnails_->model()->index(index, 0));
  for (QAction* action : backwards_) action->setEnabled(index > 0);
  for (QAction* action : forwards_) action->setEnabled(index + 1 < std::ssize(pages_));
}

void PreviewWindow::ShowZoom() {
  const QString percent = QString("%1 %").arg(qRound(view_->zoom() * 100));
  zoom_->setPlaceholderText(percent);
  zoom_->setCurrentIndex(view_->fit() == PageView::Fit::None
                             ? zoom_->findText(percent)
                             : zoom_->findData(QVariant::fromValue(view_->fit())));
}

void PreviewWindow::Search() {
  matches_ = FindText(pages_, search_->text());
  match_ = 0;
  ShowMatch(0);
}

void PreviewWindow::ShowMatch(int step) {
  const int count = static_cast<int>(matches_.size());
  if (count == 0) {
    match_count_->setText(search_->text().isEmpty() ? "" : "Nav atrasts");
    view_->ClearHighlight();
    return;
  }
  match_ = (match_ + step + count) % count;
  match_count_->setText(QString("%1 no %2").arg(match_ + 1).arg(count));
  view_->Highlight(matches_[match_].page, matches_[match_].area);
}

void ShowPreview(QWidget* owner, Printout printout, SideBar side_bar) {
  PreviewWindow preview(owner, std::move(printout), side_bar);
  preview.setWindowState(Qt::WindowMaximized);
  preview.exec();
}

}  // namespace meldrux
