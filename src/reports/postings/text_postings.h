#pragma once

#include <QDate>
#include <QStringList>
#include <array>
#include <map>
#include <optional>

#include "reports/postings/posting_rules.h"
#include "reports/postings/posting_source.h"

// The postings of the open month as the text files of three more accounting programs.

namespace meldrux {

// The document number after `previous`, of the same width: "A00009" gives "A00010", "000999"
// "001000". Only all nines grow by one character. Throws an Error when the digits are no number.
QString FormatScalaNumber(const QString& previous);

struct ScalaHeader {
  QDate date;
  int month = 0;  // The open month's number, 1 to 12.
  // Each employee's lines as a document of his own, numbered on from this one.
  std::optional<QString> first_number;
};

// Fixed-width lines of every employee who has a posted line, by his key: each line's debit and
// credit, his employer's contribution after his first line (with empty accounts and 0 when his unit
// has no "US" rule) and then his risk duty, where he is liable and it is not 0. Every line goes by
// the rule of the employee's unit; his "US" lines are in his contribution.
QStringList ScalaLines(const PostingSource& source, const PostingRules& rules,
                       const ScalaHeader& header);

// How many of each unit's employees are liable for the risk duty, leavers not counted, whatever
// the selection of the export.
std::map<int, int> RiskLiableByUnit();

// The header and a debit and a credit line for each unit's pay code and accounts: the pay lines,
// the employer's contributions of the employees and the risk duty of `liable`. Amounts in cents.
QStringList SapLines(const PostingSource& source, const PostingRules& rules,
                     const std::map<int, int>& liable, const QString& file_name, QDate today);

// The file name that the posting file gets on `today`.
QString SapFileName(QDate today);

struct HansaTotals {
  double pay = 0;
  double income_tax = 0;
  double social_tax = 0;
  double contribution = 0;
};

struct HansaAccount {
  QString number;
  QString name;
};

// The four totals of the open month over the chosen employees.
HansaTotals ReadHansaTotals(const Selection& selection);

// The debit and credit account of the pay, the income tax, the employee's social tax and the
// employer's contribution, as the parameters name them; none when one of the eight is missing.
std::optional<std::array<std::pair<HansaAccount, HansaAccount>, 4>> ReadHansaAccounts();

// The import text, in UTF-8 with its byte-order mark; the comment stands as it was typed, save that
// a line break in it becomes a blank.
QByteArray HansaFile(const QString& comment, QDate date, const HansaTotals& totals,
                     const std::array<std::pair<HansaAccount, HansaAccount>, 4>& accounts);

}  // namespace meldrux
