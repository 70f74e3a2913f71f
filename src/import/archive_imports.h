#pragma once

// Closed months of an earlier payroll system, into the archive. The files refer to each other by
// the earlier system's keys, which the months and the cards keep: months first, then the cards
// that name them, then their pay lines.

namespace meldrux {

// Months: key, "03.2015", the rates.
void ImportArchiveMonths();
// Calculations: month key, name, number.
void ImportArchiveCalculations();
// Employee-month cards, 25 columns.
void ImportArchiveCards();
// Pay lines, one a row: card key, pay code, amount, days, hours, month offset.
void ImportArchivePayLines();
// Pay lines, one row a card with a column for every pay code.
void ImportArchivePayLinesLong();

}  // namespace meldrux
