#include "import/time_sheet_import.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>

#include "core/audit.h"
#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "core/month_hold.h"
#include "core/worktime/employee_work_time.h"
#include "core/worktime/rebuild_timesheets.h"
#include "platform/db/database.h"
#include "platform/formats/dbase.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/formats/text_file.h"
#include "platform/host/progress.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kLastAbsenceCode = static_cast<int>(DayCode::ForceMajeure);

bool IsKnownDayCode(int code) {
  return (code >= static_cast<int>(DayCode::NotEmployed) && code <= kLastAbsenceCode) ||
         IsWorkedDayCode(DayCode{code});
}

DayString DayStringOf(const Row& row, const char* column) {
  return DayString(row.Value(column).toString());
}

QString NameOf(int employee) {
  const Row card =
      Db().SelectOne("SELECT uzvards, vards FROM n_kadri WHERE isn = :isn", {{"isn", employee}});
  return card.Text("UZVARDS").trimmed() + " " + card.Text("VARDS").trimmed();
}

// First in the run's one transaction, before anything is written: the open month held, so that a
// closing either came before, and the file is refused whole in the hold's words, or waits until
// the run has ended.
void HoldMonthOfFile(QDate started_in) {
  try {
    HoldMonthForEntry(started_in.isValid() ? started_in : OpenMonth());
  } catch (const DbError&) {
    throw;
  } catch (const Error& refused) {
    throw FileRefused(refused.Message());
  }
}

// Tells once of everyone whose closed pay the run has not recalculated.
void TellClosedPay(const TimeSheetWriter& writer) {
  if (!writer.ClosedPay().IsEmpty()) {
    ShowWarning(ClosedPayStays(writer.ClosedPay(), writer.Month()));
  }
}

// The day code that the employee's own absence or trip gives a date; None when nothing covers it.
DayCode AbsenceCodeOn(const std::vector<MarkedDays>& absences, QDate date) {
  for (const MarkedDays& marks : absences) {
    if (marks.period.from <= date && date <= marks.period.to) return marks.CodeOn(date);
  }
  return DayCode::None;
}

}  // namespace

TimeSheetWriter::TimeSheetWriter(QDate month) : month_(WholeMonth(month)) {
  archive_month_ = Db().SelectValue(
                           "SELECT FIRST 1 p.isn FROM a_arcprm p "
                           "JOIN a_arc a ON a.isarcprm = p.isn WHERE p.men_s = :month",
                           {{"month", month_.from}})
                       .toInt();
  for (const Row& card : Db().Select("SELECT isn, tab_nr FROM n_kadri ORDER BY isn")) {
    employees_.emplace(card.Int("TAB_NR"), card.Int("ISN"));
  }
  const Rows sheets =
      MonthIsClosed() ? Db().Select("SELECT iskadri, tabele FROM a_arc WHERE isarcprm = :archive",
                                    {{"archive", archive_month_}})
                      : Db().Select(
                            "SELECT iskadri, txt1 AS tabele FROM a_izm "
                            "WHERE isim = :kind AND datums = :month ORDER BY isn",
                            {{"kind", EventKind::TimeSheet}, {"month", month_.from}});
  for (const Row& sheet : sheets) {
    existing_.emplace(sheet.Int("ISKADRI"), DayStringOf(sheet, "TABELE"));
  }
  const Rows absences = Db().Select(
      "SELECT * FROM a_izm WHERE isim IN (:vacation, :sick, :trip, :justified) "
      "AND dat_s <= :last AND dat_b >= :first ORDER BY isn",
      {{"vacation", EventKind::Vacation},
       {"sick", EventKind::SickLeave},
       {"trip", EventKind::BusinessTrip},
       {"justified", EventKind::JustifiedAbsence},
       {"first", month_.from},
       {"last", month_.to}});
  for (const Row& absence : absences) {
    if (!IsOnlyRequested(absence)) {
      absences_[absence.Int("ISKADRI")].push_back(MarkedDays::Of(absence));
    }
  }
}

int TimeSheetWriter::EmployeeOf(int tab_number) const {
  const auto found = employees_.find(tab_number);
  return found == employees_.end() ? 0 : found->second;
}

DayString TimeSheetWriter::Existing(int employee) const {
  const auto found = existing_.find(employee);
  return found == existing_.end() ? DayString() : found->second;
}

