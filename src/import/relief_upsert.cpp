#include "import/relief_upsert.h"

#include "core/data_module.h"
#include "core/event_kind.h"
#include "events/event_row.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

// What a relief written is kept by: its text as the database holds it, read back with the write
// itself rather than by a query after it.
constexpr char kWritten[] = "RETURNING ISN, IZM_TEXT";

// " AND yesno1 = :yesno1 ..." for the markers, which are bound under their own names.
QString MarkerConditions(const Params& markers) {
  QString conditions;
  for (const auto& [column, value] : markers) conditions += " AND " + column + " = :" + column;
  return conditions;
}

Params Joined(Params first, const Params& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace

ReliefWriter::Kept& ReliefWriter::Read(const Key& key, int employee, const Period& period,
                                       const Params& markers) {
  const auto [at, first] = kept_.try_emplace(key);
  if (!first) return at->second;
  const Rows rows = Db().Select(
      "SELECT isn, izm_text FROM a_izm WHERE isim = :kind AND iskadri = :employee AND dat_s = "
      ":from" +
          MarkerConditions(markers),
      Joined({{"kind", EventKind::Relief}, {"employee", employee}, {"from", period.from}},
             markers));
  for (const Row& row : rows) {
    if (row.IsNull("IZM_TEXT")) {
      at->second.without_text.push_back(row.Int("ISN"));
    } else {
      at->second.by_text.emplace(row.Text("IZM_TEXT"), row.Int("ISN"));
    }
  }
  return at->second;
}

void ReliefWriter::Keep(Kept& kept, const Row& written) {
  const int isn = written.Int("ISN");
  if (written.IsNull("IZM_TEXT")) {
    kept.without_text.push_back(isn);
  } else {
    kept.by_text.emplace(written.Text("IZM_TEXT"), isn);
  }
}

void ReliefWriter::Forget(const Key& key) {
  const int employee = std::get<0>(key);
  const QDate from = std::get<1>(key);
  for (auto at = kept_.lower_bound({employee, from, QString()});
       at != kept_.end() && std::get<0>(at->first) == employee && std::get<1>(at->first) == from;) {
    at = at->first == key ? std::next(at) : kept_.erase(at);
  }
}

void ReliefWriter::Upsert(int employee, const Period& period, const Relief& relief) {
  QString markers;
  for (const auto& [column, value] : relief.markers) {
    markers += column + "=" + value.toString() + ";";
  }
  const Key key{employee, period.from, markers};
  Kept& kept = Read(key, employee, period, relief.markers);
  std::vector<int> found;
  std::vector<std::multimap<QString, int>::iterator> found_by_text;
  if (relief.text_prefix.isNull()) {
    found = kept.without_text;
    for (auto at = kept.by_text.begin(); at != kept.by_text.end(); ++at)
      found_by_text.push_back(at);
  } else if (!relief.text_prefix.isEmpty()) {
    // As long as a text can be: a longer name is known by what of it was stored.
    const QString prefix = EventRow::FitDescription(relief.text_prefix);
    for (auto at = kept.by_text.lower_bound(prefix);
         at != kept.by_text.end() && at->first.startsWith(prefix); ++at) {
      found_by_text.push_back(at);
    }
  }
  Forget(key);
  if (found.empty() && found_by_text.empty()) {
    const Params values = Joined(Joined({{"ISIM", EventKind::Relief},
                                         {"ISKADRI", employee},
                                         {"DAT_S", period.from},
                                         {"DAT_B", period.to},
                                         {"DATUMS", OpenMonth()},
                                         {"IZM_TEXT", EventRow::FitDescription(relief.text)}},
                                        relief.markers),
                                 relief.also_inserted);
    QStringList columns, places;
    for (const Param& value : values) {
      columns << value.name;
      places << ":" + value.name;
    }
    Keep(kept, Db().SelectOne(QString("INSERT INTO A_IZM (%1) VALUES (%2) %3")
                                  .arg(columns.join(", "), places.join(", "), kWritten),
                              values));
    return;
  }
  for (const auto& at : found_by_text) found.push_back(at->second);
  if (relief.updates_text) {
    // Their texts change: they are kept again by what the database makes of the new one.
    for (const auto& at : found_by_text) kept.by_text.erase(at);
    if (relief.text_prefix.isNull()) kept.without_text.clear();
  }
  Params update = Joined({{"DAT_B", period.to}}, relief.also_updated);
  if (relief.updates_text) update.push_back({"IZM_TEXT", EventRow::FitDescription(relief.text)});
  QStringList assignments;
  for (const Param& value : update) assignments << value.name + " = :" + value.name;
  const QString sql =
      QString("UPDATE A_IZM SET %1 WHERE ISN = :OLD_ISN %2").arg(assignments.join(", "), kWritten);
  for (const int isn : found) {
    Params params = update;
    params.emplace_back("OLD_ISN", isn);
    const Row written = Db().SelectOne(sql, params);
    if (relief.updates_text) Keep(kept, written);
  }
}

Rows ReliefsOverlapping(int employee, const Period& period, const Params& markers) {
  return Db().Select(
      "SELECT isn, dat_s, dat_b FROM a_izm WHERE isim = :kind AND iskadri = :employee "
      "AND dat_s <= :to AND dat_b >= :from" +
          MarkerConditions(markers) + " ORDER BY dat_s",
      Joined({{"kind", EventKind::Relief},
              {"employee", employee},
              {"from", period.from},
              {"to", period.to}},
             markers));
}

}  // namespace meldrux
