#include "app/ui/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include "app/ui/display_style.h"
#include "app/ui/start_form.h"
#include "core/calculation_state.h"
#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/not_included.h"
#include "core/ui/process_form.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

constexpr int kLeastWidth = 500;
constexpr int kFirstWidth = 857;
constexpr QSize kToolbarIcon(28, 28);

const std::map<CalculationKind, QString> kKindTexts = {{CalculationKind::Salary, "Zoze"},
                                                       {CalculationKind::Advance, "Avanss"},
                                                       {CalculationKind::Interim, "Starpizmaksas"}};
const std::map<CalculationStatus, QString> kStatusTexts = {
    {CalculationStatus::NotCalculated, "Nav aprēķināts"},
    {CalculationStatus::Calculated, "Visiem ir aprēķināts"},
    {CalculationStatus::PartlyCalculated, "Dažiem ir aprēķināts"}};

template <class Key>
void ShowListed(QLabel* panel, const std::map<Key, QString>& texts, Key key) {
  if (texts.contains(key)) panel->setText(texts.at(key));
}

QString ShortMonthName(QDate date) { return MonthName(date.month(), MonthForm::Short); }

QToolButton* ToolbarButton(const Command& command) {
  QToolButton* button = IconButton(command);
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setIconSize(kToolbarIcon);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::TabFocus);
  button->setMinimumWidth(CharactersWide(button, 11));
  return button;
}

QFrame* Divider() {
  auto* line = new QFrame;
  line->setFrameStyle(QFrame::VLine | QFrame::Plain);
  line->setForegroundRole(QPalette::Mid);
  return line;
}

}  // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
  setObjectName("MainForm");
  setWindowTitle(QString("%1 %2").arg(kProgramTitle, kProgramVersion));
  menuBar()->setObjectName("MainMenu");
  for (const MenuItem& menu : MainMenu()) AddItems(menuBar()->addMenu(menu.caption), menu.items);
  On(new QShortcut(Qt::Key_F1, this), &QShortcut::activated, this, [this] { ShowHelp(this); });
  AddToolbar();
  AddStatusBar();
  CheckProcessForm(this);

  setMinimumWidth(kLeastWidth);
  FollowDisplayStyle();
  const QRect desktop = screen()->availableGeometry();
  resize(std::min(kFirstWidth, desktop.width()), height());
  move(std::max(desktop.center().x() - width() / 2, desktop.left()), desktop.top());
  RestoreFormPlacement(this, /*with_size=*/true);
  KeepOnScreen();

  // A coarse timer could step over the minute of the backup.
  Timer1->setTimerType(Qt::PreciseTimer);
  On(Timer1, &QTimer::timeout, this, [this] { backup_schedule_.Tick(); });
  Timer1->start(std::chrono::minutes(1));
}

// A place saved on a larger screen, or on one that is no longer there, would hide the window.
void TMainForm::KeepOnScreen() {
  const QScreen* shown_on = QGuiApplication::screenAt(geometry().center());
  const QRect desktop = (shown_on ? shown_on : screen())->availableGeometry();
  const int width =
      std::clamp(this->width(), minimumWidth(), std::max(desktop.width(), minimumWidth()));
  resize(width, height());
  move(std::clamp(x(), desktop.left(), std::max(desktop.right() + 1 - width, desktop.left())),
       std::clamp(y(), desktop.top(), std::max(desktop.bottom() + 1 - height(), desktop.top())));
}

void TMainForm::AddItems(QMenu* menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    if (!item.items.empty()) {
      AddItems(menu->addMenu(item.caption), item.items);
      continue;
    }
    QAction* action = Action(
        this, {.name = item.name, .text = item.caption, .key = item.key, .run = [this, item] {
                 Run(item);
               }});
    action->setSeparator(item.caption.isEmpty());
    action->setVisible(!item.hidden);
    menu->addAction(action);
  }
}

