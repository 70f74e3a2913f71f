#include "personnel/ui/documents_window.h"

#include <QKeyEvent>

#include "core/confirmations.h"
#include "personnel/document_rules.h"
#include "personnel/ui/launchers.h"
#include "personnel/ui/rich_text_editor.h"
#include "personnel/ui/rich_text_report.h"
#include "platform/host/clock.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr char kListSql[] = R"(
    SELECT A_DOK.*, N_KADRI.UZVARDS AS SURNAME
    FROM A_DOK JOIN N_KADRI ON N_KADRI.ISN = A_DOK.ISKADRI)";

// Shown by a function, it is no column to sort by.
QString Surname(const Record& document) { return document.Text("SURNAME"); }

// The leaving date tells apart the cards of one who was hired again.
Choices EmployeeChoices(const Rows& employees) {
  Choices choices;
  for (const Row& employee : employees) {
    QString name = employee.Text("UZVARDS") + u' ' + employee.Text("VARDS");
    if (!employee.IsNull("DAT_LIDZ")) name += " (" + employee.Text("DAT_LIDZ") + u')';
    choices.emplace_back(name, employee.Int("ISN"));
  }
  return choices;
}

}  // namespace

TDokForm::TDokForm(QWidget* owner)
    : ClassifierWindow(
          owner,
          {.name = "DokForm",
           .title = "Dokumenti",
           .grid = "DokDBSortGrid",
           .buttons = "Dok_",
           .table = "A_DOK",
           .sql = kListSql,
           .order = "DOK_NR",
           .right = Right::Documents,
           .columns = {{"DOK_NR", "Dokumenta nr."},
                       {"DOK_DAT", "Dokumenta datums"},
                       {"DOK_NOS", "Dokumenta nosaukums", 26},
                       {.field = "UZVARDS", .title = "Uzvārds", .width = 14, .text = Surname}},
           .note = DocumentAuditNote,
           .hints = {"Pievienot jaunu dokumentu", "Labot dokumentu", "Dzēst dokumentu"},
           .remembers_layout = true}) {
  FillNewDocuments();
  QAction* edit_text = Action(this, {.name = "EditTextItem",
                                     .text = "Rediģēt",
                                     .icon = "document-edit-sign",
                                     .run = [this] { EditText(); }});
  DbRichEdit* text = RichTextView(rows_, "DOK_TEXT", [this] { EditText(); });
  text->addAction(edit_text);
  text->setContextMenuPolicy(Qt::ActionsContextMenu);
  QToolButton* text_button = ActionButton("TextButton", edit_text);
  edit_text->setIconText("Dokumenta teksts");
  AddTool(text_button);
  AddTool(MakePrintButton());
  SetEditor(VBox({MakeFields(), Grow(text), MakeSearch()}));
}

// A new document gets its text at its first save, whichever command brings that about.
void TDokForm::FillNewDocuments() {
  rows_.after_insert.Add([this] {
    const QString number = ProposedDocumentNumber();
    if (!number.isEmpty()) rows_.Set("DOK_NR", number);
    if (KadriIsn > 0) rows_.Set("ISKADRI", KadriIsn);
  });
  rows_.before_post.Add([this] { is_new_ = rows_.IsInserting(); });
  rows_.after_post.Add([this] {
    if (std::exchange(is_new_, false)) FillDocumentFromTemplate(rows_);
  });
}

QLayout* TDokForm::MakeFields() {
  auto* form =
      new DbLookup(rows_, "ISPAVELE", "SELECT ISN, PAV_NOS FROM N_PAVELE ORDER BY PAV_NOS");
  form->setMaxVisibleItems(10);
  employee_ = new DbComboBox(rows_, "ISKADRI");
  employee_->setMaxVisibleItems(15);
  employee_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  employee_->setSizePolicy(form->sizePolicy());
  return Form({
      {"Numurs", Edit("DOK_NR")},
      {"Datums", Edit("DOK_DAT")},
      {"Nosaukums", Edit("DOK_NOS")},
      {"Dokumenta veids", form},
      {"Darbinieks", employee_},
      {"Datums NO", HBox({Edit("DOK_DAT_NO"), "LĪDZ", Edit("DOK_DAT_LIDZ"), Stretch()})},
      {"Par periodu ", HBox({Edit("DOK_PAR_NO"), "LĪDZ", Edit("DOK_PAR_LIDZ"), Stretch()})},
  });
}

