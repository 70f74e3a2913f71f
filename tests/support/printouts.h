#pragma once

#include <functional>

#include "platform/printing/printout.h"
#include "support/printers.h"

namespace meldrux {

// A printout as its reader sees it. Pages are counted from 1.
//
//   const Printed printed = ReadPreview([&] { Click(dialog, "VeidotBB"); });
//   EXPECT_THAT(printed.Lines(), Contains("1 | 00007 | Anna | Ozola | 1 200,00"));
//   printed.Snapshot("employee_list");
struct Printed {
  static constexpr int kAllPages = 0;

  QString title;
  print::Pages pages;
  bool side_bar = false;  // whether the preview showed thumbnails and search

  int PageCount() const { return static_cast<int>(pages.size()); }
  // Each row of texts from the top, its cells parted by " | ". Empty cells are left out.
  QStringList Lines(int page = kAllPages) const;
  // The first of Lines() that holds `text`; empty when none does.
  QString LineWith(const QString& text) const;
  bool Has(const QString& text) const { return !LineWith(text).isEmpty(); }
  // The first item whose whole text this is, to check its look or its place. Throws without one.
  const print::Item& ItemOf(const QString& text) const;
  int PictureCount() const;

  // Saves a picture of a page as `name`.png when MELDRUX_SCREENSHOTS names a folder.
  void Snapshot(const QString& name, int page = 1) const;
};

Printed ReadPrintout(Printout printout);

// Runs `action`, and reads and closes every preview that it opens.
std::vector<Printed> ReadPreviews(const std::function<void()>& action);
// The same for an action that must open exactly one.
Printed ReadPreview(const std::function<void()>& action);

}  // namespace meldrux