const std::vector<MarkedDays>& TimeSheetWriter::AbsencesOf(int employee) const {
  static const std::vector<MarkedDays> kNone;
  const auto found = absences_.find(employee);
  return found == absences_.end() ? kNone : found->second;
}

void TimeSheetWriter::Write(int employee, const TimeSheet& sheet, const SheetHours& hours) {
  existing_[employee] = sheet.days;
  const auto [at, first] = given_at_.try_emplace(employee, given_.size());
  if (first) {
    given_.push_back({employee, sheet, hours});
  } else {
    given_[at->second] = {employee, sheet, hours};
  }
}

void TimeSheetWriter::Flush() {
  for (const Given& given : given_) Store(given);
  given_.clear();
  given_at_.clear();
}

void TimeSheetWriter::Store(const Given& given) {
  const int employee = given.employee;
  const TimeSheet& sheet = given.sheet;
  const SheetHours& hours = given.hours;
  // Before his sheet is taken out: another user's run that has him in hand is waited out, and two
  // imports of one file at once must not both find none and each enter one.
  CalculationStatus status = CalculationStatus::NotCalculated;
  try {
    status = HoldEmployeeForEntry(employee);
  } catch (const EmployeeBeingCalculated& busy) {
    throw FileRefused(NameOf(employee) + ": " + busy.Message());
  }
  if (MonthIsClosed()) {
    Db().Execute(
        "UPDATE a_arc SET tabele = :days, minutes = :minutes "
        "WHERE iskadri = :employee AND isarcprm = :archive",
        {{"days", sheet.days},
         {"minutes", sheet.minutes},
         {"employee", employee},
         {"archive", archive_month_}});
    return;
  }
  if (PayClosed(status)) closed_pay_.Add(NameOf(employee).trimmed());
  Db().Execute("DELETE FROM a_izm WHERE iskadri = :employee AND isim = :kind AND datums = :month",
               {{"employee", employee}, {"kind", EventKind::TimeSheet}, {"month", month_.from}});
  EmployeeWorkTime work_time(calendar_, employee);
  const TimeSheet plan =
      work_time.GetKadriTabele({.source = SheetSource::WholeMonthPlan, .month = month_.from});
  Params row = {{"ISKADRI", employee},
                {"ISIM", EventKind::TimeSheet},
                {"DAT_S", month_.from},
                {"DAT_B", month_.to},
                {"DATUMS", month_.from},
                {"LOCK", 0},
                {"YESNO", "F"},
                {"YESNO1", "F"},
                {"YESNO2", "F"},
                {"TXT1", sheet.days},
                {"KODS1", CountWorkedDays(sheet.days)},
                {"SUMMA1", TabeleHours(sheet)},
                {"SUMMA2", hours.night},
                {"SUMMA3", hours.holidays_given ? hours.holidays : TabeleHolidayHours(sheet)},
                {"SUMMA4", hours.overtime}};
  if (!sheet.minutes.IsEmpty()) row.push_back({"MINUTES", sheet.minutes});
  const Params planned = PlannedTotals(plan);
  row.insert(row.end(), planned.begin(), planned.end());
  Db().Insert("A_IZM", row);
  SetBackToBeCalculated(employee);
}

