#include "platform/host/progress.h"

#include "platform/host/seam.h"

namespace meldrux {
namespace {

int open_scopes = 0;

ProgressSink* Sink() { return Seam<ProgressSink>::Current(); }

}  // namespace

ProgressScope::ProgressScope() {
  if (open_scopes++ == 0 && Sink()) Sink()->SetShown(true);
}

ProgressScope::~ProgressScope() {
  if (--open_scopes == 0 && Sink()) Sink()->SetShown(false);
}

StopOffer::StopOffer(std::function<void()> stop) {
  if (Sink()) Sink()->OfferStop(std::move(stop));
}

StopOffer::~StopOffer() {
  if (Sink()) Sink()->OfferStop({});
}

bool IsOperationRunning() { return open_scopes > 0; }

void msg(const QString& text) {
  if (Sink()) Sink()->AddLine(text);
}

void ProcessForm_ShowProgress(int maximum) {
  if (Sink()) Sink()->StartCounting(maximum);
}

void ProcessForm_StepBy(int step) {
  if (Sink()) Sink()->Advance(step);
}

}  // namespace meldrux
