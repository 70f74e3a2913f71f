#include "core/remembered_path.h"

#include "platform/host/settings.h"

namespace meldrux {

QString RememberedPath::Get() const { return RegReadString(name, section); }

void RememberedPath::Set(const QString& path) const { RegWriteString(path, name, section); }

QString RememberedPath::GetOrChoose(const std::function<QString()>& choose) const {
  QString path = Get();
  if (path.isEmpty()) {
    path = choose();
    if (!path.isEmpty()) Set(path);
  }
  return path;
}

QString WithExtension(const QString& path, const QString& extension) {
  return path.isEmpty() || path.endsWith(extension, Qt::CaseInsensitive) ? path : path + extension;
}

}  // namespace meldrux
