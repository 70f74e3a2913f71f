#include "import/change_import.h"

#include <optional>
#include <set>
#include <unordered_map>

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "core/worktime/employee_work_time.h"
#include "events/event_row.h"
#include "events/event_rules.h"
#include "events/vacation.h"
#include "import/absence_bound.h"
#include "import/import_frame.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kTabNumber = 3;

struct Change {
  int from;  // The column of the first day; the last day's follows it.
  EventKind kind;
  int kind_code;       // `KODS1`, or for a sick-leave sheet its `KODS`.
  bool unpaid;         // `YESNO1`.
  const char* label;   // Opens the description; a justified absence's name.
  const char* phrase;  // In the audit row; none for a justified absence.
};

constexpr Change kChanges[] = {
    {4, EventKind::Vacation, 0, false, "Kārtējais atvaļinājums: ", "Ieimportēts atvaļinājums"},
    {6, EventKind::SickLeave, 0, false,
     "Darba nespējas lapa A: ", "Ieimportēta darba nespējas lapa A"},
    {8, EventKind::SickLeave, 1, false,
     "Darba nespējas lapa B: ", "Ieimportēta darba nespējas lapa B"},
    {10, EventKind::Vacation, 3, true,
     "Bezalgas atvaļinājums: ", "Ieimportēts bezalgas atvaļinājums"},
    {12, EventKind::Vacation, 1, true,
     "Bērna kopšanas atvaļinājums: ", "Ieimportēts bērna kopšanas atvaļinājums"},
    {14, EventKind::Vacation, 2, true,
     "Grūtniecības atvaļinājums: ", "Ieimportēts grūtniecības atvaļinājums"},
    {16, EventKind::Vacation, 6, false, "Bērna kopšanas atvaļinājums - tēvam 10 dienas: ",
     "Ieimportēts bērna kopšanas atvaļinājums - tēvam 10 dienas"},
    {18, EventKind::Vacation, 5, false, "Mācību atvaļinājums: ", "Ieimportēts mācību atvaļinājums"},
    {20, EventKind::Vacation, 8, false, "Papildatvaļinājums: ", "Ieimportēts papildatvaļinājums"},
    {22, EventKind::BusinessTrip, 7, false, "Komandējums: ", "Ieimportēts komandējums"},
    {24, EventKind::JustifiedAbsence, 40, false, "Veselības pārbaude", nullptr},
    {26, EventKind::JustifiedAbsence, 41, false, "Donoru diena", nullptr},
    {28, EventKind::JustifiedAbsence, 42, false, "Kvalifikācijas paaugstināšana", nullptr},
    {30, EventKind::JustifiedAbsence, 43, false, "Tuva ģimenes locekļa nāve", nullptr},
    {32, EventKind::JustifiedAbsence, 44, false, "Dzīvesvietas maiņa", nullptr},
    {34, EventKind::JustifiedAbsence, 45, false, "Tiesībsargājošas iestādes izsaukums", nullptr},
    {36, EventKind::JustifiedAbsence, 46, false, "Nepārvaramas varas apstākļi", nullptr},
    {38, EventKind::JustifiedAbsence, 47, false, "Apmaksāta svētku diena", nullptr},
    {40, EventKind::JustifiedAbsence, 48, false, "Citi gadījumi", nullptr},
};

QString Description(const Change& change, QDate from, QDate to) {
  const QString period = FormatDate(from) + "-" + FormatDate(to);
  if (change.kind == EventKind::JustifiedAbsence) {
    return QString("Attaisnots kavējums: \"%1\" [%2]").arg(change.label, period);
  }
  return change.label + period;
}

QString Phrase(const Change& change) {
  if (change.phrase) return change.phrase;
  return QString("Ieimportēts attaisnots kavējums: \"%1\"").arg(change.label);
}

// The columns that the kind fixes, and the period.
Params KindValues(const Change& change, QDate from, QDate to) {
  const QDate month = MonthStart(from);
  Params values{{"DAT_S", from}, {"DAT_B", to}, {"DAT_3", month}, {"DATUMS", month},
                {"LOCK", 0},     {"SUMMA", 0},  {"YESNO", "F"},   {"YESNO1", change.unpaid},
                {"YESNO2", "F"}};
  if (change.kind == EventKind::SickLeave) {
    values.emplace_back("KODS", change.kind_code);
    values.emplace_back("KODS5", 1);
  } else {
    values.emplace_back("KODS1", change.kind_code);
  }
  return values;
}

