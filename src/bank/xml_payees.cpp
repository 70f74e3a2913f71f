#include "bank/xml_payees.h"

#include <QFile>

#include "core/data_module.h"
#include "core/event_kind.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

// %1 the lines, %2 who the employee was, %3 the factor into euro, %4 whether it is the open
// month, %5 the scope's factor.
constexpr char kColumns[] = R"(
    SELECT SUM(%5%1.summa) AS amt, SUM(%5%1.summa * %3) AS in_euro,
           TRIM(COALESCE(%2.vards, '') || ' ' || %2.uzvards) AS ben_name, n_kadri.bank_konts,
           %4 AS open_month, n_kadri.per_kods, n_bank.mfo, n_bank.swift, n_kadri.isn,
           n_kadri.country_short)";

constexpr char kGroups[] = R"(
    GROUP BY %1.vards, %1.uzvards, n_kadri.bank_konts, n_kadri.per_kods, n_bank.mfo, n_bank.swift,
             n_kadri.isn, n_kadri.country_short)";

// The open month counts only when the period reaches it, as on the printed list.
constexpr char kOpenMonth[] = R"(
    FROM n_kadri LEFT JOIN n_bank ON n_bank.isn = n_kadri.isbank
    JOIN a_ppm ON a_ppm.iskadri = n_kadri.isn
    JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
    CROSS JOIN n_prm
    WHERE a_ppm.datums = n_prm.men_s AND a_ppm.datums >= :dat_no AND a_ppm.datums <= :dat_lidz
      AND a_ppm.summa <> 0 AND n_kadri.isisibank = :isisibank)";

constexpr char kClosedMonths[] = R"(
    FROM n_kadri LEFT JOIN n_bank ON n_bank.isn = n_kadri.isbank
    JOIN a_arc ON a_arc.iskadri = n_kadri.isn
    JOIN a_arcprm ON a_arcprm.isn = a_arc.isarcprm
    JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn
    JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
    WHERE a_arcprm.men_s >= :dat_no AND a_arcprm.men_s <= :dat_lidz
      AND a_arcppm.summa <> 0 AND n_kadri.isisibank = :isisibank)";

QString PayeesSql(const XmlPaymentRequest& request) {
  const PayeeScopeSql scope = ScopeSql(request.scope);
  // Each part takes the selection in its own tables; a chosen calculation limits the lines summed.
  const QString open = QString(kColumns).arg("a_ppm", "n_kadri", EuroFactorSql(TableSet::OpenMonth),
                                             "1", scope.factor) +
                       kOpenMonth + "\n" + scope.filter + " " +
                       request.selection.GetWhere("AND", TableSet::OpenMonth,
                                                  {.pay_lines = true, .parameters = true}) +
                       QString(kGroups).arg("n_kadri");
  const QString closed =
      QString(kColumns).arg("a_arcppm", "a_arc", EuroFactorSql(TableSet::Archive), "0",
                            scope.factor) +
      kClosedMonths + "\n" + scope.filter + " " +
      request.selection.GetWhere("AND", TableSet::Archive, {.pay_lines = true}) +
      QString(kGroups).arg("a_arc");
  return open + "\nUNION ALL" + closed + "\nORDER BY 3, 4, 5 DESC";
}

}  // namespace

std::vector<XmlPayee> ReadXmlPayees(const XmlPaymentRequest& request) {
  Params params = EuroFactorParams(request.convert_to_euro);
  params.insert(params.end(), {{"dat_no", request.first_month},
                               {"dat_lidz", request.last_month},
                               {"isisibank", request.company_account}});
  const Rows rows = Db().Select(PayeesSql(request), params);
  if (rows.empty()) throw Error("Nav ierakstu par maksājumiem!");

  std::vector<XmlPayee> payees;
  for (const Row& row : rows) {
    payees.push_back({.amount = RoundTo(row.Double("IN_EURO"), 2),
                      .own_amount = RoundTo(row.Double("AMT"), 2),
                      .open_month = row.Flag("OPEN_MONTH"),
                      .employee = row.Int("ISN"),
                      .name = row.Text("BEN_NAME"),
                      .account = row.Text("BANK_KONTS"),
                      .personal_code = row.Text("PER_KODS"),
                      .bank_name = row.Text("MFO"),
                      .bank_swift = row.Text("SWIFT"),
                      .country = row.Text("COUNTRY_SHORT").trimmed()});
  }
  return payees;
}

XmlPayer ReadXmlPayer(int company_account) {
  const Row company = Db().SelectOne("SELECT n_isi.nos, n_isi.reg_nr FROM n_isi");
  return {.name = company.Text("NOS"),
          .registration_number = company.Text("REG_NR"),
          .account = RequireCompanyBankAccount(company_account),
          .swift = GetCompanyBankSwift(company_account)};
}

std::vector<const XmlPayee*> PaidPayees(const std::vector<XmlPayee>& payees,
                                        XmlPaymentResult& result) {
  std::vector<const XmlPayee*> paid;
  for (const XmlPayee& payee : payees) {
    if (payee.amount > 0) {
      paid.push_back(&payee);
      ++result.payments;
      result.total = RoundTo(result.total + payee.amount, 2);
    } else if (payee.amount < 0) {
      result.not_paid << QString("%1 (%2)").arg(payee.name, FormatMoney(payee.amount));
    }
  }
  return paid;
}

PayoutEvents::PayoutEvents(bool wanted) {
  if (!wanted) return;
  pay_code_ = std::max(
      Db().SelectValue("SELECT N_SIFRS.ISN FROM N_SIFRS WHERE N_SIFRS.SIFRS = 'IZM'").toInt(), 0);
}

void PayoutEvents::Record(const XmlPayee& payee) const {
  if (pay_code_ == 0 || !payee.open_month || payee.own_amount <= 0) return;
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
  const auto removing_file = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const Error&) {
      QFile::remove(request.path);
      throw;
    } catch (const std::exception& error) {
      QFile::remove(request.path);
      throw Error("Kļūda, apstrādē!", QString::fromUtf8(error.what()));
    }
  };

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

QString NotPaidNote(const XmlPaymentResult& result) {
  if (result.not_paid.isEmpty()) return {};
  return "Nav iekļauti failā, jo summa ir negatīva: " + result.not_paid.join(", ");
}

}  // namespace meldrux
