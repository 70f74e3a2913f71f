#pragma once

#include "platform/printing/printout.h"

class QWidget;

namespace meldrux {

// The printout of one stored rich text, with the company's logo on every page.
class TEditReport {
 public:
  // Reads the text as it is saved. A row that is not there gives an empty page.
  void SetData(const QString& table, const QString& column, int key);
  void EditReportPreview(QWidget* owner) const;

  bool PageNumbers = false;

 private:
  QByteArray Richtext;
};

}  // namespace meldrux
