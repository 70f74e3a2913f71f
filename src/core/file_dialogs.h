#pragma once

#include "platform/host/prompts.h"

// The file choosers that the whole program shares. Each gives the path, empty when cancelled.

namespace meldrux {

enum class OpenFilter { All, Database, Text, Exe, Arj, Dbf, Csv, Xml, Xls, Xlsx };
enum class SaveFilter { All, Dbf, Text, Arj, Xml, Csv, Zip };

QString OpenDialog(OpenFilter filter, const QString& start = {});
QString SaveDialog(SaveFilter filter, const QString& start = {});
QString OpenPictureDialog(const QString& start = {});

}  // namespace meldrux
