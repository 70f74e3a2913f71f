#include "platform/formats/workbook_reader.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "support/readers.h"
#include "support/test.h"
#include "support/workbooks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <span>

namespace meldrux {
namespace {

using Kind = SheetCell::Kind;

// What a cell reads as, to compare in one line: 'text', a number, a date, or nothing.
QString Shown(const SheetRows& sheet, const SheetCell& cell) {
  switch (cell.kind) {
    case Kind::Text:
      return "'" + sheet.Text(cell) + "'";
    case Kind::Number:
      return QString::number(cell.number, 'g', 15);
    case Kind::Date:
      return cell.date.toString(Qt::ISODate);
    case Kind::Empty:
      return "";
    case Kind::NoResult:
      return "=?";
    case Kind::Error:
      return "!" + sheet.Text(cell);
  }
  return "?";
}

// The cells laid out in their columns.
QStringList Lines(const SheetRows& sheet) {
  QStringList lines;
  for (const auto& row : sheet.rows) {
    QStringList cells;
    for (const SheetCell& cell : row) {
      while (cells.size() < cell.column) cells << "";
      cells << Shown(sheet, cell);
    }
    lines << cells.join(u'|');
  }
  return lines;
}

class WorkbookReader : public testing::TestWithParam<WorkbookKind> {
 protected:
  QString Write(const WorkbookRows& rows, const WorkbookRows& second = {}) {
    const QString path = folder.File(GetParam() == WorkbookKind::Xls ? "book.xls" : "book.xlsx");
    WriteWorkbook(path, GetParam(), rows, second);
    return path;
  }

  PrivateFolder folder;
};

TEST_P(WorkbookReader, ReadsTheFirstSheetCellByCell) {
  const QVariant formula = QVariant::fromValue(FormulaCell{"100+50", 150});
  const QVariant text_formula = QVariant::fromValue(FormulaCell{"LOWER(\"ĀBOLS\")", 0, "āBOLS"});
  const SheetRows sheet = ReadFirstSheet(Write(
      {
          {"Tab. nr.", "Vārds", "Summa", "Datums", "Formula"},
          {17, " Ēriks Ņikitins ", 1500.25, QDate(2024, 3, 25), formula, text_formula},
          {"01", QVariant(), -2},
          {},
          {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), 123456789012.0},
      },
      {{"Otrā lapa"}}));
  EXPECT_EQ(sheet.name, "Lapa1");
  EXPECT_EQ(sheet.width, 6);
  EXPECT_EQ(Lines(sheet), (QStringList{
                              "'Tab. nr.'|'Vārds'|'Summa'|'Datums'|'Formula'",
                              "17|' Ēriks Ņikitins '|1500.25|2024-03-25|150|'āBOLS'",
                              "'01'||-2",
                              "",
                              "|||||123456789012",
                          }));
}

// Hundreds of texts do not fit one record of the binary workbook and go on in the next ones, which
// may cut a text in two.
TEST_P(WorkbookReader, ReadsManyLongTexts) {
  WorkbookRows rows;
  for (int i = 0; i < 600; ++i) {
    rows.push_back({QString("Darbinieks %1 ar garu vārdu un uzvārdu, kas nav īss").arg(i), i});
  }
  const SheetRows sheet = ReadFirstSheet(Write(rows));
  ASSERT_EQ(sheet.rows.size(), 600u);
  for (int i : {0, 150, 317, 599}) {
    EXPECT_EQ(sheet.Text(sheet.rows[i][0]),
              QString("Darbinieks %1 ar garu vārdu un uzvārdu, kas nav īss").arg(i));
    EXPECT_EQ(sheet.rows[i][1].number, i);
  }
}

// Scripts save formulas without working them out; an error is a value of its own. Neither is the
// empty cell that an import would take for 0. A binary workbook marks a missing result as an empty
// text, so there only a formula that cannot give a text is taken to lack its result.
TEST_P(WorkbookReader, TellsAFormulaWithoutItsResultAndAnErrorFromAValue) {
  const auto formula = [](FormulaCell cell) { return QVariant::fromValue(cell); };
  const SheetRows sheet = ReadFirstSheet(Write({
      {"Summa"},
      {formula({"40+2"}), formula({"75"}), formula({"1/0", {}, {}, "#DIV/0!"}),
       formula({"NA()", {}, {}, "#N/A"}), formula({"40+2", 42}), formula({"IF(1>2,1,\"\")"})},
  }));
  const QString maybe_text = GetParam() == WorkbookKind::Xls ? "" : "|=?";
  EXPECT_EQ(Lines(sheet), (QStringList{"'Summa'", "=?|=?|!#DIV/0!|!#N/A|42" + maybe_text}));
  EXPECT_EQ(sheet.width, 6);
}

// A row holds the cells it has: one far to the right is not reached through every column before.
TEST_P(WorkbookReader, KeepsOnlyTheCellsARowHas) {
  const int last = GetParam() == WorkbookKind::Xls ? 255 : 16'383;
  WorkbookRows rows(20);
  for (auto& row : rows) {
    row.resize(last + 1);
    row[last] = 7;
  }
  rows[1][2] = "trešā";
  const SheetRows sheet = ReadFirstSheet(Write(rows));
  EXPECT_EQ(sheet.width, last + 1);
  ASSERT_EQ(sheet.rows.size(), 20u);
  EXPECT_EQ(sheet.rows[0].size(), 1u);
  ASSERT_EQ(sheet.rows[1].size(), 2u);
  EXPECT_EQ(sheet.rows[1][0].column, 2);
  EXPECT_EQ(sheet.rows[1][1].column, last);
  EXPECT_EQ(sheet.rows[19][0].number, 7);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, WorkbookReader,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx),
                         [](const auto& info) {
                           return info.param == WorkbookKind::Xls ? "Xls" : "Xlsx";
                         });

