#pragma once

#include "platform/db/record.h"
#include "platform/widgets/window.h"

// The dialogs of the working-time reports. Each is made on first use; show it with ShowModal.

namespace meldrux {

// The work-time accounting table of a month, in four layouts.
Window* CheckArhGrafiksForm(QWidget* owner);
// The warnings where a month's time sheets break the working-time rules.
Window* CheckKluduSaraksts(QWidget* owner);
// The employees' overtime periods and the month's overtime.
Window* CheckVirsstunduAtsk(QWidget* owner);
// The month's sick-leave sheets, printed or as a text file.
Window* CheckSlimLapuAtsk(QWidget* owner);

// Previews the vacation schedule of a month for the employees that `condition` on `N_KADRI`, with
// its `values`, chooses; everybody when it is empty.
void ShowVacationSchedule(QWidget* owner, QDate month, const QString& condition = {},
                          const Params& values = {});

}  // namespace meldrux
