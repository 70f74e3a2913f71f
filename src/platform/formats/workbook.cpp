#include "platform/formats/workbook.h"

#include <xlsxwriter.h>

#include <QRegularExpression>

#include "platform/formats/latvian.h"
#include "platform/host/error.h"
#include "platform/host/files.h"

namespace meldrux {
namespace {

constexpr int kLongestText = 32'767;
constexpr int kRowCount = 1'048'576;
constexpr int kColumnCount = 16'384;
constexpr int kFirstYear = 1900;  // A workbook has no dates before it.
constexpr char kWorkKind[] = "workbook";

void Check(lxw_error error) {
  if (error != LXW_NO_ERROR) throw Error("Neizdevās izveidot izklājlapu.", lxw_strerror(error));
}

class SheetWriter {
 public:
  SheetWriter(const QString& path, const QString& scratch_folder) {
    QByteArray scratch = QFile::encodeName(scratch_folder);
    lxw_workbook_options options{};
    options.tmpdir = scratch.data();
    book_.reset(workbook_new_opt(QFile::encodeName(path).constData(), &options));
    if (!book_) Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }

  void StartSheet(const QString& name) {
    sheet_ = workbook_add_worksheet(book_.get(), qUtf8Printable(name));
    if (!sheet_) Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  }

  void SetWidth(int column, double width) {
    Check(worksheet_set_column(sheet_, column, column, width, nullptr));
  }

  void Write(int row, int column, const QVariant& value, const CellStyle& style) {
    switch (value.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::Double:
        if (!std::isfinite(value.toDouble())) return;
        return Check(worksheet_write_number(sheet_, row, column, value.toDouble(), Format(style)));
      case QMetaType::QDate:
        return WriteDate(row, column, value.toDate(), style);
      default:
        return WriteText(row, column, value.toString(), style);
    }
  }

  void Close() { Check(workbook_close(book_.release())); }

 private:
  void WriteText(int row, int column, const QString& text, const CellStyle& style) {
    const QByteArray bytes = text.left(kLongestText).remove(QChar::Null).toUtf8();
    Check(worksheet_write_string(sheet_, row, column, bytes.constData(), Format(style)));
  }

  void WriteDate(int row, int column, QDate date, const CellStyle& style) {
    if (date.year() < kFirstYear) return WriteText(row, column, FormatDate(date), style);
    lxw_datetime day{date.year(), date.month(), date.day(), 0, 0, 0};
    Check(worksheet_write_datetime(sheet_, row, column, &day, Format(style, /*is_date=*/true)));
  }

  lxw_format* Format(const CellStyle& style, bool is_date = false) {
    lxw_format*& format = formats_[{style, is_date}];
    if (format) return format;
    format = workbook_add_format(book_.get());
    if (!format) Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
    if (style.bold) format_set_bold(format);
    if (style.italic) format_set_italic(format);
    if (style.wrap) format_set_text_wrap(format);
    constexpr std::array kAlignments = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                        LXW_ALIGN_RIGHT};
    format_set_align(format, kAlignments[static_cast<int>(style.align)]);
    if (is_date) {
      format_set_num_format(format, R"(dd\.mm\.yyyy)");
    } else if (style.decimals >= 0) {
      format_set_num_format(format, QByteArray::number(0.0, 'f', style.decimals).constData());
    }
    return format;
  }

  std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> book_{nullptr, lxw_workbook_free};
  lxw_worksheet* sheet_ = nullptr;
  std::map<std::pair<CellStyle, bool>, lxw_format*> formats_;
};

}  // namespace

Workbook::Workbook(const QString& sheet_name) { AddSheet(sheet_name); }

void Workbook::AddSheet(const QString& name) {
  static const QRegularExpression kForbidden(R"([\[\]:*?/\\'\x00-\x1F])");
  QString fit = QString(name).replace(kForbidden, " ").simplified().left(LXW_SHEETNAME_MAX);
  if (fit.isEmpty()) fit = QString("Sheet%1").arg(sheets_.size() + 1);
  sheets_.push_back({.name = fit});
}

void Workbook::Set(int row, int column, const QVariant& value, const CellStyle& style) {
  if (row < 0 || row >= kRowCount || column < 0 || column >= kColumnCount) {
    throw Error("Dati neietilpst izklājlapā.");
  }
  sheets_.back().cells.push_back({row, column, value, style});
}

QByteArray Workbook::Bytes() const {
  const WorkFolder folder(kWorkKind);
  const QString path = folder.File("workbook.xlsx");
  SheetWriter writer(path, folder.Path());
  for (const Sheet& sheet : sheets_) {
    writer.StartSheet(sheet.name);
    for (const auto& [column, width] : sheet.widths) writer.SetWidth(column, width);
    for (const Cell& cell : sheet.cells)
      writer.Write(cell.row, cell.column, cell.value, cell.style);
  }
  writer.Close();
  return ReadWholeFile(path);
}

void Workbook::Save(const QString& path) const { WriteWholeFile(path, Bytes()); }

void RemoveAbandonedWorkbooks() { RemoveAbandonedWorkFolders(kWorkKind); }

}  // namespace meldrux
