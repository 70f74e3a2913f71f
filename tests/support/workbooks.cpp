#include "support/workbooks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "support/readers.h"

namespace meldrux {
namespace {

constexpr char kScript[] = R"py(
import datetime, json, re, struct, sys, zipfile
from xml.sax.saxutils import escape

path, kind = sys.argv[1], sys.argv[2]
with open(sys.argv[3], encoding='utf-8') as given: sheets = json.load(given)

def xls():
    import xlwt
    from xlwt import CompoundDoc
    book = xlwt.Workbook(encoding='utf-8')
    dated = xlwt.easyxf(num_format_str='DD.MM.YYYY')
    results = []
    for index, rows in enumerate(sheets):
        sheet = book.add_sheet('Lapa%d' % (index + 1))
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is None: continue
                if isinstance(value, dict) and 'date' in value:
                    sheet.write(r, c, datetime.date.fromisoformat(value['date']), dated)
                elif isinstance(value, dict):
                    sheet.write(r, c, xlwt.Formula(value['formula']))
                    if index == 0 and 'error' in value: results.append((r, c, {'error': value['error']}))
                    elif index == 0 and 'result' in value: results.append((r, c, value['result']))
                else:
                    sheet.write(r, c, value)
    data = bytearray(book.get_biff_data())
    for r, c, result in results:
        at = re.search(re.escape(struct.pack('<H', 6)) + b'..' + re.escape(struct.pack('<HH', r, c)),
                       bytes(data), re.S).start()
        if isinstance(result, dict):
            codes = {'#NULL!': 0, '#DIV/0!': 7, '#VALUE!': 15, '#REF!': 23, '#NAME?': 29, '#NUM!': 36, '#N/A': 42}
            data[at + 10:at + 18] = bytes([2, 0, codes[result['error']], 0, 0, 0, 0xff, 0xff])
            continue
        if not isinstance(result, str):
            data[at + 10:at + 18] = struct.pack('<d', result)
            continue
        # A text result: a mark in the formula, and the text in a record of its own after it.
        data[at + 10:at + 18] = b'\0' * 6 + b'\xff\xff'
        end = at + 4 + struct.unpack_from('<H', data, at + 2)[0]
        text = result.encode('utf-16-le')
        record = struct.pack('<HHHB', 0x0207, 3 + len(text), len(result), 1) + text
        data[end:end] = record
        # The sheets that begin after it begin later.
        pos = 0
        while True:
            record_type, size = struct.unpack_from('<HH', data, pos)
            if record_type == 0x0A: break
            offset = struct.unpack_from('<I', data, pos + 4)[0] if record_type == 0x85 else 0
            if offset > end: struct.pack_into('<I', data, pos + 4, offset + len(record))
            pos += 4 + size
    CompoundDoc.XlsDoc().save(path, bytes(data))

def xlsx():
    import openpyxl
    book = openpyxl.Workbook()
    results = {}
    for index, rows in enumerate(sheets):
        sheet = book.active if index == 0 else book.create_sheet()
        sheet.title = 'Lapa%d' % (index + 1)
        for r, row in enumerate(rows):
            for c, value in enumerate(row):
                if value is None: continue
                cell = sheet.cell(row=r + 1, column=c + 1)
                if isinstance(value, dict) and 'date' in value:
                    cell.value = datetime.date.fromisoformat(value['date'])
                    cell.number_format = 'DD.MM.YYYY'
                elif isinstance(value, dict):
                    cell.value = '=' + value['formula']
                    if index == 0 and 'error' in value: results[cell.coordinate] = {'error': value['error']}
                    elif index == 0 and 'result' in value: results[cell.coordinate] = value['result']
                else:
                    cell.value = value
    book.save(path)
    with zipfile.ZipFile(path) as packed:
        parts = {name: packed.read(name) for name in packed.namelist()}
    strings = []
    def share(match):
        strings.append(match.group(2))
        return '<c r="%s" t="s"><v>%d</v></c>' % (match.group(1), len(strings) - 1)
    for name in [n for n in parts if n.startswith('xl/worksheets/sheet')]:
        xml = parts[name].decode('utf-8')
        xml = re.sub(r'<c r="([A-Z]+\d+)"[^>]*t="inlineStr"[^>]*><is><t[^>]*>(.*?)</t></is></c>', share, xml)
        if name == 'xl/worksheets/sheet1.xml':
            for ref, result in results.items():
                def cached(m):
                    if isinstance(result, dict):
                        cell = m.group(1).replace('<c ', '<c t="e" ', 1)
                        return '%s<f>%s</f><v>%s</v>' % (cell, m.group(2), result['error'])
                    if not isinstance(result, str):
                        return '%s<f>%s</f><v>%r</v>' % (m.group(1), m.group(2), result)
                    cell = m.group(1).replace('<c ', '<c t="str" ', 1)
                    return '%s<f>%s</f><v>%s</v>' % (cell, m.group(2), escape(result))
                xml = re.sub(r'(<c r="%s"[^>]*>)<f>([^<]*)</f><v\s*/?>(</v>)?' % ref, cached, xml)
        parts[name] = xml.encode('utf-8')
    items = ''.join('<si><t xml:space="preserve">%s</t></si>' % s for s in strings)
    parts['xl/sharedStrings.xml'] = ('<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>' % (len(strings), len(strings), items)).encode('utf-8')
    rels = parts['xl/_rels/workbook.xml.rels'].decode('utf-8')
    if 'sharedStrings' not in rels:
        rels = rels.replace('</Relationships>', '<Relationship Id="rIdShared" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
        parts['xl/_rels/workbook.xml.rels'] = rels.encode('utf-8')
    types = parts['[Content_Types].xml'].decode('utf-8')
    if 'sharedStrings' not in types:
        types = types.replace('</Types>', '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        parts['[Content_Types].xml'] = types.encode('utf-8')
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as packed:
        for name, content in parts.items(): packed.writestr(name, content)

xls() if kind == 'xls' else xlsx()
)py";

QJsonValue Json(const WorkbookCell& cell) {
  if (!cell.isValid()) return QJsonValue::Null;
  if (cell.canConvert<FormulaCell>() && cell.userType() == qMetaTypeId<FormulaCell>()) {
    const auto formula = cell.value<FormulaCell>();
    QJsonObject written{{"formula", formula.formula}};
    if (!formula.error.isEmpty()) {
      written["error"] = formula.error;
    } else if (!formula.text.isEmpty()) {
      written["result"] = formula.text;
    } else if (formula.result) {
      written["result"] = *formula.result;
    }
    return written;
  }
  switch (cell.typeId()) {
    case QMetaType::QDate:
      return QJsonObject{{"date", cell.toDate().toString(Qt::ISODate)}};
    case QMetaType::Int:
      return cell.toInt();
    case QMetaType::Double:
      return cell.toDouble();
    default:
      return cell.toString();
  }
}

QJsonArray Json(const WorkbookRows& rows) {
  QJsonArray sheet;
  for (const auto& row : rows) {
    QJsonArray cells;
    for (const WorkbookCell& cell : row) cells.append(Json(cell));
    sheet.append(cells);
  }
  return sheet;
}

}  // namespace

void WriteWorkbook(const QString& path, WorkbookKind kind, const WorkbookRows& rows,
                   const WorkbookRows& second_sheet) {
  QJsonArray sheets{Json(rows)};
  if (!second_sheet.empty()) sheets.append(Json(second_sheet));
  // In a file, as a wide sheet does not fit on a command line.
  const QString cells = path + ".json";
  QFile file(cells);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QJsonDocument(sheets).toJson(QJsonDocument::Compact));
  file.close();
  OutputOf("/usr/bin/python3",
           {"-X", "utf8", "-c", kScript, path, kind == WorkbookKind::Xls ? "xls" : "xlsx", cells});
  QFile::remove(cells);
}

}  // namespace meldrux
