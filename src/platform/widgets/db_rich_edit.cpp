#include "platform/widgets/db_rich_edit.h"

#include <QMimeData>
#include <QTextDocumentFragment>

#include "platform/formats/rtf.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr int kHalfInch = 48;

}  // namespace

RichEdit::RichEdit() {
  setFont(QFont("Times New Roman", 12));
  setTabStopDistance(kHalfInch);
}

void RichEdit::SetRtf(const QByteArray& content) {
  ReadRtf(content, *document());
  moveCursor(QTextCursor::Start);
  document()->setModified(false);
}

QByteArray RichEdit::Rtf() const {
  return document()->isEmpty() ? QByteArray() : WriteRtf(*document());
}

// Of a pasted text only that is shown which will also be stored.
void RichEdit::insertFromMimeData(const QMimeData* source) {
  // A paste beyond what a document may hold is refused whole.
  if (!source->hasHtml()) {
    Guarded([&] {
      if (source->hasText()) CheckRtf(source->text().toUtf8());
      QTextEdit::insertFromMimeData(source);
    });
    return;
  }
  Guarded([&] {
    QTextDocument pasted;
    pasted.setDefaultFont(font());
    pasted.setHtml(source->html());
    ReadRtf(WriteRtf(pasted), pasted);
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
  });
}

DbRichEdit::DbRichEdit(DataSet& rows, const QString& field) : BoundControl(rows, field) {
  connect(this, &QTextEdit::textChanged, this, [this] {
    if (document()->isModified()) NoteTyping();
  });
  Bind(this);
}

void DbRichEdit::Load(const QVariant& value) {
  // The user's own text, just stored, keeps its caret and its selection.
  if (value.toByteArray() == shown_ && !document()->isModified() && refusal_.isEmpty()) return;
  shown_ = value.toByteArray();
  try {
    SetRtf(shown_);
    refusal_.clear();
  } catch (const Error& refusal) {
    // The pane stays empty and says why, and the stored text stays as it is.
    refusal_ = refusal.Message();
    document()->clear();
    document()->setModified(false);
  }
  setPlaceholderText(refusal_);
  SetWritable(IsWritable());
}

void DbRichEdit::SetWritable(bool writable) {
  writable = writable && refusal_.isEmpty();
  setReadOnly(!writable);
  setTabChangesFocus(!writable);
}

QVariant DbRichEdit::TypedValue() const {
  if (document()->isModified() && refusal_.isEmpty()) shown_ = Rtf();
  document()->setModified(false);
  return shown_.isEmpty() ? Null() : QVariant(shown_);
}

}  // namespace meldrux
