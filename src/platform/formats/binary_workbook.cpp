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

// Bytes read where they lie, each read within their bounds.
class Bytes {
 public:
  Bytes(QByteArrayView content, const QString& path) : content_(content), path_(path) {}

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
  QByteArrayView Slice(qsizetype offset, qsizetype size) const {
    if (offset < 0 || size < 0 || offset + size > content_.size()) {
      throw Unreadable(path_, "tas ir bojāts");
    }
    return content_.sliced(offset, size);
  }
  qsizetype Size() const { return content_.size(); }
  const QString& Path() const { return path_; }
  // The bytes where they lie, for as long as the content lives.
  QByteArray Raw(qsizetype offset, qsizetype size) const {
    const QByteArrayView slice = Slice(offset, size);
    return QByteArray::fromRawData(slice.data(), slice.size());
  }

 private:
  QByteArrayView content_;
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

  // The stream of that name, or none. One larger than a part of a workbook may be is refused
  // before it is read.
  std::optional<QByteArray> Stream(const QString& name) const {
    const auto entry = streams_.find(name.toLower());
    if (entry == streams_.end()) return std::nullopt;
    const auto [start, size] = entry->second;
    if (size > workbook_limits::kPartBytes) {
      throw Unreadable(file_.Path(), QString("tā daļa %1 ir lielāka par %2 MB")
                                         .arg(name)
                                         .arg(workbook_limits::kPartBytes >> 20));
    }
    if (size < mini_cutoff_) {
      return Chain(Bytes(mini_stream_, file_.Path()), mini_table_, mini_sector_size_, start, size);
    }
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
    // No chain holds more than the file.
    if (size > from.Size()) throw Unreadable(from.Path(), "tas ir bojāts");
    // A program writes a stream in sectors one after another: it is read where it lies, not
    // joined into a copy, which would hold a large workbook twice over.
    if (size > 0) {
      quint32 sector = start;
      qsizetype covered = sector_size;
      while (covered < size && sector < table.size() && table[sector] == sector + 1) {
        ++sector;
        covered += sector_size;
      }
      const qsizetype offset = base + qsizetype(start) * sector_size;
      if (covered >= size && start < table.size() && offset + size <= from.Size()) {
        return from.Raw(offset, size);
      }
    }
    QByteArray stream;
    if (size > 0) stream.reserve(size);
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
    stream.truncate(size);
    return stream;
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
        mini_stream_ = Chain(file_, table_, sector_size_, place.start, place.size, first_sector_);
      } else if (type == kStreamEntry) {
        if (qint64(streams_.size()) == workbook_limits::kDocumentEntries) {
          throw Unreadable(
              file_.Path(),
              QString("tajā ir vairāk nekā %1 straumju").arg(workbook_limits::kDocumentEntries));
        }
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
  QByteArray mini_stream_;
  std::map<QString, Place> streams_;
};

// A record of the workbook stream, read where it lies in the stream.
struct BiffRecord {
  quint16 type;
  QByteArrayView data;
};

// The records of the stream one after another, from an offset to the end of its substream.
class Records {
 public:
  Records(const QByteArray& stream, qsizetype from, const QString& path)
      : bytes_(stream, path), at_(from) {}

  // The next record, or none after the substream's end.
  std::optional<BiffRecord> Next() {
    if (ended_ || at_ + 4 > bytes_.Size()) return std::nullopt;
    const BiffRecord record{bytes_.At<quint16>(at_),
                            bytes_.Slice(at_ + 4, bytes_.At<quint16>(at_ + 2))};
    at_ += 4 + record.data.size();
    ended_ = record.type == kEof;
    return record;
  }
  // The type of the record that Next would give, or none.
  std::optional<quint16> NextType() const {
    if (ended_ || at_ + 4 > bytes_.Size()) return std::nullopt;
    return bytes_.At<quint16>(at_);
  }

 private:
  Bytes bytes_;
  qsizetype at_;
  bool ended_ = false;
};

QString Characters(const char* data, int count, bool wide) {
  if (wide) return QString::fromUtf16(reinterpret_cast<const char16_t*>(data), count);
  return QString::fromLatin1(data, count);
}

// Reads across a record and the continuation records after it, as the shared strings need: each
// continuation record is taken as the reading reaches it, where it lies, so that however many
// follow, none is held but the one read.
class Segments {
 public:
  Segments(QByteArrayView first, Records& records, const QString& path)
      : part_(first), records_(records), path_(path) {}

