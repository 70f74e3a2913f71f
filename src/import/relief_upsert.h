#pragma once

#include <QDate>
#include <map>
#include <tuple>
#include <vector>

#include "core/period.h"
#include "platform/db/record.h"

// Tax reliefs that a file of the state's tax booklets brings: relief events (`A_IZM` of kind 21).
// A relief that the employee already has from the same day is brought up to date rather than
// entered twice, so the same file can be read again.

namespace meldrux {

struct Relief {
  // The columns that tell this relief from his others; a new one gets them too.
  Params markers;
  // For a dependant: only the relief whose text starts so is his; an empty one matches none.
  QString text_prefix;
  QString text;               // Of a new one.
  Params also_inserted;       // Further columns of a new one.
  Params also_updated;        // What an update sets besides its end.
  bool updates_text = false;  // Whether an update writes the text too.
};

// One run's writing of reliefs. Nothing is committed, and nobody is set back to be calculated:
// that is the caller's, once for all of an employee's reliefs.
//
// The reliefs of an employee that start on one day and bear the same markers are read once a run
// and kept, and a dependant's is found among them by its text: looked for in the database each
// time, a file of thousands of one employee's dependants would read all those entered before for
// each, and take time that grows with their square.
class ReliefWriter {
 public:
  // Each relief of his that starts on the period's first day and bears the markers gets the
  // period's end; when there is none a new one is entered in the open month. Only this writer may
  // write his reliefs while it is used.
  void Upsert(int employee, const Period& period, const Relief& relief);

 private:
  // His reliefs from one day with one set of markers.
  struct Kept {
    std::multimap<QString, int> by_text;  // As the database holds the text.
    std::vector<int> without_text;
  };
  using Key = std::tuple<int, QDate, QString>;  // employee, first day, markers

  Kept& Read(const Key& key, int employee, const Period& period, const Params& markers);
  // Keeps the row written by the text that the database holds of it.
  void Keep(Kept& kept, const Row& written);
  // Those of his reliefs from that day with other markers are read again when they are next
  // needed: the row written may be among them.
  void Forget(const Key& key);

  std::map<Key, Kept> kept_;
};

// Those of his reliefs with the markers that share a day with the period, in the order they start.
Rows ReliefsOverlapping(int employee, const Period& period, const Params& markers);

}  // namespace meldrux
