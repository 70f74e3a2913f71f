#pragma once

#include <QComboBox>
#include <QDate>

namespace meldrux {

// Lists the closed months and the open one, which it selects. Each item's data is its month.
void FillArchiveMonthCombo(QComboBox* combo);

// The selected month, moved by `offset` months; no date when nothing is selected.
QDate GetArchiveComboMonth(const QComboBox* combo, int offset = 0);

}  // namespace meldrux
