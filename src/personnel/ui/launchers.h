#pragma once

#include "core/period.h"
#include "personnel/ui/document_panel.h"
#include "platform/widgets/window.h"

// What other areas may open of the personnel windows.

namespace meldrux {

// Documents, their kinds and their templates, each made on first use.
Window* CheckDokForm(QWidget* owner);
Window* CheckDokVeidsForm(QWidget* owner);
Window* CheckPaveleForm(QWidget* owner);

// Shows the documents on that `document`, if any; new ones are then the employee's.
void ShowEmployeeDocuments(QWidget* owner, int employee, int document = 0);

// Shows the dialog of the documents summary.
void DokKopReport_Load(QWidget* owner);
// Previews one employee's summary. The selection dialog's present choices still apply.
void ShowReport_DokKops(QWidget* owner, int employee, const Period& period);

}  // namespace meldrux
