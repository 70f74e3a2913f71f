#pragma once

#include "core/period.h"
#include "personnel/ui/document_panel.h"
#include "platform/db/data_set.h"
#include "platform/widgets/window.h"

// What other areas may open of the personnel windows.

namespace meldrux {

// The employee list, which is shown beside the main window, and the dialog of the printed list.
Window* CheckKadriForm(QWidget* owner);
Window* CheckDarSarForm(QWidget* owner);

// The floating record toolbar. A card calls BindRecord and ShowToolsForm from OnShow, and
// HideToolsForm from OnHide. Binding closes the card served so far, opens `rows`, lets typing start
// an edit as far as `letters` allow, and gives the card the toolbar's keys and context menu.
void BindRecord(Window* card, DataSet& rows, const QString& letters);
void ShowToolsForm();
void HideToolsForm();
// Keeps the toolbar out of the way of a window that the card shows modally.
void WithToolsDetached(const std::function<void()>& show_modal);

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
