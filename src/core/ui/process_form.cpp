#include "core/ui/process_form.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>

#include "platform/widgets/commands.h"

namespace meldrux {
namespace {

constexpr char kTitle[] = "Procesa logs";
constexpr int kMostLines = 150;
constexpr int kLinesDroppedAtOnce = 50;
constexpr int kBarHeight = 17;
// Painting every line would take longer than calculating the employee, or importing the line, it
// is about; ten times a second is as often as the eye can follow.
constexpr int kPaintIntervalMs = 100;

}  // namespace

TProcessForm::TProcessForm(QWidget* owner) : Window(owner, "ProcessForm", kTitle) {
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_ShowWithoutActivating);
  MsgListBox->setFrameShape(QFrame::NoFrame);
  MsgListBox->setToolTip("DoubleClick - change form size");
  MsgListBox->viewport()->installEventFilter(this);
  ProgressBar->setFixedHeight(kBarHeight);
  ProgressBar->hide();
  QPushButton* stop =
      Button({.name = "StopButton", .text = "Pārtraukt", .icon = "process-stop", .run = [this] {
                if (stop_) stop_();
              }});
  StopPanel = Panel(HBox({Stretch(), stop}));
  StopPanel->layout()->setContentsMargins(4, 4, 4, 4);
  StopPanel->hide();
  SetContent(this, VBox({Grow(MsgListBox), ProgressBar, StopPanel}));
  layout()->setContentsMargins({});
  layout()->setSpacing(0);
  resize(CharactersWide(this, 52), fontMetrics().height() * 10);
  RestoreFormPlacement(this, /*with_size=*/true);
}

TProcessForm::~TProcessForm() {
  if (!normal_place_ && windowHandle()) SaveFormPlacement(this, /*with_size=*/true);
}

void TProcessForm::SetShown(bool shown) {
  setVisible(shown);
  if (!shown) return;
  if (stop_) {
    activateWindow();
    StopPanel->findChild<QPushButton*>("StopButton")->setFocus();
  }
  Paint(/*at_once=*/true);
}

// The operation waits with every event handled, so while the stop is offered this window is modal
// for the whole program: the stop is all that the user can do meanwhile. The window grows by the
// button, so the list keeps its height.
void TProcessForm::OfferStop(std::function<void()> stop) {
  const bool offered = static_cast<bool>(stop);
  stop_ = std::move(stop);
  if (StopPanel->isHidden() != offered) return;
  const bool shown = isVisible();
  if (shown) hide();
  setWindowModality(offered ? Qt::ApplicationModal : Qt::NonModal);
  StopPanel->setVisible(offered);
  const int height = StopPanel->sizeHint().height();
  setGeometry(geometry().adjusted(0, offered ? -height : height, 0, 0));
  if (shown) SetShown(true);
}

// Closing the window while it offers the stop asks for the stop: the operation must not go on
// behind windows that take input again.
bool TProcessForm::CanClose() {
  if (!stop_) return true;
  stop_();
  return false;
}

void TProcessForm::AddLine(const QString& text) {
  if (!isVisible()) return;
  if (MsgListBox->count() >= kMostLines) MsgListBox->model()->removeRows(0, kLinesDroppedAtOnce);
  MsgListBox->addItem(text);
  // Lines outside a counted loop announce the long steps.
  Paint(/*at_once=*/ProgressBar->isHidden() || ProgressBar->value() == ProgressBar->maximum());
}

void TProcessForm::StartCounting(int maximum) {
  ShowBar(true);
  ProgressBar->setRange(0, std::max(maximum, 1));
  ProgressBar->setValue(0);
  Paint(/*at_once=*/true);
}

void TProcessForm::Advance(int step) {
  ProgressBar->setValue(std::min(ProgressBar->value() + step, ProgressBar->maximum()));
  Paint(/*at_once=*/false);
}

void TProcessForm::OnHide() {
  ShowBar(false);
  MsgListBox->setCurrentRow(MsgListBox->count() - 1);
}

// The window grows upwards by the bar, so the list keeps its height.
void TProcessForm::ShowBar(bool shown) {
  if (ProgressBar->isHidden() != shown) return;
  ProgressBar->setVisible(shown);
  setGeometry(geometry().adjusted(0, shown ? -kBarHeight : kBarHeight, 0, 0));
}

// Takes no input: a second command could commit or roll back half of the running one. Timers do
// fire, so whoever starts work from one asks IsOperationRunning() first.
void TProcessForm::Paint(bool at_once) {
  if (!at_once && since_painted_.isValid() && !since_painted_.hasExpired(kPaintIntervalMs)) return;
  MsgListBox->setCurrentRow(MsgListBox->count() - 1);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  since_painted_.start();
}

bool TProcessForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonDblClick) return Window::eventFilter(watched, event);
  ToggleSize();
  return true;
}

void TProcessForm::ToggleSize() {
  if (normal_place_) {
    setGeometry(*std::exchange(normal_place_, std::nullopt));
    setWindowTitle(kTitle);
    return;
  }
  normal_place_ = geometry();
  const QRect all = screen()->geometry();
  const QSize half = all.size() / 2;
  setGeometry(all.x() + half.width(), all.y() + half.height(), half.width() - 10,
              half.height() - 30);
  setWindowTitle("Procesa logs [x2]");
}

}  // namespace meldrux
