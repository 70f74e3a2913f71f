#pragma once

#include <QString>
#include <functional>

namespace meldrux {

// The file or folder that one kind of output goes to. The user is asked once; later runs write
// there without asking, until the path is forgotten.
struct RememberedPath {
  // Empty while there is none.
  QString Get() const;
  void Set(const QString& path) const;
  void Forget() const { Set({}); }
  // The remembered path, or else what `choose` gives, which is remembered from then on. Empty when
  // the user cancels.
  QString GetOrChoose(const std::function<QString()>& choose) const;

  // Where the settings keep it.
  QString name;
  QString section;
};

// Adds the extension (".xml") unless the path ends in it, in either case. No path stays none.
QString WithExtension(const QString& path, const QString& extension);

}  // namespace meldrux
