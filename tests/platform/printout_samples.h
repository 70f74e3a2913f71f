#pragma once

#include "platform/db/record.h"
#include "platform/printing/printout.h"

namespace meldrux {

// Employee n (from 1) earns 1000 + n + 0.25, and is in unit (n - 1) / `unit_size` + 1.
inline Rows SampleEmployees(int count, int unit_size) {
  Rows rows;
  for (int n = 1; n <= count; ++n) {
    rows.push_back(Row::Of({{"UNIT", QString("Nodaļa %1").arg((n - 1) / unit_size + 1)},
                            {"CODE", QString("%1").arg(n, 5, 10, QChar(u'0'))},
                            {"NAME", QString("Ķēniņš Žanis %1").arg(n)},
                            {"POST", n == 2 ? "=1+1" : "āčēģīķļņšūž"},
                            {"SINCE", QDate(2024, 1, 1).addDays(n - 1)},
                            {"TILL", n % 2 ? QDate() : QDate(2025, 3, 31)},
                            {"PAY", 1000.25 + n}}));
  }
  return rows;
}

inline Printout SampleList(Rows rows) {
  using namespace print;
  Printout printout({.title = "Algu saraksts"});
  printout.SetPageFooter([](int page) { return Text(QString("Lappuse: %1").arg(page)).Right(); });
  printout.Add(Text(printout.title()).Size(14).Bold());

  Table table(std::move(rows));
  table.RowNumbers("Nr.");
  table.Column("Kods", "CODE");
  table.Column("Vārds", "NAME");
  table.Column("Amats", "POST");
  table.Column("Strādā|no", "SINCE").Centre();
  table.Column("Strādā|līdz", "TILL").Centre();
  table.Column("Summa", "PAY").Mask(kMoney).Total();
  table.GroupBy("UNIT").Heading("UNIT").Totals("Kopā nodaļā");
  table.Totals("KOPĀ").Size(12);
  printout.Add(table);
  return printout;
}

}  // namespace meldrux
