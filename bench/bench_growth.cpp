#include "bench/bench_growth.h"

#include <sys/resource.h>

#include <QElapsedTimer>
#include <functional>
#include <iostream>
#include <map>

#include "bench/bench_measure.h"
#include "core/data_module.h"
#include "import/archive_imports.h"
#include "import/change_import.h"
#include "import/file_imports.h"
#include "platform/db/database.h"
#include "platform/formats/dbase.h"
#include "platform/formats/workbook.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"

namespace meldrux {
namespace {

struct Employee {
  int tab_number = 0;
  QByteArray personal_code;  // As a state file gives it, without its dash.
};

std::vector<Employee> Employees() {
  std::vector<Employee> employees;
  for (const Row& card : Db().Select("SELECT tab_nr, per_kods FROM n_kadri ORDER BY isn")) {
    employees.push_back({card.Int("TAB_NR"), card.Text("PER_KODS").remove(u'-').toUtf8()});
  }
  return employees;
}

QByteArray RepeatedCsv(int lines) {
  const int days = OpenMonthEnd().day();
  QByteArray header = "Tabeles nr;Vārds";
  for (int day = 1; day <= days; ++day) header += ";" + QByteArray::number(day);
  QByteArray file = header + ";Sv;Virs;Nakts\r\n";
  const QByteArray line = QByteArray::number(Employees().front().tab_number) + ";Anna" +
                          QByteArray(";8").repeated(days) + ";0;1;2\r\n";
  return file + line.repeated(lines);
}

// Lines of the first employee's tab number alone, the most lines a file of its size can hold.
QByteArray ShortCsv(int lines) {
  QByteArray header = "Tabeles nr";
  for (int day = 1; day <= OpenMonthEnd().day(); ++day) header += ";" + QByteArray::number(day);
  return header + "\r\n" +
         (QByteArray::number(Employees().front().tab_number) + "\r\n").repeated(lines);
}

QByteArray RepeatedDbase(int records) {
  std::vector<DbaseField> fields = {{"tabeles", DbaseField::Number, 6}};
  for (int day = 1; day <= 31; ++day) {
    fields.push_back({"N" + QString::number(day), DbaseField::Number, 3});
  }
  fields.push_back({"nakts_st", DbaseField::Number, 3});
  fields.push_back({"virsst", DbaseField::Number, 3});
  DbaseTable table(fields);
  std::vector<QVariant> record = {Employees().front().tab_number};
  for (int day = 1; day <= 31; ++day) record.emplace_back(38);
  record.emplace_back(2);
  record.emplace_back(1);
  for (int at = 0; at < records; ++at) table.AddRecord(record);
  return table.Bytes(OpenMonth());
}

// The first employee's records, each bringing `each` of the blocks that `block` makes of a number
// counted through all of them, `count` in all: a record holds at most 1,000 lines.
QByteArray HisRecords(int count, int each, const std::function<QByteArray(int)>& block) {
  QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gigvs>\r\n";
  for (int at = 0; at < count;) {
    file += "<gigv>\r\n<pers_kods>" + Employees().front().personal_code +
            "</pers_kods>\r\n<numurs_reg>GR-1</numurs_reg>\r\n"
            "<datums_no>2024-01-01</datums_no>\r\n";
    for (const int last = std::min(count, at + each); at < last; ++at) file += block(at);
    file += "</gigv>\r\n";
  }
  return file + "</gigvs>\r\n";
}

// His dependants from one day, each named apart, 200 a record.
QByteArray Dependants(int count) {
  return HisRecords(count, 200, [](int at) {
    return "<apgadajamais>\r\n<vards_uzvards>Bērns " + QByteArray::number(at) +
           "</vards_uzvards>\r\n<datums_no>2024-01-01</datums_no>\r\n</apgadajamais>\r\n";
  });
}

// Two days each, every one of an employee another, the employee's falling a week apart in the years
// before the open month.
QByteArray Certificates(int count, bool with_end) {
  const std::vector<Employee> employees = Employees();
  QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Certificates>\r\n";
  for (int at = 0; at < count; ++at) {
    const Employee& employee = employees[at % employees.size()];
    const QDate start = QDate(2010, 1, 4).addDays(7 * qint64(at / employees.size()));
    file += "<CertificateData>\r\n<PersonID>" + employee.personal_code +
            "</PersonID>\r\n<RegistrationNumber>B" + QByteArray::number(at) +
            "</RegistrationNumber>\r\n<CertificateType>A</CertificateType>\r\n<StartDate>" +
            start.toString(Qt::ISODate).toUtf8() + "</StartDate>\r\n";
    if (with_end) {
      file += "<EndDate>" + start.addDays(1).toString(Qt::ISODate).toUtf8() + "</EndDate>\r\n";
    }
    file += "<StatusText>Aktīva</StatusText>\r\n</CertificateData>\r\n";
  }
  return file + "</Certificates>\r\n";
}

// A pension of the third disability group from a day of its own: it marks the card and enters a
// relief.
QByteArray Pension(int day) {
  const QByteArray date = QDate(1900, 1, 1).addDays(day).toString(Qt::ISODate).toUtf8();
  return "<pensija>\r\n<pens_veids>3. grupas invaliditāte</pens_veids>\r\n<datums_no>" + date +
         "</datums_no>\r\n<datums_lidz>" + date + "</datums_lidz>\r\n</pensija>\r\n";
}

// N tax-booklet records, one an employee in turn, each with its number and date, and the pensions
// shared out among them, the first records taking one more.
QByteArray Booklets(int count, int pensions = 0) {
  const std::vector<Employee> employees = Employees();
  QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gigvs>\r\n";
  for (int at = 0, day = 0; at < count; ++at) {
    file += "<gigv>\r\n<pers_kods>" + employees[at % employees.size()].personal_code +
            "</pers_kods>\r\n<numurs_reg>GR-" + QByteArray::number(at) +
            "</numurs_reg>\r\n<datums_no>2024-01-01</datums_no>\r\n";
    for (int pension = 0; pension < pensions / count + (at < pensions % count); ++pension) {
      file += Pension(day++);
    }
    file += "</gigv>\r\n";
  }
  return file + "</gigvs>\r\n";
}

// His disability pensions, each from a day of its own, 165 a record.
QByteArray HisPensions(int count) { return HisRecords(count, 165, Pension); }

// Pay lines in the long format, a row of one cell each, the closed months' cards in turn: as many
// records as the sheet's grid has rows, each a line and its audit row for the import to write.
QByteArray PayLinesLong(int rows) {
  std::vector<int> cards;
  for (const Row& card : Db().Select("SELECT isn FROM a_arc ORDER BY isn")) {
    cards.push_back(card.Int("ISN"));
  }
  Workbook book;
  // The heading gives the sheet the 58 columns of the format; a row's empty ones are 0.
  for (int column = 0; column < 58; ++column) book.Set(0, column, QString("K%1").arg(column));
  for (int row = 1; row <= rows; ++row) book.Set(row, 0, cards[(row - 1) % cards.size()]);
  return book.Bytes();
}

// Pay lines in the long format, `amounts` of every row filled besides the basic pay's, each row a
// card of as many lines and one more.
QByteArray PayLinesFilled(int rows, int amounts) {
  static constexpr int kAmounts[] = {3,  5,  6,  7,  8,  11, 14, 17, 20, 23, 26, 29, 32,
                                     35, 38, 41, 44, 47, 50, 51, 52, 53, 54, 55, 56, 57};
  std::vector<int> cards;
  for (const Row& card : Db().Select("SELECT isn FROM a_arc ORDER BY isn")) {
    cards.push_back(card.Int("ISN"));
  }
  Workbook book;
  for (int column = 0; column < 58; ++column) book.Set(0, column, QString("K%1").arg(column));
  for (int row = 1; row <= rows; ++row) {
    book.Set(row, 0, cards[(row - 1) % cards.size()]);
    for (int at = 0; at < amounts; ++at) book.Set(row, kAmounts[at + 1], 10.0);
  }
  return book.Bytes();
}

// Changes, a row each, every one a day's health check of an employee in turn from the open month's
// first day on, so that each is an absence of its own to enter.
QByteArray Changes(int rows) {
  const std::vector<Employee> employees = Employees();
  Workbook book;
  for (int column = 0; column < 42; ++column) book.Set(0, column, QString("K%1").arg(column));
  for (int row = 1; row <= rows; ++row) {
    const QDate day = OpenMonth().addDays((row - 1) / qsizetype(employees.size()));
    book.Set(row, 3, employees[(row - 1) % employees.size()].tab_number);
    book.Set(row, 24, day);
    book.Set(row, 25, day);
  }
  return book.Bytes();
}

// A child-care leave of 36 months less a day, as long as a change may run, for each employee in
// turn from the open month's fourth day, `rows` of them one after the other: the most time sheets
// that changes within their bounds make.
QByteArray LongChanges(int rows) {
  const std::vector<Employee> employees = Employees();
  Workbook book;
  for (int column = 0; column < 42; ++column) book.Set(0, column, QString("K%1").arg(column));
  for (int row = 1; row <= rows; ++row) {
    const QDate from = OpenMonth().addDays(3).addMonths(36 * ((row - 1) / int(employees.size())));
    book.Set(row, 3, employees[(row - 1) % employees.size()].tab_number);
    book.Set(row, 12, from);
    book.Set(row, 13, from.addMonths(36).addDays(-1));
  }
  return book.Bytes();
}

using Kind = std::pair<std::function<QByteArray()>, std::function<void()>>;

// The counts of the kinds below: 10,000 and 40,000 to weigh their growth, and each kind's bound and
// one past it, the worst file it reads and the smallest it refuses.
constexpr int kGrowthCounts[] = {10000, 40000};

const std::map<QString, Kind>& Kinds() {
  static const std::map<QString, Kind> kinds = [] {
    std::map<QString, Kind> made;
    const auto add = [&made](const QString& kind, int count) {
      const QString n = QString::number(count);
      if (kind == "csv-repeated") {
        made[kind + "-" + n] = {[count] { return RepeatedCsv(count); },
                                [] { ImportCsvTimeSheetFile(OpenMonth()); }};
      } else if (kind == "csv-short") {
        made[kind + "-" + n] = {[count] { return ShortCsv(count); },
                                [] { ImportCsvTimeSheetFile(OpenMonth()); }};
      } else if (kind == "dbf-repeated") {
        made[kind + "-" + n] = {[count] { return RepeatedDbase(count); }, ImportDbaseTimeSheetFile};
      } else if (kind == "dependants") {
        made[kind + "-" + n] = {[count] { return Dependants(count); }, ImportTaxBookletFile};
      } else if (kind == "pensions") {
        made[kind + "-" + n] = {[count] { return HisPensions(count); }, ImportTaxBookletFile};
      } else if (kind == "booklets") {
        made[kind + "-" + n] = {[count] { return Booklets(count); }, ImportTaxBookletFile};
      } else if (kind == "pay-lines-long") {
        made[kind + "-" + n] = {[count] { return PayLinesLong(count); }, ImportArchivePayLinesLong};
      } else if (kind == "pay-lines-full") {
        made[kind + "-" + n] = {[count] { return PayLinesFilled(count, 25); },
                                ImportArchivePayLinesLong};
      } else if (kind == "pay-lines-two") {
        made[kind + "-" + n] = {[count] { return PayLinesFilled(count, 1); },
                                ImportArchivePayLinesLong};
      } else if (kind == "changes-36-months") {
        made[kind + "-" + n] = {[count] { return LongChanges(count); }, ImportChanges};
      } else if (kind == "changes") {
        made[kind + "-" + n] = {[count] { return Changes(count); }, ImportChanges};
      } else if (kind == "certificates") {
        made[kind + "-" + n] = {[count] { return Certificates(count, true); }, ImportSickLeaveFile};
      }
    };
    for (const int count : kGrowthCounts) {
      for (const char* kind : {"csv-repeated", "dbf-repeated", "dependants", "certificates"}) {
        add(kind, count);
      }
    }
    // Each kind at its bound, the dearest file it reads, and one past it, the smallest it refuses.
    // A CSV time sheet's header is one of its lines.
    add("csv-repeated", 99999);
    add("csv-short", 100000);
    // A booklet's records and their pensions and reliefs are counted together.
    for (const int count : {50000, 50001}) add("booklets", count);
    // His pensions and their 300 records.
    add("pensions", 49500);
    made["booklets-pensions-50000"] = {[] { return Booklets(20000, 30000); }, ImportTaxBookletFile};
    add("certificates", 40001);
    for (const int count : {100000, 100001}) add("pay-lines-long", count);
    add("pay-lines-two", 50000);
    for (const int count : {3846, 3847}) add("pay-lines-full", count);
    // The most that a sheet of their kinds holds within its bound of cells, to weigh what the
    // bounds of records spare.
    add("pay-lines-long", 1048575);
    for (const int count : {10000, 20000, 20001}) add("changes", count);
    add("changes-36-months", 1000);
    add("pay-lines-full", 55000);
    add("csv-short", 15000000);
    made["certificates-no-end-20000"] = {[] { return Certificates(20000, false); },
                                         ImportSickLeaveFile};
    return made;
  }();
  return kinds;
}

}  // namespace

QStringList BenchGrowthKinds() {
  QStringList kinds;
  for (const auto& [kind, how] : Kinds()) kinds << kind;
  return kinds;
}

bool WriteBenchGrowth(const QString& kind, const QString& path) {
  const auto found = Kinds().find(kind);
  if (found == Kinds().end()) return false;
  WriteWholeFile(path, found->second.first());
  return true;
}

bool ImportBenchGrowth(const QString& kind, const QString& path) {
  const auto found = Kinds().find(kind);
  if (found == Kinds().end()) return false;
  MeasureImport(path, found->second.second);
  return true;
}

}  // namespace meldrux
