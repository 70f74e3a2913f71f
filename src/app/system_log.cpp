#include "app/system_log.h"

#include "core/rights.h"
#include "platform/db/database.h"

namespace meldrux {

Rows ReadSystemLog(const SystemLogRange& range) {
  // Their notes carry salaries, sums and personal codes.
  return Db().Select(R"(
      SELECT ISN, DARBIBA, ISN_BAZE, IEVDAT, IEVLAIKS, IEVKODS, BAZE,
        CASE WHEN :HIDE_PAY = 1 AND BAZE IN ('N_KADRI', 'A_IZM', 'A_PPM', 'A_PPM_KARTE', 'A_APR_KADRI',
                                              'A_ARC', 'A_ARCPPM', 'A_DOK')
          THEN NULL ELSE PIEZIMES END AS PIEZIMES
      FROM O_LOG
      WHERE ISN_BAZE BETWEEN :ISN_NO AND :ISN_LIDZ AND IEVDAT BETWEEN :DAT_NO AND :DAT_LIDZ
      ORDER BY ISN_BAZE, ISN)",
                     {{"ISN_NO", range.IsnFrom},
                      {"ISN_LIDZ", range.IsnTo},
                      {"DAT_NO", range.DateFrom},
                      {"DAT_LIDZ", range.DateTo},
                      {"HIDE_PAY", HasRight(Right::SeeSalary) ? 0 : 1}});
}

}  // namespace meldrux
