#include "import/archive_imports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <span>

#include "import/import_frame.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"

namespace meldrux {
namespace {

using namespace Qt::StringLiterals;

SheetImport Import(const QString& what, const QString& table) {
  return {.title = what + " imports no .XLS faila", .table = table, .folder = {"imp_dir"}};
}

// The calculations, cards and pay lines of a month of the archive, which may be the open one.
SheetImport ImportIntoMonths(const QString& what, const QString& table) {
  SheetImport import = Import(what, table);
  import.names_months = true;
  return import;
}

// The keys of the archive's rows of the month that the import was started in, read once a run,
// and once more when that month has been closed since, as the closing adds its own.
class StartedMonthKeys {
 public:
  explicit StartedMonthKeys(const char* sql) : sql_(sql) {}

  bool Holds(int key, const ImportRun& run) {
    if (!read_ || (run.MonthMoved() && !read_moved_)) {
      keys_.clear();
      for (const Row& row : Db().Select(sql_, {{"month", run.StartedIn()}})) {
        keys_.insert(row.Int("ISN"));
      }
      read_ = true;
      read_moved_ = run.MonthMoved();
    }
    return keys_.contains(key);
  }

 private:
  const char* sql_;
  std::set<int> keys_;
  bool read_ = false;
  bool read_moved_ = false;
};

StartedMonthKeys MonthsOfStartedMonth() {
  return StartedMonthKeys("SELECT ISN FROM A_ARCPRM WHERE MEN_S = :month");
}

StartedMonthKeys CardsOfStartedMonth() {
  return StartedMonthKeys(
      "SELECT a.ISN FROM A_ARC a JOIN A_ARCPRM m ON m.ISN = a.ISARCPRM WHERE m.MEN_S = :month");
}

// Whether the archive holds the card's key, or its employee's card of that month. A sheet imported
// again brings each of its cards again, and each that the database refused cost an error of its
// own: 100,000 took 22 s; looked for first, they take a few.
bool CardTaken(int key, int employee, int month) {
  return bool(Db().SelectOne(
      "SELECT ISN FROM A_ARC WHERE ISN = :ISN OR (ISKADRI = :ISKADRI AND ISARCPRM = :ISARCPRM)",
      {{"ISN", key}, {"ISKADRI", employee}, {"ISARCPRM", month}}));
}

// An empty cell, blanks and all, counts as 0.
double NumberOrZero(const SheetRecord& record, int position) {
  return record.IsEmpty(position) ? 0 : record.Number(position);
}

QString Flag(const SheetRecord& record, int position, const char* on, const char* off) {
  return record.Text(position).trimmed() == "1" ? on : off;
}

// As long as a pay code may be.
constexpr qsizetype kPayCodeLength = 4;

// The keys of pay codes, each looked up once a run.
class PayCodeKeys {
 public:
  // -1 when there is no such code, or none is given.
  int Find(const QString& code) {
    // One longer than a code may be names none; the database would refuse to compare it.
    if (code.trimmed().isEmpty() || code.size() > kPayCodeLength) return -1;
    const auto known = keys_.find(code);
    if (known != keys_.end()) return known->second;
    const Row row =
        Db().SelectOne("SELECT ISN FROM N_SIFRS WHERE SIFRS = :SIFRS", {{"SIFRS", code}});
    return keys_[code] = row ? row.Int("ISN") : -1;
  }

