#pragma once

#include <QString>

// A test of what a full disk does runs half of itself as a child: this program again, in a mount
// namespace of its own with a small filesystem mounted on a folder, which the child fills. Only the
// administrator can mount one. A suite whose name ends in "Child" is left out of the list of tests
// to run, so the child half runs only from here.
//
//   TEST_F(ExportChild, OntoAFullDisk) {
//     const QString disk = FullDisk();
//     if (disk.isEmpty()) GTEST_SKIP() << "run by the test below";
//     ...  FillDisk(disk); ...
//   }
//   TEST_F(Export, OnAFullDisk) {
//     if (!CanMountADisk()) GTEST_SKIP() << "only the administrator can make a disk to fill";
//     RunOnAFullDisk(folder.Path(), 4, "ExportChild.OntoAFullDisk");
//   }

namespace meldrux {

// In the child, the folder of its small filesystem; empty anywhere else.
QString FullDisk();
// Fills the filesystem of `folder` with a file "filler".
void FillDisk(const QString& folder);

bool CanMountADisk();
// Runs the child test on a filesystem of `megabytes` mounted on `folder`, and expects it to pass.
void RunOnAFullDisk(const QString& folder, int megabytes, const QString& child_test);

}  // namespace meldrux