  bool AtEnd() { return !SkipEmpty(); }

  template <class T>
  T Read() {
    char bytes[sizeof(T)];
    for (char& byte : bytes) byte = Byte();
    return qFromLittleEndian<T>(bytes);
  }
  void Skip(qsizetype count) {
    while (count > 0) {
      if (!SkipEmpty()) throw Unreadable(path_, "tas ir bojāts");
      const qsizetype here = std::min(count, part_.size() - at_);
      at_ += here;
      count -= here;
    }
  }

  // A string's characters; one that goes on in the next record has its width told there anew.
  QString Text(int count, bool wide) {
    QString text;
    while (count > 0) {
      if (at_ >= part_.size()) {
        if (!NextPart()) throw Unreadable(path_, "tas ir bojāts");
        wide = (Byte() & 1) != 0;
      }
      const int width = wide ? 2 : 1;
      const int here = std::min<qsizetype>(count, (part_.size() - at_) / width);
      if (here == 0) throw Unreadable(path_, "tas ir bojāts");
      text += Characters(part_.constData() + at_, here, wide);
      at_ += qsizetype(here) * width;
      count -= here;
    }
    return text;
  }

 private:
  // The continuation record after this one, if any.
  bool NextPart() {
    if (records_.NextType() != kContinue) return false;
    part_ = records_.Next()->data;
    at_ = 0;
    return true;
  }
  // Passes the records read to their ends; false when no byte is left.
  bool SkipEmpty() {
    while (at_ >= part_.size()) {
      if (!NextPart()) return false;
    }
    return true;
  }
  char Byte() {
    if (!SkipEmpty()) throw Unreadable(path_, "tas ir bojāts");
    return part_[at_++];
  }

