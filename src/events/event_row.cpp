#include "events/event_row.h"

#include "core/audit.h"
#include "core/data_module.h"
#include "platform/formats/latvian.h"

namespace meldrux {

EventRow::EventRow() : DataSet({.sql = "SELECT * FROM A_IZM WHERE ISN = :isn", .table = "A_IZM"}) {}

void EventRow::ReadByKey(int key) {
  Close();
  SetParam({"isn", key});
  Open();
  stored_ = CurrentRow();
}

void EventRow::Start(EventKind kind, int employee) {
  // A new event has no stored row to read.
  Close();
  SetParam({"isn", 0});
  OpenEmpty();
  stored_ = {};
  entered_for_ = OpenMonth();
  Append();
  Set({{"ISN", 0},
       {"ISKADRI", employee},
       {"ISIM", kind},
       {"IGNORE", 0},
       {"DATUMS", entered_for_},
       {"DAT_S", entered_for_},
       {"DAT_B", OpenMonthEnd()},
       {"YESNO", false},
       {"YESNO1", false},
       {"YESNO2", false}});
}

bool EventRow::Take(int key, QDate listed_for) {
  ReadByKey(key);
  if (IsEmpty()) return false;
  entered_for_ = listed_for.isValid() ? listed_for : stored_.Date("DATUMS");
  Edit();
  return true;
}

QString EventRow::FitDescription(const QString& text) {
  constexpr int kLongest = 100;
  return text.left(kLongest);
}

QString EventListSql() {
  return R"(
      SELECT COALESCE(e.IZM_TEXT, '') ||
             TRIM(CASE e.WEB_STATUS WHEN 1 THEN '; Web statuss: Iesniegts;'
                                    WHEN 2 THEN '; Web statuss: Noraidīts;'
                                    WHEN 3 THEN '; Web statuss: Apstiprināts;'
                                    ELSE '' END) AS IZM_TEXT_CALC,
             k.NOS, e.ISN, e.ISIM, e.DATUMS, e.IZMAKSAS_DATUMS
      FROM A_IZM e JOIN N_IM k ON k.ISN = e.ISIM
      WHERE e.ISKADRI = :isn AND e.DATUMS = (SELECT MEN_S FROM N_PRM)
        AND NOT (e.ISIM IN (2, 11) AND COALESCE(e.WEB_STATUS, 0) IN (1, 2))
      ORDER BY e.ISN + 0)";
}

std::optional<EventKind> ListedEventKind(int event, int employee) {
  for (const Row& listed : Db().Select(EventListSql(), {{"isn", employee}})) {
    if (listed.Int("ISN") == event) return listed.As<EventKind>("ISIM");
  }
  return std::nullopt;
}

QString EventPeriodText(const Record& event) {
  return FormatDate(event.Date("DAT_S")) + "-" + FormatDate(event.Date("DAT_B"));
}

void RequireEventDate(const EventRow& event, const QString& field) {
  if (!event.IsNull(field)) return;
  throw FieldError(field, QString("Lauks \"%1\" ir jāaizpilda.").arg(event.Label(field)));
}

void RequireEventPeriod(const EventRow& event) {
  for (const char* field : {"DAT_S", "DAT_B"}) RequireEventDate(event, field);
}

void RequireOrderedPeriod(const EventRow& event) {
  RequireEventPeriod(event);
  if (EventPeriod(event).IsEmpty()) {
    throw FieldError("DAT_B", "Beigu datumam jābūt lielākam vai vienādām ar sākuma datumu!");
  }
}

void AuditEvent(const EventRow& event, const QString& action) {
  WriteAuditLog(
      {.action = action,
       .table = event.Table(),
       .note = QString("Iskadri: %1 Isim: %2 Izmaiņu teksts: %3")
                   .arg(event.Text("ISKADRI"), event.Text("ISIM"), event.Text("IZM_TEXT")),
       .key = event.IsInserting() ? NextGeneratorKey("A_IZM_GEN") : event.Key()});
}

}  // namespace meldrux
