#include "import/money_imports.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "events/event_row.h"
#include "events/money_events.h"
#include "import/import_frame.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/host/prompts.h"

namespace meldrux {

void ImportPayments(const ChosenPayCode& code) {
  const SheetImport import{.title = "Maksājumu/Ieturējumu imports no .XLS faila",
                           .table = "A_IZM",
                           .folder = {"tab_dir4", "Imp"},
                           .skip_heading = false,
                           .progress = false};
  const bool payment = code.sign == "+";
  const QDate first = OpenMonth();
  const QDate last = OpenMonthEnd();
  const QString period = FormatDate(first) + "-" + FormatDate(last);
  ImportSpreadsheet(import, [&](const SheetRecord& record, ImportRun& run) {
    const QString tab_text = record.Text(0);
    const QString person = record.Text(3);
    const Row employee = Db().SelectOne(
        "SELECT ISN FROM N_KADRI WHERE PER_KODS = :PER_KODS AND TAB_NR = :TAB_NR ORDER BY ISN",
        {{"PER_KODS", person}, {"TAB_NR", tab_text}});
    if (!employee) {
      run.Note(import.title + ": Darbinieks ar personas kodu " + person + " nav atrasts!!!");
      run.LeftOut();
      return;
    }

    // An amount that is not positive goes as 0; one that is not there, or no number, too, but
    // the user is told of it.
    double amount = 0;
    if (record.IsNumber(4)) {
      amount = std::max(record.Number(4), 0.0);
    } else {
      ShowError("Kļūda iegūstot datus Summas lauka darbiniekam ar tebeles Nr " +
                ShownValue(tab_text));
    }
    const QString sum = FormatMoney(amount);
    const QString text = payment
                             ? QString("Summa (EUR): %1 (%2 EUR) [%3]").arg(code.name, sum, period)
                             : QString("%1 %2 EUR [%3]").arg(code.name, sum, period);
    Params values{{"ISKADRI", employee.Int("ISN")},
                  {"ISIM", payment ? EventKind::Payment : EventKind::Deduction},
                  {"DAT_S", first},
                  {"DAT_B", last},
                  {"DATUMS", first},
                  {"KODS", code.key},
                  {"SUMMA", amount},
                  {"KODS1", 0},
                  {"YESNO", "F"},
                  {"YESNO1", "F"},
                  {"YESNO2", "F"},
                  {"IZM_TEXT", EventRow::FitDescription(text)}};
    if (payment) {
      values.emplace_back("KODS2", PaymentWay::Sum);
      values.emplace_back("KODS3", kNoPieceworkItem);
    }
    Db().Insert("A_IZM", values);
    SetBackToBeCalculated(employee.Int("ISN"));
    run.Note(QString("%1: Ieimportēts: \"%2\": personas kods: %3; Summa: %4")
                 .arg(import.title, code.name, person, record.Text(4).trimmed()));
  });
}

void ImportBankAccounts() {
  const SheetImport import{.title = "Izmaiņu imports no .XLS faila",
                           .table = "N_KADRI",
                           .folder = {"tab_dir2", "Imp"},
                           .progress = false};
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
