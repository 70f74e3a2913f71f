#include "platform/db/statement.h"

#include <cmath>
#include <cstring>

#include "platform/db/sql_text.h"
#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

using engine::Handle;
using engine::Status;

// What a row takes in memory as it is held: its values, and the texts and bytes they carry.
// What a row holds: its values, and apart from them the bytes of its binary blobs.
struct Held {
  qint64 bytes = 0;
  qint64 blob_bytes = 0;
};

Held HeldBy(const Row& row) {
  constexpr qint64 kBlockHeader = 16;  // of each text's or blob's own block
  Held held{.bytes = qint64(sizeof(Row)) + row.Values().size() * qint64(sizeof(QVariant))};
  for (const QVariant& value : row.Values()) {
    if (value.typeId() == QMetaType::QString) {
      held.bytes += kBlockHeader + value.toString().size() * qint64(sizeof(QChar));
    } else if (value.typeId() == QMetaType::QByteArray) {
      held.bytes += kBlockHeader;
      held.blob_bytes += value.toByteArray().size();
    }
  }
  return held;
}

// What is left of a bound, where one is set: never 0, which would set none.
qint64 Left(qint64 most, qint64 held) { return most > 0 ? std::max<qint64>(most - held, 1) : 0; }
using Firebird::IMessageMetadata;

constexpr unsigned kUtf8 = 4;  // The character set's number, and also its bytes a character.
constexpr unsigned kBlobSegment = 32 * 1024;
const QDate kDayZero(1858, 11, 17);

unsigned TypeAt(IMessageMetadata& metadata, unsigned index) {
  return metadata.getType(Status(), index) & ~1u;
}

bool IsInteger(IMessageMetadata& metadata, unsigned index) {
  const unsigned type = TypeAt(metadata, index);
  return (type == SQL_SHORT || type == SQL_LONG) && metadata.getScale(Status(), index) == 0;
}

enum class Direction { In, Out };

// The server converts for us, so each kind of value needs to be handled in one form only.
Handle<IMessageMetadata> Simplified(IMessageMetadata& described, Direction direction) {
  const Handle<Firebird::IMetadataBuilder> builder(described.getBuilder(Status()));
  for (unsigned i = 0; i < described.getCount(Status()); ++i) {
    const auto become = [&](unsigned type, unsigned length) {
      builder->setType(Status(), i, type | 1);
      builder->setLength(Status(), i, length);
      builder->setScale(Status(), i, 0);
    };
    switch (const unsigned type = TypeAt(described, i)) {
      case SQL_TEXT:
        become(direction == Direction::In ? SQL_VARYING : type, described.getLength(Status(), i));
        break;
      case SQL_SHORT:
      case SQL_LONG:
      case SQL_INT64:
      case SQL_FLOAT:
      case SQL_D_FLOAT:
        if (direction == Direction::Out && IsInteger(described, i)) {
          become(SQL_LONG, sizeof(ISC_LONG));
        } else {
          become(SQL_DOUBLE, sizeof(double));
        }
        break;
      case SQL_TYPE_DATE:
        become(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
        break;
      default:
        builder->setType(Status(), i, type | 1);
    }
  }
  return Handle<IMessageMetadata>(builder->getMetadata(Status()));
}

Column DescribeColumn(IMessageMetadata& metadata, unsigned index) {
  Column column{.name = metadata.getAlias(Status(), index),
                .type = ColumnType::Number,
                .nullable = metadata.isNullable(Status(), index) != 0,
                .table = metadata.getRelation(Status(), index),
                .origin = metadata.getField(Status(), index)};
  const unsigned type = TypeAt(metadata, index);
  const unsigned length = metadata.getLength(Status(), index);
  if (IsInteger(metadata, index) || type == SQL_BOOLEAN) {
    column.type = ColumnType::Integer;
    column.size = static_cast<int>(length);
  } else if (type == SQL_TEXT || type == SQL_VARYING) {
    column.type = ColumnType::Text;
    const bool is_utf8 = (metadata.getCharSet(Status(), index) & 0xFF) == kUtf8;
    column.size = static_cast<int>(is_utf8 ? length / kUtf8 : length);
  } else if (type == SQL_TIMESTAMP || type == SQL_TYPE_DATE) {
    column.type = ColumnType::Date;
  } else if (type == SQL_BLOB) {
    const bool is_text = metadata.getSubType(Status(), index) == isc_blob_text;
    column.type = is_text ? ColumnType::TextBlob : ColumnType::Blob;
  }
  return column;
}

QByteArray AsText(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? "T" : "F";
    case QMetaType::QByteArray:
      return value.toByteArray();
    default:
      return value.toString().toUtf8();
  }
}

