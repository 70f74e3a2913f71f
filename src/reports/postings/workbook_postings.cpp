#include "reports/postings/workbook_postings.h"

#include "core/data_module.h"
#include "core/excel_export.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

struct Column {
  const char* name;
  XlsType type;
};

constexpr Column kColumns[] = {
    {"Datums", XlsType::Date},       {"DokDatums", XlsType::Date},   {"ApmLidz", XlsType::Date},
    {"Numurs", XlsType::Text},       {"Serija", XlsType::Text},      {"Klients", XlsType::Text},
    {"Summa", XlsType::Float},       {"Debets", XlsType::Text},      {"Kredits", XlsType::Text},
    {"Tips", XlsType::Text},         {"Pamats", XlsType::Text},      {"Operac", XlsType::Text},
    {"Notes", XlsType::Text},        {"Isbanka", XlsType::Integer},  {"Konts", XlsType::Text},
    {"Kods", XlsType::Text},         {"Reg_nr", XlsType::Text},      {"Pvnkods", XlsType::Text},
    {"Valuta", XlsType::Text},       {"Val_kurss", XlsType::Float},  {"Banka", XlsType::Text},
    {"BankKods", XlsType::Text},     {"NodKods", XlsType::Text},     {"Adrese", XlsType::Text},
    {"PVN_LIKME", XlsType::Integer}, {"PAVAD_NR", XlsType::Text},    {"R_VEIDS", XlsType::Integer},
    {"Pers_konts", XlsType::Text},   {"Cost_centre", XlsType::Text}, {"Dimensija", XlsType::Text},
};

class Collector {
 public:
  Collector(const PostingSource& source, bool per_employee)
      : source_(source), per_employee_(per_employee) {}

  // Rules that post to the same accounts with the same texts make one row.
  void Add(const PostingRule& rule, int unit, int employee, double amount) {
    const auto key = std::tuple(per_employee_ ? employee : 0, unit, rule.debit, rule.credit,
                                rule.kind, rule.basis, rule.operation);
    const auto [found, added] = index_.try_emplace(key, rows_.size());
    if (added) rows_.push_back(RowOf(rule, unit, employee));
    rows_[found->second].amount += amount;
  }

  std::vector<WorkbookPosting> Take() { return std::move(rows_); }

 private:
  WorkbookPosting RowOf(const PostingRule& rule, int unit_key, int employee_key) const {
    const PostingUnit& unit = source_.Unit(unit_key);
    WorkbookPosting row{.debit = rule.debit,
                        .credit = rule.credit,
                        .kind = rule.kind,
                        .basis = rule.basis,
                        .operation = rule.operation,
                        .client = unit.name,
                        .client_code = unit.code,
                        .personal_account = "   ",
                        .unit_code = unit.code,
                        .cost_centre = unit.cost_centre,
                        .dimension = unit.dimension};
    if (per_employee_) {
      const PostingEmployee& employee = source_.Employee(employee_key);
      row.client = employee.first_name + " " + employee.surname;
      row.client_code = employee.personal_code;
      row.personal_account = employee.personal_account;
    }
    return row;
  }

  const PostingSource& source_;
  bool per_employee_;
  std::map<std::tuple<int, int, QString, QString, QString, QString, QString>, size_t> index_;
  std::vector<WorkbookPosting> rows_;
};

}  // namespace

std::vector<WorkbookPosting> WorkbookPostings(const PostingSource& source,
                                              const PostingRules& rules, bool per_employee) {
  Collector rows(source, per_employee);
  std::set<int> posted;
  for (const PostingLine& line : source.Lines()) {
    if (const PostingRule* rule = rules.Find(line.line_unit, line.pay_code)) {
      rows.Add(*rule, line.line_unit, line.employee, line.amount);
    }
    // He owes the risk duty by a line that a rule of his own unit posts, wherever the line went.
    if (rules.Find(line.employee_unit, line.pay_code)) posted.insert(line.employee);
  }

  const int contribution = source.PayCodeKey("US");
  const int risk_duty = source.PayCodeKey("RN");
  for (const auto& [key, employee] : source.Employees()) {
    const PostingRule* rule = rules.Find(employee.unit, contribution);
    // Not a pay line: it does not make him liable for the risk duty.
    if (rule && employee.unbooked_contribution != 0) {
      rows.Add(*rule, employee.unit, key, employee.unbooked_contribution);
    }
  }
  for (const auto& [key, employee] : source.Employees()) {
    const PostingRule* rule = rules.Find(employee.unit, risk_duty);
    if (rule && employee.has_risk && posted.contains(key)) {
      rows.Add(*rule, employee.unit, key, source.RiskDuty());
    }
  }
  return rows.Take();
}

bool WriteWorkbookPostings(const QString& path, const WorkbookHeader& header,
                           const std::vector<WorkbookPosting>& postings, bool per_employee) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  const QString date = FormatDate(header.date);

  TExcelExport workbook(path);
  for (const auto& [name, type] : kColumns) workbook.AddColumn(name, type);
  for (const WorkbookPosting& posting : postings) {
    for (const char* column : {"Datums", "DokDatums", "ApmLidz"}) workbook.SetValue(column, date);
    workbook.SetValue("Numurs", header.number);
    workbook.SetValue("Summa", posting.amount);
    workbook.SetValue("Debets", posting.debit);
    workbook.SetValue("Kredits", posting.credit);
    workbook.SetValue("Pamats", posting.basis);
    workbook.SetValue("Operac", posting.operation);
    workbook.SetValue("Tips", posting.kind);
    workbook.SetValue("Klients", header.client_from_rows ? posting.client : company.Text("NOS"));
    workbook.SetValue("Reg_nr", per_employee ? posting.client_code : company.Text("REG_NR"));
    workbook.SetValue("NodKods", posting.unit_code);
    workbook.SetValue("Pers_konts", posting.personal_account);
    workbook.SetValue("Cost_centre", posting.cost_centre);
    workbook.SetValue("Dimensija", posting.dimension);
    workbook.WriteRowToSheet({});
  }
  return workbook.Close();
}

}  // namespace meldrux
