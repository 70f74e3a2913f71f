#pragma once

#include "events/event_row.h"
#include "personnel/document_rules.h"
#include "platform/host/prompts.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/window.h"

namespace meldrux {

class DocumentPanel;

// After another user has closed the month under an entry: the program reads the month now open.
void RereadOpenMonth();

// What a new payment or deduction is to start with; -1 is none.
struct EventPreset {
  int pay_code = -1;
  int piecework_item = -1;
};

// The base of every entry form. A form only gathers input into `event_`; "Saglabāt" hands that to
// SaveEvent, and the form stays open, with all that was typed, when it is refused or fails. A
// payment or a deduction that the employee's closed pay would not pay is saved for the next month
// when the user agrees to that, and not at all when he does not.
class EventDialog : public Dialog {
 public:
  // These show the form and give the event's key when it was saved. Without the right to save, the
  // form only shows the event.
  std::optional<int> EnterNew(EventKind kind, int employee);
  // `listed_for` is the month of the list that the user chose the event from, when he chose it
  // from one: the change is for that month, as a deletion from the list is.
  std::optional<int> EnterStored(int key, QDate listed_for = {});

  virtual void Preset(const EventPreset& /*preset*/) {}

 protected:
  EventDialog(QWidget* owner, const QString& name, const QString& title);

  struct Extras {
    std::optional<DocumentUse> document;  // Gives the form the document panel.
    QWidget* panel = nullptr;             // Below the editor; usable by those who may only look.
  };
  // Lays the form out. The window is always as large as its contents.
  void SetEditor(const LayoutItem& editor);
  void SetEditor(const LayoutItem& editor, const Extras& extras);

  // Before each showing, when `event_` is new or being edited: defaults, lists and the focus.
  virtual void Load() {}
  // Before the save: puts into `event_` what no bound control holds. It may throw to refuse.
  virtual void Gather() {}
  // After the save.
  virtual void Saved() {}

  // Runs when the user, not the program, has changed one of these fields.
  void OnChange(const QStringList& fields, std::function<void()> handler);

  // Controls bound to `event_`, each under its object name.
  DbEdit* Edit(const QString& name, const QString& field);
  DbCheckBox* CheckBox(const QString& name, const QString& field, const QString& text);
  DbComboBox* ComboBox(const QString& name, const QString& field, const Choices& choices = {});
  // " Periods ": `DAT_S` and `DAT_B`, named "Dat_s" and "Dat_b" with this suffix.
  QGroupBox* PeriodGroup(const QString& suffix);

  bool IsViewOnly() const;
  // The number typed in the document panel, if it has one.
  QString DocumentNumber() const;

  EventRow event_;
  // Gets the focus at each showing, unless Load() gives it to another.
  QWidget* first_control_ = nullptr;
  // How the user is told of a refused field.
  PromptKind refusal_kind_ = PromptKind::Error;

 private:
  std::optional<int> Run();
  void OnShow() final;
  bool OnAccept() final;
  void SaveDocument();

  QWidget* editor_ = nullptr;
  DocumentPanel* document_ = nullptr;
  DocumentChoice document_choice_;
  bool changing_ = false;  // The program is changing the event.
};

}  // namespace meldrux
