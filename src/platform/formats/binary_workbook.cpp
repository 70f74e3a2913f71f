#include "platform/formats/binary_workbook.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/host/error.h"

namespace meldrux::workbook {
namespace {

// The compound document: a file system of sectors, chained by the allocation table.
constexpr char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr int kHeaderSize = 512;
constexpr int kHeaderTableEntries = 109;
constexpr int kDirectoryEntrySize = 128;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;

// Records of the workbook stream.
enum Record : quint16 {
  kFormula = 0x0006,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kContinue = 0x003C,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kMulBlank = 0x00BE,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kBlank = 0x0201,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kFormat = 0x041E,
  kBof = 0x0809,
};
constexpr quint16 kBiff8 = 0x0600;
constexpr quint8 kWorksheet = 0;

class Bytes {
 public:
  Bytes(const QByteArray& content, const QString& path) : content_(content), path_(path) {}

  template <class T>
  T At(qsizetype offset) const {
    if (offset < 0 || offset + qsizetype(sizeof(T)) > content_.size()) {
      throw Unreadable(path_, "tas ir bojāts");
    }
    T value;
    // The optimiser follows an empty QByteArray to its one shared byte and takes every read for a
    // read of that; the bounds are checked above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    std::memcpy(&value, content_.constData() + offset, sizeof value);
#pragma GCC diagnostic pop
    return qFromLittleEndian(value);
  }
  QByteArray Slice(qsizetype offset, qsizetype size) const {
    if (offset < 0 || size < 0 || offset + size > content_.size()) {
      throw Unreadable(path_, "tas ir bojāts");
    }
    return content_.mid(offset, size);
  }
  qsizetype Size() const { return content_.size(); }
  const QString& Path() const { return path_; }

 private:
  const QByteArray& content_;
  const QString& path_;
};

class CompoundDocument {
 public:
  CompoundDocument(const QByteArray& content, const QString& path) : file_(content, path) {
    // Sizes of 512 and 4096 bytes are written; the shifts are checked before they are made.
    const quint16 sector_shift = file_.At<quint16>(0x1E);
    const quint16 mini_shift = file_.At<quint16>(0x20);
    if (sector_shift < 7 || sector_shift > 12 || mini_shift > sector_shift) {
      throw Unreadable(path, "tas ir bojāts");
    }
    sector_size_ = 1 << sector_shift;
    mini_sector_size_ = 1 << mini_shift;
    // The header fills the first sector, however large the sectors are.
    first_sector_ = std::max(kHeaderSize, sector_size_);
    mini_cutoff_ = file_.At<quint32>(0x38);
    ReadAllocationTable();
    ReadDirectory();
  }

  // The stream of that name, or none.
  std::optional<QByteArray> Stream(const QString& name) const {
    const auto entry = streams_.find(name.toLower());
    if (entry == streams_.end()) return std::nullopt;
    const auto [start, size] = entry->second;
    if (size < mini_cutoff_)
      return Chain(mini_stream_, mini_table_, mini_sector_size_, start, size);
    return Chain(file_, table_, sector_size_, start, size, first_sector_);
  }

 private:
  struct Place {
    quint32 start;
    quint32 size;
  };

  qsizetype SectorOffset(quint32 sector) const {
    return first_sector_ + qsizetype(sector) * sector_size_;
  }

  // The sectors of a chain, joined and cut to the stream's size; the whole chain for a size of -1.
  static QByteArray Chain(const Bytes& from, const std::vector<quint32>& table, int sector_size,
                          quint32 start, qsizetype size, qsizetype base = 0) {
    if (size == 0) return {};
    QByteArray stream;
    for (quint32 sector = start; sector != kEndOfChain && (size < 0 || stream.size() < size);) {
      if (sector >= table.size()) throw Unreadable(from.Path(), "tas ir bojāts");
      stream += from.Slice(
          base + qsizetype(sector) * sector_size,
          std::min<qsizetype>(sector_size, from.Size() - base - qsizetype(sector) * sector_size));
      sector = table[sector];
      if (stream.size() > from.Size()) throw Unreadable(from.Path(), "tas ir bojāts");
    }
    if (size < 0) return stream;
    if (stream.size() < size) throw Unreadable(from.Path(), "tas ir bojāts");
    return stream.left(size);
  }