std::optional<double> AsNumber(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) return ParseNumber(value.toString());
  bool is_number = false;
  const double number = value.toDouble(&is_number);
  return is_number && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

}  // namespace

Statement::Message::Message(Handle<IMessageMetadata> described)
    : metadata(std::move(described)), buffer(metadata->getMessageLength(Status())) {
  for (unsigned i = 0; i < metadata->getCount(Status()); ++i) {
    places.push_back({.type = TypeAt(*metadata, i),
                      .subtype = metadata->getSubType(Status(), i),
                      .length = metadata->getLength(Status(), i),
                      .offset = metadata->getOffset(Status(), i),
                      .null_offset = metadata->getNullOffset(Status(), i)});
  }
}

Statement::Statement(Firebird::IAttachment& attachment, Firebird::ITransaction& transaction,
                     const QString& sql)
    : attachment_(attachment), sql_(sql) {
  auto [text, names] = ToPositional(sql);
  parameter_names_ = std::move(names);
  statement_.reset(attachment.prepare(Status(), &transaction, 0, text.toUtf8().constData(),
                                      engine::kDialect,
                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA));
  has_cursor_ = statement_->getFlags(Status()) & Firebird::IStatement::FLAG_HAS_CURSOR;
  is_select_ = statement_->getType(Status()) == isc_info_sql_stmt_select;

  const Handle<IMessageMetadata> input(statement_->getInputMetadata(Status()));
  const Handle<IMessageMetadata> output(statement_->getOutputMetadata(Status()));
  input_.emplace(Simplified(*input, Direction::In));
  output_.emplace(Simplified(*output, Direction::Out));
  if (std::ssize(input_->places) != parameter_names_.size()) {
    throw DbError(DbError::Kind::Other, "Vaicājumā ir parametrs bez nosaukuma.", sql_);
  }

  auto columns = std::make_shared<Columns>();
  for (unsigned i = 0; i < output->getCount(Status()); ++i)
    columns->Add(DescribeColumn(*output, i));
  columns_ = std::move(columns);
}

Result Statement::Run(Firebird::ITransaction& transaction, const Params& params,
                      const QString& unread_blobs_of, const RowCounting& counting) {
  Bind(transaction, params);
  Result result{.columns = columns_};
  Held held;
  if (has_cursor_) {
    Handle<Firebird::IResultSet> cursor(
        statement_->openCursor(Status(), &transaction, input_->metadata.get(),
                               input_->buffer.data(), output_->metadata.get(), 0));
    while (cursor->fetchNext(Status(), output_->buffer.data()) == Firebird::IStatus::RESULT_OK) {
      // Between the engine's own calls, where it cannot see that it was cancelled.
      if (counting.stopped && counting.stopped->load()) {
        throw DbError(DbError::Kind::Cancelled, "Darbība ir pārtraukta.", sql_);
      }
      if (counting.most_rows > 0 && std::ssize(result.rows) == counting.most_rows) {
        throw DbError(DbError::Kind::TooManyRows,
                      QString("Vaicājums dod vairāk nekā %1 rindu.").arg(counting.most_rows), sql_);
      }
      // A blob is read whole into its value, so it is bounded as it is read, by what is left.
      result.rows.push_back(
          ReadRow(transaction, unread_blobs_of,
                  {.bytes = Left(counting.most_bytes, held.bytes),
                   .blob_bytes = Left(counting.most_blob_bytes, held.blob_bytes)}));
      const Held row = HeldBy(result.rows.back());
      held.bytes += row.bytes;
      held.blob_bytes += row.blob_bytes;
      if (counting.most_bytes > 0 && held.bytes > counting.most_bytes) {
        throw TooMuchData(counting.most_bytes);
      }
      if (counting.most_blob_bytes > 0 && held.blob_bytes > counting.most_blob_bytes) {
        throw DbError(DbError::Kind::TooManyBlobBytes,
                      QString("Vaicājuma rindu binārajās vērtībās ir vairāk nekā %1 baitu.")
                          .arg(counting.most_blob_bytes),
                      sql_);
      }
    }
    engine::Finish(cursor, &Firebird::IResultSet::close);
    return result;
  }

  statement_->execute(Status(), &transaction, input_->metadata.get(), input_->buffer.data(),
                      output_->metadata.get(), output_->buffer.data());
  result.affected = static_cast<int>(statement_->getAffectedRecords(Status()));
  if (columns_->Count() > 0) result.rows.push_back(ReadRow(transaction, unread_blobs_of));
  return result;
}

