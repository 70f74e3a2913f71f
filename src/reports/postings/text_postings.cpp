#include "reports/postings/text_postings.h"

#include "bank/bank_text.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr char kContribution[] = "US";
constexpr char kRiskDuty[] = "RN";

// The digits of a document number as a number, or an Error.
qlonglong ScalaDigits(const QString& text, const QString& whole) {
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  if (!ok) throw Error(QString("\"%1\" nav grāmatojuma numurs.").arg(whole));
  return value;
}

// An amount for a file that takes a decimal point, without a minus before nought.
QString PointAmount(double amount) {
  const double rounded = RoundTo(amount, 2);
  return FormatNumber(rounded == 0 ? 0 : rounded, 2, u'.');
}

class ScalaWriter {
 public:
  ScalaWriter(const ScalaHeader& header, QStringList& lines) : header_(header), lines_(lines) {}

  void StartEmployee(const PostingEmployee& employee, const QString& number) {
    employee_ = &employee;
    number_ = number;
    line_number_ = 0;
    description_ = QString("%1.%2 D/A P%3")
                       .arg(employee.first_name.left(1), employee.surname)
                       .arg(header_.month);
  }

  void Post(const QString& debit, const QString& credit, double amount) {
    Line(debit, amount);
    Line(credit, -amount);
  }

 private:
  void Line(const QString& account, double amount) {
    QString line = AtLeast(QString::number(++line_number_), 4) + ' ' +
                   header_.date.toString("ddMMyy") + ' ' + AtLeast(account, 10) + ' ' +
                   AtLeast(employee_->cost_centre, 10) + ' ' + AtLeast(employee_->project, 10) +
                   ' ' + AtLeast(employee_->brand, 10) + ' ' + AtLeast(PointAmount(amount), 20) +
                   ' ' + AtLeast(description_, 50) + ' ';
    if (header_.first_number) line += AtLeast(number_, 6);
    lines_ << line;
  }

  const ScalaHeader& header_;
  QStringList& lines_;
  const PostingEmployee* employee_ = nullptr;
  QString number_;
  QString description_;
  int line_number_ = 0;
};

}  // namespace

QString FormatScalaNumber(const QString& previous) {
  if (previous.isEmpty()) throw Error("Nav ievadīts pirmais grāmatojuma numurs!");
  if (previous.front().isDigit()) {
    return QString("%1").arg(ScalaDigits(previous, previous) + 1, 6, 10, QChar(u'0'));
  }
  return previous.front() +
         QString("%1").arg(ScalaDigits(previous.mid(1), previous) + 1, 5, 10, QChar(u'0'));
}

QStringList ScalaLines(const PostingSource& source, const PostingRules& rules,
                       const ScalaHeader& header) {
  const int contribution = source.PayCodeKey(kContribution);
  const int risk_duty = source.PayCodeKey(kRiskDuty);
  std::map<int, std::vector<std::pair<const PostingLine*, const PostingRule*>>> posted;
  for (const PostingLine& line : source.Lines()) {
    if (line.pay_code == contribution) continue;
    if (const PostingRule* rule = rules.Find(line.employee_unit, line.pay_code)) {
      posted[line.employee].emplace_back(&line, rule);
    }
  }

  QStringList lines;
  ScalaWriter writer(header, lines);
  std::optional<QString> number;
  for (const auto& [key, postings] : posted) {
    const PostingEmployee& employee = source.Employee(key);
    if (header.first_number) number = number ? FormatScalaNumber(*number) : *header.first_number;
    writer.StartEmployee(employee, number.value_or(QString()));
    for (size_t i = 0; i < postings.size(); ++i) {
      const auto& [line, rule] = postings[i];
      writer.Post(rule->debit, rule->credit, line->amount);
      if (i > 0) continue;
      const PostingRule* own = rules.Find(employee.unit, contribution);
      writer.Post(own ? own->debit : QString(), own ? own->credit : QString(),
                  own ? employee.contribution : 0);
      const PostingRule* risk = rules.Find(employee.unit, risk_duty);
      if (employee.has_risk && risk && source.RiskDuty() != 0) {
        writer.Post(risk->debit, risk->credit, source.RiskDuty());
      }
    }
  }
  return lines;
}