QWidget* TDokForm::MakeSearch() {
  const auto by_field = [this](const char* name, const char* field) {
    QLineEdit* box = SearchBox(name, [this, field](const QString& prefix) {
      if (!prefix.isEmpty()) rows_.Locate(field, prefix, DataSet::Match::Prefix);
    });
    On(box, &QLineEdit::returnPressed, this, [this] { grid_->setFocus(); });
    return box;
  };
  auto* date = new DateEdit("FindDOK_DAT");
  date->SetDate(Today());
  On(date, &DateEdit::DateChanged, this, [this](QDate day) { rows_.Locate("DOK_DAT", day); });

  surname_search_ = SearchBox("FindUZVARDS", [this](const QString& text) { FindSurname(text); });
  surname_search_->setToolTip("Enter lai atlasītu tikai izvēlēto uzvārdu");
  On(surname_search_, &QLineEdit::returnPressed, this,
     [this] { ShowOnlySurname(surname_search_->text().trimmed()); });

  return Group(
      " Meklēt ",
      Cells({{"Numurs", by_field("FindDOK_NR", "DOK_NR"), "Datums", date},
             {"Nosaukums", by_field("FindDOK_NOS", "DOK_NOS"), "Uzvārds", surname_search_}}));
}

QLineEdit* TDokForm::SearchBox(const char* name, const std::function<void(const QString&)>& find) {
  auto* box = Named<QLineEdit>(name);
  On(box, &QLineEdit::textEdited, this, [find](const QString& text) { find(text.trimmed()); });
  box->installEventFilter(this);
  search_boxes_ << box;
  return box;
}

QToolButton* TDokForm::MakePrintButton() {
  auto* menu = new QMenu(this);
  for (const bool numbered : {false, true}) {
    menu->addAction(Action(this, {.text = numbered ? "Drukāt (ar lappušu numerācju)"
                                                   : "Drukāt (bez lappušu numerācjas)",
                                  .run = [this, numbered] { PrintDocument(numbered); }}));
  }
  QToolButton* button = ActionButton(
      "PrintToolButton", Action(this, {.text = "Drukāt", .icon = "document-print", .run = [this] {
                                         PrintDocument(false);
                                       }}));
  button->setMenu(menu);
  button->setPopupMode(QToolButton::MenuButtonPopup);
  return button;
}

void TDokForm::OnShow() {
  employees_ =
      Db().Select("SELECT ISN, UZVARDS, VARDS, DAT_LIDZ FROM N_KADRI ORDER BY UZVARDS, VARDS");
  employee_->SetChoices(EmployeeChoices(employees_));
  PickIsn = DokIsn;
  ClassifierWindow::OnShow();
}

void TDokForm::OnHide() {
  KadriIsn = DokIsn = 0;
  rows_.Cancel();
  // The next showing may be on another employee's document.
  surname_search_->clear();
  FindSurname({});
  ClassifierWindow::OnHide();
}

void TDokForm::FindSurname(const QString& prefix) {
  if (prefix.isEmpty()) {
    if (std::exchange(is_filtered_, false)) rows_.SetFilter({});
    return;
  }
  const auto found = std::ranges::find_if(employees_, [&](const Row& employee) {
    return employee.Text("UZVARDS").startsWith(prefix, Qt::CaseInsensitive);
  });
  if (found != employees_.end()) rows_.Locate("ISKADRI", found->Int("ISN"));
}

void TDokForm::ShowOnlySurname(const QString& surname) {
  std::set<int> keys;
  for (const Row& employee : employees_) {
    if (employee.Text("UZVARDS").trimmed() == surname) keys.insert(employee.Int("ISN"));
  }
  if (keys.empty()) return;
  rows_.SetFilter(
      [keys](const Record& document) { return keys.contains(document.Int("ISKADRI")); });
  is_filtered_ = true;
  grid_->setFocus();
}

// In a search box Page Up and Page Down go to the ends of the list.
bool TDokForm::eventFilter(QObject* watched, QEvent* event) {
  const bool is_press = event->type() == QEvent::KeyPress;
  if ((is_press || event->type() == QEvent::ShortcutOverride) && search_boxes_.contains(watched)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
      if (is_press) (key == Qt::Key_PageUp ? commands_->first : commands_->last)->trigger();
      event->accept();
      return true;
    }
  }
  return ClassifierWindow::eventFilter(watched, event);
}

void TDokForm::EditText() {
  CheckEditForm(this)->EditText(rows_, "DOK_TEXT", GetRightsString(Right::Documents));
}

void TDokForm::PrintDocument(bool page_numbers) {
  if (rows_.IsEditing()) {
    const Answer answer = AskYesNoCancel("Vai saglabāt izmaiņas?");
    if (answer == Answer::Cancel) return;
    if (answer == Answer::Yes) PostConfirmed(rows_);
  }
  TEditReport report;
  report.PageNumbers = page_numbers;
  // The key that a new row shows may by now be that of a colleague's document.
  report.SetData("A_DOK", "DOK_TEXT", rows_.IsInserting() ? 0 : rows_.Key());
  report.EditReportPreview(this);
}

Window* CheckDokForm(QWidget* owner) { return SingleWindow<TDokForm>(owner); }

void ShowEmployeeDocuments(QWidget* owner, int employee, int document) {
  TDokForm* window = SingleWindow<TDokForm>(owner);
  window->KadriIsn = employee;
  window->DokIsn = document;
  window->ShowModal();
}

}  // namespace meldrux
