#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include "core/data_module.h"
#include "core/file_dialogs.h"
#include "core/lookups.h"
#include "core/months.h"
#include "core/remembered_path.h"
#include "core/ui/printouts.h"
#include "core/ui/selection_dialog.h"
#include "platform/db/database.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "platform/widgets/heading.h"
#include "platform/widgets/list_items.h"
#include "reports/revenue/employee_notices.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/revenue/ui/revenue_printouts.h"

namespace meldrux {
namespace {

constexpr char kTitle[] = "Ziņas par darba ņēmējiem";
constexpr int kKeyRole = Qt::UserRole;

// Chooses an employee, a day and a kind of document, whose code is the notice's.
class TZinasAddForm : public Dialog {
 public:
  explicit TZinasAddForm(QWidget* owner);

  int GetEmployeeIsn() const;
  QDate GetDate() { return DaumsDateTimePicker->Date(); }
  // The code of the chosen kind, or of the first by name; "-1" when there are none.
  QString GetCode() const;

  QString SelectedCode;

 private:
  void OnShow() override;
  bool OnAccept() override;

  QComboBox* KadriDBLookupComboBox = Named<QComboBox>("KadriDBLookupComboBox");
  DateEdit* DaumsDateTimePicker = new DateEdit("DaumsDateTimePicker");
  QComboBox* DBLookupComboBox1 = Named<QComboBox>("DBLookupComboBox1");
};

TZinasAddForm::TZinasAddForm(QWidget* owner)
    : Dialog(owner, "ZinasAddForm", "Pievienot darbinieku") {
  KadriDBLookupComboBox->setMinimumWidth(CharactersWide(KadriDBLookupComboBox, 40));
  DBLookupComboBox1->setMinimumWidth(CharactersWide(DBLookupComboBox1, 40));
  SetBody(Form({{"Darbinieks", KadriDBLookupComboBox},
                {"Datums", DaumsDateTimePicker},
                {"Kods", DBLookupComboBox1}}),
          {.accept = {.name = "OkBitBtn", .text = "Ok", .icon = "dialog-ok"},
           .cancel = {.name = "AtliktBitBtn", .text = "Atlikt", .icon = "dialog-cancel"}});
}

void TZinasAddForm::OnShow() {
  DBLookupComboBox1->clear();
  for (const Row& kind :
       Db().Select("SELECT isn, sifrs, nosaukums FROM a_dok_veids ORDER BY nosaukums")) {
    DBLookupComboBox1->addItem(kind.Text("NOSAUKUMS"), kind.Text("SIFRS"));
  }
  DaumsDateTimePicker->SetDate(Today());
  KadriDBLookupComboBox->clear();
  KadriDBLookupComboBox->addItem(QString(), -1);
  for (const Row& employee :
       Db().Select("SELECT isn, uzvards, vards FROM n_kadri ORDER BY uzvards, vards, isn")) {
    KadriDBLookupComboBox->addItem(
        employee.Text("UZVARDS").trimmed() + " " + employee.Text("VARDS").trimmed(),
        employee.Int("ISN"));
  }
  KadriDBLookupComboBox->setFocus();
}

int TZinasAddForm::GetEmployeeIsn() const {
  return KadriDBLookupComboBox->currentIndex() < 0 ? -1
                                                   : KadriDBLookupComboBox->currentData().toInt();
}

QString TZinasAddForm::GetCode() const {
  return DBLookupComboBox1->count() == 0 ? "-1" : DBLookupComboBox1->currentData().toString();
}

bool TZinasAddForm::OnAccept() {
  SelectedCode = GetCode();
  return true;
}

TZinasAddForm* CheckZinasAddForm(QWidget* owner) { return SingleWindow<TZinasAddForm>(owner); }

class TZinasForm : public Dialog {
 public:
  explicit TZinasForm(QWidget* owner);