  void ReadAllocationTable() {
    std::vector<quint32> table_sectors;
    for (int i = 0; i < kHeaderTableEntries; ++i) {
      const quint32 sector = file_.At<quint32>(0x4C + 4 * i);
      if (sector != kFreeSector && sector != kEndOfChain) table_sectors.push_back(sector);
    }
    const int per_sector = sector_size_ / 4;
    quint32 more = file_.At<quint32>(0x44);
    // No more sectors of the table than the file has sectors, whatever the header says.
    const qsizetype most = file_.Size() / sector_size_;
    for (qsizetype left = std::min<qsizetype>(file_.At<quint32>(0x48), most);
         left > 0 && more < kEndOfChain - 16; --left) {
      for (int i = 0; i < per_sector - 1; ++i) {
        const quint32 sector = file_.At<quint32>(SectorOffset(more) + 4 * i);
        if (sector != kFreeSector && sector != kEndOfChain) table_sectors.push_back(sector);
      }
      more = file_.At<quint32>(SectorOffset(more) + 4 * (per_sector - 1));
    }
    // Each sector of the table is one of the file's: a header or a chain that names more, or the
    // same ones again, would have the table fill memory many times the file's size.
    if (qsizetype(table_sectors.size()) > most) throw Unreadable(file_.Path(), "tas ir bojāts");
    for (const quint32 sector : table_sectors) {
      for (int i = 0; i < per_sector; ++i)
        table_.push_back(file_.At<quint32>(SectorOffset(sector) + 4 * i));
    }
  }

  void ReadDirectory() {
    const QByteArray directory =
        Chain(file_, table_, sector_size_, file_.At<quint32>(0x30), -1, first_sector_);
    const Bytes entries(directory, file_.Path());
    for (qsizetype at = 0; at + kDirectoryEntrySize <= directory.size();
         at += kDirectoryEntrySize) {
      const quint8 type = entries.At<quint8>(at + 0x42);
      const int name_bytes = std::clamp<int>(entries.At<quint16>(at + 0x40), 2, 64);
      const QString name = QString::fromUtf16(
          reinterpret_cast<const char16_t*>(directory.constData() + at), name_bytes / 2 - 1);
      const Place place{entries.At<quint32>(at + 0x74), entries.At<quint32>(at + 0x78)};
      // The first entry is the root, and holds the small streams; one further on that calls
      // itself so would have its chain read again for every such entry.
      if (type == kRootEntry && at == 0) {
        mini_stream_content_ =
            Chain(file_, table_, sector_size_, place.start, place.size, first_sector_);
      } else if (type == kStreamEntry) {
        streams_.emplace(name.toLower(), place);
      }
    }
    // The small streams live in the mini stream, chained by their own table.
    const QByteArray mini_table =
        Chain(file_, table_, sector_size_, file_.At<quint32>(0x3C),
              qsizetype(file_.At<quint32>(0x40)) * sector_size_, first_sector_);
    for (qsizetype at = 0; at + 4 <= mini_table.size(); at += 4) {
      mini_table_.push_back(qFromLittleEndian<quint32>(mini_table.constData() + at));
    }
  }

