#pragma once

#include <QComboBox>
#include <QDate>

namespace meldrux {

// Lists the closed months and the open one, which it selects. Each item's data is its month.
void FillArchiveMonthCombo(QComboBox* combo);

// The selected month, moved by `offset` months; no date when nothing is selected.
QDate GetArchiveComboMonth(const QComboBox* combo, int offset = 0);

// Near: two months either way. Wide: from 36 months back to 6 ahead.
enum class MonthRange { Near, Wide };

// Lists the months around `base`, by default the open one, and selects it. Each item's data is its
// distance from that month.
void FillMonthCombo(QComboBox* combo, MonthRange range, QDate base = {});

}  // namespace meldrux
