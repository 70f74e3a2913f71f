#pragma once

#include <QMarginsF>
#include <functional>
#include <memory>

#include "platform/printing/box.h"
#include "platform/printing/page.h"
#include "platform/printing/table.h"

class QTextDocument;

namespace meldrux {
namespace print {

class Typesetter;

enum class Paper { A4, A4Landscape, A3, A3Landscape };

struct Setup {
  QString title;  // of the preview, and of the files saved from it
  Paper paper = Paper::A4;
  QString font = kSerif;
  double size = 10;
  QMarginsF margins = {15, 10, 10, 10};
};

}  // namespace print

// A printout is written from top to bottom: each Add puts a band under the previous one and starts
// a page when there is no room. Code therefore runs once, in its own order, whatever the page
// breaks, and an error thrown on the way leaves nothing half shown.
//
//   Printout printout({.title = "Darbinieku saraksts", .paper = print::Paper::A4Landscape});
//   printout.Add(print::Text(printout.title()).Size(14).Bold());
//   printout.Add(table);  // see table.h
//   printout.Add(print::Down({print::Gap(8), "Paraksts: ____________"}));
class Printout {
 public:
  using PageBand = print::PageBox;

  explicit Printout(print::Setup setup);
  Printout(Printout&&) noexcept;
  Printout& operator=(Printout&&) noexcept;
  ~Printout();

  // Printed on every page that is started afterwards, so set them before the first Add.
  void SetPageHeader(PageBand header) { page_header_ = std::move(header); }
  void SetPageFooter(PageBand footer) { page_footer_ = std::move(footer); }

  // The band stays in one piece, unless it MayBreak or is higher than a page. One made OnPage is
  // made for the page it lands on.
  void Add(const print::Box& band);
  void Add(const print::TablePlan& table);
  // Flows over as many pages as it needs.
  void AddRichText(const QTextDocument& document);

  // What is added next goes on a new page. Leaves no empty page behind.
  void NewPage();
  // Joins the pages of another printout, with their own paper, header, footer and numbers.
  void Append(Printout other);

  const QString& title() const { return setup_.title; }
  // The width between the margins.
  double width() const { return body_.width(); }
  // There is always at least one page.
  const print::Pages& pages();

 private:
  // A band as it was laid, and for a band made OnPage what makes it again on another page.
  struct Laid {
    print::Band band;
    std::optional<print::Box> per_page;
    print::Look look;
    int page = 0;
  };

  void Add(const print::Box& box, const print::Look& outer);
  Laid Lay(const print::Box& box, const print::Look& outer, print::Role role);
  void AddTogether(std::vector<Laid> bands);
  void Put(Laid laid);
  void PutWhole(print::Band band);
  void MakeRoom(double height);
  void StartPage();

  print::Setup setup_;
  print::Look look_;
  QSizeF paper_;
  QRectF body_;
  std::unique_ptr<print::Typesetter> typesetter_;
  PageBand page_header_, page_footer_;
  std::optional<print::Band> column_header_;  // repeated on the pages a table runs on to

  print::Pages pages_;
  int page_number_ = 0;
  bool page_open_ = false;
  bool page_has_footer_ = false;
  double top_ = 0, bottom_ = 0;  // of the room between the open page's headers and its footer
  double y_ = 0;
};

}  // namespace meldrux