  Bytes file_;
  int sector_size_ = 512;
  int first_sector_ = kHeaderSize;
  int mini_sector_size_ = 64;
  quint32 mini_cutoff_ = 4096;
  std::vector<quint32> table_;
  std::vector<quint32> mini_table_;
  QByteArray mini_stream_content_;
  Bytes mini_stream_{mini_stream_content_, file_.Path()};
  std::map<QString, Place> streams_;
};

// The records' data, each with its type; the continuation records stay apart, as their borders
// matter in the shared strings.
struct BiffRecord {
  quint16 type;
  QByteArray data;
};

std::vector<BiffRecord> Records(const QByteArray& stream, qsizetype from, const QString& path) {
  std::vector<BiffRecord> records;
  const Bytes bytes(stream, path);
  for (qsizetype at = from; at + 4 <= stream.size();) {
    const quint16 type = bytes.At<quint16>(at);
    const quint16 size = bytes.At<quint16>(at + 2);
    records.push_back({type, bytes.Slice(at + 4, size)});
    at += 4 + size;
    if (type == kEof) break;
  }
  return records;
}

QString Characters(const char* data, int count, bool wide) {
  if (wide) return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), count);
  return QString::fromLatin1(data, count);
}

// Reads across a record and the continuation records after it, as the shared strings need.
class Segments {
 public:
  Segments(std::vector<QByteArray> parts, const QString& path)
      : parts_(std::move(parts)), path_(path) {}

  bool AtEnd() {
    SkipEmpty();
    return part_ >= parts_.size();
  }

  template <class T>
  T Read() {
    char bytes[sizeof(T)];
    for (char& byte : bytes) byte = Byte();
    return qFromLittleEndian<T>(bytes);
  }
  void Skip(qsizetype count) {
    for (qsizetype i = 0; i < count; ++i) Byte();
  }

  // A string's characters; one that goes on in the next record has its width told there anew.
  QString Text(int count, bool wide) {
    QString text;
    while (count > 0) {
      if (at_ >= parts_.at(part_).size()) {
        ++part_;
        at_ = 0;
        if (part_ >= parts_.size()) throw Unreadable(path_, "tas ir bojāts");
        wide = (Byte() & 1) != 0;
      }
      const int width = wide ? 2 : 1;
      const int here = std::min<qsizetype>(count, (parts_[part_].size() - at_) / width);
      if (here == 0) throw Unreadable(path_, "tas ir bojāts");
      text += Characters(parts_[part_].constData() + at_, here, wide);
      at_ += qsizetype(here) * width;
      count -= here;
    }
    return text;
  }

 private:
  void SkipEmpty() {
    while (part_ < parts_.size() && at_ >= parts_[part_].size()) {
      ++part_;
      at_ = 0;
    }
  }
  char Byte() {
    SkipEmpty();
    if (part_ >= parts_.size()) throw Unreadable(path_, "tas ir bojāts");
    return parts_[part_][at_++];
  }

  std::vector<QByteArray> parts_;
  const QString& path_;
  size_t part_ = 0;
  qsizetype at_ = 0;
};

// A string with a two-byte length, as one record holds it.
QString UnicodeString(const Bytes& data, qsizetype at, bool short_length = false) {
  const int count = short_length ? data.At<quint8>(at) : data.At<quint16>(at);
  at += short_length ? 1 : 2;
  const bool wide = (data.At<quint8>(at) & 1) != 0;
  return Characters(data.Slice(at + 1, qsizetype(count) * (wide ? 2 : 1)).constData(), count, wide);
}

