#include "core/ui/search_edit.h"

#include <QKeyEvent>

#include "platform/widgets/commands.h"

namespace meldrux {

SearchEdit::SearchEdit(const QString& name, DataSet& rows, const QString& field)
    : rows_(rows), field_(field) {
  setObjectName(name);
  On(this, &QLineEdit::textChanged, this, [this] { Search(); });
}

void SearchEdit::Search() {
  if (!rows_.IsOpen()) return selectAll();
  if (!text().isEmpty()) rows_.Locate(field_, text(), DataSet::Match::Prefix);
}

bool SearchEdit::StartWith(const QKeyEvent& press) {
  const QString typed = press.text();
  if (typed.size() != 1 || !typed[0].isLetterOrNumber()) return false;
  if (press.modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
  setFocus();
  typed == text() ? Search() : setText(typed);
  end(false);
  return true;
}

void SearchEdit::keyPressEvent(QKeyEvent* press) {
  static const std::map<int, bool (DataSet::*)()> kMoves = {{Qt::Key_PageUp, &DataSet::First},
                                                            {Qt::Key_PageDown, &DataSet::Last},
                                                            {Qt::Key_Up, &DataSet::Prior},
                                                            {Qt::Key_Down, &DataSet::Next}};
  const auto move = kMoves.find(press->key());
  if (move == kMoves.end()) return QLineEdit::keyPressEvent(press);
  Guarded([&] { (rows_.*move->second)(); });
}

}  // namespace meldrux
