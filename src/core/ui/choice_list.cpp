#include "core/ui/choice_list.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>

#include "platform/widgets/layout.h"
#include "platform/widgets/list_items.h"

namespace meldrux {
namespace {

constexpr QRgb kLightYellow = qRgb(255, 255, 238);

class ChoiceRow : public QTreeWidgetItem {
 public:
  explicit ChoiceRow(const SelectionChoice& choice)
      : QTreeWidgetItem(QStringList("") + choice.texts), choice(choice) {
    // The whole row takes the click; a box that took it too would invert twice.
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setCheckState(0, Qt::Unchecked);
  }

  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget()->sortColumn();
    const QString own = text(column);
    const QString others = other.text(column);
    if (own.isEmpty() || others.isEmpty()) return !own.isEmpty();

    const QVariant value = choice.values.value(column - 1);
    if (value.typeId() == QMetaType::QString) {
      static const QCollator latvian(QLocale(QLocale::Latvian, QLocale::Latvia));
      return latvian.compare(own.toLower(), others.toLower()) < 0;
    }
    return QVariant::compare(value, static_cast<const ChoiceRow&>(other).choice.values.value(
                                        column - 1)) == QPartialOrdering::Less;
  }

  const SelectionChoice choice;
};

void Invert(QTreeWidgetItem* row) {
  row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace

ChoiceList::ChoiceList(const QString& name, std::vector<Title> titles)
    : titles_(std::move(titles)) {
  setObjectName(name);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kLightYellow);
  colours.setColor(QPalette::Text, Qt::black);
  setPalette(colours);

  setColumnCount(static_cast<int>(titles_.size()) + 1);
  headerItem()->setText(0, "*");
  setColumnWidth(0, CharactersWide(this, 4));
  for (int column = 1; const Title& title : titles_) {
    headerItem()->setText(column, title.text);
    headerItem()->setTextAlignment(column, title.align | Qt::AlignVCenter);
    setColumnWidth(column++, CharactersWide(this, title.width));
  }
  header()->setSectionsClickable(true);
  header()->setSectionsMovable(false);

  connect(this, &QTreeWidget::itemClicked, this, Invert);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    section == 0 ? ToggleListChecks(this) : emit TitleClicked(section - 1);
  });
}

void ChoiceList::Fill(const SelectionChoices& choices) {
  QList<QTreeWidgetItem*> rows;
  for (const SelectionChoice& choice : choices) {
    rows << new ChoiceRow(choice);
    rows.last()->setSizeHint(0, {0, fontMetrics().height() * 3 / 2});
    for (int column = 1; const Title& title : titles_) {
      rows.last()->setTextAlignment(column++, title.align | Qt::AlignVCenter);
    }
  }
  clear();
  addTopLevelItems(rows);
}

Selection::Items ChoiceList::Checked() const {
  Selection::Items items;
  for (int i = 0; i < Count(); ++i) {
    const auto* row = static_cast<const ChoiceRow*>(topLevelItem(i));
    if (row->checkState(0) == Qt::Checked) items.push_back(row->choice.item);
  }
  return items;
}

void ChoiceList::SortBy(int column) { sortItems(column + 1, Qt::AscendingOrder); }

void ChoiceList::GoTo(int column, const QString& beginning) {
  for (QTreeWidgetItem* row : findItems(beginning, Qt::MatchStartsWith, column + 1)) {
    if (row->text(column + 1).isEmpty()) continue;
    setCurrentItem(row);
    scrollToItem(row);
    return setFocus();
  }
}

void ChoiceList::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (event->key() == Qt::Key_Space && currentItem()) return Invert(currentItem());
  if (!enter || !enter_checks) return QTreeWidget::keyPressEvent(event);

  QTreeWidgetItem* row = selectedItems().value(0);
  if (!row) return;
  Invert(row);
  itemBelow(row) ? setCurrentItem(itemBelow(row)) : clearSelection();
}

}  // namespace meldrux