// A change that starts in a closed month is stored as the sheet gives it: that month's time sheets
// and pay are done.
void InsertAsItStands(const Change& change, int employee, HeldForEntry& held, QDate from,
                      QDate to) {
  Params event = KindValues(change, from, to);
  event.insert(event.end(),
               {{"ISKADRI", employee},
                {"ISIM", change.kind},
                {"IZM_TEXT", EventRow::FitDescription(Description(change, from, to))}});
  if (change.kind == EventKind::Vacation || change.kind == EventKind::BusinessTrip) {
    event.emplace_back("TXT2", "0");
  }
  Db().Insert("A_IZM", event);
  if (SetBackToBeCalculated(employee)) held.employee = CalculationStatus::NotCalculated;
}

// The days that the form is given so that the vacation ends on the sheet's last day. An annual
// vacation is lengthened by the public holidays among its days, so these are not counted; a last
// day that is itself a holiday the form cannot reach, and the vacation ends before it.
void EnterVacationDays(EventRow& vacation, QDate to) {
  const int days = int(vacation.Date("DAT_S").daysTo(to)) + 1;
  vacation.Set("TXT2", QString::number(days));
  if (VacationKindOf(vacation) != VacationKind::Annual) return;
  for (int entered = days; entered > 1; --entered) {
    if (SavedVacationPeriod(vacation).to <= to) return;
    vacation.Set("TXT2", QString::number(entered - 1));
  }
}

// A change of the open month or a later one is saved as its form saves it, so that it is paid just
// as if it had been entered there: its days marked in the time sheets, the time sheets it
// overwrites kept on it, the vacations that a sick leave falls into cut, and the employee set back
// to be calculated. The description is the form's. Throws a FieldError when the form would refuse
// it, before anything is written.
void SaveAsEntered(const Change& change, int employee, HeldForEntry& held, QDate from, QDate to,
                   SaveUnit unit) {
  EventRow event;
  event.Start(change.kind, employee);
  event.Set(KindValues(change, from, to));
  if (change.kind == EventKind::Vacation && IsEnteredByDayCount(VacationKind(change.kind_code))) {
    EnterVacationDays(event, to);
  } else if (change.kind == EventKind::BusinessTrip) {
    event.Set("TXT2", QString::number(from.daysTo(to) + 1));
  }
  // The import's own audit row tells of it.
  SaveEvent(event, held, unit, EventAudit::Unlogged);
}

// "Kārtējais atvaļinājums", "Donoru diena".
QString KindName(const Change& change) {
  QString name = change.label;
  if (name.endsWith(": ")) name.chop(2);
  return name;
}

// Refuses, before anything of the sheet is written, a change that runs longer than any absence.
void RefuseLongChanges(const SheetRecord& record) {
  for (const Change& change : kChanges) {
    QDate from, to;
    try {
      if (record.IsEmpty(change.from) || record.IsEmpty(change.from + 1)) continue;
      from = record.Date(change.from);
      to = record.Date(change.from + 1);
    } catch (const Error&) {
      return;  // Stops the import at its row, as it comes.
    }
    if (LongerThanAnAbsence(from, to)) {
      throw Error(QString("Lapas %1. rindā (tab.nr. \"%2\") izmaiņa \"%3\" %4-%5 ir garāka par %6 "
                          "mēnešiem, un tik garu to neielādē; nekas no faila netika saglabāts.")
                      .arg(record.Line())
                      .arg(ShownValue(record.Text(kTabNumber).trimmed()), KindName(change),
                           FormatDate(from), FormatDate(to))
                      .arg(kMostAbsenceMonths));
    }
  }
}

// The changes a row gives, each an absence to enter: those with both days filled. A cell that
// cannot be read stops the import at its row, which counts as one change more.
int ChangesOf(const SheetRecord& record) {
  RefuseLongChanges(record);
  int changes = 0;
  try {
    for (const Change& change : kChanges) {
      if (!record.IsEmpty(change.from) && !record.IsEmpty(change.from + 1)) ++changes;
    }
  } catch (const Error&) {
    ++changes;
  }
  return changes;
}

// The cards by tab number, read once at the import's first record: of two with one number the
// first entered has it. An import adds no card and gives none a new number.
std::unordered_map<int, Row> CardsByTabNumber() {
  std::unordered_map<int, Row> cards;
  for (Row& card : Db().Select("SELECT ISN, TAB_NR, UZVARDS, VARDS FROM N_KADRI ORDER BY ISN")) {
    cards.try_emplace(card.Int("TAB_NR"), std::move(card));
  }
  return cards;
}

}  // namespace