  QByteArrayView part_;
  Records& records_;
  const QString& path_;
  qsizetype at_ = 0;
};

// A string with a two-byte length, as one record holds it.
QString UnicodeString(const Bytes& data, qsizetype at, bool short_length = false) {
  const int count = short_length ? data.At<quint8>(at) : data.At<quint16>(at);
  at += short_length ? 1 : 2;
  const bool wide = (data.At<quint8>(at) & 1) != 0;
  return Characters(data.Slice(at + 1, qsizetype(count) * (wide ? 2 : 1)).data(), count, wide);
}

// The table of shared strings, from its record and the continuation records after it: each a cell
// of its text, looked at once for all the cells that show it.
std::vector<SheetCell> SharedStrings(const BiffRecord& sst, Records& records, SheetReading& reading,
                                     const QString& path) {
  const Bytes head(sst.data, path);
  const quint32 count = head.At<quint32>(4);
  // The count the table claims is refused before its texts are read.
  if (count > workbook_limits::kSharedStrings) {
    throw Unreadable(
        path, QString("tajā ir vairāk nekā %1 dažādu tekstu").arg(workbook_limits::kSharedStrings));
  }
  Segments in(head.Slice(8, sst.data.size() - 8), records, path);
  std::vector<SheetCell> strings;
  for (quint32 i = 0; i < count && !in.AtEnd(); ++i) {
    const quint16 length = in.Read<quint16>();
    const quint8 flags = in.Read<quint8>();
    const quint16 runs = (flags & 0x08) ? in.Read<quint16>() : 0;
    const quint32 extended = (flags & 0x04) ? in.Read<quint32>() : 0;
    reading.CheckTextLength(length);
    strings.push_back(reading.SharedText(in.Text(length, (flags & 1) != 0)));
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
  SheetBuilder(SheetReading& reading, const std::vector<bool>& date_styles, bool from_1904,
               const QString& path)
      : reading_(reading), date_styles_(date_styles), from_1904_(from_1904), path_(path) {}

  void Put(int row, int column, SheetCell cell) {
    Reach(row, column);
    cell.column = column;
    reading_.PlaceCell(row, std::move(cell));
  }
  void Number(int row, int column, int style, double value) {
    // A spreadsheet program saves an error, not a number that is none or infinite.
    if (!std::isfinite(value)) throw Unreadable(path_, "tas ir bojāts");
    const bool is_date = style >= 0 && style < int(date_styles_.size()) && date_styles_[style];
    Put(row, column, NumberCell(value, is_date, from_1904_));
  }
  // A text of the table of shared strings, counted and looked at there.
  void SharedText(int row, int column, const SheetCell& text) { Put(row, column, text); }
  // A text of the cell's own.
  void Text(int row, int column, const QString& text) { Put(row, column, reading_.OwnText(text)); }
  void Error(int row, int column, quint8 code) {
    // An error's name is the format's, not a text the workbook keeps.
    Put(row, column, reading_.sheet.texts->OwnCell(ErrorName(code), SheetCell::Kind::Error));
  }
  void NoResult(int row, int column) { Put(row, column, {.kind = SheetCell::Kind::NoResult}); }
  // An empty cell, that counts in the sheet's width only.
  void Blank(int row, int column) { Put(row, column, {}); }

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

  SheetReading& reading_;
  const std::vector<bool>& date_styles_;
  bool from_1904_;
  const QString& path_;
};

// Whether the formula's last step can only give a number, a truth value or an error: then an empty
// text saved as its result is no result at all, but what a program that does not work formulas out
// leaves in its place. A formula that ends in a reference, a name or a function may give any value.
bool GivesNoText(QByteArrayView tokens) {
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

void ReadCells(Records& records, const std::vector<SheetCell>& strings, SheetBuilder& out,
               const QString& path) {
  // The cell whose text the next STRING record is, row and column; none when the row is -1.
  std::pair<int, int> formula_string{-1, 0};
  while (const std::optional<BiffRecord> next = records.Next()) {
    const BiffRecord& record = *next;
    const Bytes data(record.data, path);
    // A formula's text comes in the next STRING record, after any records of shared formulas.
    if (IsCellRecord(record.type)) formula_string.first = -1;
    if (record.type == kEof) break;
    const auto row = [&] { return int(data.At<quint16>(0)); };
    const auto column = [&] { return int(data.At<quint16>(2)); };
    const auto style = [&] { return int(data.At<quint16>(4)); };
    switch (record.type) {
      case kLabelSst: {
        // An index the table has not is no text, and would be read as none.
        const quint32 index = data.At<quint32>(6);
        if (index >= strings.size()) throw Unreadable(path, "tas ir bojāts");
        out.SharedText(row(), column(), strings[index]);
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
        for (int i = 0; i < (record.data.size() - 6) / 2; ++i) out.Blank(row(), column() + i);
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
        if (formula_string.first >= 0)
          out.Text(formula_string.first, formula_string.second, UnicodeString(data, 0));
        formula_string.first = -1;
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

  Records globals(*stream, 0, path);
  const std::optional<BiffRecord> bof = globals.Next();
  if (!bof || bof->type != kBof || bof->data.size() < 2 ||
      qFromLittleEndian<quint16>(bof->data.data()) != kBiff8) {
    throw Unreadable(path, "darba burtnīca ir pārāk veca formāta");
  }

  SheetReading reading(path);
  const auto too_many = [&](qint64 most, const char* what) {
    return Unreadable(path, QString("tajā ir vairāk nekā %1 %2").arg(most).arg(what));
  };
  bool from_1904 = false;
  std::map<int, bool> own_formats;  // Whether each shows a date.
  qint64 formats = 0;
  std::vector<int> style_formats;
  std::vector<SheetCell> strings;
  std::optional<std::pair<quint32, QString>> first_sheet;
  while (const std::optional<BiffRecord> record = globals.Next()) {
    const Bytes data(record->data, path);
    switch (record->type) {
      case kDateMode:
        from_1904 = data.At<quint16>(0) == 1;
        break;
      case kFormat: {
        // Every record counts, the same number given again too, before its code is looked at;
        // each is looked at once, as thousands of styles may show one.
        if (++formats > workbook_limits::kNumberFormats) {
          throw too_many(workbook_limits::kNumberFormats, "skaitļu formātu");
        }
        if (data.At<quint16>(2) > workbook_limits::kNameCharacters) throw FormatTooLong(path);
        const int id = data.At<quint16>(0);
        own_formats[id] = IsDateFormat(id, UnicodeString(data, 2));
        break;
      }
      case kXf:
        if (qint64(style_formats.size()) == workbook_limits::kCellStyles) {
          throw too_many(workbook_limits::kCellStyles, "šūnu stilu");
        }
        style_formats.push_back(data.At<quint16>(2));
        break;
      case kSst:
        strings = SharedStrings(*record, globals, reading, path);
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
  SheetBuilder builder(reading, date_styles, from_1904, path);
  reading.sheet.name = first_sheet->second;
  Records cells(*stream, first_sheet->first, path);
  ReadCells(cells, strings, builder, path);
  return reading.Finish();
}

}  // namespace meldrux::workbook
