#include "platform/widgets/db_navigator.h"

#include <QHBoxLayout>

#include "platform/widgets/commands.h"

namespace meldrux {

DbNavigator::DbNavigator(const QString& name, DataSet& rows) : rows_(rows) {
  setObjectName(name);
  const auto add = [&](const QString& button, const QString& icon, const QString& hint,
                       std::function<void()> run) {
    buttons_.push_back(IconButton({.name = name + button, .icon = icon, .hint = hint, .run = run}));
    buttons_.back()->setAutoRaise(true);
  };
  add("First", "go-first", "Pirmais ieraksts", [this] { rows_.First(); });
  add("Prior", "go-previous", "Iepriekšējais ieraksts", [this] { rows_.Prior(); });
  add("Next", "go-next", "Nākamais ieraksts", [this] { rows_.Next(); });
  add("Last", "go-last", "Pēdējais ieraksts", [this] { rows_.Last(); });
  add("Insert", "list-add", "Pievienot ierakstu", [this] { rows_.Append(); });
  add("Delete", "list-remove", "Dzēst ierakstu", [this] { rows_.Delete(); });
  add("Edit", "document-edit", "Labot ierakstu", [this] { rows_.Edit(); });
  add("Post", "dialog-ok-apply", "Saglabāt ierakstu", [this] {
    rows_.Flush();
    rows_.Post();
  });
  add("Cancel", "dialog-cancel", "Atcelt izmaiņas", [this] { rows_.Cancel(); });

  auto* line = new QHBoxLayout(this);
  line->setContentsMargins({});
  line->setSpacing(0);
  for (QToolButton* button : buttons_) line->addWidget(button);

  for (const auto signal : {&DataSet::StateChanged, &DataSet::CurrentChanged}) {
    connect(&rows_, signal, this, &DbNavigator::Follow);
  }
  connect(&rows_, &QAbstractItemModel::modelReset, this, &DbNavigator::Follow);
  Follow();
}

QToolButton* DbNavigator::ButtonNamed(const QString& name) const {
  for (QToolButton* button : buttons_) {
    if (button->objectName() == objectName() + name) return button;
  }
  return nullptr;
}

void DbNavigator::Follow() {
  const bool open = rows_.IsOpen();
  const bool editing = rows_.IsEditing();
  const bool moves = open && !editing && rows_.Count() > 1;
  const int at = rows_.Position();
  const bool enabled[] = {
      moves && at > 0,
      moves && at > 0,
      moves && at < rows_.Count() - 1,
      moves && at < rows_.Count() - 1,
      open && !editing && rows_.Permits(DataSet::Change::Insert),
      open && !rows_.IsEmpty() && rows_.Permits(DataSet::Change::Delete),
      open && !editing && !rows_.IsEmpty() && rows_.Permits(DataSet::Change::Edit),
      editing,
      editing,
  };
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(enabled[i]);
}

}  // namespace meldrux
