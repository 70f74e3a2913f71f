#include "personnel/ui/hire_dialog.h"

#include "personnel/employment.h"
#include "personnel/ui/document_panel.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/employee_list_window.h"
#include "personnel/ui/optional_date.h"
#include "platform/host/clock.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

class TPienemtForm : public Dialog {
 public:
  explicit TPienemtForm(QWidget* owner)
      : Dialog(owner, "PienemtForm", "Jauna darbinieka pieņemšana") {
    SetBody(VBox({DialogHeading("Pieņemts darbinieks:"),
                  Form({{"Darbinieka uzvārds", surname_},
                        {"Darbinieka vārds", Renamed("VardsDBEdit", EmployeeEdit("VARDS"))},
                        {"Pieņemšanas datums", hired_},
                        {"Atlaišanas datums", dismissed_}}),
                  panel_}),
            {.accept = {.name = "OkBB", .text = "&Pieņemt", .hint = "Pieņemt darbinieku"},
             .cancel = {
                 .name = "AtliktBB", .text = "&Atlikt", .hint = "Atlikt darbinieka pieņemšanu"}});
    // Under the month's hold: saved into the month now open, he has the status he has in it.
    CurrentEmployee().before_write.Add(this, [](DataSet::Change change) {
      if (change == DataSet::Change::Insert) GiveEmploymentStatus(CurrentEmployee());
    });
    CurrentEmployee().after_cancel.Add(this, [this] { documents_.clear(); });
    CurrentEmployee().after_post.Add(this, [this] { WriteDocuments(); });
  }

 private:
  void OnShow() override {
    const DataSet& employee = CurrentEmployee();
    panel_->Reset();
    hired_->SetDate(employee.IsNull("DAT_NO") ? Today() : employee.Date("DAT_NO"));
    dismissed_->SetDate(employee.Date("DAT_LIDZ"), Today());
    surname_->setFocus();
  }

  bool OnAccept() override {
    RequireEmployeeNames();
    const EmploymentDates dates{.hired = RequiredDate(*hired_), .dismissed = dismissed_->Date()};
    const Period days{dates.hired, dates.dismissed};
    documents_ = {{.choice = panel_->Choice(), .days = days},
                  {.choice = panel_->ContractChoice(), .days = days}};
    StartEmployment(CurrentEmployee(), dates);
    return true;
  }

  // The employee is saved by now, so a failure here must not look like a refused save.
  void WriteDocuments() {
    Guarded([documents = std::exchange(documents_, {})] {
      for (EventDocument document : documents) {
        document.employee = CurrentEmployee().Key();
        AddEventDocument(document);
      }
    });
  }

  DbEdit* surname_ = Renamed("UzvardsDBEdit", EmployeeEdit("UZVARDS"));
  DateEdit* hired_ = new DateEdit("DatumsDTP");
  OptionalDate* dismissed_ = new OptionalDate("DatumsDTP2");
  DocumentPanel* panel_ = new DocumentPanel(DocumentUse::Hiring, [this] { return hired_->Date(); });
  std::vector<EventDocument> documents_;  // Waiting for the new employee's first save.
};

// `source` may be no row. False when the user gives the new employee up.
bool StartNewEmployee(QWidget* owner, const Row& source) {
  DataSet& employees = CurrentEmployee();
  ListAllEmployees();
  employees.Append();
  auto give_up = qScopeGuard([&employees] { employees.Cancel(); });
  if (source) CopyEmployeeFields(source, employees);
  if (!SingleWindow<TPienemtForm>(owner)->ShowModal()) return false;
  give_up.dismiss();
  return true;
}

}  // namespace

void HireEmployee(QWidget* owner) {
  if (AskYesNo("Gribat pieņemt jaunu darbinieku?") && StartNewEmployee(owner, {})) {
    ShowMessage("Tagad jums jāaizpilda darbinieka kartīte.");
  }
}

void CopyEmployee(QWidget* owner) {
  if (const Row source = CurrentEmployee().CurrentRow()) StartNewEmployee(owner, source);
}

}  // namespace meldrux