TEST(WorkbookReaderErrors, SaysWhatIsWrongWithAFileThatIsNoWorkbook) {
  PrivateFolder folder;
  const QString text = folder.File("text.xls");
  WriteWholeFile(text, "Tab.nr.;Summa\n17;150\n");
  const QString cut = folder.File("cut.xlsx");
  WriteWorkbook(cut, WorkbookKind::Xlsx, {{"a"}});
  WriteWholeFile(cut, ReadWholeFile(cut).left(300));
  const QString missing = folder.File("missing.xls");
  for (const QString& path : {text, cut, missing}) {
    SCOPED_TRACE(path.toStdString());
    try {
      ReadFirstSheet(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_TRUE(error.Message().startsWith("Failu " + path + " nevar nolasīt"))
          << error.Message().toStdString();
    }
  }
}

// Rewrites a workbook that openpyxl saved into one that no spreadsheet program saves.
constexpr char kHostile[] = R"py(
import random, re, sys, zipfile
path, mode = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path) as packed:
    parts = {name: packed.read(name) for name in packed.namelist()}
sheet = 'xl/worksheets/sheet1.xml'
def rows(xml):
    text = parts[sheet].decode()
    return re.sub(r'<sheetData>.*</sheetData>|<sheetData\s*/>', '<sheetData>' + xml + '</sheetData>',
                  text, flags=re.S).encode()
def strings(claimed, held):
    return ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'uniqueCount="%d">%s</sst>' % (claimed, ''.join('<si><t>%d</t></si>' % i for i in range(held)))).encode()
first = '<row r="1"><c r="A1"><v>1</v></c></row>'
if mode == 'bomb': parts[sheet] = rows(first + ' ' * (64 << 20))
if mode == 'understated': parts[sheet] = rows(first + ' ' * (8 << 20))
if mode == 'declared': parts[sheet] = rows(first)
if mode == 'column': parts[sheet] = rows(first + '<row r="2"><c r="ZZZZZZ2"><v>1</v></c></row>')
if mode == 'row': parts[sheet] = rows(first + '<row r="2000000000"><c r="A2000000000"><v>1</v></c></row>')
if mode == 'cell': parts[sheet] = rows(first + '<row><c r="A1048577"><v>1</v></c></row>')
if mode == 'index': parts[sheet] = rows(first + '<row r="2"><c r="A2" t="s"><v>4294967296</v></c></row>')
if mode == 'beyond': parts[sheet] = rows(first + '<row r="2"><c r="A2" t="s"><v>1</v></c></row>')
if mode == 'reversed':
    def name(column):
        letters = ''
        while column: column, rest = divmod(column - 1, 26); letters = chr(65 + rest) + letters
        return letters
    def backwards(row):
        return ''.join('<c r="%s%d"><v>%d</v></c>' % (name(c + 1), row, c) for c in range(16383, -1, -1))
    parts[sheet] = rows(first + '<row r="2"><c r="C2"><v>3</v></c><c r="A2"><v>1</v></c>'
                        '<c r="C2"><v>4</v></c><c r="B2"><v>2</v></c></row>'
                        + ''.join('<row r="%d">%s</row>' % (r, backwards(r)) for r in range(3, 43)))
