#pragma once

#include "platform/printing/printout.h"

class QWidget;

// What the company's printouts have in common. A usual one is:
//
//   Printout printout = LetterheadPrintout({.title = title}, {.notes = {chosen_units}});
//   print::Table table(Db().Select(sql, params));
//   table.Column(...);  // see platform/printing/table.h
//   printout.Add(table);
//   ShowReport(this, std::move(printout));

namespace meldrux {

struct LetterheadLines {
  // Under the company's name. Without them, its registration number and its address.
  std::optional<QStringList> credentials;
  // Under the title; an empty one takes no room.
  QStringList notes;
};

// The company's logo. Takes no room when none is stored.
print::Box CompanyLogo();
// The logo, the company and the title of a printout.
print::Box Letterhead(const QString& title, const LetterheadLines& lines = {});
// When the printout was made, and the page's number.
Printout::PageBand StandardFooter();

// A printout with the standard footer, begun with the letterhead.
Printout LetterheadPrintout(print::Setup setup, const LetterheadLines& lines = {});

// Shows the preview until the user closes it, with thumbnails and search if the settings say so.
void ShowReport(QWidget* owner, Printout printout);

}  // namespace meldrux
