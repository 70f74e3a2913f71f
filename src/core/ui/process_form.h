#pragma once

#include <QElapsedTimer>
#include <QListWidget>
#include <QProgressBar>

#include "platform/host/progress.h"
#include "platform/host/seam.h"
#include "platform/widgets/window.h"

namespace meldrux {

// The progress window. From its making on, it is where `msg` and its kin go.
class TProcessForm : public Window, public ProgressSink {
 public:
  explicit TProcessForm(QWidget* owner);
  ~TProcessForm() override;

  void SetShown(bool shown) override;
  void AddLine(const QString& text) override;
  void StartCounting(int maximum) override;
  void Advance(int step) override;
  void OfferStop(std::function<void()> stop) override;

 protected:
  bool CanClose() override;
  void OnHide() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ToggleSize();
  void ShowBar(bool shown);
  void Paint(bool at_once);

  QListWidget* MsgListBox = Named<QListWidget>("MsgListBox");
  QProgressBar* ProgressBar = Named<QProgressBar>("ProgressBar");
  QWidget* StopPanel;
  std::function<void()> stop_;
  std::optional<QRect> normal_place_;  // Set while the window is large.
  QElapsedTimer since_painted_;
  Seam<ProgressSink> installed_{*this};
};

inline TProcessForm* CheckProcessForm(QWidget* owner) { return SingleWindow<TProcessForm>(owner); }

}  // namespace meldrux
