#include "userreports/ui/free_list.h"

#include "core/confirmations.h"
#include "core/rights.h"
#include "core/ui/process_form.h"
#include "platform/host/prompts.h"
#include "platform/widgets/layout.h"
#include "userreports/free_data.h"
#include "userreports/report_run.h"
#include "userreports/ui/browse_form.h"
#include "userreports/ui/free_form.h"
#include "userreports/ui/launchers.h"

namespace meldrux {
namespace {

constexpr int kShownSql = 50;
constexpr char kSqlBeginning[] = "SQL_SAKUMS";
constexpr char kAscending[] = " ascending";
constexpr char kDescending[] = " descending";

}  // namespace

TFreeList::TFreeList(QWidget* owner)
    : Window(owner, "FreeList", "Atskaišu saraksts"),
      SQLFreeList({.table = "N_FREE_LIST", .database = &FreeData().FreeDatabase}) {
  RestrictTo(SQLFreeList, Right::UserReports);
  SQLFreeList.SetAutoEdit(true);
  SQLFreeList.after_insert.Add([this] {
    SQLFreeList.Set("ISN", 0);
    SQLFreeList.Set("TIPS", 0);
  });
  SQLFreeList.before_delete.Add(ConfirmDelete);
  SQLFreeList.AddCalculated(
      {.name = "VIEW_SQL_VAICAJUMS", .type = ColumnType::Text}, [](const Record& row) {
        if (row.Int("TIPS") != 1) return QVariant(QString("Brīvās formas atskaite"));
        // The list reads the beginning of each text, and the whole only of the row in work.
        const QVariant sql = row.Value("SQL_VAICAJUMS");
        const bool is_read = sql.metaType() != QMetaType::fromType<UnreadBlob>();
        return QVariant((is_read ? ValueText(sql) : row.Text(kSqlBeginning)).left(kShownSql));
      });

  const auto button = [this](const QString& name, const QString& icon, const QString& hint,
                             std::function<void()> run) {
    return IconButton({.name = name, .icon = icon, .hint = hint, .run = std::move(run)});
  };
  FreeList_JaunsSB =
      button("FreeList_JaunsSB", "document-new", "Pievienot jaunu atskaiti", [this] { New(); });
  FreeList_LabotSB = button("FreeList_LabotSB", "document-edit", "Labot atskaiti", [this] {
    if (HasRight(Right::UserReports, Access::Write)) SQLFreeList.Edit();
  });
  FreeList_SaglabatSB =
      button("FreeList_SaglabatSB", "document-save", "Saglabāt", [this] { Save(); });
  FreeList_AtceltSB =
      button("FreeList_AtceltSB", "dialog-cancel", "Atcelt", [this] { SQLFreeList.Cancel(); });
  FreeList_DzestSB = button("FreeList_DzestSB", "edit-delete", "Dzēst atskaiti", [this] {
    if (HasRight(Right::UserReports, Access::Delete)) SQLFreeList.Delete();
  });
  RunSpeedButton =
      button("RunSpeedButton", "media-playback-start", "Izveidot atskaiti", [this] { Run(); });

  DBEdit1 = new DbEdit(SQLFreeList, "NOSAUKUMS");
  DBRadioGroup1 =
      Renamed("DBRadioGroup1",
              new DbRadioGroup(SQLFreeList, "TIPS", "Atskaites lauki",
                               {{"No brīvās formas veidotāja", 0}, {"No SQL vaicājuma", 1}}));
  SpeedButton1 = Button({.name = "SpeedButton1",
                         .text = "Atvērt brīvās formas veidotāju",
                         .icon = "document-properties",
                         .run = [this] { OpenEditor(); }});
  On(DBRadioGroup1, &RadioGroup::IndexChanged, this, [this](int index) {
    SpeedButton1->setText(index == 1 ? "Rediģēt SQL vaicājumu" : "Atvērt brīvās formas veidotāju");
  });

  DBGrid1 = new DbGrid("DBGrid1", SQLFreeList,
                       {{.field = "ISN", .visible = false},
                        {.field = "NOSAUKUMS", .title = "Nosaukums", .width = 45},
                        {.field = "VIEW_SQL_VAICAJUMS", .title = "SQL vaicājums", .width = 38},
                        {.field = "DIZAINER_FAILS",
                         .title = "Dizaina fails",
                         .width = 16,
                         .text = [](const Record& row) {
                           return row.IsNull("DIZAINER_FAILS") ? QString() : QString("Ir");
                         }}});
  On(DBGrid1, &DbGrid::TitleClicked, this, [this](const QString& field) { SortBy(field); });

  auto* title = Named<QLabel>("TitleLabel", "Brīvās formas atskaites");
  QFont heading = title->font();
  heading.setPointSizeF(heading.pointSizeF() * 1.3);
  heading.setBold(true);
  title->setFont(heading);
  SetContent(this, VBox({HBox({title, Stretch()}),
                         HBox({FreeList_JaunsSB, FreeList_LabotSB, FreeList_SaglabatSB,
                               FreeList_AtceltSB, FreeList_DzestSB, RunSpeedButton, Stretch()}),
                         Form({{"Atskaites nosaukums", DBEdit1}}),
                         HBox({DBRadioGroup1, VBox({Stretch(), SpeedButton1}), Stretch()}),
                         Grow(DBGrid1)}));
  resize(CharactersWide(this, 110), CharactersWide(this, 60));
  RememberPlacement(Placement::PositionAndSize);

  connect(&SQLFreeList, &DataSet::StateChanged, this,
          [this] { Guarded([this] { ShowButtons(); }); });
}

TFreeList::~TFreeList() = default;

void TFreeList::ReopenList(int isn) {
  SortDirection = SortField.isEmpty() || SortField != LastSortField || SortDirection == kDescending
                      ? kAscending
                      : kDescending;
  const QString column = SortField.isEmpty() ? QString("NOSAUKUMS") : SortField;
  SQLFreeList.SetSql(QString(" SELECT L.*, CAST(SUBSTRING(L.SQL_VAICAJUMS FROM 1 FOR %1) AS "
                             "VARCHAR(%1)) AS %2 FROM N_FREE_LIST L ORDER BY L.%3 %4")
                         .arg(kShownSql)
                         .arg(kSqlBeginning, column, SortDirection == kAscending ? "ASC" : "DESC"));
  try {
    SQLFreeList.Reopen(isn);
  } catch (...) {
    SQLFreeList.Close();
    throw;
  }
  LastSortField = column;
  if (SQLFreeList.Key() != isn) SQLFreeList.First();
}

void TFreeList::OnShow() {
  closing_ = false;
  ReopenList(0);
  ShowButtons();
}

bool TFreeList::CanClose() {
  SQLFreeList.Flush();
  closing_ = true;
  if (!SQLFreeList.IsModified()) {
    SQLFreeList.Cancel();
    return true;
  }
  const bool closes = ConfirmSaveChanges(SQLFreeList, GetRightsString(Right::UserReports));
  closing_ = closes;
  return closes;
}

// The designer stands beside the list, and goes with it.
void TFreeList::OnHide() {
  if (QWidget* designer = ExistingWindow<TFreeForm>()) designer->hide();
}

void TFreeList::SortBy(const QString& field) {
  // A calculated column and a template have no order.
  if (field == "VIEW_SQL_VAICAJUMS" || field == "DIZAINER_FAILS") return;
  SortField = field;
  ReopenList(SQLFreeList.Key());
  DBGrid1->ShowSorting(field,
                       SortDirection == kAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TFreeList::ShowButtons() {
  if (showing_buttons_) return;
  showing_buttons_ = true;
  const auto done = qScopeGuard([this] { showing_buttons_ = false; });
  using enum DataSet::State;
  const DataSet::State state = SQLFreeList.CurrentState();
  // A list that could not be read is no list.
  if (state == Inactive && isVisible()) {
    close();
    return;
  }
  if (state == Browse && SQLFreeList.IsEmpty() && !closing_) {
    // An empty list starts a new report at once.
    showing_buttons_ = false;
    if (HasRight(Right::UserReports, Access::New)) return New();
    showing_buttons_ = true;
  }
  const bool editing = state == Edit || state == Insert;
  FreeList_SaglabatSB->setEnabled(editing);
  FreeList_AtceltSB->setEnabled(editing);
  FreeList_JaunsSB->setEnabled(!editing);
  FreeList_LabotSB->setEnabled(!editing);
}

void TFreeList::New() {
  if (!HasRight(Right::UserReports, Access::New)) return;
  SQLFreeList.Append();
  DBEdit1->setFocus();
}

void TFreeList::Save() {
  if (!SQLFreeList.IsEditing()) return;
  SQLFreeList.Flush();
  const bool is_new = SQLFreeList.IsInserting();
  SQLFreeList.Post();
  // The key that the database gave this very row, whoever else saved a report meanwhile.
  if (is_new) ReopenList(SQLFreeList.Key());
  ShowButtons();
}

void TFreeList::OpenEditor() {
  SQLFreeList.Flush();
  if (DBRadioGroup1->Index() != 1) {
    CheckFreeForm(this)->OpenFor(SQLFreeList);
    return;
  }
  TFreeListSQL editor(this);
  editor.Memo1->setPlainText(SQLFreeList.Text("SQL_VAICAJUMS"));
  if (!editor.ShowModal()) return;
  if (!SQLFreeList.IsEditing()) SQLFreeList.Edit();
  SQLFreeList.Set("SQL_VAICAJUMS", editor.Memo1->toPlainText());
}

void TFreeList::Run() {
  SQLFreeList.Flush();
  const ReportSource report{.kind = static_cast<ReportKind>(SQLFreeList.Int("TIPS")),
                            .sql = SQLFreeList.Text("SQL_VAICAJUMS"),
                            .definition = SQLFreeList.Text("BRIVAS_FORMAS_FAILS")};
  if (report.kind == ReportKind::Designer && report.definition.isEmpty()) {
    return ShowError("Nav ko veidot...");
  }
  CheckProcessForm(this);
  // A run that is stopped, or fails, leaves the result window with the rows it had.
  const Result result = RunReport(report);
  TBrowseForm* browse = CheckBrowseForm(this);
  browse->Fill(result, SQLFreeList);
  browse->ShowModal();
}

TFreeListSQL::TFreeListSQL(QWidget* owner) : Dialog(owner, "FreeListSQL", "SQL vaicājums") {
  Memo1 = Named<QPlainTextEdit>("Memo1");
  Memo1->setTabChangesFocus(true);
  QFont fixed("Liberation Mono");
  fixed.setStyleHint(QFont::Monospace);
  Memo1->setFont(fixed);
  SetBody(Grow(Memo1), {.accept = {.name = "SpeedButton1", .text = "Pieņemt"},
                        .cancel = {.name = "SpeedButton2", .text = "Atcelt"}});
  resize(CharactersWide(this, 90), CharactersWide(this, 40));
}

TFreeList* CheckFreeList(QWidget* owner) { return SingleWindow<TFreeList>(owner); }

void OpenFreeReports(QWidget* owner) {
  if (!CheckFreeData()) return;
  const auto leave = qScopeGuard([] { FreeData().Disconnect(); });
  CheckFreeList(owner)->ShowModal();
}

}  // namespace meldrux
