#include "import/sick_leave_import.h"

#include <unordered_map>

#include "core/employee_month_status.h"
#include "core/event_kind.h"
#include "core/month_hold.h"
#include "core/months.h"
#include "core/worktime/employee_work_time.h"
#include "events/event_row.h"
#include "events/event_rules.h"
#include "import/absence_bound.h"
#include "import/state_xml_lines.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/formats/text_file.h"

namespace meldrux {
namespace {

struct Certificate {
  int employee = 0;
  QString number, type, start, end, status;
};

class CertificateReader {
 public:
  CertificateReader(SickLeaveImportResult& result, QDate month) : result_(result), month_(month) {}

  void Line(const ForeignLine& line) {
    // Every tag begins with "<": a line without one, of which a file may be mostly made, says
    // nothing, and is passed over at the cost of a look.
    if (!line.Bytes().contains('<')) return;
    if (IsTagLine(line, "<CertificateData>")) {
      open_ = true;
    } else if (IsTagLine(line, "</CertificateData>")) {
      if (open_ && has_code_) ++result_.read;
      Write();
      has_code_ = false;
      certificate_ = {};
      open_ = false;
    } else if (open_) {
      Read(line);
    }
  }

 private:
  void Read(const ForeignLine& line) {
    const auto take = [&line](QByteArrayView element, QString& value) {
      if (HoldsElement(line, element)) value = ElementValue(line, element);
    };
    if (HoldsElement(line, "PersonID")) {
      const QString code = ElementValue(line, "PersonID");
      if (!code.isEmpty()) has_code_ = true;
      certificate_.employee = codes_.FindEmployeeByPersonalCode(code);
    }
    take("RegistrationNumber", certificate_.number);
    take("CertificateType", certificate_.type);
    take("StartDate", certificate_.start);
    take("EndDate", certificate_.end);
    // Recoded as it is read, once, not again on each line after it.
    if (HoldsElement(line, "StatusText")) {
      certificate_.status = Recoded(ElementValue(line, "StatusText"));
    }
  }

  void Write() {
    const Certificate& c = certificate_;
    if (c.employee == 0 || c.status == "Anulēta") return;
    events_.Check("NUMURS", c.number, "Slimības lapas numurs");
    // Before the sheet is looked for: two imports of one file at once must not both find it
    // missing and each enter it; and a run that has claimed him is waited for.
    HeldForEntry& held = Held(c.employee);
    if (Db().SelectValue("SELECT COUNT(*) FROM a_izm WHERE numurs = :number",
                         {{"number", c.number}})
            .toInt() != 0) {
      return;
    }
    if (c.end.isEmpty()) {
      if (result_.left_out.size() < SickLeaveImportResult::kLeftOutShown) {
        result_.left_out << "Slimības lapai Nr " + ShownValue(c.number) +
                                " nav aizpildīts beigu datums, netiks ielasīta !!!";
      } else {
        ++result_.more_left_out;
      }
      return;
    }
    const QDate start = StateFileDate(c.start);
    const QDate end = StateFileDate(c.end);
    if (LongerThanAnAbsence(start, end)) {
      throw RecordRefused(QString("Slimības lapas Nr %1 periods %2-%3 ir garāks par %4 mēnešiem, "
                                  "un tik garu to neielādē.")
                              .arg(Quoted(c.number), FormatDate(start), FormatDate(end))
                              .arg(kMostAbsenceMonths));
    }
    EventRow sheet;
    sheet.Start(EventKind::SickLeave, c.employee);
    sheet.Set({{"DAT_S", start},
               {"DAT_B", end},
               {"NUMURS", c.number},
               {"KODS", c.type == "A" ? SickSheetKind::A : SickSheetKind::B},
               {"DATUMS", MonthStart(start)},
               {"DAT_3", MonthStart(start)}});
    // Unlogged: the import keeps no audit row of each sheet. A sheet that cannot be saved ends the
    // import, and takes back all of it.
    SaveEvent(sheet, held, SaveUnit::Callers);
    ++result_.written;
    if (PayClosed(held.employee)) result_.closed_pay.Add(c.employee);
  }

  // His row is held until the import ends, so a file of his sheets holds it once, in the import's
  // own transaction: a sheet's save neither takes it again nor lets it go. The save keeps his
  // status as it leaves him.
  HeldForEntry& Held(int employee) {
    const auto [at, first] = held_.try_emplace(employee);
    if (first) at->second = {.month = month_, .employee = HoldEmployeeForEntry(employee)};
    return at->second;
  }

  SickLeaveImportResult& result_;
  const QDate month_;  // Held by the import's transaction.
  std::unordered_map<int, HeldForEntry> held_;
  PersonalCodeIndex codes_;
  const ColumnLengths events_{"A_IZM"};
  bool open_ = false;
  bool has_code_ = false;  // Whether the certificate in hand named a person.
  Certificate certificate_;
};

}  // namespace

SickLeaveImportResult ImportSickLeaveCertificates(const QByteArray& file, QDate entered_for) {
  RefuseLongRecords(file, "<CertificateData>", "</CertificateData>", "slimības lapā");
  SickLeaveImportResult result;
  // The month is held before anything is read under it, in a transaction of its own.
  Db().Commit();
  UnitOfWork work;
  CertificateReader reader(result, HoldMonthForEntry(entered_for));
  const SharedWorkCalendar calendar;
  ForeignText(file).ForEachLine([&](const ForeignLine& line) { reader.Line(line); });
  work.Commit();
  return result;
}

}  // namespace meldrux
