#include "platform/printing/exports.h"

#include "platform/host/files.h"

namespace meldrux {

void print::ExportFilter::Save(const QString& path, const QString& title,
                               const Pages& pages) const {
  WriteWholeFile(path, content(title, pages));
}

const TQRFiltri& CreateQRFiltri() {
  static const TQRFiltri filters{.QRPDF = {"PDF dokuments", "pdf", print::PdfOf},
                                 .QRExcel = {"Izklājlapa", "xlsx", print::WorkbookOf},
                                 .QRRTF = {"RTF dokuments", "rtf", print::RtfOf},
                                 .QRText = {"Teksta fails", "txt", print::PlainTextOf}};
  return filters;
}

}  // namespace meldrux