if mode == 'deep': parts[sheet] = rows(first + '<x>' * 255 + '</x>' * 255)
if mode == 'attributes':
    parts[sheet] = rows(first + '<row r="2"><c r="A2" %s><v>1</v></c></row>' % ' '.join('a%d="="' % i for i in range(101)))
if mode == 'formats':
    # One long format of the workbook's own, and thousands of cell styles that show it.
    code = ''.join(random.choices('abcefghijklmnopqrstuvwxz', k=512))
    parts['xl/styles.xml'] = ('<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                              '<numFmts><numFmt numFmtId="200" formatCode="%s"/></numFmts><cellXfs>%s'
                              '</cellXfs></styleSheet>' % (code, '<xf numFmtId="200"/>' * 10000)).encode()
def related(part, count):
    links = ''.join('<Relationship Id="x%d" Type="t" Target="x"/>' % i for i in range(count))
    parts[part] = parts[part].replace(b'</Relationships>', links.encode() + b'</Relationships>')
if mode == 'relationships': related('xl/_rels/workbook.xml.rels', 10001)
if mode == 'long-target':
    # One relationship among those that name parts, its target no name an entry may have.
    links = '<Relationship Id="y" Type="t" Target="%s"/>' % ('a' * 1020 + 'ā' * 3)
    parts['xl/_rels/workbook.xml.rels'] = parts['xl/_rels/workbook.xml.rels'].replace(
        b'</Relationships>', links.encode() + b'</Relationships>')
if mode == 'sheet-name':
    parts['xl/workbook.xml'] = re.sub(rb'<sheet ([^>]*)name="[^"]*"', b'<sheet \\1name="' + b'x' * 513 + b'"', parts['xl/workbook.xml'])
if mode == 'root-relationships': related('_rels/.rels', 10001)
def styles(inside):
    return ('<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">%s'
            '</styleSheet>' % inside).encode()
if mode == 'number-formats':
    parts['xl/styles.xml'] = styles('<numFmts>%s</numFmts>' % ''.join(
        '<numFmt numFmtId="%d" formatCode="0.0"/>' % (200 + i % 50) for i in range(10001)))
if mode == 'long-format':
    parts['xl/styles.xml'] = styles('<numFmts><numFmt numFmtId="200" formatCode="%s"/></numFmts>' % ('[' * 513))
if mode == 'cell-styles':
    parts['xl/styles.xml'] = styles('<cellXfs>%s</cellXfs>' % ''.join(
        '<xf numFmtId="%d"/>' % random.randrange(10 ** 6) for _ in range(65537)))
if mode == 'entries':
    for i in range(10001): parts['x/%d' % i] = b''
if mode == 'entry-name': parts['x' * 1025] = b''
if mode == 'namespaces':
    # Each element declares fewer than it may, blanks around some of the '=', yet all three more.
    declare = lambda level: ''.join(' xmlns:n%d_%d%s="u%d"' % (level, i, ' ' * (i % 2), i) for i in range(40))
    parts[sheet] = rows(first + ''.join('<x%s>' % declare(level) for level in range(3)) + '</x>' * 3)
if mode == 'passing-namespaces':
    # As many elements one after another, each declaring as many as an element may.
    declare = lambda: ''.join(' xmlns:n%d="u%d"' % (i, random.randrange(10 ** 9)) for i in range(90))
    parts[sheet] = rows(first + ''.join('<x%s/><x%s></x>' % (declare(), declare()) for _ in range(500)))
