#include "import/money_imports.h"

#include <map>

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "core/months.h"
#include "events/event_row.h"
#include "events/money_events.h"
#include "import/import_frame.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/host/prompts.h"

namespace meldrux {

namespace {

// The most bank accounts that a sheet may bring: one for each employee, twice a large company's.
constexpr int kMostAccounts = 20000;

// The employees of a payments sheet, each looked up once a run, and his status of the open month
// held once a batch: a sheet may give one employee on many rows.
class PaidEmployees {
 public:
  // Null when there is nobody of that personal code and time-sheet number.
  const Row& Find(const QString& personal_code, const QString& tab_number) {
    const auto key = std::make_pair(personal_code, tab_number);
    const auto known = employees_.find(key);
    if (known != employees_.end()) return known->second;
    return employees_[key] = Db().SelectOne(
               "SELECT ISN, UZVARDS, VARDS FROM N_KADRI WHERE PER_KODS = :PER_KODS AND "
               "TAB_NR = :TAB_NR ORDER BY ISN",
               {{"PER_KODS", personal_code}, {"TAB_NR", tab_number}});
  }

  // His row held until the batch is committed, and his status as it is under the hold.
  CalculationStatus Hold(int iskadri, const ImportRun& run) {
    if (batch_ != run.Batch()) {
      held_.clear();
      batch_ = run.Batch();
    }
    const auto held = held_.find(iskadri);
    return held != held_.end() ? held->second : HoldEmployeeForEntry(iskadri);
  }

  // After a record of his is written whole, with the status it left him: a record undone takes
  // its hold and its writes with it, and the next one holds him anew.
  void Written(int iskadri, CalculationStatus status) { held_[iskadri] = status; }

 private:
  std::map<std::pair<QString, QString>, Row> employees_;
  std::map<int, CalculationStatus> held_;
  int batch_ = 0;
};

}  // namespace

void ImportPayments(const ChosenPayCode& code) {
  // Each record is an event of the open month to enter, with its audit row and the holds, up to a
  // millisecond on a busy machine: a real sheet pays each employee of a large company once, some
  // 10,000.
  constexpr int kMostPayments = 20000;
  const SheetImport import{.title = "Maksājumu/Ieturējumu imports no .XLS faila",
                           .table = "A_IZM",
                           .folder = {"tab_dir4", "Imp"},
                           .skip_heading = false,
                           .progress = false,
                           .most_records = kMostPayments,
                           .records_what = "maksājumu vai ieturējumu",
                           .enters_open_month = true};
  const bool payment = code.sign == "+";
  // Those of the month that the import was started in; each batch holds it before it writes.
  const QDate first = OpenMonth();
  const QDate last = OpenMonthEnd();
  const QString period = FormatDate(first) + "-" + FormatDate(last);
  const QString closed_pay =
      QString(
          "Šiem darbiniekiem alga par %1 jau ir noslēgta, tāpēc viņu ieraksti netika ielādēti; "
          "tos var ievadīt nākamajam mēnesim (%2):")
          .arg(MonthCaption(first), MonthCaption(AddMonths(first, 1)));
  const QString no_amount = "Kļūda iegūstot datus Summas lauka darbiniekam ar tebeles Nr:";
  PaidEmployees employees;
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const QString tab_text = record.Text(0);
    const QString person = record.Text(3);
    const Row& employee = employees.Find(person, tab_text);
    if (!employee) {
      run.Note(import.title + ": Darbinieks ar personas kodu " + person + " nav atrasts!!!");
      run.LeftOut();
      return;
    }
    // Nothing entered now is paid in a closed salary, and no run calculates it again.
    const int iskadri = employee.Int("ISN");
    const CalculationStatus status = employees.Hold(iskadri, run);
    if (PayClosed(status)) {
      run.Tell(closed_pay, ShownValue(employee.Text("UZVARDS").trimmed() + " " +
                                      employee.Text("VARDS").trimmed()) +
                               ", tab. nr. " + ShownValue(tab_text));
      run.LeftOut();
      employees.Written(iskadri, status);
      return;
    }

    // An amount that is not positive goes as 0; one that is not there, or no number, too, but
    // the user is told of it.
    double amount = 0;
    if (record.IsNumber(4)) {
      amount = std::max(record.Number(4), 0.0);
    } else {
      run.Tell(no_amount, ShownValue(tab_text));
    }
    const QString sum = FormatMoney(amount);
    const QString text = payment
                             ? QString("Summa (EUR): %1 (%2 EUR) [%3]").arg(code.name, sum, period)
                             : QString("%1 %2 EUR [%3]").arg(code.name, sum, period);
    Params values{
        {"ISKADRI", iskadri}, {"ISIM", payment ? EventKind::Payment : EventKind::Deduction},
        {"DAT_S", first},     {"DAT_B", last},
        {"DATUMS", first},    {"KODS", code.key},
        {"SUMMA", amount},    {"KODS1", 0},
        {"YESNO", "F"},       {"YESNO1", "F"},
        {"YESNO2", "F"},      {"IZM_TEXT", EventRow::FitDescription(text)}};
    if (payment) {
      values.emplace_back("KODS2", PaymentWay::Sum);
      values.emplace_back("KODS3", kNoPieceworkItem);
    }
    Db().Insert("A_IZM", values);
    // His row is held: the status read under the hold is his until the batch is committed.
    if (status == CalculationStatus::Calculated) SetBackToBeCalculated(iskadri);
    run.Note(QString("%1: Ieimportēts: \"%2\": personas kods: %3; Summa: %4")
                 .arg(import.title, code.name, person, record.Text(4).trimmed()));
    employees.Written(iskadri, status == CalculationStatus::Calculated
                                   ? CalculationStatus::NotCalculated
                                   : status);
  });
}

void ImportBankAccounts() {
  // An account for each employee: twice a large company's at the most, as each is a change of
  // his card while the month is held.
  const SheetImport import{.title = "Izmaiņu imports no .XLS faila",
                           .table = "N_KADRI",
                           .folder = {"tab_dir2", "Imp"},
                           .progress = false,
                           .most_records = kMostAccounts,
                           .records_what = "kontu",
                           .enters_open_month = true};
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const Row employee =
        Db().SelectOne("SELECT ISN FROM N_KADRI WHERE TAB_NR = :TAB_NR ORDER BY ISN",
                       {{"TAB_NR", record.Integer(0)}});
    if (!employee) {
      run.Note(import.title + ": Darbinieks ar tab.nr. " + record.Text(0) + " nav atrasts!!!");
      run.LeftOut();
      return;
    }
    const QString account = record.Text(4).trimmed();
    // An account pays nothing by itself: a calculated or a closed salary stays as it is.
    HoldEmployeeForEntry(employee.Int("ISN"));
    try {
      Db().Execute("UPDATE N_KADRI SET BANK_KONTS = :BANK_KONTS WHERE ISN = :ISN",
                   {{"BANK_KONTS", account}, {"ISN", employee.Int("ISN")}});
    } catch (const DbError& error) {
      // An account that does not fit stops the run; the accounts before it are committed.
      if (error.Cause() != DbError::Kind::DoesNotFit) throw;
      throw Error(QString("Lapas %1. rindā konts \"%2\" ir garāks par 23 zīmēm.")
                      .arg(record.Line())
                      .arg(ShownValue(account)));
    }
  });
}

}  // namespace meldrux