std::vector<QString> SharedStrings(const std::vector<BiffRecord>& records, size_t sst,
                                   const QString& path) {
  std::vector<QByteArray> parts{records[sst].data.mid(8)};
  qsizetype bytes = parts.front().size();
  for (size_t next = sst + 1; next < records.size() && records[next].type == kContinue; ++next) {
    parts.push_back(records[next].data);
    bytes += parts.back().size();
  }
  const quint32 count = Bytes(records[sst].data, path).At<quint32>(4);
  // The count the table claims is refused before its texts are read.
  if (count > workbook_limits::kSharedStrings) {
    throw Unreadable(
        path, QString("tajā ir vairāk nekā %1 dažādu tekstu").arg(workbook_limits::kSharedStrings));
  }
  Segments in(std::move(parts), path);
  std::vector<QString> strings;
  // Each text takes three bytes at least.
  strings.reserve(std::min<qsizetype>(count, bytes / 3));
  for (quint32 i = 0; i < count && !in.AtEnd(); ++i) {
    const quint16 length = in.Read<quint16>();
    const quint8 flags = in.Read<quint8>();
    const quint16 runs = (flags & 0x08) ? in.Read<quint16>() : 0;
    const quint32 extended = (flags & 0x04) ? in.Read<quint32>() : 0;
    strings.push_back(in.Text(length, (flags & 1) != 0));
    in.Skip(qsizetype(runs) * 4 + extended);
  }
  return strings;
}

