#pragma once

#include "platform/host/error.h"

namespace meldrux {

// A failure of the database. The message says in Latvian what it means to the user; the details
// hold the server's own text and the statement.
class DbError : public Error {
 public:
  enum class Kind {
    Other,
    Raised,      // By one of the database's own procedures or triggers, in its own words.
    InUse,       // Other rows refer to the row.
    NoTarget,    // The row refers to one that does not exist.
    Duplicate,   // A unique value is taken.
    Required,    // NULL in a column that refuses it.
    DoesNotFit,  // Too long, too large, or a character that the database cannot hold.
    Conflict,    // Another user holds the row.
    ConnectionLost,
    Cancelled,         // Stopped by Database::Cancel.
    TooManyRows,       // A long read gave more rows than it was allowed.
    TooMuchData,       // A long read's rows held more than it was allowed.
    TooManyBlobBytes,  // A long read's binary blobs held more than they were allowed.
  };

  DbError(Kind kind, QString message, QString details)
      : Error(std::move(message), std::move(details)), kind_(kind) {}

  Kind Cause() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace meldrux
