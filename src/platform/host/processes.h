#pragma once

#include <QProcess>

namespace meldrux {

// The process is ended when this program ends, however it ends: a kill leaves nothing running.
void EndWithThisProgram(QProcess& process);

}  // namespace meldrux
