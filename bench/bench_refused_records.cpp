#include "bench/bench_refused_records.h"

#include <zip.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <variant>
#include <vector>

#include "bench/bench_measure.h"
#include "core/data_module.h"
#include "import/archive_imports.h"
#include "import/change_import.h"
#include "import/classifier_imports.h"
#include "import/money_imports.h"
#include "platform/db/database.h"
#include "platform/formats/sheet_cells.h"
#include "platform/host/error.h"
#include "platform/host/prompts.h"
#include "platform/host/seam.h"

namespace meldrux {
namespace {

constexpr int kRecords = 100000;
// The most payments a sheet may bring.
constexpr int kPayments = 20000;
// The most employees a sheet may bring.
constexpr int kEmployees = 20000;

// A cell of the sheet: a number, a short text of its own, or the one long text that all share.
struct LongText {};
using Cell = std::variant<double, QString, LongText>;
using Record = std::vector<Cell>;

QByteArray ColumnName(int column) {
  QByteArray name;
  for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
    name.prepend(char('A' + (rest - 1) % 26));
  return name;
}

QByteArray Escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

// A text that starts or ends with blanks keeps them, as spreadsheet programs mark it.
QByteArray Preserved(const QString& text) {
  return text.front().isSpace() || text.back().isSpace() ? QByteArray(R"( xml:space="preserve")")
                                                         : QByteArray();
}

// How a sheet is written besides its records.
struct SheetLook {
  // The one entry of the table of texts, which every long cell gives.
  QByteArray long_text = QByteArray(workbook_limits::kTextCharacters, 'x');
  // Whether each row and cell names its place, as spreadsheet programs write them.
  bool references = true;
  // Bytes of noise, in comments before the rows, that keep a sheet of many repeated cells from
  // packing tighter than the reader lets a part pack.
  int noise = 0;
};

// Comments of about `bytes` bytes of noise, each well within a piece of markup the reader holds.
QByteArray NoiseComments(int bytes) {
  QByteArray noise(bytes, '\0');
  quint32 seed = 88172645u;
  for (char& byte : noise) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    byte = char(seed);
  }
  QByteArray comments;
  for (qsizetype at = 0; at < noise.size(); at += 192 << 10) {
    comments += "<!--" + noise.mid(at, 192 << 10).toBase64() + "-->";
  }
  return comments;
}

// A workbook of one sheet: a row of headings, then the records, whose long cells are all the first
// and only entry of the table of texts.
void WriteSheet(const QString& path, int columns, const std::vector<Record>& records,
                const SheetLook& look = {}) {
  QByteArray sheet =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
  sheet += NoiseComments(look.noise);
  const auto place = [&look](const QByteArray& name) {
    return look.references ? " r=\"" + name + "\"" : QByteArray();
  };
  sheet += "<row" + place("1") + ">";
  for (int column = 0; column < columns; ++column) {
    sheet += "<c" + place(ColumnName(column) + "1") + " t=\"inlineStr\"><is><t>K" +
             QByteArray::number(column) + "</t></is></c>";
  }
  sheet += "</row>";
  for (size_t at = 0; at < records.size(); ++at) {
    const QByteArray row = QByteArray::number(qint64(at) + 2);
    sheet += "<row" + place(row) + ">";
    for (int column = 0; column < int(records[at].size()); ++column) {
      const QByteArray reference = place(ColumnName(column) + row);
      const Cell& cell = records[at][column];
      if (const double* number = std::get_if<double>(&cell)) {
        sheet += "<c" + reference + "><v>" + QByteArray::number(*number, 'g', 15) + "</v></c>";
      } else if (const QString* text = std::get_if<QString>(&cell)) {
        if (text->isEmpty()) continue;
        sheet += "<c" + reference + " t=\"inlineStr\"><is><t" + Preserved(*text) + ">" +
                 Escaped(*text) + "</t></is></c>";
      } else {
        sheet += "<c" + reference + " t=\"s\"><v>0</v></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  const QByteArray strings =
      R"(<?xml version="1.0" encoding="UTF-8"?>)"
      R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="1" )"
      R"(uniqueCount="1"><si><t xml:space="preserve">)" +
      look.long_text + "</t></si></sst>";
  const std::vector<std::pair<const char*, QByteArray>> parts = {
      {"[Content_Types].xml",
       R"(<?xml version="1.0" encoding="UTF-8"?>)"
       R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
       R"(<Default Extension="xml" ContentType="application/xml"/></Types>)"},
      {"_rels/.rels",
       R"(<?xml version="1.0" encoding="UTF-8"?>)"
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
       R"(</Relationships>)"},
      {"xl/workbook.xml",
       R"(<?xml version="1.0" encoding="UTF-8"?>)"
       R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
       R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
       R"(<sheets><sheet name="Lapa1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
      {"xl/_rels/workbook.xml.rels",
       R"(<?xml version="1.0" encoding="UTF-8"?>)"
       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
       R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
       R"(</Relationships>)"},
      {"xl/worksheets/sheet1.xml", sheet},
      {"xl/sharedStrings.xml", strings},
  };
  int code = 0;
  std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
      zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code), zip_discard);
  if (!archive) throw Error("Neizdevās izveidot " + path);
  for (const auto& [name, content] : parts) {
    zip_source_t* source =
        zip_source_buffer(archive.get(), content.constData(), zip_uint64_t(content.size()), 0);
    if (!source || zip_file_add(archive.get(), name, source, ZIP_FL_OVERWRITE) < 0) {
      throw Error("Neizdevās izveidot " + path);
    }
  }
  if (zip_close(archive.get()) != 0) throw Error("Neizdevās izveidot " + path);
  std::ignore = archive.release();
}

void ImportBonuses() {
  const Row bonus = Db().SelectOne("SELECT ISN, SIFRS, PM, NOS FROM N_SIFRS WHERE SIFRS = 'PM'");
  ImportPayments({bonus.Int("ISN"), bonus.Text("SIFRS"), bonus.Text("PM"), bonus.Text("NOS")});
}

// So many payments, of the employees in turn, of the amount given.
void WritePayments(const QString& path, int count, const Cell& amount) {
  std::vector<Record> records;
  const Rows employees = Db().Select("SELECT TAB_NR, PER_KODS FROM N_KADRI ORDER BY ISN");
  for (int at = 0; at < count; ++at) {
    const Row& employee = employees[at % employees.size()];
    records.push_back(
        {double(employee.Int("TAB_NR")), QString(), QString(), employee.Text("PER_KODS"), amount});
  }
  WriteSheet(path, 5, records);
}

// The most blanks a cell holds, one shared text that every long cell of a sheet gives.
QByteArray Blanks() { return QByteArray(workbook_limits::kTextCharacters, ' '); }

// Pay lines in the long format whose rows of 1,000 cells each give the text of blanks, as many as
// the bound of a sheet's cells lets in.
void WriteBlankRows(const QString& path) {
  WriteSheet(path, 1, std::vector<Record>(1490, Record(1000, LongText{})),
             {.long_text = Blanks(), .references = false, .noise = 300'000});
}

// 100,000 rows in shuffled order whose one cell is a text of a number, its digits apart, filled
// with blanks to 100 characters.
void WriteSortKeys(const QString& path) {
  std::vector<int> keys(kRecords);
  for (int at = 0; at < kRecords; ++at) keys[at] = at;
  std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
  std::vector<Record> records;
  for (const int key : keys) {
    records.push_back(
        {QString::number(key).split("", Qt::SkipEmptyParts).join(' ').leftJustified(100)});
  }
  WriteSheet(path, 1, records);
}

// 10,000 cards of the long format whose 57 amounts each give one text of 100 characters, "0 0 0".
void WriteZeroTexts(const QString& path) {
  std::vector<Record> records;
  for (int at = 0; at < 10'000; ++at) {
    Record record(58, LongText{});
    record[0] = double(1 + at % 24'000);
    records.push_back(std::move(record));
  }
  WriteSheet(path, 58, records,
             {.long_text = QByteArray("0 ").repeated(50).left(100), .noise = 200'000});
}

// Rows of 1,000 cells each a text of its own of 13 letters, as many as the bound of a sheet's cells
// lets in.
void WriteOwnTexts(const QString& path) {
  std::vector<Record> records(1499, Record(1000));
  for (int row = 0; row < 1499; ++row) {
    for (int column = 0; column < 1000; ++column) {
      records[row][column] = QString("x%1").arg(qint64(row) * 1000 + column, 12, 10, QChar('0'));
    }
  }
  WriteSheet(path, 1, records, {.references = false});
}

// 10,000 changes of the employees in turn whose 19 first days each give the text of blanks.
void WriteBlankChanges(const QString& path) {
  const Rows employees = Db().Select("SELECT TAB_NR FROM N_KADRI ORDER BY ISN");
  std::vector<Record> records;
  for (int at = 0; at < 10'000; ++at) {
    Record record(41, QString());
    record[0] = double(at + 1);
    record[3] = double(employees[at % employees.size()].Int("TAB_NR"));
    for (int column = 4; column <= 40; column += 2) record[column] = LongText{};
    records.push_back(std::move(record));
  }
  WriteSheet(path, 42, records, {.long_text = Blanks(), .noise = 300'000});
}

// 100,000 archive cards, each of a key of its own and the month and employee of a card there is.
void WriteRepeatedCards(const QString& path) {
  const Rows cards = Db().Select("SELECT ISN, ISARCPRM, ISKADRI FROM A_ARC ORDER BY ISN");
  const int first = Db().SelectValue("SELECT MAX(ISN) FROM A_ARC").toInt() + 1;
  std::vector<Record> records;
  for (int at = 0; at < kRecords; ++at) {
    const Row& card = cards[at % cards.size()];
    records.push_back({double(first + at), double(card.Int("ISARCPRM")),
                       double(card.Int("ISKADRI")), 1.0, 1.0, QString(), QString("Ozols")});
  }
  WriteSheet(path, 25, records);
}

struct Kind {
  std::function<void(const QString& path)> write;
  std::function<void()> prepare;  // Untimed, on the copy that is imported into.
  std::function<void()> import;
};

const std::map<QString, Kind>& Kinds() {
  static const std::map<QString, Kind> kinds = {
      {"payments-no-amount-20000",
       {[](const QString& path) { WritePayments(path, kPayments, LongText{}); },
        {},
        ImportBonuses}},
      {"payments-closed-20000",
       {[](const QString& path) { WritePayments(path, kPayments, 10.0); },
        [] { Db().Execute("UPDATE N_KADRI SET APR_STATUS = 11"); }, ImportBonuses}},
      {"payments-20001",
       {[](const QString& path) { WritePayments(path, kPayments + 1, 10.0); }, {}, ImportBonuses}},
      {"pay-lines-no-code-100000",
       {[](const QString& path) {
          const double card = Db().SelectValue("SELECT MIN(ISN) FROM A_ARC").toDouble();
          WriteSheet(path, 6, std::vector<Record>(kRecords, Record{card, LongText{}, 10.0}));
        },
        {},
        ImportArchivePayLines}},
      {"pay-lines-long-no-code-100000",
       {[](const QString& path) {
          std::vector<Record> records;
          for (const Row& card : Db().Select("SELECT ISN FROM A_ARC ORDER BY ISN")) {
            if (int(records.size()) == kRecords) break;
            records.push_back({double(card.Int("ISN")), 21.0, 168.0, 1000.0});
          }
          while (int(records.size()) < kRecords) records.push_back(records.back());
          WriteSheet(path, 58, records);
        },
        [] { Db().Execute("UPDATE N_SIFRS SET SIFRS = 'X01' WHERE SIFRS = '01'"); },
        ImportArchivePayLinesLong}},
      {"calculations-refused-100000",
       {[](const QString& path) {
          const double month = Db().SelectValue("SELECT MIN(ISN) FROM A_ARCPRM").toDouble();
          WriteSheet(path, 3, std::vector<Record>(kRecords, Record{month, LongText{}, 1.0}));
        },
        {},
        ImportArchiveCalculations}},
      {"units-100000",
       {[](const QString& path) {
          std::vector<Record> records;
          const int first = Db().SelectValue("SELECT MAX(ISN) FROM N_STRV").toInt() + 1;
          for (int at = 0; at < kRecords; ++at) {
            records.push_back({double(first + at), QString::number(first + at),
                               QString("Nodaļa %1").arg(first + at)});
          }
          WriteSheet(path, 3, records);
        },
        {},
        ImportUnits}},
      // Sheets within the bounds of cells and texts that cost the most to read and import.
      {"pay-lines-blank-rows-1490", {WriteBlankRows, {}, ImportArchivePayLinesLong}},
      {"pay-lines-sort-keys-100000", {WriteSortKeys, {}, ImportArchivePayLinesLong}},
      {"pay-lines-zero-texts-10000", {WriteZeroTexts, {}, ImportArchivePayLinesLong}},
      {"pay-lines-own-texts-1499000", {WriteOwnTexts, {}, ImportArchivePayLinesLong}},
      {"changes-blank-days-10000", {WriteBlankChanges, {}, ImportChanges}},
      {"cards-repeated-100000", {WriteRepeatedCards, {}, ImportArchiveCards}},
      {"employees-refused-20000",
       {[](const QString& path) {
          std::vector<Record> records;
          const int first = Db().SelectValue("SELECT MAX(ISN) FROM N_KADRI").toInt() + 1;
          for (int at = 0; at < kEmployees; ++at) {
            Record record(32, QString());
            record[0] = double(first + at);
            record[1] = LongText{};
            record[11] = double(first + at);
            records.push_back(std::move(record));
          }
          WriteSheet(path, 32, records);
        },
        {},
        ImportEmployees}},
  };
  return kinds;
}

}  // namespace

bool WriteBenchRefused(const QString& kind, const QString& path) {
  const auto found = Kinds().find(kind);
  if (found == Kinds().end()) return false;
  found->second.write(path);
  return true;
}

bool ImportBenchRefused(const QString& kind, const QString& path) {
  const auto found = Kinds().find(kind);
  if (found == Kinds().end()) return false;
  if (found->second.prepare) {
    found->second.prepare();
    Db().Commit();
  }
  MeasureImport(path, found->second.import);
  return true;
}

}  // namespace meldrux
