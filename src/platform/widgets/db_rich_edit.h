#pragma once

#include <QTextEdit>

#include "platform/widgets/bound_control.h"

namespace meldrux {

// Edits rich text that is stored as RTF.
class RichEdit : public QTextEdit {
 public:
  RichEdit();

  // The document then counts as not modified. Content that cannot be shown leaves it as it was.
  void SetRtf(const QByteArray& content);
  // Empty when there is no text.
  QByteArray Rtf() const;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
};

// The stored text is written again only when the user has changed it, so what we cannot show of a
// text made elsewhere is not lost by looking at it. A text beyond what a document may hold is not
// shown at all: the control says why and takes no input, lest the text be saved cut.
class DbRichEdit : public RichEdit, public BoundControl {
 public:
  DbRichEdit(DataSet& rows, const QString& field);

 protected:
  void Load(const QVariant& value) override;
  void SetWritable(bool writable) override;
  QVariant TypedValue() const override;

 private:
  mutable QByteArray shown_;  // What the document holds while it is not modified.
  QString refusal_;           // Why the stored text is not shown.
};

}  // namespace meldrux
