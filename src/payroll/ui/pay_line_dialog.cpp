#include "payroll/ui/pay_line_dialog.h"

#include <QHeaderView>

#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/month_combo.h"
#include "payroll/pay_lines.h"
#include "platform/host/prompts.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

constexpr int kOwnMonthEntry = 36;  // Of the months from 36 back to 6 ahead.
constexpr int kDetailedPage = 1;
constexpr int kArchivedNumbers = 10;

DataSet::Source LineSource(PayLineDialog::Month month) {
  if (month == PayLineDialog::Month::Open) {
    return {.sql =
                "SELECT ISN, ISKADRI, APR_NR, ISSIFRS, SUMMA, MEN, DD, ST, ISSUPERVISOR, DATUMS "
                "FROM A_PPM WHERE ISN = :ISN",
            .table = "A_PPM"};
  }
  return {.sql =
              "SELECT ISN, ISARC, ISSIFRS, SUMMA, MEN, DD, ST, SUBCODE, APR_NR, ISSUPERVISOR "
              "FROM A_ARCPPM WHERE ISN = :ISN",
          .table = "A_ARCPPM"};
}

}  // namespace

PayLineDialog::PayLineDialog(QWidget* owner, Month month)
    : Dialog(owner, month == Month::Open ? "PpmForm" : "ArhPpmForm",
             month == Month::Open ? "Aprēķināts" : "Arhīva izmaksa"),
      Line(LineSource(month)),
      month_kind_(month),
      ISSIFRS(new DbLookup(Line, "ISSIFRS",
                           month == Month::Open ? "SELECT ISN, NOS FROM N_SIFRS ORDER BY NOS"
                                                : "SELECT ISN, NOS, PM FROM N_SIFRS ORDER BY NOS")),
      SUMMA(new DbEdit(Line, "SUMMA")),
      APR_NR(new DbComboBox(Line, "APR_NR")),
      ISSUPERVISOR(new DbLookup(Line, "ISSUPERVISOR",
                                "SELECT ISN, NAME FROM N_SUPERVISOR WHERE ISN <> 0 ORDER BY NAME")),
      m_pSBtnSupervisor(ClearButton("m_pSBtnSupervisor", ISSUPERVISOR, 0)) {
  ISSIFRS->setObjectName("ISSIFRS");
  SUMMA->setObjectName("SUMMA");
  APR_NR->setObjectName("APR_NR");
  ISSUPERVISOR->setObjectName("ISSUPERVISOR");
  ISSIFRS->setMinimumWidth(CharactersWide(this, 34));
  auto* DD = new DbEdit(Line, "DD");
  auto* ST = new DbEdit(Line, "ST");
  DD->setObjectName("DD");
  ST->setObjectName("ST");

  std::vector<FormLine> lines = {{"Aprēķina numurs", APR_NR},
                                 {"Šifrs", ISSIFRS},
                                 {"Summa", SUMMA},
                                 {"Mēnesis", MenesisCB},
                                 {"Dienas", DD},
                                 {"Stundas", ST},
                                 {"Darba vadītājs", HBox({Grow(ISSUPERVISOR), m_pSBtnSupervisor})}};
  if (month == Month::Closed) {
    SUBCODE = new DbLookup(Line, "SUBCODE", "SELECT ISN, NOS FROM N_IZMSAR_COL ORDER BY NOS");
    SUBCODE->setObjectName("SUBCODE");
    SUBCODE->setMaxVisibleItems(8);
    APR_NR->setMaxVisibleItems(5);
    m_pSBtnSubcode = ClearButton("m_pSBtnSubcode", SUBCODE, Null());
    lines.insert(lines.end() - 1, {"Kolonna (Apakškods):", HBox({Grow(SUBCODE), m_pSBtnSubcode})});
    // The dialog starts at the pay code, so it comes first.
    std::swap(lines[0], lines[1]);
  } else {
    auto* DATUMS = new DbText(Line, "DATUMS");
    DATUMS->setObjectName("DATUMS");
    lines.push_back({"Datums", DATUMS});
  }
  SetBody(Form(lines));
  On(&Line, &DataSet::ValueChanged, this, [this] { FollowClearButtons(); });
  Line.on_write.Add([this](DataSet::Change) {
    if (on_write) on_write(Line);
  });
}

QToolButton* PayLineDialog::ClearButton(const QString& name, DbLookup* lookup,
                                        const QVariant& none) {
  return IconButton(
      {.name = name, .icon = "edit-clear", .hint = "Dzēst", .run = [this, lookup, none] {
         Line.Edit();
         Line.Set(lookup->Field(), none);
         FollowClearButtons();
       }});
}

void PayLineDialog::FollowClearButtons() {
  m_pSBtnSupervisor->setEnabled(Line.Int("ISSUPERVISOR") != 0);
  if (m_pSBtnSubcode) m_pSBtnSubcode->setEnabled(!Line.IsNull("SUBCODE"));
}

bool PayLineDialog::EditLine(int line, QDate month) {
  Line.SetParam({"ISN", line});
  Line.Reopen();
  if (Line.IsEmpty()) return false;
  Line.Edit();
  return ShowFor(month);
}

