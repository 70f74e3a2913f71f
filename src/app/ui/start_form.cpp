#include "app/ui/start_form.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include "app/ui/svg_picture.h"
#include "platform/widgets/window.h"

namespace meldrux {
namespace {

constexpr QSize kSize(504, 212);
constexpr int kMostWaitMs = 500;

}  // namespace

TStartForm::TStartForm(QWidget* owner) : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName("StartForm");
  setWindowTitle("Lūdzu, uzgaidiet...");
  setCursor(Qt::BusyCursor);
  setFixedSize(kSize);
  move(screen()->availableGeometry().center() - rect().center());

  auto* version = Named<QLabel>("m_pLbVersion", kProgramVersion);
  version->setStyleSheet("color: #5b6b75");
  auto* picture = Named<SvgPicture>("SplashImage", kSplashPicture);
  SetContent(picture, VBox({Stretch(), HBox({Stretch(), version})}));

  auto* panel = Named<QFrame>("MainPanel");
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  SetContent(panel, picture);
  SetContent(this, panel);
  panel->layout()->setContentsMargins({});
  layout()->setContentsMargins({});
}

void TStartForm::ShowAtOnce() {
  show();
  // A window can be painted only once the desktop has put it on the screen.
  const QDeadlineTimer deadline(kMostWaitMs);
  do {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  } while (!windowHandle()->isExposed() && !deadline.hasExpired());
  repaint();
}

TStartForm* CheckStartForm(QWidget* owner) { return SingleWindow<TStartForm>(owner); }

}  // namespace meldrux
