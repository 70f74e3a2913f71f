#include "import/relief_upsert.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "events/event_row.h"
#include "platform/db/database.h"

namespace meldrux {
namespace {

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

void UpsertRelief(int employee, const Period& period, const Relief& relief) {
  // His tax is worked out anew with the relief.
  SetBackToBeCalculated(employee);
  Rows found;
  const bool by_text = !relief.text_prefix.isNull();
  if (!by_text || !relief.text_prefix.isEmpty()) {
    found = Db().Select(
        "SELECT isn FROM a_izm WHERE isim = :kind AND iskadri = :employee AND dat_s = :from" +
            MarkerConditions(relief.markers) +
            (by_text ? " AND izm_text STARTING WITH :text_prefix" : ""),
        Joined({{"kind", EventKind::Relief},
                {"employee", employee},
                {"from", period.from},
                // As long as a text can be: a longer name is known by what of it was stored.
                {"text_prefix", EventRow::FitDescription(relief.text_prefix)}},
               relief.markers));
  }
  if (found.empty()) {
    Db().Insert("A_IZM", Joined(Joined({{"ISIM", EventKind::Relief},
                                        {"ISKADRI", employee},
                                        {"DAT_S", period.from},
                                        {"DAT_B", period.to},
                                        {"DATUMS", OpenMonth()},
                                        {"IZM_TEXT", EventRow::FitDescription(relief.text)}},
                                       relief.markers),
                                relief.also_inserted));
    return;
  }
  Params update = Joined({{"DAT_B", period.to}}, relief.also_updated);
  if (relief.updates_text) update.push_back({"IZM_TEXT", EventRow::FitDescription(relief.text)});
  for (const Row& row : found) Db().Update("A_IZM", row.Int("ISN"), update);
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
