#pragma once

#include <QByteArray>
#include <array>

#include "platform/printing/page.h"

namespace meldrux {
namespace print {

// Uncompressed, with text that can be searched and copied.
QByteArray PdfOf(const QString& title, const Pages& pages);
// One sheet without page headers and footers; numbers and dates stay numbers and dates.
QByteArray WorkbookOf(const QString& title, const Pages& pages);
QByteArray RtfOf(const QString& title, const Pages& pages);
// In the system's encoding, for a fixed-pitch font, with a form feed between pages.
QByteArray PlainTextOf(const QString& title, const Pages& pages);

// A kind of file that a printout can be saved as.
struct ExportFilter {
  QString name;
  QString suffix;
  QByteArray (*content)(const QString& title, const Pages& pages);

  // The file is written whole or not at all; a failure is thrown.
  void Save(const QString& path, const QString& title, const Pages& pages) const;
};

}  // namespace print

// The formats that every preview offers.
struct TQRFiltri {
  print::ExportFilter QRPDF, QRExcel, QRRTF, QRText;

  std::array<const print::ExportFilter*, 4> All() const {
    return {&QRPDF, &QRExcel, &QRRTF, &QRText};
  }
};

// Made on first use and kept. The preview asks for it by itself, so a printout need not.
const TQRFiltri& CreateQRFiltri();

}  // namespace meldrux
