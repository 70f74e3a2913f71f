#pragma once

#include "reports/postings/posting_rules.h"
#include "reports/postings/posting_source.h"

namespace meldrux {

// One row of the accounting program's workbook: what one rule posts for a unit, or for one
// employee.
struct WorkbookPosting {
  double amount = 0;  // Not rounded.
  QString debit;
  QString credit;
  QString kind;
  QString basis;
  QString operation;
  // Per employee his first name and surname, his personal code and his personal account; per
  // unit the unit's name and code, and three blanks.
  QString client;
  QString client_code;
  QString personal_account;
  QString unit_code;
  QString cost_centre;
  QString dimension;
};

// Each pay line goes by the rule of its own unit (`PostingLine::line_unit`). The employer's
// contribution of a salary that is not paid out goes by the "US" rule, and the risk duty of each
// liable employee who has a pay line that a rule of his unit posts by the "RN" rule, of the
// employee's unit (`PostingEmployee::unit`). A unit's
// (or employee's) rules with the same accounts and texts share a row. Rows come in the order in
// which their first amount was met.
std::vector<WorkbookPosting> WorkbookPostings(const PostingSource& source,
                                              const PostingRules& rules, bool per_employee);

struct WorkbookHeader {
  QDate date;
  QString number;
  // Else the company's name and registration number, whatever the rows say.
  bool client_from_rows = false;
};

// Writes the workbook, with its 30 columns, to `path`. False when the writer has failed, which has
// then said why.
bool WriteWorkbookPostings(const QString& path, const WorkbookHeader& header,
                           const std::vector<WorkbookPosting>& postings, bool per_employee);

}  // namespace meldrux
