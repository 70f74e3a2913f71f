#pragma once

#include "core/period.h"
#include "platform/db/data_set.h"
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

// The unused vacation of a month, as stored or worked out anew.
Window* VacationReport_Load(QWidget* owner);

// How a vacation's pay was worked out: from its entry form's row, which may not be saved yet, with
// the order's number typed there; or of a stored vacation, with its document's number.
void Atv_Slim_aprekins_Load(QWidget* owner, const DataSet& form_row, const QString& order_number);
void Atv_Slim_aprekins_Load(QWidget* owner, int event);
// The same of a sick-leave sheet A.
void Atv_Slim_aprekins2_Load(QWidget* owner, const DataSet& form_row, const QString& order_number);
void Atv_Slim_aprekins2_Load(QWidget* owner, int event);
// The months behind an employee's average earnings on `date`, for an absence of `absence`.
void VidVuduPrintout_Load(QWidget* owner, int employee, QDate date, const Period& absence = {});

// Previews the vacation schedule of a month for the employees that `condition` on `N_KADRI`, with
// its `values`, chooses; everybody when it is empty.
void ShowVacationSchedule(QWidget* owner, QDate month, const QString& condition = {},
                          const Params& values = {});

}  // namespace meldrux
