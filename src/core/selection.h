#pragma once

#include <QDate>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace meldrux {

// The tables that one part of a query reads.
enum class TableSet {
  OpenMonth,  // n_kadri
  Archive,    // n_kadri, a_arc and a_arcprm
};

// What a query has in its FROM list besides its table set. The condition looks up by itself what
// the query lacks, except piecework, which is always read from `a_izm`.
struct JoinedTables {
  // `a_ppm` or `a_arcppm`. Chosen calculations and pay codes then limit the lines; otherwise they
  // choose the employees who have such lines.
  bool pay_lines = false;
  // `n_prm`.
  bool parameters = false;
  // The query lists the units themselves, `n_strv`, not their employees.
  bool units = false;
};

// Whom and what a report, an export or a calculation run works on, and in which order. The default
// value is everybody, by name.
struct Selection {
  struct Item {
    int key = 0;
    QString name;
  };
  using Items = std::vector<Item>;  // None chosen means all.

  // The choices of each option stand in the order in which the dialog offers them.
  enum class Pension { All, Pensioners, Others };
  enum class Status { All, Permanent, Secondary };
  enum class Employment { All, Working, Left };
  enum class Sex { All, Men, Women };
  enum class Residence { All, NonResidents, Others };
  enum class Agreement { All, Employment, Services, Royalties };
  enum class Bank { All, Any, None, One };
  enum class SortField { Unit, Position, Name, PersonnelNumber, PersonalCode };

  struct Dates {
    QDate from;
    QDate to;
  };

  // The prefix ("AND", "WHERE"), a blank and the condition; empty when nothing is chosen. It holds
  // only keys and dates, never a text that somebody typed.
  QString GetWhere(const QString& prefix, TableSet tables, JoinedTables joined = {}) const;
  // The prefix ("ORDER BY"), a blank and the columns; never empty.
  QString GetOrder(const QString& prefix, TableSet tables) const;
  // For a union whose first six columns are the unit, the position, the surname, the first name,
  // the personnel number and the personal code.
  QString GetOrderByPosition(const QString& prefix) const;

  // For headings: the prefix and the chosen names, or nothing when none is chosen.
  QString GetStrStrv(const QString& prefix) const { return Names(prefix, units); }
  QString GetStrAmats(const QString& prefix) const { return Names(prefix, positions); }
  QString GetStrDarb(const QString& prefix) const { return Names(prefix, employees); }
  QString GetStrPayment(const QString& prefix) const { return Names(prefix, pay_codes); }
  QString GetGabDarb(const QString& prefix) const { return Names(prefix, piecework); }
  QString GetDarbaGrafiki(const QString& prefix) const { return Names(prefix, schedules); }
  QString GetStrBanka(const QString& prefix) const;
  // The chosen employees' keys: "15, 22".
  QString GetStrDarbIsn(const QString& prefix) const;
  // The chosen calculations' names.
  QStringList getAprNosList() const;

  Items units;
  Items positions;
  Items employees;     // Named by their surnames.
  Items calculations;  // Keyed by their numbers.
  Items pay_codes;
  Items piecework;
  Items schedules;

  Pension pension = Pension::All;
  Status status = Status::All;
  Bank bank = Bank::All;
  Item one_bank;  // For Bank::One, named by its code.
  Employment employment = Employment::All;
  Dates period;  // That `employment` is judged by; without both dates, the query's own month.
  Sex sex = Sex::All;
  std::optional<Dates> born;
  Residence residence = Residence::All;
  Agreement agreement = Agreement::All;

  std::set<SortField> order;

 private:
  static QString Names(const QString& prefix, const Items& items);
};

}  // namespace meldrux
