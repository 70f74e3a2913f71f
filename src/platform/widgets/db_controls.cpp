#include "platform/widgets/db_controls.h"

#include <QKeyEvent>
#include <QPainter>

#include "platform/host/files.h"
#include "platform/printing/pictures.h"
#include "platform/widgets/commands.h"

namespace meldrux {
namespace {

QVariant NullIfEmpty(const QString& text) { return text.isEmpty() ? Null() : text; }

QStringList TextsOf(const Choices& choices) {
  QStringList texts;
  for (const Param& choice : choices) texts << choice.name;
  return texts;
}

int IndexOf(const Choices& choices, const QVariant& value) {
  const auto found = std::ranges::find_if(
      choices, [&](const Param& choice) { return SameValue(choice.value, value); });
  return found == choices.end() ? -1 : static_cast<int>(found - choices.begin());
}

}  // namespace

DbEdit::DbEdit(DataSet& rows, const QString& field) : BoundControl(rows, field) {
  connect(this, &QLineEdit::textEdited, this, [this] { NoteTyping(); });
  connect(this, &QLineEdit::editingFinished, this, [this] { OfferTyped(); });
  Bind(this);
}

void DbEdit::Load(const QVariant&) {
  if (const Column* column = BoundColumn()) SuitTo(*column);
  setText(BoundRows().DisplayText(BoundRows().Position(), Field()));
  if (!hasFocus()) setCursorPosition(0);
}

QVariant DbEdit::TypedValue() const {
  const QString typed = text();
  // An empty masked edit still holds its separators.
  const auto is_content = [](QChar c) { return c.isLetterOrNumber(); };
  if (!inputMask().isEmpty() && std::ranges::none_of(typed, is_content)) return Null();
  return NullIfEmpty(capitals_ ? typed.toUpper() : typed);
}

DbMemo::DbMemo(DataSet& rows, const QString& field) : BoundControl(rows, field) {
  setTabChangesFocus(true);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { NoteTyping(); });
  Bind(this);
}

QVariant DbMemo::TypedValue() const { return NullIfEmpty(toPlainText()); }

DbText::DbText(DataSet& rows, const QString& field) : BoundControl(rows, field) {
  setTextFormat(Qt::PlainText);
  Bind(this);
}

void DbText::Load(const QVariant&) {
  setText(BoundRows().DisplayText(BoundRows().Position(), Field()));
}

DbCheckBox::DbCheckBox(DataSet& rows, const QString& field, const QString& text, QVariant checked,
                       QVariant unchecked)
    : QCheckBox(text), BoundControl(rows, field), checked_(std::move(checked)) {
  connect(this, &QCheckBox::toggled, this,
          [this, unchecked](bool on) { Store(on ? checked_ : unchecked); });
  Bind(this);
}

void DbCheckBox::nextCheckState() {
  if (IsWritable()) QCheckBox::nextCheckState();
}

DbRadioGroup::DbRadioGroup(DataSet& rows, const QString& field, const QString& title,
                           const Choices& choices, int columns)
    : RadioGroup(field, title, TextsOf(choices), columns),
      BoundControl(rows, field),
      choices_(choices) {
  connect(this, &RadioGroup::IndexChanged, this,
          [this](int index) { Store(index < 0 ? Null() : choices_[index].value); });
  Bind(this);
}

void DbRadioGroup::Load(const QVariant& value) { SetIndex(IndexOf(choices_, value)); }

DbComboBox::DbComboBox(DataSet& rows, const QString& field, const Choices& choices)
    : BoundControl(rows, field) {
  setFocusPolicy(Qt::StrongFocus);
  setMaxVisibleItems(20);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) Store(choices_[index].value);
  });
  Bind(this);
  SetChoices(choices);
}

void DbComboBox::SetChoices(const Choices& choices) {
  {
    const QSignalBlocker not_a_choice(this);
    choices_ = choices;
    clear();
    addItems(TextsOf(choices));
    setCurrentIndex(-1);
  }
  Reload();
}

void DbComboBox::AllowTyping() {
  setEditable(true);
  setInsertPolicy(NoInsert);
  setCompleter(nullptr);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { NoteTyping(); });
  Reload();
}

