#pragma once

#include <atomic>

#include "platform/db/database.h"
#include "platform/db/engine.h"

namespace meldrux {

// Of a read that may be long: one row past `most_rows` (unless it is 0) stops it with a DbError
// TooManyRows, rows that hold more than `most_bytes` (unless it is 0) with a DbError TooMuchData,
// their binary blobs more than `most_blob_bytes` (unless it is 0) with TooManyBlobBytes, and
// `stopped` being set, from another thread, with a DbError Cancelled.
struct RowCounting {
  int most_rows = 0;
  qint64 most_bytes = 0;
  qint64 most_blob_bytes = 0;
  const std::atomic<bool>* stopped = nullptr;
};

// What is left of each bound of a long read, where one is set; 0 is none.
struct Room {
  qint64 bytes = 0;
  qint64 blob_bytes = 0;
};

// A prepared statement. Database keeps one for each text it has run and is the way to use them.
class Statement {
 public:
  Statement(Firebird::IAttachment& attachment, Firebird::ITransaction& transaction,
            const QString& sql);

  // Runs it and reads all that it returns. The blobs of `unread_blobs_of`, a table, are left
  // unread.
  Result Run(Firebird::ITransaction& transaction, const Params& params,
             const QString& unread_blobs_of, const RowCounting& counting = {});
  // Reads rows and nothing else: not a procedure, a block or a change.
  bool IsSelect() const { return is_select_; }
  // What each of its rows holds.
  const std::shared_ptr<const Columns>& Layout() const { return columns_; }

 private:
  // One value's place in a message.
  struct Slot {
    unsigned type;
    int subtype;
    unsigned length;
    unsigned offset;
    unsigned null_offset;
  };

  // The buffer in which parameters go to the server or a row comes back.
  struct Message {
    explicit Message(engine::Handle<Firebird::IMessageMetadata> described);

    template <class T>
    T& At(unsigned offset) {
      return *reinterpret_cast<T*>(buffer.data() + offset);
    }

    engine::Handle<Firebird::IMessageMetadata> metadata;
    std::vector<Slot> places;
    std::vector<char> buffer;
  };

  void Bind(Firebird::ITransaction& transaction, const Params& params);
  void Write(Firebird::ITransaction& transaction, const Slot& slot, const Param& param);
  DbError TooMuchData(qint64 most_bytes) const;
  // The row's blobs are bounded as they are read, by what is left of each bound.
  Row ReadRow(Firebird::ITransaction& transaction, const QString& unread_blobs_of, Room room = {});
  QVariant Read(Firebird::ITransaction& transaction, const Slot& slot, Room room);
  ISC_QUAD WriteBlob(Firebird::ITransaction& transaction, const QByteArray& content);
  QByteArray ReadBlob(Firebird::ITransaction& transaction, ISC_QUAD id, qint64 most_bytes = 0,
                      DbError::Kind too_much = DbError::Kind::TooMuchData);

  Firebird::IAttachment& attachment_;
  QString sql_;
  QStringList parameter_names_;
  engine::Handle<Firebird::IStatement> statement_;
  std::optional<Message> input_;
  std::optional<Message> output_;
  std::shared_ptr<const Columns> columns_;
  bool has_cursor_ = false;
  bool is_select_ = false;
};

}  // namespace meldrux
