#include "personnel/ui/card_lists.h"

#include "core/file_dialogs.h"
#include "core/rights.h"
#include "personnel/attachments.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/launchers.h"
#include "platform/widgets/db_grid.h"

namespace meldrux::card {
namespace {

// The rows that a query selects for the current employee, `:ISN`.
class EmployeeRowsPage : public QWidget {
 protected:
  explicit EmployeeRowsPage(const DataSet::Source& source) : rows_(source) {
    // Saving an employee may bring documents with it, so his key is not all that matters.
    FollowField(this, "ISN", [this] {
      if (isVisible()) Reload();
    });
  }

  void SetPage(const LayoutItem& content) {
    SetContent(this, content);
    layout()->setContentsMargins({});
  }

  void Reload() {
    const DataSet& employee = CurrentEmployee();
    // The key that a new row shows is a guess, and may be somebody else's by now.
    rows_.SetParam({"ISN", employee.IsInserting() ? 0 : employee.Key()});
    rows_.Reopen();
  }

  void showEvent(QShowEvent*) override {
    Guarded([this] { Reload(); });
  }

  DataSet rows_;
};

class Documents : public EmployeeRowsPage {
 public:
  Documents()
      : EmployeeRowsPage(
            {"SELECT * FROM A_DOK WHERE ISKADRI = :ISN ORDER BY DOK_DAT, DOK_NR", "A_DOK"}) {
    auto* grid = new DbGrid("DokDBGrid", rows_,
                            {{"DOK_DAT", "Datums"},
                             {"DOK_NR", "Numurs", 8},
                             {"DOK_NOS", "Nosaukums"},
                             {"DOK_DAT_NO", "No"},
                             {"DOK_DAT_LIDZ", "Līdz"},
                             {"DOK_PAR_NO", "Par periodu NO"},
                             {"DOK_PAR_LIDZ", "Par periodu LĪDZ"}});
    On(grid, &DbGrid::RowActivated, this, [this] {
      RequireSavedEmployee();
      ShowEmployeeDocuments(window(), CurrentEmployee().Key(), rows_.Key());
      Reload();
    });
    SetPage(grid);
  }
};

class Attachments : public EmployeeRowsPage {
 public:
  Attachments() : EmployeeRowsPage({AttachmentsSql()}) {
    auto* grid = new DbGrid(
        "FailiDBGrid", rows_,
        {{"DATUMS", "Datums"}, {"APRAKSTS", "Apraksts", 32}, {"FAILS", "Faila atrašanās vieta"}});
    On(&rows_, &DataSet::CurrentChanged, this, [this] {
      description_->setText(rows_.Text("APRAKSTS"));
      path_->setText(rows_.Text("FAILS"));
    });
    QToolButton* browse = IconButton(
        {.name = "OpenFileSB", .icon = "document-open", .hint = "Izvēlēties failu", .run = [this] {
           Browse();
         }});
    SetPage(
        VBox({Grow(grid),
              Form({{"Apraksts", description_}, {"Faila atrašanās vieta", HBox({path_, browse})}}),
              MakeButtons()}));
  }

 private:
  QLayout* MakeButtons() {
    QPushButton* add = Button(
        {.name = "PievienotBB", .text = "Pievienot", .icon = "list-add", .run = [this] { Add(); }});
    QPushButton* remove = Button(
        {.name = "DzestBB", .text = "Dzēst", .icon = "edit-delete", .run = [this] { Delete(); }});
    for (QPushButton* button : {add, remove}) {
      button->setEnabled(HasRight(Right::Employees, Access::Write));
    }
    return HBox({add, remove,
                 Button({.name = "SkatitiesBB",
                         .text = "Skatīties",
                         .icon = "document-preview",
                         .run = [this] { OpenAttachment(path_->text()); }}),
                 Stretch()});
  }

  void Browse() {
    if (const QString path = OpenDialog(OpenFilter::All); !path.isEmpty()) path_->setText(path);
  }

  void Add() {
    RequireSavedEmployee();
    AddAttachment(CurrentEmployee().Key(), description_->text(), path_->text());
    Reload();
    rows_.Last();
  }

  void Delete() {
    if (rows_.IsEmpty()) return;
    DeleteAttachment(rows_.Key());
    Reload();
  }

  QLineEdit* description_ = Named<QLineEdit>("AprakstsEdit");
  QLineEdit* path_ = Named<QLineEdit>("FailsEdit");
};

}  // namespace

QWidget* DocumentsPage() { return new Documents; }

QWidget* AttachmentsPage() { return new Attachments; }

}  // namespace meldrux::card
