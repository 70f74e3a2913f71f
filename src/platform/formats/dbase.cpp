#include "platform/formats/dbase.h"

#include <QtEndian>
#include <algorithm>

#include "platform/formats/windows1257.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr char kVersion = 0x03;  // dBASE III, without a memo file
// The language driver's mark of code page 1257, so that readers know the letters.
constexpr char kBalticWindows = static_cast<char>(0xCC);
constexpr char kEndOfHeader = 0x0D;
constexpr char kEndOfFile = 0x1A;
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;

// The first byte of a dBASE table of any version, with or without a memo file.
bool IsTableVersion(uchar version) {
  constexpr uchar kVersions[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43,
                                 0x63, 0x83, 0x8B, 0x8E, 0xCB, 0xF5, 0xFB};
  return std::ranges::find(kVersions, version) != std::end(kVersions);
}

void Append16(QByteArray& bytes, int value) {
  const quint16 little = qToLittleEndian(static_cast<quint16>(value));
  bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void Append32(QByteArray& bytes, int value) {
  const quint32 little = qToLittleEndian(static_cast<quint32>(value));
  bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray Padded(QByteArray bytes, int width, bool right_aligned = false) {
  if (bytes.size() > width) bytes.truncate(width);
  const QByteArray blanks(width - bytes.size(), ' ');
  return right_aligned ? blanks + bytes : bytes + blanks;
}

}  // namespace

DbaseTable::DbaseTable(std::vector<DbaseField> fields) : fields_(std::move(fields)) {
  for (DbaseField& field : fields_) {
    if (field.type == DbaseField::Date) field.width = 8;
    if (field.name.size() > 10 || field.width < 1 || field.width > 254) {
      throw Error("dBASE laukam nav derīga nosaukuma vai platuma: " + field.name);
    }
    record_length_ += field.width;
  }
}

QByteArray DbaseTable::FieldBytes(const DbaseField& field, const QVariant& value) const {
  if (!value.isValid() || value.isNull()) return QByteArray(field.width, ' ');
  switch (field.type) {
    case DbaseField::Date:
      return value.toDate().isValid() ? value.toDate().toString("yyyyMMdd").toLatin1()
                                      : QByteArray(8, ' ');
    case DbaseField::Number: {
      const QByteArray digits = QByteArray::number(value.toDouble(), 'f', field.decimals);
      if (digits.size() > field.width) {
        throw Error(QString("Skaitlis %1 neietilpst dBASE laukā %2.")
                        .arg(QString::fromLatin1(digits), field.name));
      }
      return Padded(digits, field.width, /*right_aligned=*/true);
    }
    case DbaseField::Text:
      break;
  }
  return Padded(ToWindows1257(value.toString()), field.width);
}

void DbaseTable::AddRecord(const std::vector<QVariant>& values) {
  QByteArray record(" ");  // not deleted
  record.reserve(record_length_);
  for (size_t i = 0; i < fields_.size(); ++i) {
    record += FieldBytes(fields_[i], i < values.size() ? values[i] : QVariant());
  }
  records_.push_back(std::move(record));
}

QByteArray DbaseTable::Bytes(QDate updated) const {
  const int header_length = kHeaderSize + kDescriptorSize * static_cast<int>(fields_.size()) + 1;
  QByteArray bytes;
  bytes.reserve(header_length + record_length_ * RecordCount() + 1);
  bytes += kVersion;
  bytes += static_cast<char>(updated.year() - 1900);
  bytes += static_cast<char>(updated.month());
  bytes += static_cast<char>(updated.day());
  Append32(bytes, RecordCount());
  Append16(bytes, header_length);
  Append16(bytes, record_length_);
  QByteArray reserved(20, '\0');
  reserved[17] = kBalticWindows;
  bytes += reserved;

  for (const DbaseField& field : fields_) {
    QByteArray descriptor = field.name.toUpper().toLatin1().leftJustified(11, '\0', true);
    descriptor += static_cast<char>(field.type);
    descriptor += QByteArray(4, '\0');
    descriptor += static_cast<char>(field.width);
    descriptor += static_cast<char>(field.decimals);
    descriptor += QByteArray(14, '\0');
    bytes += descriptor;
  }
  bytes += kEndOfHeader;
  for (const QByteArray& record : records_) bytes += record;
  bytes += kEndOfFile;
  return bytes;
}

DbaseRecords DbaseRecords::Parse(const QString& path, const QByteArray& bytes,
                                 const DbaseFieldChoice& choice) {
  // Any other file, a workbook given the table's name say, is told apart by its first byte and by
  // the field list's end mark, before its bytes are taken for a header; a field of no width, or
  // fields wider than the records, are no table's either.
  const auto foreign = [&] { throw Error(QString("Fails %1 nav dBASE tabula.").arg(path)); };
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  if (bytes.size() < kHeaderSize + 1 || !IsTableVersion(data[0])) foreign();
  DbaseRecords table;
  table.path_ = path;
  table.bytes_ = bytes;
  const qint64 record_count = qFromLittleEndian<quint32>(data + 4);
  table.header_length_ = qFromLittleEndian<quint16>(data + 8);
  table.record_length_ = qFromLittleEndian<quint16>(data + 10);
  if (table.header_length_ > bytes.size()) throw Unreadable(path, "tas ir bojāts");
  if (table.record_length_ < 1) foreign();

  int offset = 1;  // The deletion mark comes first.
  int at = kHeaderSize;
  for (; at + kDescriptorSize <= table.header_length_ && bytes[at] != kEndOfHeader;
       at += kDescriptorSize) {
    QByteArray name = bytes.mid(at, 11);
    name.truncate(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    DbaseField field{.name = QString::fromLatin1(name).trimmed(),
                     .type = static_cast<DbaseField::Type>(bytes[at + 11]),
                     .width = data[at + 16],
                     .decimals = data[at + 17]};
    if (field.width == 0) foreign();
    const bool chosen = (choice.first && at == kHeaderSize) ||
                        std::ranges::any_of(choice.names, [&](const QString& wanted) {
                          return wanted.compare(field.name, Qt::CaseInsensitive) == 0;
                        });
    if (chosen) {
      table.offsets_.push_back(offset);
      table.fields_.push_back(std::move(field));
    }
    offset += data[at + 16];
  }
  if (at >= table.header_length_ || bytes[at] != kEndOfHeader) foreign();
  if (offset > table.record_length_) foreign();

  // A record cut short at the file's end is left out with those after it.
  const qint64 whole = (bytes.size() - table.header_length_) / table.record_length_;
  const qint64 records = std::min(record_count, whole);
  if (records > kDbaseRecords) {
    throw Unreadable(path, QString("tajā ir vairāk nekā %1 ierakstu").arg(kDbaseRecords));
  }
  for (qint64 record = 0; record < records; ++record) {
    if (bytes[table.header_length_ + record * table.record_length_] == '*') continue;
    table.records_.push_back(static_cast<quint32>(record));
  }
  return table;
}

int DbaseRecords::FieldIndex(const QString& name) const {
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  }
  return -1;
}

void DbaseRecords::RequireField(const QString& name) const {
  if (!HasField(name)) throw Error(QString("dBASE tabulā %1 nav lauka \"%2\".").arg(path_, name));
}

QString DbaseRecords::Text(int record, const QString& field) const {
  const int index = FieldIndex(field);
  if (index < 0) RequireField(field);
  return Text(record, index);
}

QString DbaseRecords::Text(int record, int field) const {
  const qint64 start = header_length_ + qint64(records_[record]) * record_length_ + offsets_[field];
  return FromWindows1257(QByteArrayView(bytes_).sliced(start, fields_[field].width)).trimmed();
}

}  // namespace meldrux