if mode == 'not-a-number': parts[sheet] = rows(first + '<row r="2"><c r="A2"><v>nan</v></c></row>')
if mode == 'claimed': parts['xl/sharedStrings.xml'] = strings(30000000, 3)
if mode == 'held': parts['xl/sharedStrings.xml'] = strings(3, 1000001)
def letters(count):
    # Letters that pack some forty times, as text of a sheet does.
    blocks = (''.join(random.choices('bcdefgh', k=5)) + 'a' * 245 for _ in range(count // 250))
    return ''.join(blocks) + 'a' * (count % 250)
def table(texts):
    return ('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">%s</sst>'
            % ''.join('<si>%s</si>' % text for text in texts)).encode()
if mode == 'definition':
    parts['xl/sharedStrings.xml'] = (
        '<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY e "%s">]>' % ('x' * 4000)).encode() + table(['<t>&e;&e;</t>'])
def utf16(xml):
    # As a program may save a part: in UTF-16, its order told by its first two bytes.
    return b'\xff\xfe' + ('<?xml version="1.0" encoding="UTF-16"?>' + xml).encode('utf-16-le')
if mode == 'wide-definition':
    parts['xl/sharedStrings.xml'] = utf16('<!DOCTYPE sst [<!ENTITY e "%s">]>' % ('x' * 4000) + table(['<t>&e;&e;</t>']).decode())
if mode == 'wide': parts = {name: utf16(re.sub(rb'^<\?xml[^>]*\?>', b'', content).decode()) for name, content in parts.items()}
if mode == 'other-encoding': parts[sheet] = b'<?xml version="1.0" encoding="UTF-16LE"?>' + re.sub(rb'^<\?xml[^>]*\?>', b'', parts[sheet])
if mode == 'split-value':
    # A number in pieces between comments, each short, refused before its end is read.
    parts[sheet] = rows(first + '<row r="2"><c r="A2"><v>%s</v></c></row>' % '<!---->'.join(['1' * 1000] * 40))
if mode == 'long-shared': parts['xl/sharedStrings.xml'] = table(['<t>a</t>', '<t>%s</t>' % letters(32768)])
if mode == 'long-inline':
    # A text of two runs, each short enough.
    parts[sheet] = rows(first + '<row r="2"><c r="A2" t="inlineStr"><is><r><t>%s</t></r><r><t>%s</t></r></is></c></row>'
                        % (letters(20000), letters(20000)))
if mode == 'text-run': parts[sheet] = rows(first + '<row r="2"><c r="A2" t="str"><v>%s</v></c></row>' % letters(2 << 20))
if mode == 'characters': parts['xl/sharedStrings.xml'] = table('<t>%s</t>' % letters(30000) for _ in range(700))
if mode == 'cells':
    random_cells = ''.join('<c><v>%d</v></c>' % random.randrange(10 ** 9) if i % 10 == 0 else '<c/>' for i in range(1000))
    parts[sheet] = rows(first + ('<row>%s</row>' % random_cells) * 1500)
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as packed:
    for name, content in parts.items(): packed.writestr(name, content)
def claim(size):
    # The package's directory, and the header before the sheet, give the sheet another size.
    data = bytearray(open(path, 'rb').read())
    for mark, name_at, size_at in ((b'PK\x01\x02', 28, 24), (b'PK\x03\x04', 26, 22)):
        at = data.find(mark)
        while at >= 0:
            length = int.from_bytes(data[at + name_at:at + name_at + 2], 'little')
            start = at + name_at + (18 if mark == b'PK\x01\x02' else 4)
            if data[start:start + length] == sheet.encode():
                data[at + size_at:at + size_at + 4] = size.to_bytes(4, 'little')
            at = data.find(mark, at + 4)
    open(path, 'wb').write(bytes(data))
if mode == 'declared': claim(3 << 30)
if mode == 'understated': claim(1000)
)py";

// Whatever a file claims or holds, reading it takes no more memory than a real workbook would:
// each is refused with its name and why, at once when what it claims is beyond the limits, and
// otherwise where it reaches them.
TEST(WorkbookReaderErrors, RefusesAWorkbookBeyondWhatASpreadsheetProgramSaves) {
  struct {
    const char* mode;
    const char* why;
    bool at_once = true;
  } cases[] = {
      {"bomb", "xl/worksheets/sheet1.xml atpakota ir vairāk nekā 100 reizes lielāka"},
      {"declared", "xl/worksheets/sheet1.xml atpakota ir lielāka par 256 MB"},
      {"understated", "tas ir bojāts"},
      {"column", "šūna ZZZZZZ2 ir ārpus lapas, kurā var būt 16384 kolonnas un 1048576 rindas"},
      {"row", "rinda 2000000000 ir ārpus lapas"},
      {"cell", "šūna A1048577 ir ārpus lapas"},
      {"index", "tas ir bojāts"},
      {"beyond", "tas ir bojāts"},
      {"deep", "daļā xl/worksheets/sheet1.xml elementi ir cits citā vairāk nekā 256 līmeņos"},
      {"attributes", "daļā xl/worksheets/sheet1.xml kādam elementam ir vairāk nekā 100 atribūtu"},
      {"not-a-number", "tas ir bojāts"},
      {"claimed", "tajā ir vairāk nekā 1000000 dažādu tekstu"},
      {"held", "tajā ir vairāk nekā 1000000 dažādu tekstu", false},
      {"definition", "daļā xl/sharedStrings.xml ir dokumenta tipa definīcija (DTD)"},
      {"wide-definition", "daļā xl/sharedStrings.xml ir dokumenta tipa definīcija (DTD)"},
      {"other-encoding",
       "daļā xl/worksheets/sheet1.xml norādītais kodējums UTF-16LE neatbilst tās baitiem"},
      {"split-value", "kāds tā teksts ir garāks par 32767 rakstzīmēm"},
      {"long-shared", "kāds tā teksts ir garāks par 32767 rakstzīmēm"},
      {"long-inline", "kāds tā teksts ir garāks par 32767 rakstzīmēm"},
      {"text-run", "kāds tā teksts ir garāks par 32767 rakstzīmēm"},
      {"characters", "tā tekstos kopā ir vairāk nekā 20000000 rakstzīmju", false},
      {"cells", "tā lapā ir vairāk nekā 1500000 šūnu", false},
      {"relationships", "tās daļā xl/_rels/workbook.xml.rels ir vairāk nekā 10000 saišu"},
      {"root-relationships", "tās daļā _rels/.rels ir vairāk nekā 10000 saišu"},
      {"number-formats", "tās daļā xl/styles.xml ir vairāk nekā 10000 skaitļu formātu"},
      {"long-format", "kāda tās skaitļu formāta kods ir garāks par 512 rakstzīmēm"},
      {"long-target",
       "daļā xl/_rels/workbook.xml.rels kādas saites Target ir garāks par 1024 baitiem"},
      {"sheet-name", "tās lapas nosaukums ir garāks par 512 rakstzīmēm"},
      {"cell-styles", "tās daļā xl/styles.xml ir vairāk nekā 65536 šūnu stilu"},
      {"entries", "tajā ir vairāk nekā 10000 daļu"},
      {"entry-name", "kādas tās daļas nosaukums ir garāks par 1024 baitiem"},
      {"namespaces",
       "tās daļā xl/worksheets/sheet1.xml vienlaikus ir spēkā vairāk nekā 100 nosaukumvietu"},
  };
  PrivateFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const QString path = folder.File(QString("%1.xlsx").arg(c.mode));
    WriteWorkbook(path, WorkbookKind::Xlsx, {{"a"}});
    OutputOf("/usr/bin/python3", {"-c", kHostile, path, c.mode});
    QElapsedTimer timer;
    timer.start();
    try {
      ReadFirstSheet(path);
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_TRUE(error.Message().startsWith("Failu " + path + " nevar nolasīt: "))
          << error.Message().toStdString();
      EXPECT_THAT(error.Message().toStdString(), testing::HasSubstr(c.why));
    }
    if (c.at_once) {
      EXPECT_LT(timer.elapsed(), 1000);
    }
  }
}

