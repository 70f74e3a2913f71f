#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "core/data_module.h"
#include "platform/host/clock.h"
#include "platform/host/files.h"
#include "support/printers.h"
#include "support/scripted_user.h"
#include "support/windows.h"

namespace meldrux {

struct FixedClock : Clock {
  QDateTime Now() const override { return now; }

  QDateTime now{QDate(2024, 3, 20), QTime(9, 30, 15)};
  Seam<Clock> installed{*this};
};

// The ground of every test: a folder and settings of its own, a scripted user, a clock that stands
// still, and a data module that is not connected.
class Test : public testing::Test {
 protected:
  Test();
  ~Test() override;

  void TearDown() override;

  PrivateFolder folder;
  ScriptedUser user;
  FixedClock clock;
  TDataUnitXE data_module;
  ModalWatcher modal_watcher;
};

// Connected to a new database that holds only what the script makes.
class DatabaseTest : public Test {
 protected:
  explicit DatabaseTest(const QString& script);
};

// The first column of every row, as text.
QStringList ColumnTexts(const QString& sql, const Params& params = {});

// The message of the Error that the action throws; empty when it throws none.
QString ErrorOf(const std::function<void()>& action);

// Runs `then` a moment from now in a thread of its own, as another user's program lets go of what
// it holds while this one waits for it: what a test asserts must follow however the moment falls.
// Waited for when it goes, so that a failing test ends as a failure, not in a thread left running.
class ALittleLater {
 public:
  explicit ALittleLater(std::function<void()> then,
                        std::chrono::milliseconds after = std::chrono::milliseconds(300))
      : thread_([then = std::move(then), after] {
          std::this_thread::sleep_for(after);
          then();
        }) {}

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::jthread thread_;
};

// Starts this test program again, in `process`, to run the one test `child_test` with `settings`
// added to the environment: the half of a test that must be a program of its own, to be killed or
// to hold what another program may not.
void StartChildTest(QProcess& process, const QString& child_test,
                    const std::vector<std::pair<QString, QString>>& settings);

}  // namespace meldrux