void Statement::Bind(Firebird::ITransaction& transaction, const Params& params) {
  for (qsizetype i = 0; i < parameter_names_.size(); ++i) {
    const QString& name = parameter_names_[i];
    const auto param = std::ranges::find_if(params, [&](const Param& given) {
      return given.name.size() == name.size() && !given.name.compare(name, Qt::CaseInsensitive);
    });
    if (param == params.end()) {
      throw DbError(DbError::Kind::Other, "Vaicājumam nav dota parametra vērtība: " + name, sql_);
    }
    const Slot& slot = input_->places[i];
    const bool is_no_date =
        param->value.typeId() == QMetaType::QDate && !param->value.toDate().isValid();
    const bool is_null = !param->value.isValid() || is_no_date;
    input_->At<short>(slot.null_offset) = is_null ? -1 : 0;
    if (!is_null) Write(transaction, slot, *param);
  }
}

void Statement::Write(Firebird::ITransaction& transaction, const Slot& slot, const Param& param) {
  const auto misfit = [&](const char* why) {
    return DbError(DbError::Kind::DoesNotFit,
                   QString("Lauka \"%1\" vērtība %2.").arg(param.name.toUpper(), why), sql_);
  };
  const QVariant& value = param.value;
  switch (slot.type) {
    case SQL_VARYING: {
      const QByteArray text = AsText(value);
      if (text.size() > slot.length) throw misfit("ir pārāk gara");
      input_->At<ISC_USHORT>(slot.offset) = static_cast<ISC_USHORT>(text.size());
      std::ranges::copy(text, &input_->At<char>(slot.offset + sizeof(ISC_USHORT)));
      break;
    }
    case SQL_DOUBLE: {
      const auto number = AsNumber(value);
      if (!number) throw misfit("nav skaitlis");
      input_->At<double>(slot.offset) = *number;
      break;
    }
    case SQL_TIMESTAMP: {
      const bool is_text = value.typeId() == QMetaType::QString;
      const QDate date = is_text ? ParseDate(value.toString()) : value.toDate();
      if (!date.isValid()) throw misfit("nav datums");
      input_->At<ISC_TIMESTAMP>(slot.offset) = {static_cast<ISC_DATE>(kDayZero.daysTo(date)), 0};
      break;
    }
    case SQL_BLOB:
      input_->At<ISC_QUAD>(slot.offset) = WriteBlob(transaction, AsText(value));
      break;
    case SQL_BOOLEAN:
      input_->At<FB_BOOLEAN>(slot.offset) = value.toBool();
      break;
    case SQL_NULL:  // Only tested for being NULL.
      break;
    default:
      throw misfit("ir neatbalstīta tipa");
  }
}