 private:
  std::map<QString, int> keys_;
};

// Tells, once the run ends, what was being imported and why the database refused it.
auto Told(ImportRun& run, const QString& what) {
  return [&run, what](const DbError& refusal) {
    run.Tell("Kļūda importējot:", ShownValue(what) + ": " + refusal.Message());
  };
}

// A pay code that the database lacks, told of once the run ends for each record that names it.
void TellMissingCode(ImportRun& run, const SheetRecord& record, const QString& code) {
  run.Tell({}, QString("ERROR: šifrs '%1' nav atrasts !!! (lapas %2. rinda)")
                   .arg(ShownValue(code))
                   .arg(record.Line()));
}

const QString kInsertLine =
    "INSERT INTO A_ARCPPM (ISARC, ISSIFRS, SUMMA, DD, ST, MEN, APR_NR)"
    " VALUES (:ISARC, :ISSIFRS, :SUMMA, :DD, :ST, :MEN, 1)";

// The columns of a card's row in the long format.
struct LongEntry {
  const char* code;
  int amount;
  int days = -1;  // -1: none, the line has 0.
  int hours = -1;
  int month_offset = 0;
};

constexpr LongEntry kLongEntries[] = {
    {"01", 3, 1, 2},
    {"VS", 5, -1, 4},
    {"PM", 6},
    {"AV", 7},
    {"02", 8, 9, 10},
    {"04", 11, 12, 13},
    {"04", 14, 15, 16, 1},
    {"24", 17, 18, 19},
    {"14", 20, 21, 22},
    {"VP", 23, 24, 25},
    {"DD", 26, 27, 28},
    {"KVP", 29, 30, 31},
    {"GLN", 32, 33, 34},
    {"DVM", 35, 36, 37},
    {"TII", 38, 39, 40},
    {"NVA", 41, 42, 43},
    {"ASD", 44, 45, 46},
    {"CD", 47, 48, 49},
    {"CD", 50},
    {"SN", 51},
    {"IN", 52},
    {"US", 53},
    {"SN", 54, -1, -1, 1},
    {"IN", 55, -1, -1, 1},
    {"US", 56, -1, -1, 1},
    {"AL", 57},
};

}  // namespace

void ImportArchiveMonths() {
  const SheetImport import = Import("Arhīva mēnešu", "A_ARCPRM");
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const QString month = record.Text(1);
    QDate first = DayZero();
    QDate last = DayZero();
    if (!month.isEmpty()) {
      first = ParseDate("01." + month.trimmed());
      if (!first.isValid() || month.trimmed().count(u'.') != 1) {
        throw Error(QString("Lapas %1. rindā \"%2\" nav mēnesis (mm.gggg).")
                        .arg(record.Line())
                        .arg(ShownValue(month)));
      }
      last = first.addMonths(1).addDays(-1);
    }
    Db().Execute(
        "INSERT INTO A_ARCPRM (ISN, MEN_S, MEN_B, SN_DAR, SN_UZN, P_SN_DAR, P_SN_UZN, NEAPL_MIN,"
        " IN_ZIMES) VALUES (:ISN, :MEN_S, :MEN_B, :SN_DAR, :SN_UZN, :P_SN_DAR, :P_SN_UZN,"
        " :NEAPL_MIN, :IN_ZIMES)",
        {{"ISN", record.Key(0)},
         {"MEN_S", first},
         {"MEN_B", last},
         {"SN_DAR", record.Number(2)},
         {"SN_UZN", record.Number(3)},
         {"P_SN_DAR", record.Number(4)},
         {"P_SN_UZN", record.Number(5)},
         {"NEAPL_MIN", record.Number(6)},
         {"IN_ZIMES", record.Number(7)}});
    run.Written(import.title + ": Nosaukums: " + month.trimmed(), month);
  });
}

void ImportArchiveCalculations() {
  SheetImport import = ImportIntoMonths("Arhīva aprēķinu", "A_ARCAPR");
  import.writes_whole_rows = true;
  StartedMonthKeys started_month = MonthsOfStartedMonth();
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const int month = record.Integer(0);
    const QString name = record.Text(1);
    const int calculation = record.Integer(2);
    run.EntersMonth(started_month.Holds(month, run));
    run.Insert("A_ARCAPR", {{u"ISARCPRM"_s, month}, {u"NOS"_s, name}, {u"APR_NR"_s, calculation}},
               import.title + ": Nosaukums: " + name.trimmed(), name, Told(run, name));
  });
}

