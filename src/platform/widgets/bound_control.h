#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/db/data_set.h"

namespace meldrux {

// What ties a widget to one field of a data set's current row. The widget's object name is the
// field's, unless it is given another.
class BoundControl {
 public:
  virtual ~BoundControl() = default;

  const QString& Field() const { return field_; }
  // Shows the field without ever taking input.
  void SetViewOnly(bool on);
  void SuggestLabel(const QString& label);

 protected:
  BoundControl(DataSet& rows, const QString& field);

  // The last thing a control's constructor does.
  void Bind(QWidget* widget);

  // Shows the field's value. A blob's control is spared this while it is out of sight.
  virtual void Load(const QVariant& value) = 0;
  virtual void SetWritable(bool /*writable*/) {}

  // For a control that is chosen from: the user has picked this. A refused value is taken back.
  void Store(const QVariant& value);

  // For a control that is typed into: the user has changed the text. TypedValue() is asked for
  // when the focus leaves or the row is posted; a text that does not fit stays, marked.
  void NoteTyping();
  virtual QVariant TypedValue() const { return {}; }
  // Stores it now, if it fits.
  void OfferTyped();

  bool IsWritable() const;
  // Null while the data set is closed.
  const Column* BoundColumn() const;
  DataSet& BoundRows() const { return *rows_; }
  void Reload();

 private:
  class Watcher;

  bool BeginEdit();
  void StoreTyped();
  void Mark(const QString& complaint);

  QPointer<DataSet> rows_;
  QString field_;
  QWidget* widget_ = nullptr;
  QString hint_;
  bool view_only_ = false;
  bool busy_ = false;  // The widget is changing by our own doing, or must be left as it is.
  bool typed_ = false;
  bool stale_ = false;
  bool marked_ = false;
};

// new DbEdit(rows, "KONTS_NOS") under the name "NosDBE".
template <class Control>
Control* Renamed(const QString& name, Control* control) {
  control->setObjectName(name);
  return control;
}

}  // namespace meldrux
