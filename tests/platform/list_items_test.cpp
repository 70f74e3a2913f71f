#include <QToolButton>

#include "platform/widgets/db_navigator.h"
#include "platform/widgets/list_items.h"
#include "support/test.h"

namespace meldrux {
namespace {

using ListItems = Test;

QStringList Texts(const QTreeWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    texts << item->text(0) + item->data(0, Qt::UserRole).toString();
  }
  return texts;
}

TEST_F(ListItems, AnItemMovesWithWhatItCarriesAndStaysSelected) {
  QTreeWidget list;
  for (const char* name : {"A", "B", "C"}) {
    auto* item = new QTreeWidgetItem(&list, {name});
    if (QString(name) != "C") item->setData(0, Qt::UserRole, 1);
  }
  list.setCurrentItem(list.topLevelItem(1));
  MoveListItemUp(&list);
  EXPECT_EQ(Texts(list), QStringList({"B1", "A1", "C"}));
  MoveListItemUp(&list);  // Already the first.
  EXPECT_EQ(Texts(list), QStringList({"B1", "A1", "C"}));
  EXPECT_EQ(list.selectedItems().value(0)->text(0), "B");
  list.setCurrentItem(list.topLevelItem(2));
  MoveListItemUp(&list);
  MoveListItemDown(&list);
  MoveListItemDown(&list);  // Already the last.
  EXPECT_EQ(Texts(list), QStringList({"B1", "A1", "C"}));
  EXPECT_EQ(list.selectedItems().value(0)->text(0), "C");
}

TEST_F(ListItems, TheNavigatorOffersWhatCanBeDoneNow) {
  DataSet rows(Columns({{.name = "NAME", .type = ColumnType::Text}}));
  rows.Load({});
  DbNavigator navigator("Nav", rows);
  const auto enabled = [&] {
    QString letters;
    for (const char* name : {"First", "Next", "Insert", "Delete", "Edit", "Post", "Cancel"}) {
      if (navigator.ButtonNamed(name)->isEnabled()) letters += name[0];
    }
    return letters;
  };
  EXPECT_EQ(enabled(), "I");
  navigator.ButtonNamed("Insert")->click();
  EXPECT_EQ(enabled(), "DPC");
  rows.Set("NAME", "Anna");
  navigator.ButtonNamed("Post")->click();
  rows.Append();
  rows.Set("NAME", "Jānis");
  rows.Post();
  EXPECT_EQ(enabled(), "FIDE");
  navigator.ButtonNamed("First")->click();
  EXPECT_EQ(rows.Text("NAME"), "Anna");
  EXPECT_EQ(enabled(), "NIDE");
}

}  // namespace
}  // namespace meldrux
