#include "core/ui/output_path_bar.h"

#include "platform/widgets/commands.h"
#include "platform/widgets/layout.h"

namespace meldrux {

OutputPathBar::OutputPathBar(const QString& caption, const QString& button_name,
                             QWidget* then_focus)
    : shown_(Named<QLabel>("OutputPath")),
      forget_(IconButton({.name = button_name,
                          .icon = "edit-clear",
                          .hint = "Dzēst uzstādīto ceļu",
                          .run = [this, then_focus] {
                            path_->Forget();
                            then_focus->setFocus();
                            Refresh();
                            Show("Nav norādīts");
                          }})) {
  shown_->setTextFormat(Qt::PlainText);
  shown_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  shown_->setIndent(CharactersWide(this, 1) / 2);
  // A long path must not widen the dialog; the tip has all of it.
  shown_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  SetContent(this, HBox({caption, Grow(shown_), forget_}));
  layout()->setContentsMargins({});
  Refresh();
}

void OutputPathBar::Follow(std::optional<RememberedPath> path, PathShowing showing) {
  path_ = std::move(path);
  showing_ = std::move(showing);
  Refresh();
}

void OutputPathBar::Refresh() {
  const QString path = path_ ? path_->Get() : QString();
  if (!path_) {
    Show({});
  } else if (path.isEmpty()) {
    Show(showing_.none);
  } else {
    Show(showing_.file ? showing_.file(path) : path);
  }
  forget_->setEnabled(path_ && !path.isEmpty());
}

void OutputPathBar::Show(const QString& text) {
  shown_->setText(text);
  shown_->setToolTip(text);
}

}  // namespace meldrux
