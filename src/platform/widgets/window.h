#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

#include "platform/widgets/commands.h"
#include "platform/widgets/layout.h"

namespace meldrux {

// The base of every window. Its hooks may throw. Esc closes it, as its close box does.
class Window : public QDialog {
  Q_OBJECT

 public:
  Window(QWidget* owner, const QString& name, const QString& title);
  ~Window() override;

  // True when it was accepted. A failure of OnShow reaches the caller, and nothing is shown.
  bool ShowModal();
  // Shows it beside the other windows, or brings it to the front.
  void Show();

  void SetStayOnTop(bool on);

  void setVisible(bool visible) override;
  void done(int result) override;

 signals:
  void VisibilityChanged(bool visible);

 protected:
  enum class Placement { Position, PositionAndSize };
  // Restores the place that the user last gave the window, and saves it whenever it is hidden.
  // Call it after setting the size that the window has at first.
  void RememberPlacement(Placement what);
  // Off when the window calls setTabOrder itself. Tab otherwise follows the layouts.
  void SetAutomaticTabOrder(bool on) { order_tabs_ = on; }

  // Before each showing.
  virtual void OnShow() {}
  // False, or an exception, keeps the window open. Not asked when the program hides it.
  virtual bool CanClose() { return true; }
  // After each hiding.
  virtual void OnHide() {}
  virtual void OnActivate() {}

  bool event(QEvent* event) override;
  // Enter on a button gives its command, as Space does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Prepare();

  std::optional<Placement> placement_;
  bool prepared_ = false;
  bool order_tabs_ = true;
};

// A window that ends in an accepting and a cancelling button. Enter accepts, Esc cancels.
class Dialog : public Window {
 public:
  using Window::Window;

  void accept() override;

 protected:
  struct Ending {
    Command accept{.name = "OkButton", .text = "Saglabāt"};
    Command cancel{.name = "CancelButton", .text = "Atlikt"};
    std::vector<LayoutItem> others;  // At the left of the line.
  };
  // Lays out the content with the line of buttons under it.
  void SetBody(const LayoutItem& content);
  void SetBody(const LayoutItem& content, Ending ending);

  // Does the dialog's work. False, or an exception, keeps it open with all that was typed.
  virtual bool OnAccept() { return true; }

  QPushButton* AcceptButton() const { return accept_button_; }

 private:
  QPushButton* accept_button_ = nullptr;
};

// The one window of a class, if it has been made.
template <class T>
QPointer<T>& ExistingWindow() {
  static QPointer<T> window;
  return window;
}

void KeepUntilExit(QWidget* window);

// The one window of a class, made on first use. This is all that most launchers do.
template <class T>
T* SingleWindow(QWidget* owner) {
  QPointer<T>& window = ExistingWindow<T>();
  if (!window) {
    window = new T(owner);
    KeepUntilExit(window);
  }
  return window;
}

// Hides and destroys those windows. They must go before the data they show.
void DestroyWindows();

// False when the window is there, is visible and refuses to close.
bool CloseFormIfVisible(QWidget* window);

// In the user's settings, under the window's object name.
void SaveFormPlacement(const QWidget* window, bool with_size);
void RestoreFormPlacement(QWidget* window, bool with_size);

}  // namespace meldrux