// Programs write a row's cells from left to right. A file that writes them the other way round is
// read as soon, with its cells in the order of their columns, and of two in one place the later.
TEST(WorkbookReaderErrors, ReadsTheCellsOfARowInAnyOrderAsSoon) {
  PrivateFolder folder;
  const QString path = folder.File("reversed.xlsx");
  WriteWorkbook(path, WorkbookKind::Xlsx, {{"a"}});
  OutputOf("/usr/bin/python3", {"-c", kHostile, path, "reversed"});
  QElapsedTimer timer;
  timer.start();
  const SheetRows sheet = ReadFirstSheet(path);
  EXPECT_LT(timer.elapsed(), 6000);
  ASSERT_EQ(sheet.rows.size(), 42u);
  EXPECT_EQ(Lines(sheet).mid(0, 2), (QStringList{"1", "1|2|4"}));
  for (const auto& cells : std::span(sheet.rows).subspan(2)) {
    ASSERT_EQ(cells.size(), 16'384u);
    for (int column : {0, 1, 8'000, 16'383}) {
      EXPECT_EQ(cells[column].column, column);
      EXPECT_EQ(cells[column].number, column);
    }
  }
}

// A package whose parts are all in UTF-16 is read as one in UTF-8.
TEST(WorkbookReaderErrors, ReadsAWorkbookWrittenInUtf16) {
  PrivateFolder folder;
  const QString path = folder.File("wide.xlsx");
  WriteWorkbook(path, WorkbookKind::Xlsx, {{"Vārds", 12.5}, {"Ēriks", QDate(2024, 3, 1)}});
  OutputOf("/usr/bin/python3", {"-c", kHostile, path, "wide"});
  EXPECT_EQ(Lines(ReadFirstSheet(path)), (QStringList{"'Vārds'|12.5", "'Ēriks'|2024-03-01"}));
}

// The namespaces an element declares go with its end: a sheet that declares them anew in one
// element after another is read.
TEST(WorkbookReaderErrors, ReadsNamespacesDeclaredOneElementAfterAnother) {
  PrivateFolder folder;
  const QString path = folder.File("passing.xlsx");
  WriteWorkbook(path, WorkbookKind::Xlsx, {{"a"}});
  OutputOf("/usr/bin/python3", {"-c", kHostile, path, "passing-namespaces"});
  EXPECT_EQ(Lines(ReadFirstSheet(path)), QStringList{"1"});
}

// Whether a style shows a date its format says, and thousands of styles may show one long format.
TEST(WorkbookReaderErrors, ReadsAFormatThatManyStylesShowAsSoon) {
  PrivateFolder folder;
  const QString path = folder.File("formats.xlsx");
  WriteWorkbook(path, WorkbookKind::Xlsx, {{"a"}});
  OutputOf("/usr/bin/python3", {"-c", kHostile, path, "formats"});
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(Lines(ReadFirstSheet(path)), QStringList{"'a'"});
  EXPECT_LT(timer.elapsed(), 2000);
}

// Writes a binary workbook from its records up, as no spreadsheet program saves it.
constexpr char kHostileBinary[] = R"py(
import random, struct, sys
path, mode = sys.argv[1], sys.argv[2]
def record(kind, data): return struct.pack('<HH', kind, len(data)) + data
def number(row, column, value): return record(0x0203, struct.pack('<HHHd', row, column, 15, value))
def workbook(cells, shared=b''):
    begin = lambda kind: record(0x0809, struct.pack('<HHHHII', 0x0600, kind, 0, 0, 0, 0))
    sheet = lambda at: record(0x0085, struct.pack('<IBBBB', at, 0, 0, 5, 0) + b'Lapa1')
    end = record(0x000A, b'')
    book = begin(0x0005) + shared + sheet(0) + end
    return begin(0x0005) + shared + sheet(len(book)) + end + begin(0x0010) + cells + end
def entry(name, kind, start, size):
    name = name.encode('utf-16-le') + b'\0\0'
    return (name.ljust(64, b'\0') + struct.pack('<HBB3I', len(name), kind, 1, *[0xFFFFFFFF] * 3)
            + bytes(36) + struct.pack('<II', start, size) + bytes(4))
def document(stream, shift=9, entries=b''):
    # The stream's sectors, the directory's, then the table's; no small streams.
    size = 1 << shift
    pad = lambda data: data + bytes(-len(data) % size)
    data = pad(stream)
    directory = pad(entry('Root Entry', 5, 0xFFFFFFFE, 0) + entry('Workbook', 2, 0, len(stream))
                    + entries)
    n, d, per, t = len(data) // size, len(directory) // size, size // 4, 1
    while n + d + t > t * per: t += 1
    chain = lambda first, count: [first + i + 1 for i in range(count - 1)] + [0xFFFFFFFE]
    table = chain(0, n) + chain(n, d) + [0xFFFFFFFD] * t
    table += [0xFFFFFFFF] * (t * per - len(table))
    header = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + bytes(16)
              + struct.pack('<5H', 0x3E, 3 if shift == 9 else 4, 0xFFFE, shift, 6) + bytes(6)
              + struct.pack('<9I', 0, t, n, 0, 0, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
              + struct.pack('<109I', *([n + d + i for i in range(t)] + [0xFFFFFFFF] * (109 - t))))
    return bytearray(pad(header) + data + directory + struct.pack('<%dI' % len(table), *table))
cells = number(1, 0, 1.5) + number(2, 1, 2)
if mode == 'large-sectors': data = document(workbook(cells), shift=12)
if mode == 'table':
    # A sector that goes on the table's list names sector 0 in every entry, and itself as the next.
    data = document(workbook(cells))
    at = len(data) // 512 - 1
    data += struct.pack('<128I', *([0] * 127 + [at])) + bytes(512 * 2000)
    struct.pack_into('<II', data, 0x44, at, 2000)
if mode == 'roots':
    # Every further entry calls itself the root, with the workbook's half a megabyte as its own.
    stream = workbook(cells + b''.join(number(row, 2, row) for row in range(3, 30000)))
    data = document(stream, entries=entry('Root Entry', 5, 0, len(stream)) * 16000)
if mode == 'formats':
    code = bytes(random.choices(b'abcefghijklmnopqrstuvwxz', k=512))
    own = record(0x041E, struct.pack('<HHB', 200, len(code), 0) + code)
    styles = record(0x00E0, struct.pack('<HH', 0, 200) + bytes(16)) * 60000
    data = document(workbook(cells, own + styles))
if mode == 'long-format':
    data = document(workbook(cells, record(0x041E, struct.pack('<HHB', 200, 513, 0) + b'[' * 513)))
if mode == 'repeated-formats':
    # The one number given again and again, each time with a code of many "[".
    own = record(0x041E, struct.pack('<HHB', 200, 512, 0) + b'[' * 512)
    data = document(workbook(cells, own * 10001))
if mode == 'styles':
    data = document(workbook(cells, record(0x00E0, struct.pack('<HH', 0, 0) + bytes(16)) * 65537))
if mode == 'number-formats':
    own = lambda id: record(0x041E, struct.pack('<HHB', id, 3, 0) + b'0.0')
    data = document(workbook(cells, b''.join(own(200 + i) for i in range(10001))))
if mode == 'streams':
    data = document(workbook(cells), entries=b''.join(entry('S%d' % i, 2, 0xFFFFFFFE, 0) for i in range(10001)))
if mode == 'infinite': data = document(workbook(cells + number(3, 0, float('inf'))))
if mode == 'far-date':
    # A number of the built-in date format, too large for any date.
    dated = record(0x00E0, struct.pack('<HH', 0, 14) + bytes(16))
    data = document(workbook(cells + record(0x0203, struct.pack('<HHHd', 3, 0, 0, 1e300)), dated))
if mode == 'rewritten':
    # Each cell written again after another, in a row of its own and in one row.
    again = number(1, 0, 7) + number(2, 1, 7) + number(3, 1, 6) + number(3, 0, 5)
    in_order = number(4, 0, 9) + number(4, 1, 9) + number(4, 0, 3) + number(4, 1, 4)
    data = document(workbook(again + cells + number(3, 1, 2) + number(3, 0, 1) + in_order))
if mode == 'long-text':
    # A shared text of 32,768 letters, going on in continuation records as the format has it.
    letters = b'a' * 32768
    head = struct.pack('<IIHB', 1, 1, len(letters), 0) + letters[:8000]
    shared = record(0x00FC, head) + b''.join(
        record(0x003C, b'\0' + letters[at:at + 8000]) for at in range(8000, len(letters), 8000))
    data = document(workbook(cells + record(0x00FD, struct.pack('<HHHI', 3, 0, 15, 0)), shared))
if mode == 'blanks':
    # Rows of 256 empty cells each, one record a row, as many as a sheet of the limit and one more.
    blank = lambda row: record(0x00BE, struct.pack('<HH', row, 0) + struct.pack('<H', 15) * 256 + struct.pack('<H', 255))
    data = document(workbook(cells + b''.join(blank(row) for row in range(3, 3 + 1500000 // 256 + 1))))
if mode == 'strings':
    # The table holds one text; the second cell names another.
    shared = record(0x00FC, struct.pack('<IIHB', 2, 1, 5, 0) + b'Vards')
    texts = [record(0x00FD, struct.pack('<HHHI', row, 0, 15, row - 1)) for row in (1, 2)]
    data = document(workbook(b''.join(texts), shared))
open(path, 'wb').write(data)
)py";

// Whatever the sectors of a binary workbook claim, reading it takes no more memory and time than
// what the file holds.
TEST(WorkbookReaderErrors, ReadsOrRefusesABinaryWorkbookWhateverItsSectorsClaim) {
  struct {
    const char* mode;
    const char* why;  // Empty when the workbook is read.
  } cases[] = {
      {"large-sectors", ""},
      {"table", "tas ir bojāts"},
      {"roots", ""},
      {"strings", "tas ir bojāts"},
      {"formats", ""},
      {"infinite", "tas ir bojāts"},
      {"far-date", ""},
      {"rewritten", ""},
      {"long-text", "kāds tā teksts ir garāks par 32767 rakstzīmēm"},
      {"blanks", "tā lapā ir vairāk nekā 1500000 šūnu"},
      {"styles", "tajā ir vairāk nekā 65536 šūnu stilu"},
      {"number-formats", "tajā ir vairāk nekā 10000 skaitļu formātu"},
      {"repeated-formats", "tajā ir vairāk nekā 10000 skaitļu formātu"},
      {"long-format", "kāda tās skaitļu formāta kods ir garāks par 512 rakstzīmēm"},
      {"streams", "tajā ir vairāk nekā 10000 straumju"},
  };
  PrivateFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const QString path = folder.File(QString("%1.xls").arg(c.mode));
    OutputOf("/usr/bin/python3", {"-c", kHostileBinary, path, c.mode});
    QElapsedTimer timer;
    timer.start();
    const QString error = ErrorOf([&] {
      const QStringList lines = Lines(ReadFirstSheet(path));
      EXPECT_EQ(lines.mid(0, 3), (QStringList{"", "1.5", "|2"}));
      // A number too large for a date stays a number, as a spreadsheet program shows it.
      if (c.mode == std::string_view("far-date")) {
        EXPECT_EQ(lines.value(3), QString("1e+300"));
      }
      // Of a cell written again, the later stands, whatever was written between.
      if (c.mode == std::string_view("rewritten")) {
        EXPECT_EQ(lines.mid(3), (QStringList{"1|2", "3|4"}));
      }
    });
    if (*c.why == 0) {
      EXPECT_EQ(error, QString());
    } else {
      EXPECT_EQ(error, QString("Failu %1 nevar nolasīt: %2.").arg(path, c.why));
    }
    EXPECT_LT(timer.elapsed(), 2000);
  }
}

// A binary workbook numbers its columns in two bytes, but has 256 of them.
TEST(WorkbookReaderErrors, RefusesACellBeyondTheColumnsOfABinaryWorkbook) {
  PrivateFolder folder;
  const QString path = folder.File("book.xls");
  WriteWorkbook(path, WorkbookKind::Xls, {{"a"}, {1.1}});
  QByteArray content = ReadWholeFile(path);
  // The number's record: its type, its size, row 1, column 0.
  const qsizetype at = content.indexOf(QByteArray::fromHex("7e020a0001000000"));
  ASSERT_GE(at, 0);
  content[at + 6] = char(0x2C);
  content[at + 7] = char(0x01);
  WriteWholeFile(path, content);
  EXPECT_THAT(ErrorOf([&] { ReadFirstSheet(path); }).toStdString(),
              testing::HasSubstr("šūna KO2 ir ārpus lapas, kurā var būt 256 kolonnas"));
}

// Codes as spreadsheet programs write them: a date shows a day or a year outside quotes, escapes,
// brackets and the character after "_" or "*", in its first section.
TEST(WorkbookReaderErrors, TellsADateFormatByItsCode) {
  struct {
    const char* code;
    bool date;
  } cases[] = {
      {"dd.mm.yyyy", true},
      {"[$-F800]dddd, mmmm dd, yyyy", true},
      {"[$-426]d/mmm/yy;@", true},
      {"yyyy\\-mm\\-dd", true},
      {"DD.MM.YYYY", true},
      {"mmm-yy", true},
      {"[h]:mm:ss", false},
      {"mm:ss.0", false},
      {"#,##0.00\\ \"€\";[Red]\\-#,##0.00\\ \"€\"", false},
      {"0.00\" dienas\"", false},
      {"_-* #,##0.00_-;\\-* #,##0.00_-;_-* \"-\"??_-;_-@_-", false},
      {"[Blue]0;[Red]-0;\"d\"", false},
      {"\\d0", false},
      {"_d0", false},
      {"*y0", false},
      {"0;dd.mm.yyyy", false},
      // An opening quote or bracket never closed hides nothing after it.
      {"\"0 d", true},
      {"[0 y", true},
      {"[a]\"b\"[c d", true},
      {"\\\nd", true},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(workbook::IsDateFormat(200, c.code), c.date);
  }
  EXPECT_TRUE(workbook::IsDateFormat(14, ""));
  EXPECT_FALSE(workbook::IsDateFormat(2, ""));
  // However many brackets and quotes are never closed, the code is read once, in milliseconds: when
  // each was looked for to the end, these two megabytes took minutes, and the limit is far from
  // both however busy the machine.
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(workbook::IsDateFormat(200, QString("[\"").repeated(1 << 19)));
  EXPECT_TRUE(workbook::IsDateFormat(200, QString("\"[").repeated(1 << 19) + u'y'));
  EXPECT_LT(timer.elapsed(), 20'000);
}

TEST(WorkbookReaderErrors, CountsDaysAsTheSpreadsheetProgramsDo) {
  EXPECT_EQ(DateOfSerial(45376), QDate(2024, 3, 25));
  EXPECT_EQ(DateOfSerial(61), QDate(1900, 3, 1));
  EXPECT_EQ(DateOfSerial(59), QDate(1900, 2, 28));
  EXPECT_EQ(DateOfSerial(1), QDate(1900, 1, 1));
  EXPECT_FALSE(DateOfSerial(1e300).isValid());
  EXPECT_FALSE(DateOfSerial(std::nan("")).isValid());
}

}  // namespace
}  // namespace meldrux
