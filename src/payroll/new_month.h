#pragma once

namespace meldrux {

// Once the database has archived a month and `PrmTable` shows the next: carries running events,
// schedules and overtime periods over, and gives the new month its rates, time sheets and statuses.
// It belongs in the same UnitOfWork as the archiving.
void PrepareNewMonth();

}  // namespace meldrux
