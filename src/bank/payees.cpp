#include "bank/payees.h"

#include "core/currency.h"
#include "core/data_module.h"
#include "core/months.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

// A scope in SQL: what a pay line's amount is multiplied by ("" or "n_sifrs.plus * "), and the
// condition on its pay code, "AND" first; empty for every code.
struct PayeeScopeSql {
  QString factor;
  QString filter;
};

PayeeScopeSql ScopeSql(PayeeScope scope) {
  switch (scope) {
    case PayeeScope::Advance:
      return {"", "AND (n_sifrs.sifrs = 'AV' OR n_sifrs.sifrs = 'AV2')"};
    case PayeeScope::NetBeforeAdvance:
      return {"n_sifrs.plus * ", "AND n_sifrs.sifrs <> 'AV' AND n_sifrs.sifrs <> 'AV2'"};
    case PayeeScope::Net:
      break;
  }
  return {"n_sifrs.plus * ", ""};
}

// The factor that takes a pay line of the part's month into euro when the lats are converted:
// 1 for a month kept in euro, and for every month when they are not. It needs the part's
// `a_arcprm` for closed months, and the parameters of EuroFactorParams.
QString EuroFactorSql(TableSet tables) {
  return tables == TableSet::OpenMonth
             ? "CAST(:open_factor AS DOUBLE PRECISION)"
             : "IIF(a_arcprm.pamat_val = 1, 1e0, CAST(:lats_factor AS DOUBLE PRECISION))";
}

Params EuroFactorParams(bool to_euro) {
  const double lats_factor = to_euro ? 1 / kLatsPerEuro : 1;
  const bool open_in_lats = MonthCurrency(OpenMonth()) == Currency::Lats;
  return {{"open_factor", open_in_lats ? lats_factor : 1.0}, {"lats_factor", lats_factor}};
}

// The lines are summed per record of the month first, by its key alone, and only those few sums
// are then grouped by the names and accounts. %1 is the table of that record (`n_kadri` or
// `a_arc`), %2 the pay lines, %3 the FROM list, %4 the period, %5 the scope's amount, %6 the
// factor into euro, %7 the scope's filter, %8 the selection, %9 the part's mark.
constexpr char kPartSql[] = R"(
    SELECT %10, %1.vards, %1.uzvards, n_kadri.per_kods, n_kadri.bank_konts, n_kadri.kartes_nr,
           n_bank.mfo AS bank_mfo, n_bank.swift AS bank_swift, %9 AS closed_month,
           SUM(sums.summa) AS summa_izm, SUM(sums.own) AS own_amount,
           MAX(n_kadri.country_short) AS country_short,
           TRIM(COALESCE(%1.vards, '') || ' ' || %1.uzvards) AS full_name
    FROM (SELECT %1.isn AS owner, SUM(%5 * %6) AS summa, SUM(%5) AS own
          FROM %3 JOIN n_sifrs ON n_sifrs.isn = %2.issifrs
          WHERE %4 AND COALESCE(n_kadri.isisibank, 0) = :isisibank AND %2.summa <> 0 %7 %8
          GROUP BY %1.isn) sums
    JOIN %1 ON %1.isn = sums.owner
    %11
    LEFT JOIN n_bank ON n_bank.isn = n_kadri.isbank
    GROUP BY %12%1.vards, %1.uzvards, n_kadri.per_kods, n_kadri.bank_konts, n_kadri.kartes_nr,
             n_bank.mfo, n_bank.swift)";

// What tells the readers of the rows apart.
struct PayeeRows {
  PayeeGrouping grouping = PayeeGrouping::ByEmployee;
  // Of the open month's pay lines only those dated in the month itself, not ahead of it.
  bool open_month_lines_only = false;
  QString order = "3, 2, 9 DESC";  // surname, first name, the closed months' row first
};

QString PartSql(const BankRequest& request, const PayeeRows& rows, TableSet tables) {
  const bool open = tables == TableSet::OpenMonth;
  const QString lines = open ? "a_ppm" : "a_arcppm";
  const PayeeScopeSql scope = ScopeSql(request.scope);
  const bool by_employee = rows.grouping == PayeeGrouping::ByEmployee;
  QString period = open ? "a_ppm.datums >= :dat_no AND a_ppm.datums <= :dat_lidz"
                        : "a_arcprm.men_s >= :dat_no AND a_arcprm.men_s <= :dat_lidz";
  if (open && rows.open_month_lines_only) {
    period += " AND a_ppm.datums = (SELECT n_prm.men_s FROM n_prm)";
  }
  return QString(kPartSql)
      .arg(open ? "n_kadri" : "a_arc", lines,
           open ? "a_ppm JOIN n_kadri ON n_kadri.isn = a_ppm.iskadri"
                : "a_arcprm JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn "
                  "JOIN n_kadri ON n_kadri.isn = a_arc.iskadri "
                  "JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn",
           period, scope.factor + lines + ".summa", EuroFactorSql(tables), scope.filter,
           request.selection.GetWhere("AND", tables, {.pay_lines = true}), open ? "0" : "1")
      .arg(by_employee ? "n_kadri.isn" : "MIN(n_kadri.isn) AS isn",
           open ? "" : "JOIN n_kadri ON n_kadri.isn = a_arc.iskadri",
           by_employee ? "n_kadri.isn, " : "");
}