DbError Statement::TooMuchData(qint64 most_bytes) const {
  return DbError(DbError::Kind::TooMuchData,
                 QString("Vaicājuma rindās ir vairāk nekā %1 baitu.").arg(most_bytes), sql_);
}

Row Statement::ReadRow(Firebird::ITransaction& transaction, const QString& unread_blobs_of,
                       Room room) {
  QVariantList values;
  values.reserve(columns_->Count());
  for (int i = 0; i < columns_->Count(); ++i) {
    const Slot& slot = output_->places[i];
    if (output_->At<short>(slot.null_offset)) {
      values.emplace_back();
    } else if (slot.type == SQL_BLOB && !unread_blobs_of.isEmpty() &&
               (*columns_)[i].table == unread_blobs_of) {
      values.emplace_back(QVariant::fromValue(UnreadBlob{}));
    } else {
      values.emplace_back(Read(transaction, slot, room));
    }
  }
  return {columns_, std::move(values)};
}

QVariant Statement::Read(Firebird::ITransaction& transaction, const Slot& slot, Room room) {
  switch (slot.type) {
    case SQL_TEXT: {
      const char* text = &output_->At<char>(slot.offset);
      qsizetype size = slot.length;
      while (size > 0 && text[size - 1] == ' ') --size;
      return QString::fromUtf8(text, size);
    }
    case SQL_VARYING:
      return QString::fromUtf8(output_->buffer.data() + slot.offset + sizeof(ISC_USHORT),
                               output_->At<ISC_USHORT>(slot.offset));
    case SQL_LONG:
      return int{output_->At<ISC_LONG>(slot.offset)};
    case SQL_DOUBLE:
      return output_->At<double>(slot.offset);
    case SQL_TIMESTAMP:
      return kDayZero.addDays(output_->At<ISC_TIMESTAMP>(slot.offset).timestamp_date);
    case SQL_BOOLEAN:
      return int{output_->At<FB_BOOLEAN>(slot.offset) != 0};
    case SQL_BLOB: {
      // A text holds up to two bytes for each byte of the blob.
      const ISC_QUAD id = output_->At<ISC_QUAD>(slot.offset);
      if (slot.subtype == isc_blob_text) {
        return QString::fromUtf8(ReadBlob(transaction, id, (room.bytes + 1) / 2));
      }
      return ReadBlob(transaction, id, room.blob_bytes, DbError::Kind::TooManyBlobBytes);
    }
    default:
      throw DbError(DbError::Kind::Other, "Vaicājumā ir neatbalstīta tipa kolonna.", sql_);
  }
}

ISC_QUAD Statement::WriteBlob(Firebird::ITransaction& transaction, const QByteArray& content) {
  ISC_QUAD id{};
  Handle<Firebird::IBlob> blob(attachment_.createBlob(Status(), &transaction, &id, 0, nullptr));
  for (qsizetype at = 0; at < content.size(); at += kBlobSegment) {
    const auto size = static_cast<unsigned>(std::min<qsizetype>(kBlobSegment, content.size() - at));
    blob->putSegment(Status(), size, content.constData() + at);
  }
  engine::Finish(blob, &Firebird::IBlob::close);
  return id;
}

QByteArray Statement::ReadBlob(Firebird::ITransaction& transaction, ISC_QUAD id, qint64 most_bytes,
                               DbError::Kind too_much) {
  Handle<Firebird::IBlob> blob(attachment_.openBlob(Status(), &transaction, &id, 0, nullptr));
  QByteArray content;
  char segment[kBlobSegment];
  unsigned size = 0;
  while (blob->getSegment(Status(), sizeof segment, segment, &size) !=
         Firebird::IStatus::RESULT_NO_DATA) {
    if (most_bytes > 0 && content.size() + qint64(size) > most_bytes) {
      throw DbError(too_much,
                    QString("Vaicājuma vērtība ir lielāka par %1 baitiem.").arg(most_bytes), sql_);
    }
    content.append(segment, size);
  }
  engine::Finish(blob, &Firebird::IBlob::close);
  return content;
}

}  // namespace meldrux