void ImportChanges() {
  // Each change is entered as the event's form enters it, some 0.5 ms. A real month's file of
  // 10,000 employees gives a change or two to those who were away or on a trip, some 10,000 at the
  // most.
  const SheetImport import{.title = "Izmaiņu imports no .XLS faila",
                           .table = "A_IZM",
                           .folder = {"tab_dir2", "Imp"},
                           .heading_column = kTabNumber,
                           .progress = false,
                           .writes = ChangesOf,
                           .most_writes = 20000,
                           .writes_what = "izmaiņu",
                           .enters_open_month = true};
  // As the frame takes it, before the file is chosen.
  const QDate month = OpenMonth();
  ToldRecords closed_pay;  // Saved all the same; their closed pay is not recalculated.
  std::set<int> closed_pay_keys;
  ToldRecords being_calculated;
  const auto tell_closed_pay = [&] {
    if (!closed_pay.IsEmpty()) ShowWarning(ClosedPayStays(closed_pay, month));
  };
  const SharedWorkCalendar calendar;
  std::optional<std::unordered_map<int, Row>> cards;
  try {
    ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
      const QString tab_text = record.Text(kTabNumber);
      if (!cards) cards = CardsByTabNumber();
      const auto found = cards->find(record.Integer(kTabNumber));
      const Row employee = found == cards->end() ? Row() : found->second;
      if (!employee) {
        run.Note(import.title + ": Darbinieks ar tab.nr. " + tab_text + " nav atrasts!!!");
        run.LeftOut();
        return;
      }
      const int key = employee.Int("ISN");
      const QString name =
          employee.Text("UZVARDS").trimmed() + " " + employee.Text("VARDS").trimmed();
      // The batch holds the month (see SheetImport::enters_open_month); the record holds him,
      // before the unit of each of his changes, so that a change refused keeps the hold for the
      // next.
      std::optional<HeldForEntry> held;
      // A record of one change, as most are, is its change: the database refusing it leaves the
      // record out (see ImportSpreadsheet), and so the change needs no unit of its own. Of a
      // record of several, each refused is left out alone.
      const bool one_change =
          std::ranges::count_if(kChanges, [&](const Change& change) {
            return !record.IsEmpty(change.from) && !record.IsEmpty(change.from + 1);
          }) == 1;
      for (const Change& change : kChanges) {
        // Both are asked, so that a cell that cannot be read stops the import whichever it is; a
        // blank cell's text, of thousands of blanks maybe, is never made.
        const bool from_empty = record.IsEmpty(change.from);
        const bool to_empty = record.IsEmpty(change.from + 1);
        if (from_empty || to_empty) continue;
        const QString from_text = record.Text(change.from).trimmed();
        const QString to_text = record.Text(change.from + 1).trimmed();
        const QDate from = record.Date(change.from);
        const QDate to = record.Date(change.from + 1);
        // Before his first change is written: another user's run that has him in hand is waited
        // out, or he is passed over and named at the end.
        if (!held) {
          try {
            held = HeldForEntry{.month = month, .employee = HoldEmployeeForEntry(key)};
          } catch (const EmployeeBeingCalculated&) {
            being_calculated.Add(name + " (tab.nr. " + ShownValue(tab_text.trimmed()) + ")");
            run.LeftOut(ChangesOf(record));
            return;
          }
          if (PayClosed(held->employee) && closed_pay_keys.insert(key).second) closed_pay.Add(name);
        }
        const auto write = [&] {
          if (MonthStart(from) >= month) {
            SaveAsEntered(change, key, *held, from, to,
                          one_change ? SaveUnit::Callers : SaveUnit::Own);
          } else {
            InsertAsItStands(change, key, *held, from, to);
          }
        };
        bool written = false;
        try {
          if (one_change) {
            write();
            written = true;
          } else {
            written = run.Write(write);
          }
        } catch (const FieldError&) {
          run.LeftOut();  // What the form would not save, a period that ends before it starts say.
        }
        if (!written) continue;
        run.Note(QString("%1: %2: tab.nr.: %3; Datums no: %4; Datums lidz: %5")
                     .arg(import.title, Phrase(change), tab_text, from_text, to_text));
      }
    });
  } catch (const Error&) {
    // The rows before a stop were committed, a closing's among them: the frame says how far it got.
    tell_closed_pay();
    throw;
  }
  tell_closed_pay();
  if (!being_calculated.IsEmpty()) {
    ShowWarning(being_calculated.Text(
        "Šos darbiniekus pašlaik aprēķina cits lietotājs, tāpēc viņu izmaiņas netika saglabātas. "
        "Tās var ievadīt, kad aprēķins būs beidzies:"));
  }
}

}  // namespace meldrux