void DbComboBox::Load(const QVariant& value) {
  setCurrentIndex(IndexOf(choices_, value));
  if (isEditable()) setEditText(currentIndex() < 0 ? ValueText(value) : itemText(currentIndex()));
}

void DbComboBox::SetWritable(bool writable) {
  if (isEditable()) lineEdit()->setReadOnly(!writable);
}

QVariant DbComboBox::TypedValue() const {
  const int listed = findText(currentText());
  return listed < 0 ? NullIfEmpty(currentText()) : choices_[listed].value;
}

void DbComboBox::showPopup() {
  if (IsWritable()) QComboBox::showPopup();
}

void DbComboBox::keyPressEvent(QKeyEvent* event) {
  if (none_ && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
    return Store(*none_);
  }
  QComboBox::keyPressEvent(event);
}

// A wheel that passes over a card must not change what is on it.
void DbComboBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

DbLookup::DbLookup(DataSet& rows, const QString& field, const QString& sql, const Params& params)
    : DbComboBox(rows, field), sql_(sql), params_(params) {
  setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(16);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DbLookup::SetQuery(const QString& sql, const Params& params) {
  sql_ = sql;
  params_ = params;
  Refresh();
}

void DbLookup::Refresh() { SetChoices(ChoicesOf(Db().Select(sql_, params_))); }

void DbLookup::showEvent(QShowEvent* event) {
  Guarded([this] { Refresh(); });
  DbComboBox::showEvent(event);
}

void DbLookup::showPopup() {
  Guarded([this] { Refresh(); });
  DbComboBox::showPopup();
}

void DbLookup::focusInEvent(QFocusEvent* event) {
  Guarded([this] { Refresh(); });
  DbComboBox::focusInEvent(event);
}

Choices ChoicesOf(const Rows& rows) {
  Choices choices;
  for (const Row& row : rows) choices.emplace_back(ValueText(row.Values()[1]), row.Values()[0]);
  return choices;
}

DbImage::DbImage(DataSet& rows, const QString& field) : BoundControl(rows, field) {
  setFrameShape(StyledPanel);
  Bind(this);
}

QByteArray DbImage::ReadFile(const QString& path) {
  constexpr char kNoPicture[] = "Nepareizs izvēlēta faila formāts!";
  // A photo from a camera is a few megabytes, and a logo a few hundred kilobytes.
  constexpr int kMostPictureMegabytes = 32;
  QByteArray content;
  try {
    content = ReadIncomingFile(path, kMostPictureMegabytes);
  } catch (const Error& error) {
    throw Error(kNoPicture, error.Message());
  }
  if (const QString why = print::PictureTooLarge(content); !why.isEmpty()) throw Error(why, path);
  const QImage shown = print::ReadPictureToFit(content, ShownSize());
  if (shown.isNull()) throw Error(kNoPicture, QString("Fails %1 nav attēls.").arg(path));
  bytes_ = content;
  shown_ = shown;
  decoded_for_ = ShownSize();
  update();
  return content;
}

void DbImage::Load(const QVariant& value) {
  const QByteArray bytes = value.toByteArray();
  // The bytes just read from a file come back as the field's value, and again once the row is
  // saved and read anew: comparing them costs far less than decoding them. The field's bytes are
  // kept rather than the control's own, so that a photo of many megabytes is held once.
  if (bytes == bytes_) {
    bytes_ = bytes;
    return;
  }
  bytes_ = bytes;
  shown_ = {};
  decoded_for_ = {};
  update();
}

QSize DbImage::ShownSize() const {
  return (QSizeF(contentsRect().size()) * devicePixelRatioF()).toSize().expandedTo({1, 1});
}

void DbImage::Decode() {
  if (decoded_for_ == ShownSize()) return;
  decoded_for_ = ShownSize();
  shown_ = print::ReadPictureToFit(bytes_, decoded_for_);
}

void DbImage::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (bytes_.isEmpty()) return;
  Decode();
  if (shown_.isNull()) return;
  QRect target({}, (QSizeF(shown_.size()) / devicePixelRatioF()).toSize());
  target.moveCenter(contentsRect().center());
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, shown_);
}

}  // namespace meldrux
