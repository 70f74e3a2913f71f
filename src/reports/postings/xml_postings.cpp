#include "reports/postings/xml_postings.h"

#include "platform/formats/latvian.h"
#include "platform/formats/xml_writer.h"

namespace meldrux {
namespace {

constexpr char kContributionName[] = "Uzņēmuma sociālais nodoklis";

// The dimensions that the two sides of an employee's amount are posted in.
struct Dimensions {
  QString debit;
  QString credit;
};

class Records {
 public:
  // The debit and the credit of an amount.
  void Post(XmlPosting::Flag flag, const QString& debit, const QString& credit,
            const QString& description, const Dimensions& dimensions, double amount) {
    Add({flag, debit, description, amount, dimensions.debit}, /*debit=*/true);
    Add({flag, credit, "Kreditpuse " + credit, -amount, dimensions.credit}, /*debit=*/false);
  }

  std::vector<XmlPosting> Take() {
    std::vector<XmlPosting> records;
    for (auto& [key, record] : records_) {
      record.amount = RoundTo(record.amount, 2);
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  void Add(XmlPosting record, bool debit) {
    const auto key =
        std::tuple(record.flag, !debit, record.account, record.description, record.dimension);
    const auto [found, added] = records_.try_emplace(key, record);
    if (!added) found->second.amount += record.amount;
  }

  std::map<std::tuple<int, bool, QString, QString, QString>, XmlPosting> records_;
};

}  // namespace

std::vector<XmlPosting> XmlPostings(const PostingSource& source, const PostingRules& rules) {
  const int contribution = source.PayCodeKey("US");
  const auto rule_of = [&](const PostingLine& line) {
    return rules.Find(line.employee_unit, line.pay_code);
  };
  const auto alternative_of = [&](const PostingLine& line) {
    const PostingRule* rule = rule_of(line);
    return rule && line.pay_code != contribution ? rule->alternative : std::nullopt;
  };
  // The debit where he is now; the credit where his month's record has him.
  const auto dimensions_of = [&](const PostingEmployee& employee) {
    return Dimensions{.debit = source.Unit(employee.current_unit).dimension,
                      .credit = source.Unit(employee.unit).dimension};
  };

  Records records;
  std::map<int, double> booked;  // Of each employee, on his "US" lines and figures.
  // Each pair of alternative accounts takes the contribution of the lines that go there.
  std::map<int, std::set<std::pair<QString, QString>>> alternatives;
  for (const PostingLine& line : source.Lines()) {
    const PostingRule* rule = rule_of(line);
    if (!rule) continue;
    if (const auto pair = alternative_of(line)) alternatives[line.employee].insert(*pair);
    if (line.pay_code == contribution) {
      booked[line.employee] += line.amount;
    } else {
      records.Post(XmlPosting::PayLines, rule->debit, rule->credit,
                   source.PayCode(line.pay_code).name,
                   dimensions_of(source.Employee(line.employee)), line.amount);
    }
  }

  for (const auto& [key, employee] : source.Employees()) {
    const Dimensions dimensions = dimensions_of(employee);
    // The alternative accounts are the pay line's rule's, whether or not his unit posts "US". Both
    // of their sides are posted where he is now, as is the part they take off his "US" debit.
    const Dimensions now = {.debit = dimensions.debit, .credit = dimensions.debit};
    double alternative_total = 0;
    for (const auto& [debit, credit] : alternatives[key]) {
      const double part = source.EmployerContribution(key, [&](const PostingLine& line) {
        return alternative_of(line) == std::pair(debit, credit);
      });
      records.Post(XmlPosting::Alternative, debit, credit, kContributionName, now, part);
      alternative_total += part;
    }

    const PostingRule* rule = rules.Find(employee.unit, contribution);
    if (!rule) continue;
    const double total = booked[key] + employee.unbooked_contribution;
    if (total != 0 || alternative_total != 0 || booked.contains(key)) {
      records.Post(XmlPosting::Contribution, rule->debit, rule->credit,
                   source.PayCode(contribution).name, dimensions, total - alternative_total);
    }
  }
  return records.Take();
}

QByteArray XmlPostingsFile(QDate date, const std::vector<XmlPosting>& postings) {
  XmlWriter xml;
  xml.Line(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
  xml.Open("NAV_export", {{"xmlns:xsi", XmlWriter::kSchemaInstanceNamespace},
                          {"xmlns:xsd", XmlWriter::kSchemaNamespace}});
  for (const XmlPosting& posting : postings) {
    xml.Open("Tab");
    xml.Element("Datums", FormatDate(date));
    xml.Element("Konts", posting.account.trimmed());
    xml.Element("Apraksts", posting.description.trimmed());
    xml.Element("Summa", FormatNumber(posting.amount, 2));
    xml.Element("Strv_dimensija", posting.dimension.trimmed());
    xml.Close();
  }
  xml.Close();
  return xml.Bytes();
}

}  // namespace meldrux
