#include "support/dbf_reader.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace meldrux {

namespace {

QString PythonWithDbfread() {
  static const QString found = [] {
    for (const QString& python : {QString("python3"), QString("/usr/bin/python3")}) {
      QProcess probe;
      probe.start(python, {"-c", "import dbfread"});
      if (probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
          probe.exitCode() == 0) {
        return python;
      }
    }
    return QString();
  }();
  return found;
}

}  // namespace

QStringList ReadWithDbfread(const QString& path) {
  const QString python = PythonWithDbfread();
  if (python.isEmpty()) {
    ADD_FAILURE() << "No python with dbfread to read " << path.toStdString();
    return {};
  }
  QProcess reader;
  reader.start(python, {"-c",
                        "import sys, dbfread\n"
                        "t = dbfread.DBF(sys.argv[1], encoding='cp1257')\n"
                        "print('|'.join(t.field_names))\n"
                        "for r in t: print('|'.join(str(v) for v in r.values()))\n",
                        path});
  EXPECT_TRUE(reader.waitForFinished());
  EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  return QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

}  // namespace meldrux