 private:
  QLayout* MakeButtons();
  void OnShow() override;
  bool OnAccept() override;
  Selection ChosenSelection() const;

  Notices Rows() const;
  void Append(const Notices& notices);
  void AddOne();
  void Open();
  void Save();
  void ExportXml();
  void Print();

  DateEdit* dat_noDTP = new DateEdit("dat_noDTP");
  DateEdit* dat_lidzDTP = new DateEdit("dat_lidzDTP");
  QCheckBox* cbShowPeriod = Named<QCheckBox>("cbShowPeriod", "Virsrakstā iekļaut laika periodu");
  QTreeWidget* ZinasListView = Named<QTreeWidget>("ZinasListView");
};

TZinasForm::TZinasForm(QWidget* owner)
    : Dialog(owner, "ZinasForm", "Ziņas par darba ņēmēju kustību") {
  ZinasListView->setHeaderLabels({"Vārds, uzvārds", "Datums", "Ziņas kods"});
  ZinasListView->setRootIsDecorated(false);
  ZinasListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ZinasListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ZinasListView->setColumnWidth(0, 280);
  ZinasListView->setColumnWidth(1, 100);
  ZinasListView->setColumnWidth(2, 75);
  ZinasListView->setMinimumSize(480, 260);
  SetBody(VBox({WindowHeading(kTitle),
                HBox({Form({{"Periods", HBox({dat_noDTP, "-", dat_lidzDTP})}}), cbShowPeriod,
                      Stretch()}),
                MakeButtons(), Grow(ZinasListView)}),
          {.accept = {.name = "btAtskaite",
                      .text = "&Atskaite",
                      .icon = "document-print-preview",
                      .hint = "Veidot atskaiti"},
           .cancel = {.name = "btClose", .text = "Ai&zvērt", .hint = "Aizvērt šo formu"}});
  RememberPlacement(Placement::PositionAndSize);
}

QLayout* TZinasForm::MakeButtons() {
  auto* fill =
      IconButton({.name = "btAutoTool", .icon = "run-build", .hint = "Aizpildīt (automātiksi)"});
  auto* menu = Named<QMenu>("AutoPopupMenu", fill);
  On(menu->addAction("No dokumentiem"), &QAction::triggered, this, [this] {
    Append(NoticesFromDocuments(dat_noDTP->Date(), dat_lidzDTP->Date(), ChosenSelection()));
  });
  On(menu->addAction("No darbinieku saraksta"), &QAction::triggered, this, [this] {
    Append(NoticesFromHires(dat_noDTP->Date(), dat_lidzDTP->Date(), ChosenSelection()));
  });
  fill->setMenu(menu);
  fill->setPopupMode(QToolButton::InstantPopup);
  return HBox({Button({.name = "btAtlase",
                       .text = "Atlase / &kārtošana",
                       .icon = "view-filter",
                       .run = [] { CheckAtlaseForm()->ShowModal(); }}),
               IconButton({.name = "btClear",
                           .icon = "document-new",
                           .hint = "Jauns",
                           .run = [this] { ZinasListView->clear(); }}),
               IconButton({.name = "btAdd",
                           .icon = "list-add",
                           .hint = "Pievienot darbinieku",
                           .run = [this] { AddOne(); }}),
               IconButton({.name = "btRemove",
                           .icon = "list-remove",
                           .hint = "Izņemt darbinieku no saraksta",
                           .run = [this] { DeleteSelectedListItem(ZinasListView); }}),
               fill,
               IconButton({.name = "btOpen",
                           .icon = "document-open",
                           .hint = "Nolasīt...",
                           .run = [this] { Open(); }}),
               IconButton({.name = "btSave",
                           .icon = "document-save",
                           .hint = "Saglabāt",
                           .run = [this] { Save(); }}),
               IconButton({.name = "btExportXML",
                           .icon = "document-export",
                           .hint = "Exportēt (VIDam priekš EDS)",
                           .run = [this] { ExportXml(); }}),
               Stretch()});
}

// The period is the calendar month of today; the selection is of the open month's records.
void TZinasForm::OnShow() {
  const QDate today = Today();
  dat_noDTP->SetDate(MonthStart(today));
  dat_lidzDTP->SetDate(MonthEnd(today));
  CheckAtlaseForm("123406", false, OpenMonth(), OpenMonthEnd());
}

Selection TZinasForm::ChosenSelection() const { return CheckAtlaseForm()->Chosen(); }

Notices TZinasForm::Rows() const {
  Notices notices;
  for (int index = 0; index < ZinasListView->topLevelItemCount(); ++index) {
    const QTreeWidgetItem* item = ZinasListView->topLevelItem(index);
    notices.push_back({.employee = item->data(0, kKeyRole).toInt(),
                       .name = item->text(0),
                       .date_text = item->text(1),
                       .code = item->text(2)});
  }
  return notices;
}

void TZinasForm::Append(const Notices& notices) {
  for (const Notice& notice : notices) {
    auto* item = new QTreeWidgetItem(ZinasListView, {notice.name, notice.date_text, notice.code});
    item->setData(0, kKeyRole, notice.employee);
  }
}

void TZinasForm::AddOne() {
  TZinasAddForm* dialog = CheckZinasAddForm(this);
  if (!dialog->ShowModal()) return;
  const int employee = dialog->GetEmployeeIsn();
  Append({{.employee = employee,
           .name = EmployeeName(employee),
           .date_text = NoticeDateText(dialog->GetDate()),
           .code = dialog->SelectedCode}});
}

// Reading and saving share the folder that either used last.
QString ListFolder() { return RegReadString("zinas_dir", "Atsk"); }

void TZinasForm::Open() {
  const QString path = OpenDialog(OpenFilter::All, ListFolder() + "/");
  if (path.isEmpty()) return;
  RegWriteString(QFileInfo(path).absolutePath(), "zinas_dir", "Atsk");
  Append(ReadNoticeListFile(path, [this](const Notices& read) { Append(read); }));
}

void TZinasForm::Save() {
  const QString path = WithExtension(SaveDialog(SaveFilter::All, ListFolder() + "/"), ".txt");
  if (path.isEmpty()) return;
  RegWriteString(QFileInfo(path).absolutePath(), "zinas_dir", "Atsk");
  WriteWholeFile(path, NoticeListFile(Rows()));
}

void TZinasForm::ExportXml() {
  const Notices notices = Rows();
  if (notices.empty()) throw Error("Atskaitē nav neviena ieraksta");
  const QByteArray file = NoticesFile(notices);
  const QString folder = QFileInfo(RegReadString("zinas", "Exp")).absolutePath();
  const QString start = RegValueExists("zinas", "Exp") ? folder : QDir::currentPath();
  const QString path = WithExtension(
      SaveDialog(SaveFilter::Xml, QDir(start).filePath(NoticesFileName(notices))), ".xml");
  if (path.isEmpty()) return;
  WriteWholeFile(path, file);
  RegWriteString(path, "zinas", "Exp");
  ShowMessage("Fails izveidots!");
}

bool TZinasForm::OnAccept() {
  const Notices notices = Rows();
  if (notices.empty()) throw Error("Atskaitē nav neviena ieraksta!");
  QString title = kTitle;
  if (cbShowPeriod->isChecked()) {
    const QDate from = dat_noDTP->Date();
    title += QString(" (%1.g. %2)").arg(from.year()).arg(MonthName(from.month()));
  }
  ShowReport(this, Report_Zinas(title, ChosenSelection().GetStrStrv("Struktūrvienība(s): "),
                                NoticeLines(notices)));
  return false;
}

}  // namespace

Window* CheckZinasForm(QWidget* owner) { return SingleWindow<TZinasForm>(owner); }

}  // namespace meldrux
