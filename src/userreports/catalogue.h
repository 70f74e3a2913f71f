#pragma once

#include <QHash>
#include <QString>

#include "platform/db/database.h"

namespace meldrux {

struct CatalogueTable {
  int isn = 0;
  QString name;   // In the payroll database.
  QString shown;  // To the user.
  QString key;    // The column that references point to.
  QString naming_column;
};

struct CatalogueField {
  int isn = 0;
  int table = 0;
  QString name;
  QString shown;
  QString type;  // "C" text, "N" number, "D" date, "L" reference to `related`.
  int related = 0;
  bool visible = false;
};

// The report database's tables and columns, read once for a report's run or a designer's showing.
class Catalogue {
 public:
  static Catalogue Read(Database& free_database);

  // Null when there is none of that key.
  const CatalogueField* Field(int isn) const;
  const CatalogueTable* Table(int isn) const;
  // The reference columns of a table to other tables, in key order.
  std::vector<const CatalogueField*> ReferencesOf(int table) const;
  // Its visible columns, by their shown names.
  std::vector<const CatalogueField*> VisibleFieldsOf(int table) const;

  void Add(const CatalogueTable& table) { tables_.insert(table.isn, table); }
  void Add(const CatalogueField& field) { fields_.insert(field.isn, field); }

 private:
  QHash<int, CatalogueTable> tables_;
  QHash<int, CatalogueField> fields_;
};

}  // namespace meldrux