void TMainForm::AddToolbar() {
  constexpr char kLeave[] = "Iziet no programmas";
  QWidget* toolbar = Panel(HBox({
      ToolbarButton({.name = "DarbinkiSpBt",
                     .text = "Darbinieki",
                     .icon = "group",
                     .hint = "Darbinieku saraksts",
                     .run = [this] { Run(EmployeesCommand()); }}),
      Divider(),
      ToolbarButton({.name = "AprSpBt",
                     .text = "Aprēķins",
                     .icon = "view-financial-account-cash",
                     .hint = "Algas aprēķins",
                     .run = [this] { Run(CalculationCommand()); }}),
      Divider(),
      Stretch(),
      Divider(),
      ToolbarButton({.name = "MinimizeSpBt",
                     .text = "Minimizēt",
                     .icon = "window-minimize",
                     .hint = kLeave,
                     .run = [this] { showMinimized(); }}),
      ToolbarButton({.name = "IzietSpBt",
                     .text = " Beigt darbu ",
                     .icon = "application-exit",
                     .hint = kLeave,
                     .run = [this] { close(); }}),
  }));
  toolbar->setObjectName("ToolBar1");
  SetContent(CoolBar1, toolbar);
  CoolBar1->layout()->setContentsMargins(6, 3, 6, 3);
  CoolBar1->SetPictureShown(false);
  setCentralWidget(CoolBar1);
}

void TMainForm::AddStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("MainSB");
  bar->setToolTip("Šodienas datums, Sistēmas status, aprēķina mēnesis");
  bar->setSizeGripEnabled(false);
  bar->setContentsMargins(8, 0, 8, 0);
  for (QLabel* panel : {date_, kind_, database_, status_, month_}) {
    panel->setTextFormat(Qt::PlainText);
    if (panel != date_) bar->addPermanentWidget(Divider());
    bar->addPermanentWidget(panel, /*stretch=*/1);
  }
}

void TMainForm::Run(const MenuItem& item) {
  if (item.right && !HasRight(*item.right)) return;
  if (!item.launch) return ShowNotIncluded(item.caption);
  item.launch(this);
  if (!isVisible()) return;
  RefreshOnReturn();
  FollowDisplayStyle();
}

void TMainForm::FollowDisplayStyle() {
  if (const auto style = ChosenDisplayStyle()) {
    ApplyDisplayStyle(*style);
    CoolBar1->SetPictureShown(style == DisplayStyle::SystemWithPicture);
  }
  setFixedHeight(sizeHint().height());
}

void TMainForm::RefreshStatusBar() {
  DataSet& parameters = DataUnitXE().PrmTable;
  Db().Commit();
  if (!parameters.IsEditing()) parameters.Reopen();

  const QDate today = Today();
  const QDate month = OpenMonth();
  date_->setText(
      QString("%1 %2 %3").arg(today.toString("dd"), ShortMonthName(today)).arg(today.year()));
  ShowListed(kind_, kKindTexts, parameters.As<CalculationKind>("APR_VEIDS"));
  database_->setText(DataUnitXE().DbTitle);
  ShowListed(status_, kStatusTexts, parameters.As<CalculationStatus>("APR_STATUS"));
  month_->setText(QString("Aprēķina mēnesis: %1, %2").arg(ShortMonthName(month)).arg(month.year()));
}

void TMainForm::RefreshOnReturn() {
  // A command that is still running must not have its month changed under it.
  if (QApplication::activeModalWidget() || Db().InUnitOfWork()) return;
  try {
    RefreshStatusBar();
    refresh_failed_ = false;
  } catch (const DbError&) {
    // Told only once: closing the message returns the user here.
    if (!std::exchange(refresh_failed_, true)) throw;
  }
}

bool TMainForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Guarded([this] { RefreshOnReturn(); });
  return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // A window with an unsaved row asks about it, and the user may choose to stay.
  QList<QPointer<Window>> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) windows << qobject_cast<Window*>(widget);
  if (!std::ranges::all_of(windows, CloseFormIfVisible)) return event->ignore();

  if (!isMaximized() && !isMinimized()) SaveFormPlacement(this, /*with_size=*/true);
  emit Closed();
}

}  // namespace meldrux
