#pragma once

#include "platform/printing/printout.h"

class QTextDocument;
class QWidget;

namespace meldrux {

// The printout of one stored rich text, with the company's logo on every page.
class TEditReport {
 public:
  // Reads the text as it is saved. A row that is not there gives an empty page.
  void SetData(const QString& table, const QString& column, int key);
  // The stored text as a document already holds it, read from those bytes and unchanged; it must
  // outlive the preview's making.
  void SetData(const QTextDocument& stored);
  void EditReportPreview(QWidget* owner) const;

  bool PageNumbers = false;

 private:
  QByteArray Richtext;
  const QTextDocument* stored_ = nullptr;
};

}  // namespace meldrux
