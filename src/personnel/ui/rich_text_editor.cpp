#include "personnel/ui/rich_text_editor.h"

#include <QFontDialog>
#include <QLabel>
#include <QMenu>

#include "core/confirmations.h"
#include "core/rights.h"
#include "personnel/ui/rich_text_report.h"
#include "platform/formats/rtf.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

// One without a name is a separator.
struct Placeholder {
  const char* caption = nullptr;
  const char* name = nullptr;
};

constexpr Placeholder kDocumentPlaceholders[] = {
    {"Numurs", "DOK_NR"},
    {"Datums", "DOK_DAT"},
    {"Nosaukums", "DOK_NOS"},
    {"Datums NO", "DAT_NO"},
    {"Datums LĪDZ", "DAT_LIDZ"},
    {"Datums PAR NO", "DOK_PAR_NO"},
    {"Datums PAR LĪDZ", "DOK_PAR_LIDZ"},
    {},
    {"Atvaļinājuma darba dienu skaitu", "ATVAL_DIENAS"},
};

constexpr Placeholder kEmployeePlaceholders[] = {
    {"Uzvārds", "UZVARDS"},
    {"Vārds", "VARDS"},
    {"Darba alga", "VUDU"},
    {"Darba alga vārdiem", "VUDU_VARDIEM"},
    {"Strādā no", "STRADA_NO"},
    {},
    {"Struktūrvienība", "STRV_NOS"},
    {"Amats", "AMATS_NOS"},
    {"Amata kods", "AMATA_KODS"},
    {"Darba grafiks", "DGR_NOS"},
    {"Izglitība", "IZGL_NOS"},
    {"Specialitāte", "SPEC_NOS"},
    {},
    {"Personas kods", "PER_KODS"},
    {"Dzimšanas datums", "DZG"},
    {"Dzīves vietas adrese", "ADRESE"},
    {"Tālrunis", "TELEFONS"},
    {"Pases numurs", "PAS_NR"},
    {"Pase izdota", "PAS_IZD"},
    {"Kartes/grāmatiņas numurs", "GR_KODS"},
    {"Karti/grāmatiņu izsniedza", "GR_IZSN"},
    {"Līguma numurs", "LIGUMA_NR"},
    {"Līguma datums", "LIGUMA_DATUMS"},
    {"Līguma veids", "LIGUMA_VEIDS"},
    {"Līguma darbības termiņš", "LIGUMA_TERMINS"},
    {"Bankas konts", "BANKAS_KONTS"},
    {"Teritorijas kods", "FIN_KODS"},
};

constexpr Placeholder kOtherPlaceholders[] = {{"Tekošais datums", "DATUMS"}};

class TextView : public DbRichEdit {
 public:
  TextView(DataSet& rows, const QString& field, std::function<void()> edit)
      : DbRichEdit(rows, field), edit_(std::move(edit)) {
    SetViewOnly(true);
    Views().push_back(this);
  }
  ~TextView() override { std::erase(Views(), this); }

  // While the editor is open on the text, the views of it behind the editor let go of their copy:
  // a long document laid out costs as much again as the editor's own. They show the text again,
  // as it then is, when the editor closes.
  class SetAside {
   public:
    SetAside(const DataSet& rows, const QString& field) {
      for (TextView* view : Views()) {
        if (&view->BoundRows() != &rows || view->Field() != field) continue;
        views_.emplace_back(view);
        view->set_aside_ = true;
        view->DbRichEdit::Load(QVariant());
      }
    }
    ~SetAside() {
      for (const QPointer<TextView>& view : views_) {
        if (!view) continue;
        view->set_aside_ = false;
        Guarded([&] { view->Reload(); });
      }
    }
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

   private:
    std::vector<QPointer<TextView>> views_;
  };

 protected:
  void mouseDoubleClickEvent(QMouseEvent*) override { Guarded(edit_); }
  void Load(const QVariant& value) override {
    if (!set_aside_) DbRichEdit::Load(value);
  }

 private:
  static std::vector<TextView*>& Views() {
    static std::vector<TextView*> views;
    return views;
  }

  std::function<void()> edit_;
  bool set_aside_ = false;
};

QToolButton* WithMenu(QToolButton* button, QMenu* menu) {
  button->setMenu(menu);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  return button;
}

}  // namespace

TEditForm::TEditForm(QWidget* owner)
    : Window(owner, "EditForm", "Teksta redaktors"),
      DBRichEdit(Named<RichEdit>("DBRichEdit")),
      status_(Named<QLabel>("StatusBar")) {
  SetContent(this, VBox({MakeTools(), Grow(DBRichEdit), status_}));
  On(DBRichEdit->document(), &QTextDocument::modificationChanged, this, [this] {
    status_->setText(Modified() ? "Labots" : "");
    if (Modified()) as_stored_ = false;
  });
  resize(760, 600);
  RememberPlacement(Placement::PositionAndSize);
}