bool PayLineDialog::AddLine(int isarc, QDate month) {
  Line.SetParam({"ISN", -1});
  Line.Reopen();
  Line.Append();
  Line.Set({{"ISARC", isarc}, {"APR_NR", 1}, {"MEN", 0}});
  return ShowFor(month);
}

bool PayLineDialog::ShowFor(QDate month) {
  month_ = month;
  return ShowModal();
}

void PayLineDialog::OfferNumbers() {
  Choices numbers;
  if (month_kind_ == Month::Closed) {
    for (int number = 1; number <= kArchivedNumbers; ++number) {
      numbers.emplace_back(QString::number(number), number);
    }
  } else {
    // Lines under a number that no calculation has would escape its cancelling.
    for (const Row& run : Db().Select("SELECT APR_NR FROM A_APR WHERE MEN_S = :month ORDER BY 1",
                                      {{"month", MonthStart(Line.Date("DATUMS"))}})) {
      numbers.emplace_back(run.Text("APR_NR"), run.Int("APR_NR"));
    }
  }
  APR_NR->SetChoices(numbers);
}

void PayLineDialog::OnShow() {
  OfferNumbers();
  ISSIFRS->Refresh();
  ISSUPERVISOR->Refresh();
  if (SUBCODE) SUBCODE->Refresh();
  if (month_kind_ == Month::Open) {
    const bool earned =
        Db().SelectValue("SELECT PM FROM N_SIFRS WHERE ISN = :ISN", {{"ISN", Line.Int("ISSIFRS")}})
            .toString() == "+";
    setWindowTitle(earned ? "Aprēķināts" : "Ieturēts");
  }
  FillMonthCombo(MenesisCB, MonthRange::Wide, month_);
  const int entry = MenesisCB->findData(Line.Int("MEN"));
  MenesisCB->setCurrentIndex(entry);
  FollowClearButtons();
  if (month_kind_ == Month::Open) {
    SUMMA->setFocus();
    SUMMA->selectAll();
  } else {
    ISSIFRS->setFocus();
  }
}

void PayLineDialog::OnHide() {
  if (Line.IsEditing()) Line.Cancel();
}

bool PayLineDialog::OnAccept() {
  Line.Flush();
  if (Line.IsNull("ISSIFRS")) {
    ShowError("Nav izvēlēts šifrs!");
    ISSIFRS->setFocus();
    return false;
  }
  // A month beyond the list stays as it was.
  if (MenesisCB->currentIndex() >= 0) Line.Set("MEN", MenesisCB->currentData().toInt());
  if (month_kind_ == Month::Closed) {
    Line.Post();
    return true;
  }
  // An open month's line is written only into the month it was read for, and not while another
  // user's run pays him; when refused, the dialog keeps what was typed.
  FollowOpenMonth([this] {
    Db().Commit();
    UnitOfWork unit;
    HoldLineForChange(Line.Int("ISKADRI"), month_);
    Line.Post();
    unit.Commit();
  });
  return true;
}

// The lines

PayLinesView::PayLinesView(DataSet& lines, DataSet& sums, const QString& detailed_name,
                           const QString& summed_name)
    : detailed_(new DbGrid(detailed_name, lines,
                           {{.field = "PM", .title = " ", .width = 2},
                            {.field = "SIFRS", .title = "Šifrs", .width = 6},
                            {.field = "NOS", .title = "Nosaukums", .width = 28},
                            {.field = "MEN", .title = "Mēn", .width = 4},
                            {.field = "SUMMA", .title = "Summa", .mask = "0.00"},
                            {.field = "DD", .title = "Dd", .width = 5},
                            {.field = "ST", .title = "St", .width = 6},
                            {.field = "APR_NR", .title = "Apr.Nr.", .width = 6},
                            {.field = "STRV_NOS", .title = "Struktūrvienība", .width = 16}})),
      summed_(new DbGrid(summed_name, sums,
                         {{.field = "PM", .title = " ", .width = 2},
                          {.field = "SIFRS", .title = "Šifrs", .width = 6},
                          {.field = "NOS", .title = "Nosaukums", .width = 28},
                          {.field = "SUMMA", .title = "Summa", .mask = "0.00"},
                          {.field = "DD", .title = "Dd", .width = 5},
                          {.field = "ST", .title = "St", .width = 6}})) {
  // The name takes the spare width, so that the hours stay beside the days.
  summed_->horizontalHeader()->setStretchLastSection(false);
  summed_->horizontalHeader()->setSectionResizeMode(summed_->ColumnOf("NOS"), QHeaderView::Stretch);
  addTab(summed_, "Summārais aprēķins");
  detailed_page_ = Panel(HBox({Grow(detailed_)}));
  addTab(detailed_page_, "Izvērstais aprēķins");
  setCurrentIndex(kDetailedPage);
  detailed_->RememberLayout();
  summed_->RememberLayout();
}

void PayLinesView::AddBesideLines(QWidget* side) { detailed_page_->layout()->addWidget(side); }

void PayLinesView::RestoreTab(const QString& value, const QString& section) {
  const int stored = RegReadInt(value, section);
  setCurrentIndex(stored >= 0 && stored < count() ? stored : kDetailedPage);
}

void PayLinesView::StoreTab(const QString& value, const QString& section) const {
  RegWriteInt(currentIndex(), value, section);
}

}  // namespace meldrux
