#pragma once

#include <QString>
#include <functional>

namespace meldrux {

// Where long operations say what they are doing. Install one with a Seam; without one the lines
// go nowhere.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void SetShown(bool shown) = 0;
  virtual void AddLine(const QString& text) = 0;
  virtual void StartCounting(int maximum) = 0;
  virtual void Advance(int step) = 0;
  // While `stop` is set, the window offers to stop the operation, and it alone takes the user's
  // input: the operation waits with the program's events handled, and no other command may start.
  virtual void OfferStop(std::function<void()> stop) { (void)stop; }
};

// Keeps the progress window up for the length of an operation, however that ends. Scopes may nest.
class ProgressScope {
 public:
  ProgressScope();
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
};

// For as long as it lives, the progress window offers "Pārtraukt", which calls `stop`. Made before
// the ProgressScope of the operation, so that the window shows with it.
class StopOffer {
 public:
  explicit StopOffer(std::function<void()> stop);
  ~StopOffer();
  StopOffer(const StopOffer&) = delete;
  StopOffer& operator=(const StopOffer&) = delete;
};

// Whether a scope is open. Timers fire while its window is painted, and must then start nothing.
bool IsOperationRunning();

// Adds a line; it is lost while the window is hidden.
void msg(const QString& text);
// Shows the bar, at 0 of `maximum`, until the window is hidden.
void ProcessForm_ShowProgress(int maximum);
void ProcessForm_StepBy(int step = 1);

}  // namespace meldrux
