#include "bank/xml_payees.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "core/month_hold.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

XmlPayee XmlPayeeOf(const Payee& row) {
  return {.amount = row.amount,
          .own_amount = row.own_amount,
          .open_month = !row.closed_month,
          .employee = row.employee,
          // Without a first name, the surname alone.
          .name = row.FullName().trimmed(),
          .account = row.account,
          .personal_code = row.personal_code,
          .bank_name = row.bank_name,
          .bank_swift = row.bank_swift,
          .country = row.country};
}

std::vector<Payee> ReadRows(const XmlPaymentRequest& request) {
  std::vector<Payee> rows = ReadXmlFilePayees({.first_month = request.first_month,
                                               .last_month = request.last_month,
                                               .scope = request.scope,
                                               .company_account = request.company_account,
                                               .to_euro = request.convert_to_euro,
                                               .selection = request.selection});
  if (rows.empty()) throw Error("Nav ierakstu par maksājumiem!");
  return rows;
}

}  // namespace

std::vector<XmlPayee> ReadXmlPayees(const XmlPaymentRequest& request) {
  std::vector<XmlPayee> payees;
  for (const Payee& row : ReadRows(request)) payees.push_back(XmlPayeeOf(row));
  return payees;
}

std::vector<XmlPayee> ReadPaidXmlPayees(const XmlPaymentRequest& request, PayeeNeeds needs,
                                        XmlPaymentResult& result) {
  const std::vector<Payee> rows = ReadRows(request);
  std::vector<XmlPayee> paid;
  for (const Payee* row : PayablePayees(rows, needs, result.not_paid)) {
    paid.push_back(XmlPayeeOf(*row));
    ++result.payments;
    result.total = RoundTo(result.total + row->amount, 2);
  }
  return paid;
}

XmlPayer ReadXmlPayer(int company_account) {
  const Row company = Db().SelectOne("SELECT n_isi.nos, n_isi.reg_nr FROM n_isi");
  return {.name = company.Text("NOS"),
          .registration_number = company.Text("REG_NR"),
          .account = RequireCompanyBankAccount(company_account),
          .swift = GetCompanyBankSwift(company_account)};
}

PayoutEvents::PayoutEvents(const XmlPaymentRequest& request) {
  if (!request.payout_events) return;
  HoldMonthForEntry(request.open_month);
  pay_code_ = std::max(
      Db().SelectValue("SELECT N_SIFRS.ISN FROM N_SIFRS WHERE N_SIFRS.SIFRS = 'IZM'").toInt(), 0);
}

bool PayoutEvents::Records(const XmlPayee& payee) const {
  return pay_code_ != 0 && payee.open_month && payee.own_amount > 0;
}

void PayoutEvents::Hold(int employee) {
  if (held_.insert(employee).second) HoldEmployeeForEntry(employee);
}

std::vector<XmlPayee> PayoutEvents::ReadPaid(const XmlPaymentRequest& request, PayeeNeeds needs,
                                             XmlPaymentResult& result) {
  if (pay_code_ == 0) return ReadPaidXmlPayees(request, needs, result);
  // Before their pay is read: whoever has lines of the open month, and is paid from the account.
  for (const Row& employee : Db().Select(R"(
           SELECT DISTINCT l.ISKADRI FROM A_PPM l
           JOIN N_PRM p ON p.MEN_S = l.DATUMS
           JOIN N_KADRI k ON k.ISN = l.ISKADRI
           WHERE k.ISISIBANK = :account)",
                                         {{"account", request.company_account}})) {
    Hold(employee.Int("ISKADRI"));
  }
  std::vector<XmlPayee> paid = ReadPaidXmlPayees(request, needs, result);
  // Those who had no lines before were let go by a run meanwhile, and while the month is held
  // nobody else changes their pay.
  for (const XmlPayee& payee : paid) {
    if (Records(payee)) Hold(payee.employee);
  }
  return paid;
}

void PayoutEvents::Record(const XmlPayee& payee) const {
  if (!Records(payee)) return;
  const QDate from = OpenMonth();
  const QDate to = OpenMonthEnd();
  Db().Execute(
      R"(
      INSERT INTO A_IZM (ISKADRI, ISIM, DAT_S, DAT_B, KODS1, SUMMA, IZM_TEXT, KODS, IGNORE, DATUMS)
      VALUES (:ISKADRI, :ISIM, :DAT_S, :DAT_B, 0, :SUMMA, :IZM_TEXT, :KODS, 0, :DATUMS))",
      {{"ISKADRI", payee.employee},
       {"ISIM", EventKind::Deduction},
       {"DAT_S", from},
       {"DAT_B", to},
       {"SUMMA", payee.own_amount},
       {"IZM_TEXT", QString("Izmaksa: %1EUR [%2-%3]")
                        .arg(FormatMoney(payee.own_amount), FormatDate(from), FormatDate(to))},
       {"KODS", pay_code_},
       {"DATUMS", from}});
}

void CheckPaymentNumber(int number) {
  if (number > kMaxPaymentNumber) {
    throw Error("Kopējais N.p.k. lielāks par pieļauto - maksimums 99999!");
  }
}

QString XmlAmount(double amount) { return FormatNumber(amount, 2, u'.'); }

XmlPaymentResult WriteXmlPaymentFile(const XmlPaymentRequest& request, WriteFailure write_failure,
                                     const std::function<QByteArray(XmlPaymentResult&)>& build) {
  // An old payment file goes, so that it is not sent to the bank in place of the one that failed.
  // What the writer refuses at the path (a link, a database, a file it may not replace) is not
  // ours, and stays as it was.
  const auto remove_old_file = [&] { RemoveReplaceableFile(request.path); };
  const auto removing_file = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const Error&) {
      remove_old_file();
      throw;
    } catch (const std::exception& error) {
      remove_old_file();
      throw Error("Kļūda, apstrādē!", QString::fromUtf8(error.what()));
    }
  };

  // The other connections are seen as they are when the transaction first looks at them.
  Db().Commit();
  UnitOfWork payouts;
  XmlPaymentResult result;
  QByteArray document;
  removing_file([&] { document = build(result); });
  if (write_failure == WriteFailure::RemovesFile) {
    removing_file([&] { WriteWholeFile(request.path, document); });
  } else {
    WriteWholeFile(request.path, document);
  }
  // Money that went to the bank and is not withheld would be paid again with the salary.
  removing_file([&] { payouts.Commit(); });
  return result;
}

QString NotPaidNote(const XmlPaymentResult& result) { return LeftOutNote(result.not_paid); }

}  // namespace meldrux
