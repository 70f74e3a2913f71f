#include "reports/revenue/employee_notices.h"

#include <unordered_map>

#include "core/person_code.h"
#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/formats/text_file.h"
#include "platform/formats/windows1257.h"
#include "platform/formats/xml_writer.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

constexpr char kListHeader[] = "[Meldruxs atskaite 'Ziņas par darba ņēmējiem']";
constexpr char kListEnd[] = "[END]";
constexpr int kKeyWidth = 10;
constexpr int kDateWidth = 10;
constexpr int kCodeWidth = 10;
// A list holds a line for each notice of a period, some 35 bytes each: no employer's list comes
// near either bound, and a list at both takes a few tens of megabytes to show.
constexpr int kMostListMegabytes = 8;
constexpr qsizetype kMostNotices = 100'000;

QString TrimmedName(const Record& row) {
  return row.Text("VARDS").trimmed() + " " + row.Text("UZVARDS").trimmed();
}

// What the notices need of the employees, read once for a whole list.
struct EmployeeFacts {
  QString first_name, surname, personal_code, profession;
  QDate born;
};

std::unordered_map<int, EmployeeFacts> ReadEmployeeFacts() {
  std::unordered_map<int, EmployeeFacts> facts;
  for (const Row& row : Db().Select(R"(
         SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.per_kods, n_kadri.dzg,
                n_amats.amats_kods
         FROM n_kadri LEFT JOIN n_amats ON n_amats.isn = n_kadri.isamats)")) {
    facts[row.Int("ISN")] = {.first_name = row.Text("VARDS"),
                             .surname = row.Text("UZVARDS"),
                             .personal_code = row.Text("PER_KODS"),
                             .profession = row.Text("AMATS_KODS").trimmed(),
                             .born = row.Date("DZG")};
  }
  return facts;
}

const EmployeeFacts& FactsOf(const std::unordered_map<int, EmployeeFacts>& facts,
                             const Notice& notice) {
  const auto found = facts.find(notice.employee);
  if (found == facts.end()) {
    throw Error("Sarakstā ir rinda bez darbinieka (" + notice.date_text + ", " + notice.code + ")");
  }
  return found->second;
}

QDate DateOf(const Notice& notice) {
  const QDate date = ParseDate(notice.date_text);
  if (!date.isValid()) throw Error("Nav norādīts datums (" + notice.name + ")");
  return date;
}

// The date that the state is told of is the hiring for a start, the leaving for an end, and the
// first day of a leave; for other codes the document's own.
QDate DocumentNoticeDate(const Row& row, const QString& code) {
  if (QStringList{"11", "12", "13"}.contains(code)) return row.Date("DAT_NO");
  if (QStringList{"21", "22", "23", "24", "25"}.contains(code)) return row.Date("DAT_LIDZ");
  if (code == "40") return row.Date("DOK_DAT_NO");
  return row.Date("DOK_DAT");
}

// Pensioners and the disabled are insured for fewer risks than the others.
QString HiredNoticeCode(const Row& row) {
  if (row.Int("INVALIDS") > 0 || row.Flag("PENSIONARS_IZD") || row.Int("INVALIDS3") == 1) {
    return "12";
  }
  return row.Flag("PENSIONARS") ? "13" : "11";
}

QString DeclaredDate(QDate date) { return date.toString("yyyy-MM-dd") + "T00:00:00"; }

// The day of the month on which the contributions are paid.
QString ContributionsDay(const Row& company) {
  const QString day = company.Text("SN_DAT").trimmed();
  return day.isEmpty() ? Today().toString("dd") : day;
}

}  // namespace

QString NoticeDateText(QDate date) { return FormatDate(date); }

Notices NoticesFromDocuments(QDate from, QDate to, const Selection& selection) {
  const QString sql = R"(
      SELECT n_kadri.isn, n_kadri.vards, n_kadri.uzvards, n_kadri.dat_no, n_kadri.dat_lidz,
             a_dok.dok_dat_no, a_dok.dok_dat, a_dok_veids.sifrs
      FROM a_dok
      JOIN n_pavele ON n_pavele.isn = a_dok.ispavele
      JOIN a_dok_veids ON a_dok_veids.isn = n_pavele.pav_veids
      JOIN n_kadri ON n_kadri.isn = a_dok.iskadri
      CROSS JOIN n_prm
      WHERE a_dok.dok_dat >= :dat_no AND a_dok.dok_dat <= :dat_lidz )" +
                      selection.GetWhere("AND", TableSet::OpenMonth, {.parameters = true}) +
                      " ORDER BY n_kadri.uzvards, n_kadri.vards";
  Notices notices;
  for (const Row& row : Db().Select(sql, {{"dat_no", from}, {"dat_lidz", to}})) {
    const QString code = row.Text("SIFRS").trimmed();
    if (code.isEmpty() || code == "-1") continue;
    notices.push_back({.employee = row.Int("ISN"),
                       .name = TrimmedName(row),
                       .date_text = NoticeDateText(DocumentNoticeDate(row, code)),
                       .code = code});
  }
  return notices;
}

Notices NoticesFromHires(QDate from, QDate to, const Selection& selection) {
  const QString sql = R"(
      SELECT n_kadri.uzvards, n_kadri.vards, n_kadri.dat_no, n_kadri.isn, n_kadri.invalids,
             n_kadri.pensionars, n_kadri.pensionars_izd, n_kadri.invalids3
      FROM n_kadri CROSS JOIN n_prm
      WHERE n_kadri.dat_no IS NOT NULL AND n_kadri.dat_no BETWEEN :dat_no AND :dat_lidz )" +
                      selection.GetWhere("AND", TableSet::OpenMonth, {.parameters = true}) +
                      " ORDER BY 1, 2";
  Notices notices;
  for (const Row& row : Db().Select(sql, {{"dat_no", from}, {"dat_lidz", to}})) {
    notices.push_back({.employee = row.Int("ISN"),
                       .name = TrimmedName(row),
                       .date_text = NoticeDateText(row.Date("DAT_NO")),
                       .code = HiredNoticeCode(row)});
  }
  return notices;
}