double RkValue(quint32 rk) {
  double value = 0;
  if (rk & 0x02) {
    value = static_cast<qint32>(rk) >> 2;
  } else {
    const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100 : value;
}

class SheetBuilder {
 public:
  SheetBuilder(const std::vector<bool>& date_styles, bool from_1904, const QString& path)
      : date_styles_(date_styles), from_1904_(from_1904), path_(path) {}

  void Put(int row, int column, SheetCell cell) {
    Reach(row, column);
    cell.column = column;
    PlaceCell(sheet, row, std::move(cell));
  }
  void Number(int row, int column, int style, double value) {
    // A spreadsheet program saves an error, not a number that is none or infinite.
    if (!std::isfinite(value)) throw Unreadable(path_, "tas ir bojāts");
    const bool is_date = style >= 0 && style < int(date_styles_.size()) && date_styles_[style];
    Put(row, column, NumberCell(value, is_date, from_1904_));
  }
  void Text(int row, int column, const QString& text) {
    Put(row, column, {.kind = SheetCell::Kind::Text, .text = text});
  }
  void Error(int row, int column, quint8 code) {
    Put(row, column, {.kind = SheetCell::Kind::Error, .text = ErrorName(code)});
  }
  void NoResult(int row, int column) { Put(row, column, {.kind = SheetCell::Kind::NoResult}); }
  // An empty cell, that counts in the sheet's width only.
  void Blank(int row, int column) {
    Reach(row, column);
    sheet.width = std::max(sheet.width, column + 1);
  }

  SheetRows sheet;

 private:
  // The rows are numbered in two bytes, and so always within the grid; the columns are not.
  void Reach(int row, int column) const {
    if (column >= workbook_limits::kXlsColumns) {
      throw Unreadable(path_,
                       OutsideTheGrid("šūna " + CellName(row, column), workbook_limits::kXlsColumns,
                                      workbook_limits::kXlsRows));
    }
  }

  // Empty for a code that no program writes.
  static QString ErrorName(quint8 code) {
    switch (code) {
      case 0x00:
        return "#NULL!";
      case 0x07:
        return "#DIV/0!";
      case 0x0F:
        return "#VALUE!";
      case 0x17:
        return "#REF!";
      case 0x1D:
        return "#NAME?";
      case 0x24:
        return "#NUM!";
      case 0x2A:
        return "#N/A";
      default:
        return {};
    }
  }

  const std::vector<bool>& date_styles_;
  bool from_1904_;
  const QString& path_;
};

// Whether the formula's last step can only give a number, a truth value or an error: then an empty
// text saved as its result is no result at all, but what a program that does not work formulas out
// leaves in its place. A formula that ends in a reference, a name or a function may give any value.
bool GivesNoText(const QByteArray& tokens) {
  enum class Gives { Anything, NoText, Text } gives = Gives::Anything;
  for (qsizetype at = 0; at < tokens.size();) {
    const auto token = quint8(tokens[at++]);
    qsizetype size = 0;
    if (token >= 0x20 && token < 0x80) {
      // Operands of a class: references, names, functions, arrays.
      static const std::map<quint8, qsizetype> kSizes = {
          {0x20, 7}, {0x21, 2}, {0x22, 3},  {0x23, 4}, {0x24, 4}, {0x25, 8}, {0x26, 6},
          {0x27, 6}, {0x28, 6}, {0x29, 2},  {0x2A, 4}, {0x2B, 8}, {0x2C, 4}, {0x2D, 8},
          {0x39, 6}, {0x3A, 6}, {0x3B, 10}, {0x3C, 6}, {0x3D, 10}};
      const auto known = kSizes.find(quint8((token & 0x1F) | 0x20));
      if (known == kSizes.end()) return false;
      size = known->second;
      gives = Gives::Anything;
    } else if (token == 0x08 || token == 0x17) {
      // Joining texts, or a text.
      if (token == 0x17) {
        if (at + 2 > tokens.size()) return false;
        size = 2 + qsizetype(quint8(tokens[at])) * ((tokens[at + 1] & 1) ? 2 : 1);
      }
      gives = Gives::Text;
    } else if ((token >= 0x03 && token <= 0x0E) || (token >= 0x12 && token <= 0x14)) {
      gives = Gives::NoText;  // Arithmetic and comparisons.
    } else if (token >= 0x1C && token <= 0x1F) {
      size = token == 0x1C || token == 0x1D ? 1 : token == 0x1E ? 2 : 8;
      gives = Gives::NoText;  // An error, a truth value, a number.
    } else if (token == 0x19) {
      if (at + 3 > tokens.size()) return false;
      const auto options = quint8(tokens[at]);
      const auto data = qsizetype(qFromLittleEndian<quint16>(tokens.constData() + at + 1));
      size = 3 + ((options & 0x04) ? 2 * (data + 1) : 0);
      if (options & 0x10) gives = Gives::NoText;  // A sum.
    } else if (token != 0x15) {
      return false;  // Any other, and a shared formula's reference, may give anything.
    }
    at += size;
  }
  return gives == Gives::NoText;
}

bool IsCellRecord(quint16 type) {
  switch (type) {
    case kFormula:
    case kMulRk:
    case kMulBlank:
    case kLabelSst:
    case kBlank:
    case kNumber:
    case kLabel:
    case kBoolErr:
    case kRk:
      return true;
    default:
      return false;
  }
}

void ReadCells(const std::vector<BiffRecord>& records, const std::vector<QString>& strings,
               SheetBuilder& out, const QString& path) {
  std::optional<std::pair<int, int>> formula_string;  // The cell whose text the next STRING is.
  for (const BiffRecord& record : records) {
    const Bytes data(record.data, path);
    // A formula's text comes in the next STRING record, after any records of shared formulas.
    if (IsCellRecord(record.type)) formula_string.reset();
    if (record.type == kEof) break;
    const auto row = [&] { return int(data.At<quint16>(0)); };
    const auto column = [&] { return int(data.At<quint16>(2)); };
    const auto style = [&] { return int(data.At<quint16>(4)); };
    switch (record.type) {
      case kLabelSst: {
        // An index the table has not is no text, and would be read as none.
        const quint32 index = data.At<quint32>(6);
        if (index >= strings.size()) throw Unreadable(path, "tas ir bojāts");
        out.Text(row(), column(), strings[index]);
        break;
      }
      case kLabel:
        out.Text(row(), column(), UnicodeString(data, 6));
        break;
      case kNumber:
        out.Number(row(), column(), style(), data.At<double>(6));
        break;
      case kRk:
        out.Number(row(), column(), style(), RkValue(data.At<quint32>(6)));
        break;
      case kMulRk: {
        const int count = (record.data.size() - 6) / 6;
        for (int i = 0; i < count; ++i) {
          out.Number(row(), column() + i, data.At<quint16>(4 + 6 * i),
                     RkValue(data.At<quint32>(6 + 6 * i)));
        }
        break;
      }
      case kBlank:
        out.Blank(row(), column());
        break;
      case kMulBlank:
        out.Blank(row(), column() + (record.data.size() - 6) / 2 - 1);
        break;
      case kBoolErr:
        if (data.At<quint8>(7) == 0)
          out.Number(row(), column(), -1, data.At<quint8>(6));
        else
          out.Error(row(), column(), data.At<quint8>(6));
        break;
      case kFormula:
        // The stored result: a number, or a mark of what else it is.
        if (data.At<quint16>(12) != 0xFFFF) {
          out.Number(row(), column(), style(), data.At<double>(6));
        } else if (const quint8 kind = data.At<quint8>(6); kind == 0) {
          formula_string = {row(), column()};
          out.Blank(row(), column());
        } else if (kind == 1) {
          out.Number(row(), column(), -1, data.At<quint8>(8));
        } else if (kind == 2) {
          out.Error(row(), column(), data.At<quint8>(8));
        } else if (GivesNoText(data.Slice(22, data.At<quint16>(20)))) {
          out.NoResult(row(), column());
        } else {
          out.Blank(row(), column());  // An empty text.
        }
        break;
      case kString:
        if (formula_string)
          out.Text(formula_string->first, formula_string->second, UnicodeString(data, 0));
        formula_string.reset();
        break;
      default:
        break;
    }
  }
}

}  // namespace

