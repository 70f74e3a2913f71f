#pragma once

#include "platform/printing/printout.h"
#include "userreports/report_template.h"

class QWidget;

namespace meldrux {

class PreviewWindow;

// The rows printed through the template. They are taken stably sorted by the fields of its
// groups, outermost first, so that each group comes once and keeps the rows' order inside it. Its
// data blocks are read as the reports user; a block that fails stops the printout with an error
// naming it.
Printout TemplatePrintout(const ReportTemplate& layout, const Rows& rows, const QString& title);
// Beside its owner, maximised.
PreviewWindow* ShowTemplatePreview(QWidget* owner, const ReportTemplate& layout, const Rows& rows,
                                   const QString& title);

}  // namespace meldrux