QByteArray NoticeListFile(const Notices& notices) {
  QStringList lines = {kListHeader};
  for (const Notice& notice : notices) {
    lines << PadLeft(QString::number(notice.employee), kKeyWidth) + "," +
                 PadRight(notice.date_text, kDateWidth) + "," + PadLeft(notice.code, kCodeWidth);
  }
  lines << kListEnd;
  return Windows1257Lines(lines);
}

Notices ReadNoticeListFile(const QString& path, const std::function<void(const Notices&)>& read) {
  return ReadNoticeList(ReadIncomingFile(path, kMostListMegabytes), path, read);
}

Notices ReadNoticeList(const QByteArray& bytes, const QString& path,
                       const std::function<void(const Notices&)>& read) {
  // Written in the older code page; read whatever an editor may have saved it as since. A line at
  // a time where it lies, for a file of many short lines would cost many times its size as texts.
  qsizetype number = 0;
  bool ended = false;
  Notices notices;
  std::unordered_map<int, EmployeeFacts> facts;
  ForeignText(bytes).ForEachLine([&](const ForeignLine& line) {
    if (ended) return;
    const QString text = line.Value(line.Bytes());
    if (++number == 1) {
      if (text != kListHeader) throw Error("Nepariezais izvēlēta faila formāts");
      facts = ReadEmployeeFacts();
      return;
    }
    if (text == kListEnd) {
      ended = true;
      return;
    }
    if (qsizetype(notices.size()) == kMostNotices) {
      throw Unreadable(path, QString("tajā ir vairāk nekā %1 ziņu").arg(kMostNotices));
    }
    bool is_number = false;
    const int employee = text.left(kKeyWidth).trimmed().toInt(&is_number);
    if (!is_number) {
      // What came before the wrong line is kept, as it has been read.
      if (read) read(notices);
      throw Error(QString("Nepareiza faila %1. rinda: \"%2\"").arg(number).arg(ShownValue(text)));
    }
    const auto found = facts.find(employee);
    notices.push_back({.employee = employee,
                       .name = found == facts.end() ? " "
                                                    : found->second.first_name.trimmed() + " " +
                                                          found->second.surname.trimmed(),
                       .date_text = text.mid(kKeyWidth + 1, kDateWidth).trimmed(),
                       .code = text.mid(kKeyWidth + kDateWidth + 2, kCodeWidth).trimmed()});
  });
  if (number == 0) throw Error("Nepariezais izvēlēta faila formāts");
  return notices;
}

std::vector<NoticeLine> NoticeLines(const Notices& notices) {
  const auto facts = ReadEmployeeFacts();
  std::vector<NoticeLine> lines;
  for (const Notice& notice : notices) {
    const EmployeeFacts& employee = FactsOf(facts, notice);
    lines.push_back({.personal_code = employee.personal_code,
                     .born = employee.personal_code.trimmed().isEmpty() ? employee.born : QDate(),
                     .name = employee.first_name + " " + employee.surname,
                     .date = DateOf(notice),
                     .code = notice.code,
                     .profession = employee.profession});
  }
  return lines;
}

QByteArray NoticesFile(const Notices& notices) {
  const Row company = Db().SelectOne("SELECT reg_nr, gramatvede, talrunis, sn_dat FROM n_isi");
  const auto facts = ReadEmployeeFacts();
  XmlWriter xml(4, XmlWriter::TextEscapes::Five);
  xml.Line(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
  xml.Open("DokZDNv3", {{"xmlns:xsi", XmlWriter::kSchemaInstanceNamespace},
                        {"xmlns:xsd", XmlWriter::kSchemaNamespace}});
  xml.Element("NmrKods", company.Text("REG_NR"));
  xml.Element("Izpilditajs", company.Text("GRAMATVEDE"));
  xml.Element("Talrunis", company.Text("TALRUNIS"));
  xml.Element("VSAOIDatums", ContributionsDay(company));
  xml.Open("Tab");
  xml.SetIndent(12);
  for (const Notice& notice : notices) {
    const EmployeeFacts& employee = FactsOf(facts, notice);
    DateOf(notice);  // A line without a date is refused before any is written.
    xml.Open("R");
    xml.Element("PersonasKods", PersonCode(employee.personal_code));
    if (employee.born.isValid()) xml.Element("DzimsanasDat", DeclaredDate(employee.born));
    xml.Element("VardsUzvards", notice.name);
    // Taken from the text by place, as the list shows it.
    xml.Element("IzmDatums", notice.date_text.mid(6, 4) + "-" + notice.date_text.mid(3, 2) + "-" +
                                 notice.date_text.left(2) + "T00:00:00");
    xml.Element("ZinuKods", notice.code.trimmed());
    xml.Element("ProfKods", employee.profession);
    xml.Empty("ValstsKods");
    xml.Close();
  }
  xml.Close();
  xml.Close();
  return xml.Bytes();
}

QString NoticesFileName(const Notices& notices) {
  if (notices.empty()) return {};
  const QString company = Db().SelectValue("SELECT reg_nr FROM n_isi").toString();
  return "k" + DateOf(notices.front()).toString("MM") + "1" + PadLeft(company, 4);
}

}  // namespace meldrux