std::vector<Payee> Read(const BankRequest& request, const PayeeRows& layout) {
  const QString sql = PartSql(request, layout, TableSet::OpenMonth) + "\nUNION ALL" +
                      PartSql(request, layout, TableSet::Archive) + "\nORDER BY " + layout.order;
  Params params = EuroFactorParams(request.to_euro);
  params.insert(params.end(), {{"dat_no", request.first_month},
                               {"dat_lidz", request.last_month},
                               {"isisibank", request.company_account}});
  const Rows rows = Db().Select(sql, params);
  std::vector<Payee> payees;
  payees.reserve(rows.size());
  for (const Row& row : rows) {
    payees.push_back({.employee = row.Int("ISN"),
                      .closed_month = row.Int("CLOSED_MONTH") == 1,
                      .first_name = row.Text("VARDS"),
                      .surname = row.Text("UZVARDS"),
                      .personal_code = row.Text("PER_KODS"),
                      .account = row.Text("BANK_KONTS"),
                      .card = row.Text("KARTES_NR"),
                      .bank_name = row.Text("BANK_MFO"),
                      .bank_swift = row.Text("BANK_SWIFT"),
                      .country = row.Text("COUNTRY_SHORT").trimmed(),
                      .amount = RoundTo(row.Double("SUMMA_IZM"), 2),
                      .own_amount = RoundTo(row.Double("OWN_AMOUNT"), 2)});
  }
  return payees;
}

}  // namespace

std::vector<Payee> ReadPayees(const BankRequest& request, PayeeGrouping grouping) {
  return Read(request, {.grouping = grouping});
}

std::vector<Payee> ReadXmlFilePayees(const BankRequest& request) {
  // The full name, the account, the open month's row first.
  return Read(request, {.open_month_lines_only = true, .order = "13, 5, 9"});
}

QString GetCompanyBankAccount(int key) {
  return Db()
      .SelectValue("SELECT konts FROM n_isi_bankas WHERE isn = :isn", {{"isn", key}})
      .toString()
      .trimmed();
}

QString GetCompanyBankSwift(int key) {
  return Db()
      .SelectValue(
          "SELECT n_bank.swift FROM n_isi_bankas JOIN n_bank ON n_bank.isn = "
          "n_isi_bankas.isbank WHERE n_isi_bankas.isn = :isn",
          {{"isn", key}})
      .toString()
      .trimmed();
}

QString RequireCompanyBankAccount(int key) {
  QString account = GetCompanyBankAccount(key);
  if (account.isEmpty()) throw Error("Nav uzņēmuma bankas konta!");
  return account;
}

int CurrencyFlag(bool to_euro, QDate month) {
  return to_euro ? 1 : static_cast<int>(MonthCurrency(month));
}

QString CurrencyCode(int currency_flag) { return currency_flag == 1 ? "EUR" : "LVL"; }

QString PaymentPurpose(PayeeScope scope) {
  return scope == PayeeScope::Advance ? "Avanss" : "Darba alga";
}

QString PeriodText(QDate first_month, QDate last_month) {
  const auto month = [](QDate date) {
    return QString("%1.g. %2").arg(date.year()).arg(MonthName(date.month()));
  };
  if (first_month == last_month) return month(first_month);
  return month(first_month) + " - " + month(last_month);
}

std::vector<const Payee*> PayablePayees(const std::vector<Payee>& payees, PayeeNeeds needs,
                                        QStringList& left_out) {
  std::vector<const Payee*> payable;
  for (const Payee& payee : payees) {
    QString why;
    if (payee.amount <= 0) {
      why = FormatMoney(payee.amount);
    } else if (payee.account.trimmed().isEmpty()) {
      why = "nav bankas konta";
    } else if (needs != PayeeNeeds::Account && payee.bank_swift.trimmed().isEmpty()) {
      why = "nav bankas SWIFT koda";
    } else if (needs == PayeeNeeds::AccountSwiftAndBank && payee.bank_name.trimmed().isEmpty()) {
      why = "nav bankas";
    }
    if (why.isEmpty()) {
      payable.push_back(&payee);
    } else {
      left_out << QString("%1 (%2)").arg(payee.FullName().trimmed(), why);
    }
  }
  return payable;
}

QString LeftOutNote(const QStringList& left_out) {
  if (left_out.isEmpty()) return {};
  return "Nav iekļauti failā: " + left_out.join(", ");
}

}  // namespace meldrux
