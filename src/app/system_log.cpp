#include "app/system_log.h"

#include "platform/db/database.h"

namespace meldrux {

Rows ReadSystemLog(const SystemLogRange& range) {
  return Db().Select(R"(
      SELECT * FROM O_LOG
      WHERE ISN_BAZE BETWEEN :ISN_NO AND :ISN_LIDZ AND IEVDAT BETWEEN :DAT_NO AND :DAT_LIDZ
      ORDER BY ISN_BAZE, ISN)",
                     {{"ISN_NO", range.IsnFrom},
                      {"ISN_LIDZ", range.IsnTo},
                      {"DAT_NO", range.DateFrom},
                      {"DAT_LIDZ", range.DateTo}});
}

}  // namespace meldrux