void ImportArchiveCards() {
  SheetImport import = ImportIntoMonths("Arhīva kartiņu", "A_ARC");
  import.writes_whole_rows = true;
  StartedMonthKeys started_month = MonthsOfStartedMonth();
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    // The salary alone falls back to 0 when it is no number.
    double salary = 0;
    if (!record.IsEmpty(11) && record.IsNumber(11)) salary = record.Number(11);
    const double dependants = NumberOrZero(record, 13);
    const double repressed = NumberOrZero(record, 14);
    const double disability = NumberOrZero(record, 15);
    const double minimum = NumberOrZero(record, 20);
    // Every cell is read before the month is held and the card written: one that cannot be read
    // stops the import with nothing of the card stored.
    const Params card{{u"ISN"_s, record.Key(0)},
                      {u"ISARCPRM"_s, record.Integer(1)},
                      {u"ISKADRI"_s, record.Integer(2)},
                      {u"ISSTRV"_s, record.Integer(3)},
                      {u"ISAMATS"_s, record.Integer(4)},
                      {u"ISDGR"_s, record.IsEmpty(5) ? 1 : record.Integer(5)},
                      {u"UZVARDS"_s, record.Text(6)},
                      {u"VARDS"_s, record.Text(7)},
                      {u"MAK_KODS"_s, record.Text(8)},
                      {u"FIN_KODS"_s, record.Text(9)},
                      {u"TL"_s, Flag(record, 10, "T", "F")},
                      {u"VUDU"_s, salary},
                      {u"STATUS"_s, Flag(record, 12, "K", "G")},
                      {u"ATV_APG"_s, dependants},
                      {u"ATV_APG_KOPA"_s, dependants},
                      {u"ATV_REP"_s, repressed},
                      {u"ATV_REP_KOPA"_s, repressed},
                      {u"ATV_INV"_s, disability},
                      {u"ATV_INV_KOPA"_s, disability},
                      {u"NOSTR_DD"_s, NumberOrZero(record, 16)},
                      {u"NOSTR_ST"_s, NumberOrZero(record, 17)},
                      {u"SV_ST"_s, NumberOrZero(record, 18)},
                      {u"NAKTS_ST"_s, NumberOrZero(record, 19)},
                      {u"NEAPL_MIN"_s, minimum},
                      {u"NEAPL_MIN_KOPA"_s, minimum},
                      {u"IR_NEAPL_MIN"_s, record.IsEmpty(21) ? 0 : record.Integer(21)},
                      {u"PENSIONARS"_s, Flag(record, 22, "T", "F")},
                      {u"ADR_STREET"_s, record.Text(23)},
                      {u"TELEFONS"_s, record.Text(24)},
                      {u"ATV_NAC"_s, 0},
                      {u"ATV_NAC_KOPA"_s, 0},
                      {u"NAV_SN"_s, 0}};
    const int key = record.Key(0);
    const int employee = record.Integer(2);
    const int month = record.Integer(1);
    run.EntersMonth(started_month.Holds(month, run));
    // Left out as the database would refuse it, without making it say so.
    if (CardTaken(key, employee, month)) return run.LeftOut();
    run.Insert("A_ARC", card, import.title + ": Nosaukums: " + record.Text(1).trimmed(),
               record.Text(1));
  });
}

void ImportArchivePayLines() {
  const SheetImport import = ImportIntoMonths("Arhīva izmaksu", "A_ARCPPM");
  PayCodeKeys codes;
  StartedMonthKeys started_month = CardsOfStartedMonth();
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const int card = record.Integer(0);
    run.EntersMonth(started_month.Holds(card, run));
    const QString code_cell = record.Text(1);
    const int code = codes.Find(code_cell.trimmed());
    if (code < 0) {
      TellMissingCode(run, record, code_cell.trimmed());
      run.LeftOut();
      return;
    }
    if (record.IsEmpty(2)) return;
    const Params line{{"ISARC", card},
                      {"ISSIFRS", code},
                      {"SUMMA", record.Number(2)},
                      {"DD", NumberOrZero(record, 3)},
                      {"ST", NumberOrZero(record, 4)},
                      {"MEN", int(std::trunc(NumberOrZero(record, 5)))}};
    if (!run.Write([&] { Db().Execute(kInsertLine, line); }, Told(run, code_cell))) {
      return;
    }
    run.Written(import.title + ": šifrs: " + code_cell.trimmed(), code_cell);
  });
}