std::map<int, int> RiskLiableByUnit() {
  std::map<int, int> liable;
  for (const Row& row :
       Db().Select("SELECT isstrv, COUNT(*) AS liable FROM n_kadri "
                   "WHERE has_risk = 1 AND apr_status IS DISTINCT FROM -1 GROUP BY isstrv")) {
    liable[row.Int("ISSTRV")] = row.Int("LIABLE");
  }
  return liable;
}

QString SapFileName(QDate today) { return "PAYR_1230_" + today.toString("yyyyMMdd") + "_0001"; }

QStringList SapLines(const PostingSource& source, const PostingRules& rules,
                     const std::map<int, int>& liable, const QString& file_name, QDate today) {
  struct Group {
    QString code;
    QString debit;
    QString credit;
    QString cost_centre;
    double amount = 0;
  };
  std::vector<Group> groups;
  std::map<std::tuple<int, QString, QString, QString, QString>, size_t> found;
  // The risk duty goes by its unit -1: units that share a cost centre and accounts share it too.
  const auto add = [&](int unit, const QString& cost_centre, const QString& code,
                       const PostingRule& rule, double amount) {
    const auto key = std::tuple(unit, cost_centre, code, rule.debit, rule.credit);
    const auto [at, added] = found.try_emplace(key, groups.size());
    if (added) groups.push_back({code, rule.debit, rule.credit, cost_centre});
    groups[at->second].amount += amount;
  };

  const int contribution = source.PayCodeKey(kContribution);
  for (const PostingLine& line : source.Lines()) {
    if (line.pay_code == contribution) continue;
    if (const PostingRule* rule = rules.Find(line.employee_unit, line.pay_code)) {
      add(line.employee_unit, source.Unit(line.employee_unit).cost_centre, line.code, *rule,
          line.amount);
    }
  }
  for (const auto& [key, employee] : source.Employees()) {
    if (const PostingRule* rule = rules.Find(employee.unit, contribution)) {
      add(employee.unit, source.Unit(employee.unit).cost_centre, kContribution, *rule,
          employee.contribution);
    }
  }
  const int risk_duty = source.PayCodeKey(kRiskDuty);
  for (const auto& [unit, count] : liable) {
    if (const PostingRule* rule = rules.Find(unit, risk_duty)) {
      add(-1, source.Unit(unit).cost_centre, kRiskDuty, *rule, count * source.RiskDuty());
    }
  }

  const QString date = today.toString("ddMMyyyy");
  QStringList lines = {
      QStringList{"1", date, "Z5", "1230", date, file_name, "LVL", file_name}.join(u'\t')};
  for (const Group& group : groups) {
    const QString cents = QString::number(qRound64(RoundTo(group.amount, 2) * 100));
    const QString cost_centre =
        group.code == "IN" || group.code == "SN" ? QString() : OneLine(group.cost_centre);
    const QString debit = OneLine(group.debit);
    const QString credit = OneLine(group.credit);
    lines << QStringList{"2", "40", debit, cents, "", "", cost_centre, "", "", "", ""}.join(u'\t');
    lines << QStringList{"2", "50", credit, "", cents, "", cost_centre, "", "", "", ""}.join(u'\t');
  }
  return lines;
}

HansaTotals ReadHansaTotals(const Selection& selection) {
  const Row row = Db().SelectOne(
      QString(R"(
          SELECT SUM(w_kadri.viss_plus) AS alg_summa, SUM(w_kadri.soc_nod) AS sn_summa,
                 SUM(w_kadri.ien_nod) AS in_summa, SUM(soc_uzn.soc_uzn) AS uzn_summa
          FROM n_kadri
          JOIN w_kadri ON w_kadri.isn = n_kadri.isn
          JOIN soc_uzn ON soc_uzn.iskadri = n_kadri.isn
          CROSS JOIN n_prm
          WHERE 1 = 1 %1)")
          .arg(selection.GetWhere("AND", TableSet::OpenMonth, {.parameters = true})));
  // A sum has its one row also over nobody, with each total 0.
  return {.pay = row.Double("ALG_SUMMA"),
          .income_tax = row.Double("IN_SUMMA"),
          .social_tax = row.Double("SN_SUMMA"),
          .contribution = row.Double("UZN_SUMMA")};
}

