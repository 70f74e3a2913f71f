#include "core/ui/month_grid.h"

#include <QApplication>
#include <QSignalSpy>

#include "core/worktime/sheets.h"
#include "platform/widgets/window.h"

namespace meldrux {
namespace {

class MonthGridTest : public Test {
 protected:
  // A month whose first days have these codes, and the first of them half an hour more.
  MonthGrid& Show(SheetUse use, QDate month, std::initializer_list<int> codes) {
    auto* grid = new MonthGrid(use);
    SetContent(&window, VBox({grid, Named<QLineEdit>("Other")}));
    grid->SetSheet(month, {Characters(codes), Characters({40})});
    window.Show();
    return *grid;
  }

  QMenu& Menu() { return Find<QMenu>(window, "TabKodiPM"); }

  Window window{nullptr, "Sheet", "Tabele"};
};

TEST_F(MonthGridTest, PlacesTheDaysByWeekdayAndFillsUpAShortSheet) {
  MonthGrid& grid = Show(SheetUse::Actual, {2024, 12, 1}, {37, 4});  // 31 days from a Sunday.
  EXPECT_FALSE(Find(window, "Edit5").isVisible());
  EXPECT_EQ(TextOf(window, "Edit6"), "7:30");
  EXPECT_TRUE(Find(window, "Edit36").isVisible());
  EXPECT_EQ(DaysShown(grid.Sheet(), 1, 3), "7:30 AT -");
  EXPECT_EQ(grid.Sheet().minutes.Size(), 31);

  grid.SetSheet({2021, 2, 1}, {});  // 28 days from a Monday.
  EXPECT_TRUE(Find(window, "Day1E").isVisible());
  EXPECT_FALSE(Find(window, "Edit28").isVisible());
  EXPECT_EQ(TextOf(window, "Edit6"), "");
  EXPECT_EQ(grid.Sheet().days.Size(), 28);
}

TEST_F(MonthGridTest, TheMenuSetsTheCodeAndKeepsTheMinutes) {
  MonthGrid& grid = Show(SheetUse::Archived, {2024, 4, 1}, {37});
  const QSignalSpy changes(&grid, &MonthGrid::Changed);
  EXPECT_EQ(TextOf(window, "Edit1"), "BR");

  const std::pair<const char*, const char*> choices[] = {
      {"12 stundas", "12:30"}, {"Svētku stundas", "12:30*"}, {"Svētku stundas", "12:30"},
      {"Atlikt", "12:30"},     {"Komandējums", "KM"},        {"Svētku stundas", "11:30*"}};
  for (const auto& [item, shown] : choices) {
    grid.Cell(1).setFocus();
    Press(window, Qt::Key_F4);
    ASSERT_TRUE(Menu().isVisible());
    Menu().close();
    Trigger(window, item);
    EXPECT_EQ(DaysShown(grid.Sheet(), 1, 1), shown) << item;
  }
  EXPECT_EQ(changes.count(), 5);
}

TEST_F(MonthGridTest, TextThatMakesNoSenseKeepsTheFocusAndOpensTheMenu) {
  MonthGrid& grid = Show(SheetUse::Planned, {2024, 4, 1}, {37, 38});
  const QSignalSpy changes(&grid, &MonthGrid::Changed);
  Type(window, "Edit1", "xy");
  const std::function<void()> ways_out[] = {[&] { Press(window, Qt::Key_Tab); },
                                            [&] { Find(window, "Other").setFocus(); },
                                            [&] { EXPECT_FALSE(grid.TakeTyped()); }};
  for (const auto& leave : ways_out) {
    leave();
    QApplication::processEvents();
    EXPECT_TRUE(Menu().isVisible());
    EXPECT_EQ(window.focusWidget(), &grid.Cell(2));
    Menu().close();
  }
  EXPECT_EQ(DaysShown(grid.Sheet(), 2, 2), "8");
  EXPECT_EQ(changes.count(), 0);
  EXPECT_THROW(Trigger(window, "Lapa A"), Error);
}

}  // namespace
}  // namespace meldrux
