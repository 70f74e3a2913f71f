#pragma once

#include "reports/postings/posting_rules.h"
#include "reports/postings/posting_source.h"

namespace meldrux {

// One record of the XML postings: an account's debit (positive) or credit (negative) in one
// unit's dimension.
struct XmlPosting {
  enum Flag {
    PayLines = 1,      // Every pay code but the employer's contribution.
    Contribution = 2,  // The "US" lines, less what goes to the alternative accounts.
    Alternative = 3,   // That part itself.
  };

  Flag flag = PayLines;
  QString account;
  QString description;  // A debit: the pay code's name; a credit: "Kreditpuse " and the account.
  double amount = 0;
  QString dimension;
};

// Every line goes by the rule of the employee's unit. The employer's contribution that his lines
// of rules with alternative accounts give is posted to those accounts, and taken off his "US"
// rule's two accounts where his unit has that rule. The debits, and both sides of the alternative
// part, are in the dimension of the unit he is in now; the credits of his pay lines and of his "US"
// rule in that of his unit in the month, which differs only for a closed month. By flag, then
// debits before credits, each by account and description.
std::vector<XmlPosting> XmlPostings(const PostingSource& source, const PostingRules& rules);

// The file, with the date on every record.
QByteArray XmlPostingsFile(QDate date, const std::vector<XmlPosting>& postings);

}  // namespace meldrux