QLayout* TEditForm::MakeTools() {
  const auto tool = [](const char* name, const char* icon, const char* hint, auto run) {
    return IconButton({.name = name, .icon = icon, .hint = hint, .run = run});
  };
  const auto align = [&](const char* name, const char* icon, const char* hint, Qt::Alignment to) {
    return Changing(tool(name, icon, hint, [this, to] { DBRichEdit->setAlignment(to); }));
  };
  QBoxLayout* tools = HBox({
      Changing(MakeInsertButton()),
      Changing(MakeFontButton()),
      align("AlignLeftToolButton", "format-justify-left", "Align Left", Qt::AlignLeft),
      align("AlignCenterToolButton", "format-justify-center", "Align Center", Qt::AlignHCenter),
      align("AlignRightToolButton", "format-justify-right", "Align Right", Qt::AlignRight),
      Stretch(),
      tool("PrintToolButton", "document-print-preview", "Print Preview",
           [this] { PrintPreview(); }),
      Changing(tool("LoadToolButton", "document-open", "Ielādēt no faila", [this] { LoadFile(); })),
      Changing(tool("SaveToolButton", "document-save", "Save", [this] { Save(); })),
      Changing(tool("UndoToolButton", "edit-undo", "Undo", [this] { LoadText(); })),
      tool("CloseToolButton", "dialog-close", "Exit", [this] { close(); }),
  });
  for (int i = 0; i < tools->count(); ++i) {
    if (QWidget* button = tools->itemAt(i)->widget()) button->setFocusPolicy(Qt::NoFocus);
  }
  return tools;
}

QToolButton* TEditForm::Changing(QToolButton* button) {
  changing_tools_.push_back(button);
  return button;
}

QToolButton* TEditForm::MakeInsertButton() {
  QToolButton* button =
      IconButton({.name = "InsToolButton", .icon = "insert-text", .hint = "Ievietot tekstā"});
  On(button, &QToolButton::clicked, this,
     [this, button] { placeholder_.isEmpty() ? button->showMenu() : InsertPlaceholder(); });

  const auto fill = [&](QMenu* menu, std::span<const Placeholder> placeholders) {
    for (const Placeholder& placeholder : placeholders) {
      QAction* item = menu->addAction(placeholder.caption);
      item->setSeparator(!placeholder.name);
      On(item, &QAction::triggered, this, [this, button, placeholder] {
        placeholder_ = placeholder.name;
        button->setToolTip(QString("Ievietot - ") + placeholder.caption);
        InsertPlaceholder();
      });
    }
  };
  auto* menu = Named<QMenu>("InsTextPopupMenu", this);
  fill(menu->addMenu("Dokumenta dati"), kDocumentPlaceholders);
  fill(menu->addMenu("Darbinieka dati"), kEmployeePlaceholders);
  fill(menu, kOtherPlaceholders);
  return WithMenu(button, menu);
}

QToolButton* TEditForm::MakeFontButton() {
  auto* menu = new QMenu(this);
  const auto add = [&](const char* text, const char* icon, QKeySequence key, auto change) {
    menu->addAction(Action(this, {.text = text, .icon = icon, .key = key, .run = [this, change] {
                                    if (!DBRichEdit->isReadOnly()) change(*DBRichEdit);
                                  }}));
  };
  add("Font", "preferences-desktop-font", {}, [this](QTextEdit&) { ChooseFont(); });
  add("Bold", "format-text-bold", QKeySequence::Bold, [](QTextEdit& text) {
    text.setFontWeight(text.fontWeight() > QFont::Medium ? QFont::Normal : QFont::Bold);
  });
  add("Italic", "format-text-italic", QKeySequence::Italic,
      [](QTextEdit& text) { text.setFontItalic(!text.fontItalic()); });
  add("Underline", "format-text-underline", QKeySequence::Underline,
      [](QTextEdit& text) { text.setFontUnderline(!text.fontUnderline()); });
  return WithMenu(IconButton({.name = "FontToolButton",
                              .icon = "format-text-bold",
                              .hint = "Font",
                              .run = [this] { ChooseFont(); }}),
                  menu);
}

