#include "bench/bench_growth.h"

#include <sys/resource.h>

#include <QElapsedTimer>
#include <functional>
#include <iostream>
#include <map>

#include "core/data_module.h"
#include "import/file_imports.h"
#include "platform/db/database.h"
#include "platform/formats/dbase.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"

namespace meldrux {
namespace {

// Counts the boxes shown and tells the last, and chooses the file written.
class CountingUser : public Prompter {
 public:
  Answer Ask(const Prompt& prompt) override {
    ++boxes;
    told = prompt.text;
    return prompt.buttons == Buttons::Ok || prompt.buttons == Buttons::OkCancel ? Answer::Ok
                                                                                : Answer::Yes;
  }
  QString Choose(FileChoice, const FileRequest&) override { return file; }
  bool OpenInDesktop(const QString&) override { return false; }

  int boxes = 0;
  QString told;
  QString file;
};

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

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

QByteArray Dependants(int count) {
  QByteArray file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gigvs>\r\n<gigv>\r\n<pers_kods>" +
      Employees().front().personal_code +
      "</pers_kods>\r\n<numurs_reg>GR-1</numurs_reg>\r\n"
      "<datums_no>2024-01-01</datums_no>\r\n";
  for (int at = 0; at < count; ++at) {
    file += "<apgadajamais>\r\n<vards_uzvards>Bērns " + QByteArray::number(at) +
            "</vards_uzvards>\r\n<datums_no>2024-01-01</datums_no>\r\n</apgadajamais>\r\n";
  }
  return file + "</gigv>\r\n</gigvs>\r\n";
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

using Kind = std::pair<std::function<QByteArray()>, std::function<void()>>;

const std::map<QString, Kind>& Kinds() {
  static const std::map<QString, Kind> kinds = [] {
    std::map<QString, Kind> made;
    for (const int count : {10000, 40000}) {
      const QString n = QString::number(count);
      made["csv-repeated-" + n] = {[count] { return RepeatedCsv(count); },
                                   [] { ImportCsvTimeSheetFile(OpenMonth()); }};
      made["dbf-repeated-" + n] = {[count] { return RepeatedDbase(count); },
                                   ImportDbaseTimeSheetFile};
      made["dependants-" + n] = {[count] { return Dependants(count); }, ImportTaxBookletFile};
      made["certificates-" + n] = {[count] { return Certificates(count, true); },
                                   ImportSickLeaveFile};
    }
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
  CountingUser user;
  const Seam<Prompter> installed(user);
  user.file = path;
  std::cout << "working" << std::endl;
  QElapsedTimer timer;
  timer.start();
  Guarded(found->second.second);
  const QString last = user.told.section('\n', 0, 0);
  std::cout << "outcome=\"" << user.boxes << " boxes, the last: " << last.toStdString() << "\"\n"
            << "seconds=" << QString::number(timer.nsecsElapsed() / 1e9, 'f', 3).toStdString()
            << " peak_rss_mb=" << PeakMegabytes() << std::endl;
  return true;
}

}  // namespace meldrux
