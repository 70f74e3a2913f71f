#pragma once

#include <QDate>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/selection.h"

namespace meldrux {

// The month whose pay is posted: the open one, or a closed one by the key of its `A_ARCPRM` row.
// A key of no row posts nothing.
struct PostingMonth {
  std::optional<int> closed;
};

// An employee as the postings of his month know him.
struct PostingEmployee {
  int key = 0;
  QString first_name;
  QString surname;
  QString personal_code;  // As stored, with its hyphen.
  QString personal_account;
  // His unit: in the open month the one he is in now, in a closed month the one he was in then.
  int unit = 0;
  // The one he is in now, whatever the month.
  int current_unit = 0;
  bool has_risk = false;
  QString cost_centre;  // His own, as the accounting program knows him.
  QString project;
  QString brand;
  // His employer's contribution of the month, as his figures hold it.
  double contribution = 0;
  // A salary that is not paid out has its employer's contribution only in the employee's figures,
  // never as a "US" line.
  double unbooked_contribution = 0;
  // The employer's rate, percent, that his contribution is booked at; 0 when none is booked.
  double employer_rate = 0;
  // Paid by the hour in the month of his 15th birthday: the contribution of the month's own lines
  // is booked on what he earned from that day on.
  std::optional<double> earned_since_15;
};

// One pay line of the month.
struct PostingLine {
  int employee = 0;
  int pay_code = 0;
  QString code;  // `N_SIFRS.SIFRS`
  int calculation = 0;
  int month_offset = 0;  // MEN: the line is for the month so many months on.
  double amount = 0;
  // The unit whose rules post the line. In the open month the line's own unit, or the employee's
  // where the line has none; in a closed month the employee's unit in that month.
  int line_unit = 0;
  // As `PostingEmployee::unit`.
  int employee_unit = 0;
  // What the employer's contribution is booked by, as the booking groups the lines.
  bool insured = false;  // The pay code's SOC_UZN.
  int booked_unit = 0;   // The line's unit as stored.
  double insured_share = 1;
};

struct PostingUnit {
  QString name;
  QString code;
  QString cost_centre;
  QString dimension;  // NAV_DIMENSIJA
};

struct PostingPayCode {
  QString code;
  QString name;
  QString mark;  // PM: "+" a payment, "-" a deduction.
};

// The month's pay lines of the chosen employees, read once, with what every kind of posting file
// needs to know of them: the employees, their units and the pay codes. A closed month is read as
// that month's records say; the employee's name, personal code and account are always today's.
//
//   const PostingSource source({.closed = std::nullopt}, selection);
//   for (const PostingLine& line : source.Lines()) {
//     if (const PostingRule* rule = rules.Find(line.employee_unit, line.pay_code)) ...
//   }
class PostingSource {
 public:
  PostingSource(PostingMonth month, const Selection& selection);

  const std::vector<PostingLine>& Lines() const { return lines_; }
  // Everybody who has a line, and everybody whose salary is not paid out but has a contribution.
  const std::map<int, PostingEmployee>& Employees() const { return employees_; }
  const PostingEmployee& Employee(int key) const { return employees_.at(key); }
  // An unknown unit or pay code is an empty one.
  const PostingUnit& Unit(int key) const;
  const PostingPayCode& PayCode(int key) const;
  // The key of the pay code, or 0.
  int PayCodeKey(const QString& code) const;

  // The month's risk duty of an employee who is liable for it.
  double RiskDuty() const { return risk_duty_; }

  // The employer's contribution that booking him gives on those of his lines that `counts`: the
  // same rate, insured share and rounding for each calculation, month and unit that the booking
  // has.
  double EmployerContribution(int employee,
                              const std::function<bool(const PostingLine&)>& counts) const;

 private:
  void ReadEmployees(PostingMonth month, const Selection& selection);
  void ReadLines(PostingMonth month, const Selection& selection);
  void ReadUnitsAndPayCodes();

  std::map<int, PostingEmployee> employees_;
  std::vector<PostingLine> lines_;
  std::map<int, std::vector<size_t>> lines_of_employee_;
  std::map<int, PostingUnit> units_;
  std::map<int, PostingPayCode> pay_codes_;
  double risk_duty_ = 0;
};

}  // namespace meldrux
