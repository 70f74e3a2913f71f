#pragma once

#include "platform/printing/printout.h"
#include "userreports/report_template.h"

class QWidget;

namespace meldrux {

class PreviewWindow;

// A picture field of a template some of whose images could not be read (damaged, or larger than
// the image reader takes), and in how many rows. Their boxes print empty.
struct UnreadPictures {
  QString field;
  int rows = 0;
};

// The rows printed through the template. They are taken stably sorted by the fields of its
// groups, outermost first, so that each group comes once and keeps the rows' order inside it. Its
// data blocks are read as the reports user; a block that fails stops the printout with an error
// naming it. Each picture is decoded once for each value and kept no finer than its box prints it.
Printout TemplatePrintout(const ReportTemplate& layout, const Rows& rows, const QString& title,
                          std::vector<UnreadPictures>* unread = nullptr);
// Beside its owner, maximised; it then says once which picture fields it could not read.
PreviewWindow* ShowTemplatePreview(QWidget* owner, const ReportTemplate& layout, const Rows& rows,
                                   const QString& title);

}  // namespace meldrux