// The lines a card of the long format writes at most: the basic pay's always, another's where its
// amount is filled. A cell that cannot be read stops the import at its card, which counts as one
// line more.
int LongLines(const SheetRecord& record) {
  int lines = 1;
  try {
    for (const LongEntry& entry : std::span(kLongEntries).subspan(1)) {
      if (!record.IsEmpty(entry.amount) &&
          (!record.IsNumber(entry.amount) || record.Number(entry.amount) > 0)) {
        ++lines;
      }
    }
  } catch (const Error&) {
    ++lines;
  }
  return lines;
}

void ImportArchivePayLinesLong() {
  SheetImport import = ImportIntoMonths("Arhīva izmaksu", "A_ARCPPM");
  import.step_each_record = true;
  import.writes_whole_rows = true;
  // Each line is two rows, its own and its audit row, some 0.06 ms: a sheet within its bound of
  // cells could write 1.4 million of them, for over a minute, and 200,000 took 14 s. A real card
  // has some five lines, so that the cards of 10,000 employees have 50,000.
  import.writes = LongLines;
  import.most_writes = 100000;
  import.writes_what = "izmaksu rindu";
  // The keys of the entries' codes, looked up once a run; -1 for a code that the database lacks.
  std::optional<std::vector<int>> codes;
  const QString written_note = import.title + ": šifrs: ";
  // A card's lines are committed together, each with its audit row.
  StartedMonthKeys started_month = CardsOfStartedMonth();
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    if (!codes) {
      PayCodeKeys lookup;
      codes.emplace();
      for (const LongEntry& entry : kLongEntries) codes->push_back(lookup.Find(entry.code));
    }
    const int card = record.Integer(0);
    run.EntersMonth(started_month.Holds(card, run));
    // The entries up to the first code that the database lacks, their cells read before any line
    // is written: a cell that cannot be read stops the import before the card has written any.
    const auto missing = std::ranges::find_if(*codes, [](int code) { return code < 0; });
    const size_t entries = missing - codes->begin();
    struct Line {
      double amount;
      double days;
      double hours;
    };
    std::array<Line, std::size(kLongEntries)> lines;
    for (size_t at = 0; at < entries; ++at) {
      const LongEntry& entry = kLongEntries[at];
      lines[at] = {NumberOrZero(record, entry.amount),
                   entry.days < 0 ? 0 : NumberOrZero(record, entry.days),
                   entry.hours < 0 ? 0 : NumberOrZero(record, entry.hours)};
    }
    for (size_t at = 0; at < entries; ++at) {
      const LongEntry& entry = kLongEntries[at];
      // The basic pay has its line whatever its amount.
      if (at != 0 && lines[at].amount <= 0) continue;
      run.Insert("A_ARCPPM",
                 {{u"ISARC"_s, card},
                  {u"ISSIFRS"_s, (*codes)[at]},
                  {u"SUMMA"_s, lines[at].amount},
                  {u"DD"_s, lines[at].days},
                  {u"ST"_s, lines[at].hours},
                  {u"MEN"_s, entry.month_offset},
                  {u"APR_NR"_s, 1}},
                 written_note + entry.code, entry.code);
    }
    if (missing != codes->end()) {
      TellMissingCode(run, record, kLongEntries[entries].code);
      run.LeftOut();
    }
  });
}

}  // namespace meldrux
