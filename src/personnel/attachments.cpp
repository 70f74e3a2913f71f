#include "personnel/attachments.h"

#include <QFileInfo>

#include "core/rights.h"
#include "platform/host/clock.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kTextLength = 200;

QVariant Fitted(const QString& text, const QString& label) {
  return FitToColumn(text, {.size = kTextLength}, label);
}

}  // namespace

QString AttachmentsSql() {
  return R"(
      SELECT F.* FROM N_KADRI_FAILI F
      WHERE F.ISKADRI = :ISN
        AND (F.ISIZM IS NULL
             OR EXISTS (SELECT 1 FROM A_IZM E WHERE E.ISN = F.ISIZM AND E.WEB_STATUS NOT IN (1, 2)))
      ORDER BY F.DATUMS, F.ISN)";
}

void AddAttachment(int employee, const QString& description, const QString& path) {
  if (!HasRight(Right::Employees, Access::Write)) return;
  if (description.trimmed().isEmpty()) throw Error("Nav ievadīts apraksts!!!!");
  if (path.trimmed().isEmpty()) throw Error("Nav ievadīta faila atrašanās vieta!!!!");
  Db().Insert("N_KADRI_FAILI", {{"ISKADRI", employee},
                                {"DATUMS", Today()},
                                {"APRAKSTS", Fitted(description, "Apraksts")},
                                {"FAILS", Fitted(path, "Faila atrašanās vieta")}});
  Db().Commit();
}

void DeleteAttachment(int key) {
  if (!HasRight(Right::Employees, Access::Write)) return;
  Db().Execute("DELETE FROM N_KADRI_FAILI WHERE ISN = :ISN", {{"ISN", key}});
  Db().Commit();
}

void OpenAttachment(const QString& path) {
  if (path.isEmpty()) return;
  if (!QFileInfo::exists(path)) throw Error(QString("Fails \"%1\" nav atrasts.").arg(path));
  if (!OpenInDesktop(path)) throw Error(QString("Failu \"%1\" neizdevās atvērt.").arg(path));
}

}  // namespace meldrux
