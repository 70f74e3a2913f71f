#include "personnel/ui/vacation_view.h"

#include <QHeaderView>
#include <QMenu>

#include "personnel/document_rules.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/launchers.h"
#include "platform/formats/latvian.h"
#include "reports/worktime/ui/launchers.h"

namespace meldrux {
namespace {

constexpr int kMostDays = 31;
constexpr int kMonths = 12;
constexpr QLatin1String kDayPrefix("ATV_D");

QString DayField(int day) { return kDayPrefix + QString::number(day); }

std::vector<GridColumn> ScheduleColumns() {
  std::vector<GridColumn> columns = {{"FULL_NAME", "Vards, Uzvārds", 26}};
  for (int day = 1; day <= kMostDays; ++day) {
    columns.push_back({.field = DayField(day),
                       .title = QString::number(day),
                       .width = 2,
                       .align = Qt::AlignHCenter,
                       .text = [](const Record&) { return QString(); }});
  }
  return columns;
}

struct AbsenceLook {
  const char* name;
  Qt::GlobalColor colour;
  const char* printout = nullptr;
  void (*show)(QWidget* owner, int event) = nullptr;
};

AbsenceLook LookOf(const AbsenceCalendar::Absence& absence) {
  if (!absence.sick_sheet) {
    return {"Kārtējais atvaļinājums", Qt::darkGreen, "Atvaļinājuma apmaksas aprēķins",
            Atv_Slim_aprekins_Load};
  }
  switch (*absence.sick_sheet) {
    case SickSheetKind::A:
      return {"Darba nespējas lapa A", Qt::blue, "Darba nespējas lapas apmaksas aprēķins",
              Atv_Slim_aprekins2_Load};
    case SickSheetKind::B:
      return {"Darba nespējas lapa B", Qt::darkBlue};
    default:
      return {"Nelaimes gadījums", Qt::black};
  }
}

}  // namespace

VacationView::VacationView(std::function<EmployeeListFilter()> filter)
    : filter_(std::move(filter)),
      month_(OpenMonth()),
      grid_(new DbGrid("KadriDBGrid2", CurrentEmployee(), ScheduleColumns())),
      menu_(Named<QMenu>("AbsencePM", this)) {
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->horizontalHeader()->setSectionsMovable(false);
  grid_->horizontalHeader()->setSectionsClickable(false);
  grid_->horizontalHeader()->setStretchLastSection(false);
  grid_->SetCellStyle([this](const Record& employee, const QString& field) {
    const Absence* absence = AbsenceAt(employee, field);
    return absence ? GridCellStyle{.background = LookOf(*absence).colour} : GridCellStyle{};
  });
  On(grid_, &DbGrid::CellClicked, this, [this](const QString& field) {
    if (const Absence* absence = AbsenceAt(CurrentEmployee(), field)) ShowAbsenceMenu(*absence);
  });
  SetContent(this, VBox({Grow(grid_), MakeMonthBar()}));
  layout()->setContentsMargins({});
}

QLayout* VacationView::MakeMonthBar() {
  const auto year_step = [this](const char* name, const char* text, const char* hint, int step) {
    return IconButton({.name = name, .text = text, .hint = hint, .run = [this, step] {
                         year_->SetNumber(year_->Integer() + step);
                       }});
  };
  year_->SetWidth(5);
  year_->setAccessibleName("Gads");
  year_->SetNumber(month_.year());
  QBoxLayout* bar = HBox({year_step("PriorYearSB", "<", "Iepriekšējais gads", -1), year_,
                          year_step("NextYearSB", ">", "Nākošais gads", 1)});
  for (int month = 1; month <= kMonths; ++month) {
    QToolButton* button = IconButton({.name = QString("MonthSB%1").arg(month),
                                      .text = QString::number(month),
                                      .hint = MonthName(month),
                                      .run = [this, month] { ChooseMonth(month); }});
    button->setCheckable(true);
    button->setMinimumWidth(CharactersWide(this, 4));
    month_buttons_.addButton(button, month);
    bar->addWidget(button);
  }
  bar->addStretch();
  bar->addWidget(
      Button({.name = "DrukatSB", .text = "Drukāt", .icon = "document-print", .run = [this] {
                PrintSchedule();
              }}));
  return bar;
}

void VacationView::PrintSchedule() {
  const EmployeeListFilter listed = filter_();
  ShowVacationSchedule(window(), month_, listed.Condition(), listed.Values());
}

void VacationView::ChooseMonth(int month) {
  month_buttons_.button(month_.month())->setChecked(true);  // Until the year has proved sound.
  const QDate chosen(year_->Integer(), month, 1);
  if (!chosen.isValid()) throw Error("Nepareizi ievadīts gads.");
  month_ = chosen;
  Reload();
}

void VacationView::Reload() {
  calendar_ = AbsenceCalendar(month_);
  year_->SetNumber(month_.year());
  month_buttons_.button(month_.month())->setChecked(true);
  for (int day = 1; day <= kMostDays; ++day) {
    grid_->SetColumnVisible(DayField(day), day <= month_.daysInMonth());
  }
  grid_->viewport()->update();
}

const VacationView::Absence* VacationView::AbsenceAt(const Record& employee,
                                                     const QString& field) const {
  if (!field.startsWith(kDayPrefix)) return nullptr;
  return calendar_.At(employee.Int("ISN"), QStringView(field).mid(kDayPrefix.size()).toInt());
}

void VacationView::ShowAbsenceMenu(const Absence& absence) {
  const AbsenceLook look = LookOf(absence);
  menu_->clear();
  menu_->addAction(look.name);
  menu_->addAction("Periods: " + FormatDate(absence.days.from) + " - " +
                   FormatDate(absence.days.to));
  AddDocumentItems(absence.event);
  if (look.printout) {
    menu_->addSeparator();
    Action(menu_, {.text = look.printout,
                   .icon = "document-print",
                   .run = [this, look, event = absence.event] { look.show(window(), event); }});
  }
  menu_->popup(QCursor::pos());
}

void VacationView::AddDocumentItems(int event) {
  const std::optional<DocumentChoice> document = DocumentOfEvent(event);
  if (!document) return;
  const auto open = [this, key = document->key] {
    ShowEmployeeDocuments(window(), CurrentEmployee().Key(), key);
  };
  menu_->addSeparator();
  for (QString text :
       {QString("Dokuments: " + document->template_name), QString("Dok. nr.: " + document->number),
        QString("Dok. dat.: " + FormatDate(document->date))}) {
    Action(menu_, {.text = text.replace(u'&', "&&"), .run = open});
  }
}

}  // namespace meldrux