SheetDay CsvDayCell(QString cell) {
  static const QRegularExpression kHours(R"(^(\d+)(?:[.,]\d*)?$)");
  static const QRegularExpression kHoursAndMinutes(R"(^(\d+):(\d+)$)");
  static const std::map<QString, DayCode> kLetters = {
      {"SL", DayCode::SickA},        {"SB", DayCode::SickB},        {"AT", DayCode::Vacation},
      {"BK", DayCode::ChildCare},    {"NN", DayCode::Unjustified},  {"BR", DayCode::DayOff},
      {"GR", DayCode::Pregnancy},    {"BA", DayCode::UnpaidLeave},  {"SV", DayCode::Holiday},
      {"KM", DayCode::BusinessTrip}, {"MA", DayCode::StudyLeave},   {"BT", DayCode::Paternity},
      {"SE", DayCode::Training},     {"CT", DayCode::OtherAbsence}, {"VP", DayCode::HealthCheck},
      {"DD", DayCode::DonorDay},     {"GN", DayCode::Bereavement},  {"DM", DayCode::Relocation},
      {"TI", DayCode::Summons},      {"NA", DayCode::ForceMajeure},
  };
  // A cell longer than any code or time is none, whatever its start reads as.
  if (ForeignLine::IsLong(cell)) return {DayCode::DayOff};
  cell.remove(QChar(0xA0));
  cell = std::move(cell).trimmed().toUpper();
  if (cell.isEmpty()) return {DayCode::NotEmployed};
  // Hours alone, as most days hold, are read without the patterns: a file may hold three million
  // days.
  if (cell.size() <= 2 &&
      std::ranges::all_of(cell, [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    const int whole = cell.toInt();
    return {whole <= kHoursInDay ? WorkCode(whole) : DayCode::DayOff};
  }
  if (const auto letters = kLetters.find(cell); letters != kLetters.end()) return {letters->second};
  // A day holds at most a day's hours, and an hour at most 59 minutes more; a number too large
  // for a whole number holds more.
  bool fits = false;
  bool minutes_fit = false;
  if (const auto hours = kHours.match(cell); hours.hasMatch()) {
    const int whole = hours.capturedView(1).toInt(&fits);
    if (fits && whole <= kHoursInDay) return {WorkCode(whole)};
  } else if (const auto time = kHoursAndMinutes.match(cell); time.hasMatch()) {
    const int whole = time.capturedView(1).toInt(&fits);
    const int minutes = time.capturedView(2).toInt(&minutes_fit);
    if (fits && minutes_fit && whole <= kHoursInDay && minutes < 60) {
      return {WorkCode(whole), minutes};
    }
  }
  return {DayCode::DayOff};
}

namespace {

// Where a CSV time sheet keeps what: found in its first line.
struct CsvColumns {
  int tab_number = -1;
  int first_day = -1;
  int last_day = -1;
};

// Calls `cell` with each of the line's cells in turn, where its bytes lie, and its column, until it
// says to stop: a line of a million cells is read without a list of them.
void ForEachCsvCell(QByteArrayView line,
                    const std::function<bool(int column, QByteArrayView)>& cell) {
  for (qsizetype at = 0, column = 0;; ++column) {
    const qsizetype end = line.indexOf(';', at);
    if (!cell(int(column), line.sliced(at, (end < 0 ? line.size() : end) - at)) || end < 0) return;
    at = end + 1;
  }
}

// The line's cells from column `first` to `last`, as text; a cell past the line's end is empty.
QStringList CsvCells(const ForeignLine& line, int first, int last) {
  QStringList cells(last - first + 1);
  ForEachCsvCell(line.Bytes(), [&](int column, QByteArrayView cell) {
    if (column >= first) cells[column - first] = line.Value(cell);
    return column < last;
  });
  return cells;
}

// A cell's number, if it holds one; a cell longer than any good one holds none, whatever its start
// reads as.
std::optional<double> CellNumber(const QString& cell) {
  if (ForeignLine::IsLong(cell)) return std::nullopt;
  return ParseNumber(cell.trimmed());
}

double HourCell(const QString& cell) { return CellNumber(cell).value_or(0); }

// The most cells that the header is read for: as many as a row of a spreadsheet has, from which
// such a file is saved, where a real one has some forty. Past them a header that has not ended is
// refused at once, whatever its length: each cell is made text and a number.
constexpr int kMostHeaderCells = 16384;

// The day columns run from the one headed "1" to the first that is empty or holds no number. A
// header of more days than `days`, those of the month, is refused at its first day past them.
CsvColumns ReadCsvHeader(const ForeignLine& line, int days) {
  CsvColumns columns;
  int count = 0;
  ForEachCsvCell(line.Bytes(), [&](int c, QByteArrayView bytes) {
    count = c + 1;
    if (count > kMostHeaderCells) {
      throw FileRefused(
          QString("Faila pirmajā rindā ir vairāk nekā %1 šūnu.").arg(kMostHeaderCells));
    }
    const QString cell = line.Value(bytes);
    // Lower case is never the shorter.
    if (cell.size() <= 10 && cell.toLower() == "tabeles nr") {
      columns.tab_number = c;
    } else if (cell == "1" && columns.first_day < 0) {
      columns.first_day = c;
    } else if (columns.first_day >= 0 && CellNumber(cell).value_or(0) == 0) {
      columns.last_day = c - 1;
      return false;
    }
    if (columns.first_day >= 0 && c - columns.first_day + 1 > days) {
      throw FileRefused(QString("Failā ir vairāk dienu nekā mēnesī (%1).").arg(days));
    }
    return true;
  });
  if (columns.first_day < 0) {
    throw FileRefused("Faila pirmajā rindā nav dienu kolonnu: nav šūnas \"1\".");
  }
  if (columns.last_day < 0) columns.last_day = count - 1;
  return columns;
}

// A line of the file: its tab number, its days, then the hours on holidays, overtime and at night.
void ImportCsvLine(const ForeignLine& line, const CsvColumns& columns, TimeSheetWriter& writer) {
  if (columns.tab_number < 0) return;
  const QString tab_cell = CsvCells(line, columns.tab_number, columns.tab_number).front();
  if (tab_cell.isEmpty()) return;
  bool is_number = false;
  // One longer than any tab number is none, whatever its start reads as.
  const int tab_number = ForeignLine::IsLong(tab_cell) ? 0 : tab_cell.toInt(&is_number);
  if (!is_number) {
    throw Error("Tabeles numurs nav skaitlis: " + ShownValue(tab_cell));
  }
  const int employee = writer.EmployeeOf(tab_number);
  if (employee == 0) return;
  const QStringList cells = CsvCells(line, columns.first_day, columns.last_day + 3);

  const DayString existing = writer.Existing(employee);
  const std::vector<MarkedDays>& absences = writer.AbsencesOf(employee);
  TimeSheet sheet;
  for (int c = columns.first_day; c <= columns.last_day; ++c) {
    const int day = c - columns.first_day + 1;
    const QDate date = writer.Month().addDays(day - 1);
    SheetDay value = CsvDayCell(cells[c - columns.first_day]);
    if (writer.Calendar().IsHoliday(date)) {
      value.code = static_cast<int>(value.code) > kWorkCodeBase
                       ? HolidayWorkCode(static_cast<int>(value.code) - kWorkCodeBase)
                       : DayCode::Holiday;
    }
    // An absence that the month's sheet already shows stays.
    const int code = static_cast<int>(value.code);
    DayCode shown = value.code;
    if (existing.Has(day) && code > static_cast<int>(DayCode::NotEmployed) &&
        code <= kLastAbsenceCode && value.code != DayCode::DayOff &&
        value.code != DayCode::Holiday) {
      shown = existing.Code(day);
    }
    const DayCode away = AbsenceCodeOn(absences, date);
    if (away != DayCode::None && ((shown != DayCode::DayOff && shown != DayCode::Holiday) ||
                                  away == DayCode::BusinessTrip)) {
      shown = away;
    }
    sheet.days.SetCode(day, shown);
    sheet.minutes.SetNumber(day, value.minutes);
  }
  const qsizetype hours = columns.last_day - columns.first_day + 1;
  writer.Write(employee, sheet,
               {.night = HourCell(cells[hours + 2]),
                .holidays = HourCell(cells[hours]),
                .overtime = HourCell(cells[hours + 1]),
                .holidays_given = true});
}

}  // namespace

void ImportCsvTimeSheets(const QByteArray& file, QDate month, QDate started_in) {
  const int days = WholeMonth(month).Days();
  Db().Commit();
  UnitOfWork work;
  std::optional<TimeSheetWriter> writer;
  CsvColumns columns;
  ForeignText(file).ForEachLine([&](const ForeignLine& line) {
    if (writer) return ImportCsvLine(line, columns, *writer);
    // A header past the bounds is refused before the month is held.
    columns = ReadCsvHeader(line, days);
    HoldMonthOfFile(started_in);
    writer.emplace(month);
  });
  if (!writer) return;
  writer->Flush();
  work.Commit();
  RereadCalculationRows();
  TellClosedPay(*writer);
}

namespace {

constexpr int kMostDaysInMonth = 31;

// A record's field as a whole number; a text that is none, or a number past any whole one, gives
// `otherwise`. A field holds a whole number as it stands nearly always, read at once: the full
// reading of a number costs a microsecond or two, and a table may hold twenty million fields.
int WholeNumber(const QString& text, int otherwise = 0) {
  bool whole = false;
  if (const int number = text.toInt(&whole); whole) return number;
  const auto number = ParseNumber(text.trimmed());
  if (!number || std::abs(*number) >= double(std::numeric_limits<int>::max())) return otherwise;
  return qRound(*number);
}

// In the order of the first field, as the file's own program lists them.
std::vector<int> RecordOrder(const DbaseRecords& table) {
  std::vector<int> order(table.RecordCount());
  std::iota(order.begin(), order.end(), 0);
  if (table.Fields().empty()) return order;
  // Each record's key is read once, not at every comparison.
  const auto by_keys = [&order](const auto& keys) {
    std::ranges::stable_sort(order, [&](int a, int b) { return keys[a] < keys[b]; });
  };
  if (table.Fields().front().type == DbaseField::Number) {
    std::vector<double> keys(order.size());
    for (int record : order) keys[record] = ParseNumber(table.Text(record, 0)).value_or(0);
    by_keys(keys);
  } else {
    std::vector<QString> keys(order.size());
    for (int record : order) keys[record] = table.Text(record, 0);
    by_keys(keys);
  }
  return order;
}

}  // namespace

DbaseImportResult ImportDbaseTimeSheets(const QString& path, const QByteArray& file,
                                        QDate started_in) {
  const QDate month = started_in.isValid() ? started_in : OpenMonth();
  // The first field orders the records; the others are those read.
  const QStringList read = {"tabeles", "nakts_st", "virsst"};
  DbaseFieldChoice fields{.first = true, .names = read};
  for (int day = 1; day <= kMostDaysInMonth; ++day) fields.names << "N" + QString::number(day);
  const DbaseRecords table = DbaseRecords::Parse(path, file, fields);
  if (table.RecordCount() == 0) return {.empty = true};
  // Every record needs them: a table without one is no time sheet, and its import never starts.
  for (const QString& field : read) table.RequireField(field);

  DbaseImportResult result;
  Db().Commit();
  UnitOfWork work;
  HoldMonthOfFile(month);
  // Logged with what it writes: a run refused writes nothing, not even its start.
  const QString started = "Tabeles imports no .DBF faila: Sāk importu!";
  WriteAuditLog({.action = "Imports", .table = "A_IZM", .note = started});
  std::optional<ProgressScope> progress(std::in_place);
  TimeSheetWriter writer(month);
  std::vector<int> order = RecordOrder(table);
  // A heading copied into the table as its first record is no employee.
  bool is_number = false;
  table.Text(order.front(), "tabeles").trimmed().toInt(&is_number);
  if (!is_number) order.erase(order.begin());

  // Each field is looked up once, not in every record: a table may hold a million of them.
  const int tab_field = table.FieldIndex("tabeles");
  const int night_field = table.FieldIndex("nakts_st");
  const int overtime_field = table.FieldIndex("virsst");
  std::vector<int> day_fields;
  for (int day = 1; day <= writer.Days(); ++day) {
    day_fields.push_back(table.FieldIndex("N" + QString::number(day)));
  }

  ProcessForm_ShowProgress(static_cast<int>(order.size()));
  msg(started);
  for (const int record : order) {
    const QString tab_number = table.Text(record, tab_field);
    msg("Tabeles numurs: " + tab_number);
    const int employee = writer.EmployeeOf(tab_number.toInt(&is_number));
    if (is_number && employee != 0) {
      TimeSheet sheet;
      for (int day = 1; day <= writer.Days(); ++day) {
        const int field = day_fields[day - 1];
        const int code = field >= 0 ? WholeNumber(table.Text(record, field)) : 0;
        sheet.days.SetCode(day, IsKnownDayCode(code) ? DayCode{code} : DayCode::DayOff);
      }
      writer.Write(employee, sheet,
                   {.night = double(WholeNumber(table.Text(record, night_field))),
                    .overtime = double(WholeNumber(table.Text(record, overtime_field)))});
      ++result.written;
    }
    ProcessForm_StepBy(1);
  }
  writer.Flush();
  work.Commit();
  RereadCalculationRows();
  progress.reset();
  TellClosedPay(writer);
  return result;
}

}  // namespace meldrux
