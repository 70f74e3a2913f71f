#include "userreports/catalogue.h"

#include <QCollator>

namespace meldrux {

Catalogue Catalogue::Read(Database& free_database) {
  Catalogue catalogue;
  for (const Row& row : free_database.Select("SELECT * FROM N_TABLES")) {
    catalogue.Add(CatalogueTable{.isn = row.Int("ISN"),
                                 .name = row.Text("TAB_NAME").trimmed(),
                                 .shown = row.Text("TAB_NOS").trimmed(),
                                 .key = row.Text("TAB_PK_FIELD").trimmed(),
                                 .naming_column = row.Text("TAB_NOS_FIELD").trimmed()});
  }
  for (const Row& row : free_database.Select("SELECT * FROM N_FIELDS")) {
    catalogue.Add(CatalogueField{.isn = row.Int("ISN"),
                                 .table = row.Int("ISTABLE"),
                                 .name = row.Text("FIELD_NAME").trimmed(),
                                 .shown = row.Text("FIELD_NOS").trimmed(),
                                 .type = row.Text("FIELD_TYPE").trimmed().toUpper(),
                                 .related = row.Int("ISRELTABLE"),
                                 .visible = row.Int("VISIBLE") == 1});
  }
  return catalogue;
}

const CatalogueField* Catalogue::Field(int isn) const {
  const auto found = fields_.constFind(isn);
  return found == fields_.cend() ? nullptr : &*found;
}

const CatalogueTable* Catalogue::Table(int isn) const {
  const auto found = tables_.constFind(isn);
  return found == tables_.cend() ? nullptr : &*found;
}

std::vector<const CatalogueField*> Catalogue::ReferencesOf(int table) const {
  std::vector<const CatalogueField*> references;
  for (const CatalogueField& field : fields_) {
    if (field.table == table && field.type == "L" && field.related > 0 && field.related != table) {
      references.push_back(&field);
    }
  }
  std::ranges::sort(references, {}, &CatalogueField::isn);
  return references;
}

std::vector<const CatalogueField*> Catalogue::VisibleFieldsOf(int table) const {
  std::vector<const CatalogueField*> visible;
  for (const CatalogueField& field : fields_) {
    if (field.table == table && field.visible) visible.push_back(&field);
  }
  QCollator latvian(QLocale(QLocale::Latvian, QLocale::Latvia));
  std::ranges::sort(visible, [&](const CatalogueField* a, const CatalogueField* b) {
    return latvian.compare(a->shown, b->shown) < 0;
  });
  return visible;
}

}  // namespace meldrux