bool IsCompoundDocument(const QByteArray& content) {
  return content.startsWith(QByteArray::fromRawData(kSignature, 8));
}

SheetRows ReadBinaryWorkbook(const QByteArray& content, const QString& path) {
  const CompoundDocument document(content, path);
  const std::optional<QByteArray> stream = document.Stream("Workbook");
  if (!stream) throw Unreadable(path, "tajā nav darba burtnīcas vai tā ir pārāk veca formāta");

  const std::vector<BiffRecord> globals = Records(*stream, 0, path);
  if (globals.empty() || globals[0].type != kBof || globals[0].data.size() < 2 ||
      qFromLittleEndian<quint16>(globals[0].data.constData()) != kBiff8) {
    throw Unreadable(path, "darba burtnīca ir pārāk veca formāta");
  }

  bool from_1904 = false;
  std::map<int, bool> own_formats;  // Whether each shows a date.
  std::vector<int> style_formats;
  std::vector<QString> strings;
  std::optional<std::pair<quint32, QString>> first_sheet;
  for (size_t i = 0; i < globals.size(); ++i) {
    const Bytes data(globals[i].data, path);
    switch (globals[i].type) {
      case kDateMode:
        from_1904 = data.At<quint16>(0) == 1;
        break;
      case kFormat: {
        // Each looked at once: thousands of styles may show one.
        const int id = data.At<quint16>(0);
        own_formats[id] = IsDateFormat(id, UnicodeString(data, 2));
        break;
      }
      case kXf:
        style_formats.push_back(data.At<quint16>(2));
        break;
      case kSst:
        strings = SharedStrings(globals, i, path);
        break;
      case kBoundSheet:
        if (!first_sheet && data.At<quint8>(5) == kWorksheet) {
          first_sheet = {data.At<quint32>(0), UnicodeString(data, 6, /*short_length=*/true)};
        }
        break;
      default:
        break;
    }
  }
  if (!first_sheet) throw Unreadable(path, "darba burtnīcā nav nevienas lapas");

  std::vector<bool> date_styles;
  for (const int format : style_formats) {
    const auto own = own_formats.find(format);
    date_styles.push_back(own == own_formats.end() ? IsDateFormat(format, QString()) : own->second);
  }
  SheetBuilder builder(date_styles, from_1904, path);
  builder.sheet.name = first_sheet->second;
  ReadCells(Records(*stream, first_sheet->first, path), strings, builder, path);
  return std::move(builder.sheet);
}

}  // namespace meldrux::workbook
