#include "platform/printing/preview_window.h"

#include <QPrintDialog>
#include <QPrinter>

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
    : Window(owner, "Preview", printout.title()),
      printout_(std::move(printout)),
      pages_(printout_.pages()),
      view_(new PageView(pages_, this)) {
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  view_->setObjectName("PageView");

  auto* bar = new QToolBar;
  AddOutputTools(bar);
  bar->addSeparator();
  AddPagingTools(bar);
  bar->addSeparator();
  AddZoomTools(bar);
  bar->addSeparator();
  Action(bar,
         {.name = "Close", .text = "Aizvērt", .icon = "window-close", .run = [this] { close(); }});
  QWidget* side = MakeSideBar();

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(bar, 0, 0, 1, 2);
  layout->addWidget(side, 1, 0);
  layout->addWidget(view_, 1, 1);
  side->setVisible(side_bar == SideBar::Shown);

  On(view_, &PageView::PageChanged, this, [this](int index) { ShowPageNumber(index); });
  On(view_, &PageView::ZoomChanged, this, [this] { ShowZoom(); });
  ShowPageNumber(0);
  view_->setFocus();
  resize(1100, 760);
}

// These two show the pages, and so must go before them.
PreviewWindow::~PreviewWindow() {
  delete thumbnails_;
  delete view_;
}

void PreviewWindow::AddOutputTools(QToolBar* bar) {
  const auto with_text = [bar](QAction* action) {
    auto* button = static_cast<QToolButton*>(bar->widgetForAction(action));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return button;
  };
  with_text(Action(bar, {.name = "Print",
                         .text = "Drukāt",
                         .icon = "document-print",
                         .key = QKeySequence::Print,
                         .run = [this] { Print(); }}));

  auto* formats = new QMenu(this);
  for (const print::ExportFilter* filter : CreateQRFiltri().All()) {
    Action(formats, {.name = "Save_" + filter->suffix,
                     .text = filter->name + "...",
                     .run = [this, filter] { Save(*filter); }});
  }
  QToolButton* save = with_text(Action(bar, {.name = "Save",
                                             .text = "Saglabāt",
                                             .icon = "document-save",
                                             .key = QKeySequence::Save,
                                             .run = [this] { Save(CreateQRFiltri().QRPDF); }}));
  save->setMenu(formats);
  save->setPopupMode(QToolButton::InstantPopup);
}

void PreviewWindow::AddPagingTools(QToolBar* bar) {
  const int count = static_cast<int>(pages_.size());
  backwards_ = {Action(bar, {.name = "FirstPage",
                             .text = "Pirmā lappuse",
                             .icon = "go-first",
                             .key = Qt::Key_Home,
                             .run = [this] { view_->GoToPage(0); }}),
                Action(bar, {.name = "PriorPage",
                             .text = "Iepriekšējā lappuse",
                             .icon = "go-previous",
                             .key = Qt::CTRL | Qt::Key_PageUp,
                             .run = [this] { view_->GoToPage(view_->page() - 1); }})};

  page_number_ = Named<QSpinBox>("PageNumber");
  page_number_->setRange(1, count);
  page_number_->setSuffix(QString(" no %1").arg(count));
  page_number_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  page_number_->setAlignment(Qt::AlignCenter);
  page_number_->setKeyboardTracking(false);
  On(page_number_, &QSpinBox::valueChanged, this,
     [this](int number) { view_->GoToPage(number - 1); });
  bar->addWidget(page_number_);

  forwards_ = {Action(bar, {.name = "NextPage",
                            .text = "Nākamā lappuse",
                            .icon = "go-next",
                            .key = Qt::CTRL | Qt::Key_PageDown,
                            .run = [this] { view_->GoToPage(view_->page() + 1); }}),
               Action(bar, {.name = "LastPage",
                            .text = "Pēdējā lappuse",
                            .icon = "go-last",
                            .key = Qt::Key_End,
                            .run = [this, count] { view_->GoToPage(count - 1); }})};
}

void PreviewWindow::AddZoomTools(QToolBar* bar) {
  Action(bar, {.name = "ZoomOut",
               .text = "Tālināt",
               .icon = "zoom-out",
               .key = QKeySequence::ZoomOut,
               .run = [this] { view_->ZoomOut(); }});

  zoom_ = Named<QComboBox>("Zoom");
  zoom_->addItem("Lapas platums", QVariant::fromValue(PageView::Fit::Width));
  zoom_->addItem("Visa lapa", QVariant::fromValue(PageView::Fit::WholePage));
  for (const int percent : {50, 75, 100, 150, 200, 300}) {
    zoom_->addItem(QString("%1 %").arg(percent), percent / 100.0);
  }
  On(zoom_, &QComboBox::activated, this, [this] {
    const QVariant choice = zoom_->currentData();
    choice.typeId() == QMetaType::Double ? view_->SetZoom(choice.toDouble())
                                         : view_->SetFit(choice.value<PageView::Fit>());
  });
  bar->addWidget(zoom_);

  Action(bar, {.name = "ZoomIn",
               .text = "Tuvināt",
               .icon = "zoom-in",
               .key = QKeySequence::ZoomIn,
               .run = [this] { view_->ZoomIn(); }});
}

QWidget* PreviewWindow::MakeSideBar() {
  search_ = Named<QLineEdit>("Search");
  search_->setPlaceholderText("Meklēt");
  search_->setClearButtonEnabled(true);
  On(search_, &QLineEdit::textChanged, this, [this] { Search(); });
  On(search_, &QLineEdit::returnPressed, this, [this] { ShowMatch(+1); });
  new QShortcut(QKeySequence::Find, search_, [this] { search_->setFocus(); });

  auto* steps = new QToolBar;
  steps->setIconSize({16, 16});
  Action(steps, {.name = "PriorMatch",
                 .text = "Iepriekšējais atrastais",
                 .icon = "go-up",
                 .key = Qt::SHIFT | Qt::Key_F3,
                 .run = [this] { ShowMatch(-1); }});
  Action(steps, {.name = "NextMatch",
                 .text = "Nākamais atrastais",
                 .icon = "go-down",
                 .key = Qt::Key_F3,
                 .run = [this] { ShowMatch(+1); }});
  match_count_ = Named<QLabel>("MatchCount");
  steps->addWidget(match_count_);

  thumbnails_ = Named<QListView>("Thumbnails");
  thumbnails_->setModel(new Thumbnails(pages_, thumbnails_));
  thumbnails_->setViewMode(QListView::IconMode);
  thumbnails_->setMovement(QListView::Static);
  thumbnails_->setUniformItemSizes(true);
  thumbnails_->setSpacing(8);
  On(thumbnails_->selectionModel(), &QItemSelectionModel::currentChanged, this,
     [this](const QModelIndex& index, const QModelIndex&) {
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
  preview.ShowModal();
}

}  // namespace meldrux
