#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "platform/widgets/bound_control.h"
#include "platform/widgets/inputs.h"

// Controls bound to a field of a data set's current row.

namespace meldrux {

// A text, a number or a date, as the field is. Empty is NULL. Numbers follow the field's mask;
// setInputMask makes it a masked edit, setEchoMode a secret one.
class DbEdit : public ValueEdit, public BoundControl {
 public:
  DbEdit(DataSet& rows, const QString& field);

  // Stores what is typed in capitals.
  void SetCapitals(bool on) { capitals_ = on; }

 protected:
  void Load(const QVariant& value) override;
  void SetWritable(bool writable) override { setReadOnly(!writable); }
  QVariant TypedValue() const override;

 private:
  bool capitals_ = false;
};

class DbMemo : public QPlainTextEdit, public BoundControl {
 public:
  DbMemo(DataSet& rows, const QString& field);

 protected:
  void Load(const QVariant& value) override { setPlainText(value.toString()); }
  void SetWritable(bool writable) override { setReadOnly(!writable); }
  QVariant TypedValue() const override;
};

class DbText : public QLabel, public BoundControl {
 public:
  DbText(DataSet& rows, const QString& field);

 protected:
  void Load(const QVariant& value) override;
};

// Writes "T" or "F" to a text field and 1 or 0 to a number, or the values it is given.
class DbCheckBox : public QCheckBox, public BoundControl {
 public:
  DbCheckBox(DataSet& rows, const QString& field, const QString& text, QVariant checked = true,
             QVariant unchecked = false);

 protected:
  void Load(const QVariant& value) override { setChecked(SameValue(value, checked_)); }
  void nextCheckState() override;

 private:
  QVariant checked_;
};

// What the user sees and the value stored for it: {"Vīrietis", "V"}.
using Choices = Params;

class DbRadioGroup : public RadioGroup, public BoundControl {
 public:
  DbRadioGroup(DataSet& rows, const QString& field, const QString& title, const Choices& choices,
               int columns = 1);

 protected:
  void Load(const QVariant& value) override;

 private:
  Choices choices_;
};

// One of a list. A stored value that the list lacks shows as nothing, and is kept.
class DbComboBox : public QComboBox, public BoundControl {
 public:
  DbComboBox(DataSet& rows, const QString& field, const Choices& choices = {});

  void SetChoices(const Choices& choices);
  // Takes any typed text too; the list only suggests.
  void AllowTyping();
  // Lets Delete and Backspace store this for "none".
  void AllowClearing(const QVariant& none = Null()) { none_ = none; }

  void showPopup() override;

 protected:
  void Load(const QVariant& value) override;
  void SetWritable(bool writable) override;
  QVariant TypedValue() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  Choices choices_;
  std::optional<QVariant> none_;
};

// The key of one of the rows of a query, whose first column is the key and second the text. The
// query runs whenever the control comes into sight, and at Refresh().
class DbLookup : public DbComboBox {
 public:
  DbLookup(DataSet& rows, const QString& field, const QString& sql, const Params& params = {});

  void SetQuery(const QString& sql, const Params& params = {});
  void Refresh();

  // Rows added to the register while the window was open are offered too.
  void showPopup() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  QString sql_;
  Params params_;
};

// The rows of such a query as choices.
Choices ChoicesOf(const Rows& rows);

// Shows a picture, scaled down to fit. It is decoded at the size it is shown at, once for each
// size, never whole: a photo of 8000 x 6000 pixels would hold 190 MB.
class DbImage : public QFrame, public BoundControl {
 public:
  DbImage(DataSet& rows, const QString& field);

  // The picture as it is shown: no larger than the control.
  const QImage& Picture() const { return shown_; }
  QSize sizeHint() const override { return {160, 160}; }

  // The bytes of a picture file for the field, to be stored in it; the picture is decoded for
  // showing as it is tested, and not again when the field takes the bytes. Throws an Error, in the
  // user's words, when the file is no picture or has more pixels than a picture may.
  QByteArray ReadFile(const QString& path);

 protected:
  void Load(const QVariant& value) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The control's own pixels, on the screen it is on.
  QSize ShownSize() const;
  void Decode();

  QByteArray bytes_;
  QImage shown_;
  QSize decoded_for_;
};

}  // namespace meldrux