std::optional<std::array<std::pair<HansaAccount, HansaAccount>, 4>> ReadHansaAccounts() {
  // In the order of the file's transactions.
  constexpr std::array<std::pair<const char*, const char*>, 4> kKeys = {
      {{"alg_deb", "alg_kred"},
       {"in_deb", "in_kred"},
       {"sn_deb", "sn_kred"},
       {"uzn_sn_deb", "uzn_sn_kred"}}};
  QStringList columns;
  QString joins;
  for (const auto& [debit, credit] : kKeys) {
    for (const char* key : {debit, credit}) {
      const QString alias = QString("k_%1").arg(key);
      columns << QString("%1.konts AS %1_konts, %1.konts_nos AS %1_nos").arg(alias);
      joins += QString(" JOIN n_konti %1 ON %1.isn = n_prm.%2").arg(alias, key);
    }
  }
  const std::vector<Row> rows =
      Db().Select(QString("SELECT %1 FROM n_prm%2").arg(columns.join(", "), joins));
  if (rows.empty()) return std::nullopt;
  const auto account = [&](const char* key) {
    const QString alias = QString("K_%1").arg(key).toUpper();
    return HansaAccount{rows.front().Text(alias + "_KONTS"), rows.front().Text(alias + "_NOS")};
  };
  std::array<std::pair<HansaAccount, HansaAccount>, 4> accounts;
  for (size_t i = 0; i < kKeys.size(); ++i) {
    accounts[i] = {account(kKeys[i].first), account(kKeys[i].second)};
  }
  return accounts;
}

QByteArray HansaFile(const QString& comment, QDate date, const HansaTotals& totals,
                     const std::array<std::pair<HansaAccount, HansaAccount>, 4>& accounts) {
  const QString day = date.toString("dd/MM/yyyy");
  const std::array<std::pair<const char*, double>, 4> kBlocks = {{
      {"Aprēķināts", totals.pay},
      {"Ienākuma nodoklis", totals.income_tax},
      {"Sociālais nodoklis", totals.social_tax},
      {"Uzņēmuma sociālais nodoklis", totals.contribution},
  }};
  // A line break would split the comment's line and move every later line; a tab is the user's.
  QString comment_line = comment;
  comment_line.replace(u'\r', u' ').replace(u'\n', u' ');
  QStringList lines = {"format\t",           "1\t46\t1\t", "",        "commentstring\t",
                       comment_line + u'\t', "",           "trans4\t"};
  for (size_t i = 0; i < kBlocks.size(); ++i) {
    const auto& [text, total] = kBlocks[i];
    const QString amount = FormatNumber(RoundTo(total, 2));
    lines << QStringList{"S", day, text, day, "", "", "50", ""}.join(u'\t');
    // Credit, then debit: the amount stands in the ninth field or the eighth.
    for (const auto& [account, column] :
         {std::pair(accounts[i].second, 8), std::pair(accounts[i].first, 7)}) {
      QStringList fields(29);
      fields[0] = OneLine(account.number);
      fields[2] = OneLine(account.name);
      fields[4] = fields[13] = fields[14] = fields[17] = fields[21] = "0";
      fields[26] = "0.00";
      fields[column] = amount;
      lines << fields.join(u'\t');
    }
    lines << "";
  }
  for (int i = 0; i < 5; ++i) lines << "";
  return "\xEF\xBB\xBF" + (lines.join("\r\n") + "\r\n").toUtf8();
}

}  // namespace meldrux
