#include "core/excel_export.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr size_t kMostColumns = 1000;
constexpr int kLongestText = 255;
constexpr int kNarrowestColumn = 12;
constexpr auto kDefaultSheet = "Sheet";
constexpr int kSoundDecimals = 15;

QString PathFor(const QString& file_name) {
  if (QFileInfo(file_name).fileName() != file_name) return file_name;
  const QDir folder(UserDataFolder() + "/temp");
  folder.mkpath(".");
  return folder.filePath(file_name);
}

// Nothing for a number that is none.
std::optional<QVariant> CellValue(const QString& text, XlsType type) {
  if (type == XlsType::LongText) return text;
  if (type != XlsType::Float && type != XlsType::Integer) return text.left(kLongestText);
  const std::optional<double> number = text.trimmed().isEmpty() ? 0.0 : ParseNumber(text);
  if (!number) return std::nullopt;
  return type == XlsType::Integer ? RoundTo(*number, 0) : *number;
}

}  // namespace

QString CleanColumnName(const QString& name) {
  const QString marks = " .,-()[]\"'!/";
  return ReplaceChars(name, marks, QString(marks.size(), u'_'))
      .replace(u'%', "Proc")
      .replace(u'&', "And");
}

TExcelExport::TExcelExport(const QString& file_name) : sheet_(kDefaultSheet) {
  try {
    path_ = PathFor(file_name);
    // Writing through a link would replace the file it points to, and a database would be taken
    // from whoever has it open. The old file itself stays until the new one takes its place whole,
    // keeping who may read it.
    RefuseToWriteOver(path_);
    const QFileInfo old(path_);
    if (old.exists() && !(old.isFile() && old.isWritable())) {
      throw Error(CannotReplaceFile(path_));
    }
  } catch (const Error& error) {
    GiveUp(error.Message());
  }
}

TExcelExport::~TExcelExport() {
  if (std::uncaught_exceptions() == failures_at_start_) Close();
}

void TExcelExport::AddColumn(const QString& column, XlsType type) {
  if (workbook_ || columns_.size() == kMostColumns) return;
  columns_.push_back({sheet_, CleanColumnName(column).toUpper(), {}, type});
}

void TExcelExport::SetValue(const QString& column, const QString& value) {
  const QString name = CleanColumnName(column).toUpper();
  const auto found = std::ranges::find_if(
      columns_, [&](const XLSRecord& slot) { return slot.sheet == sheet_ && slot.name == name; });
  if (found != columns_.end()) found->value = value;
}

void TExcelExport::SetValue(const QString& column, double value) {
  // Without an exponent, which the shortest form gives to what a sum of cents leaves over.
  static const QRegularExpression kTrailingZeros("\\.?0+$");
  const QString text = QString::number(value, 'f', kSoundDecimals).remove(kTrailingZeros);
  SetValue(column, text == "-0" ? "0" : text);
}

void TExcelExport::WriteRowToSheet(const QString& sheet) {
  sheet_ = sheet.isEmpty() ? kDefaultSheet : sheet;
  WriteRow();
}

void TExcelExport::WriteRow() {
  if (finished_) return;
  try {
    if (!workbook_) StartSheet();
    const std::optional<QVariantList> row = TakeRow();
    if (!row) return;
    ++rows_;
    for (int i = 0; i < row->size(); ++i) workbook_->Set(rows_, i, row->at(i));
  } catch (const Error& error) {
    GiveUp(error.Message());
  }
}

void TExcelExport::StartSheet() {
  std::erase_if(columns_, [&](const XLSRecord& slot) { return slot.sheet != sheet_; });
  if (columns_.empty()) throw Error("Lapai nav nevienas kolonnas.");
  workbook_.emplace(sheet_ + u'1');
  for (int i = 0; const XLSRecord& slot : columns_) {
    workbook_->SetColumnWidth(i, std::max<qsizetype>(slot.name.size() + 4, kNarrowestColumn));
    workbook_->Set(0, i++, slot.name, {.bold = true});
  }
}

std::optional<QVariantList> TExcelExport::TakeRow() {
  QVariantList row;
  QStringList texts;
  QStringList faults;
  for (XLSRecord& slot : columns_) {
    texts << std::exchange(slot.value, {});
    if (const auto value = CellValue(texts.last(), slot.type)) {
      row << *value;
    } else {
      faults << QString("Kolonnā %1 jābūt skaitlim.").arg(slot.name);
    }
  }
  if (faults.isEmpty()) return row;
  lost_rows_ = true;
  ShowError("Kļūda ievietojot XLSX failā !\nRinda:\n" + texts.join(u';') + u'\n' +
            faults.join(u'\n'));
  return std::nullopt;
}

bool TExcelExport::Close() {
  if (!std::exchange(finished_, true)) {
    try {
      if (workbook_) {
        workbook_->Save(path_);
        saved_ = true;
      } else {
        // No row, no file: the old one is not left to be taken for this export's.
        RemoveReplaceableFile(path_);
      }
    } catch (const Error& error) {
      GiveUp(error.Message());
    }
  }
  return saved_ && !lost_rows_;
}

void TExcelExport::GiveUp(const QString& reason) {
  finished_ = true;
  ShowError(
      "Kļūda veidojot XLS failu !\nIespējams uzrādīts nekorekts katalogs.\n\nKļudas paziņojums:\n" +
      reason);
}

}  // namespace meldrux