void TEditForm::EditText(DataSet& rows, const QString& field, const QString& letters) {
  if (rows.IsInserting()) PostConfirmed(rows);
  if (rows.IsEmpty()) return;
  EditedDataSet = &rows;
  FieldName = field;
  began_edit_ = false;
  // Before the editor reads the text, so that the two copies are never held at once.
  const TextView::SetAside set_aside(rows, field);
  LoadText();

  const bool may_edit =
      RightsInclude(Access::Write, letters) && rows.Permits(DataSet::Change::Edit);
  DBRichEdit->setReadOnly(!may_edit);
  for (QWidget* tool : changing_tools_) tool->setEnabled(may_edit);
  if (may_edit) BeginEdit();
  DBRichEdit->setFocus();
  ShowModal();
}

void TEditForm::BeginEdit() {
  if (EditedDataSet->IsEditing()) return;
  EditedDataSet->Edit();
  began_edit_ = true;
}

// The row gets the text only at a save, so giving the text up touches nothing else. A stored text
// that cannot be shown is not opened, lest it be saved cut.
void TEditForm::LoadText() {
  as_stored_ = false;
  try {
    DBRichEdit->SetRtf(EditedDataSet->Bytes(FieldName));
    as_stored_ = true;
  } catch (const Error&) {
    DBRichEdit->clear();
    DBRichEdit->document()->setModified(false);
    throw;
  }
}

void TEditForm::Save() {
  DataSet& rows = *EditedDataSet;
  BeginEdit();
  const QVariant before = rows.Value(FieldName);
  if (Modified()) {
    const QByteArray text = DBRichEdit->Rtf();
    rows.Set(FieldName, text.isEmpty() ? Null() : QVariant(text));
  }
  try {
    PostConfirmed(rows);
  } catch (...) {
    if (rows.IsEditing()) rows.Set(FieldName, before);
    throw;
  }
  DBRichEdit->document()->setModified(false);
}

// False when the user cancels.
bool TEditForm::OfferToSave() {
  const Answer answer = Modified() ? AskYesNoCancel("Vai saglabāt izmaiņas?") : Answer::No;
  if (answer == Answer::Yes) Save();
  return answer != Answer::Cancel;
}

bool TEditForm::CanClose() { return OfferToSave(); }

// The window stays for the next text; the text it showed, laid out, is let go of as soon as it
// closes, before the views of it behind show it again.
void TEditForm::OnHide() {
  DataSet* rows = std::exchange(EditedDataSet, nullptr);
  if (rows && began_edit_) rows->Cancel();
  as_stored_ = false;
  DBRichEdit->clear();
  DBRichEdit->document()->setModified(false);
}

void TEditForm::LoadFile() {
  const QString path = ChooseFileToOpen({.filters = {"All files (*.*)|*.*", "RTF fails|*.rtf"}});
  if (path.isEmpty()) return;
  // A file that cannot be shown leaves the text as it was, the user's changes and all.
  DBRichEdit->SetRtf(ReadRtfFile(path));
  DBRichEdit->document()->setModified(true);
}

void TEditForm::PrintPreview() {
  if (!OfferToSave()) return;
  TEditReport report;
  report.PageNumbers = true;
  // The text as read and not changed since is what is stored, so the pages are laid out from the
  // editor's own document rather than from another made of the same bytes. A saved text is read
  // back, as it is stored.
  if (as_stored_) {
    report.SetData(*DBRichEdit->document());
  } else {
    report.SetData(EditedDataSet->Table(), FieldName, EditedDataSet->Key());
  }
  report.EditReportPreview(this);
}

void TEditForm::ChooseFont() {
  // The dialog knows installed fonts only, and a text may name one that has a stand-in here.
  QFont font = DBRichEdit->currentFont().resolve(DBRichEdit->font());
  const QFontInfo shown(font);
  font.setFamilies({shown.family()});
  font.setStyleName(shown.styleName());
  QFontDialog dialog(font, this);
  dialog.setObjectName("FontDialog");
  if (dialog.exec() != QDialog::Accepted) return;

  font = dialog.selectedFont();
  QTextCharFormat format;
  if (font.family() != shown.family()) format.setFontFamilies({font.family()});
  format.setFontPointSize(font.pointSizeF());
  format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
  format.setFontItalic(font.italic());
  format.setFontUnderline(font.underline());
  DBRichEdit->mergeCurrentCharFormat(format);
}

void TEditForm::InsertPlaceholder() { DBRichEdit->insertPlainText(u'{' + placeholder_ + u'}'); }

TEditForm* CheckEditForm(QWidget* owner) { return SingleWindow<TEditForm>(owner); }

DbRichEdit* RichTextView(DataSet& rows, const QString& field, std::function<void()> edit) {
  return new TextView(rows, field, std::move(edit));
}

}  // namespace meldrux
