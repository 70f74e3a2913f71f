#include <QPrinter>

#include "platform/printing/page_view.h"
#include "platform/printing/preview_window.h"
#include "platform/printout_samples.h"
#include "support/printouts.h"
#include "support/test.h"

namespace meldrux {
namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

std::string OutputOf(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished()) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

std::string PdfText(const QString& path) { return OutputOf("pdftotext", {"-layout", path, "-"}); }

class Preview : public Test {
 protected:
  Preview() { window.show(); }

  template <class Control>
  Control& The(const QString& name) {
    return *window.findChild<Control*>(name);
  }

  QString SaveAs(const QString& suffix) {
    const QString path = folder.File("saraksts." + suffix);
    user.WillChoose(path);
    The<QAction>("Save_" + suffix).trigger();
    return path;
  }

  PreviewWindow window{nullptr, SampleList(SampleEmployees(120, 40)), SideBar::Shown};
  print::PageView& view = The<print::PageView>("PageView");
};

TEST_F(Preview, PagesZoomsAndSearches) {
  auto& thumbnails = The<QListView>("Thumbnails");
  EXPECT_FALSE(The<QAction>("PriorPage").isEnabled());
  The<QAction>("NextPage").trigger();
  EXPECT_EQ(The<QSpinBox>("PageNumber").text(), "2 no 3");
  EXPECT_EQ(thumbnails.currentIndex().row(), 1);

  const double fitted = view.zoom();
  The<QAction>("ZoomOut").trigger();
  EXPECT_LT(view.zoom(), fitted);
  EXPECT_EQ(view.page(), 1);

  thumbnails.setCurrentIndex(thumbnails.model()->index(2, 0));
  EXPECT_EQ(view.page(), 2);
  EXPECT_FALSE(The<QAction>("LastPage").isEnabled());
  view.verticalScrollBar()->setValue(0);
  EXPECT_EQ(The<QSpinBox>("PageNumber").value(), 1);

  auto& search = The<QLineEdit>("Search");
  search.setText("KOPĀ NODAĻĀ");
  QTest::keyClick(&search, Qt::Key_Return);
  EXPECT_EQ(The<QLabel>("MatchCount").text(), "2 no 3");
  EXPECT_EQ(view.page(), 1);
  EXPECT_TRUE(window.isVisible());
  search.setText("Ozols");
  EXPECT_EQ(The<QLabel>("MatchCount").text(), "Nav atrasts");
}

TEST_F(Preview, SavesAnUncompressedPdfWithLatvianText) {
  const QString path = SaveAs("pdf");
  EXPECT_EQ(user.last_request.path, "Algu saraksts.pdf");

  const std::string text = PdfText(path);
  EXPECT_THAT(text, ContainsRegex("1 +00001 +Ķēniņš Žanis 1 +āčēģīķļņšūž +01.01.2024 +1 001,25"));
  EXPECT_THAT(text, ContainsRegex("KOPĀ +127 290,00"));
  EXPECT_EQ(std::ranges::count(text, '\f'), 3);
  EXPECT_FALSE(ReadWholeFile(path).contains("FlateDecode"));
  EXPECT_TRUE(ReadWholeFile(path).contains("/CreationDate"));
}

TEST_F(Preview, SavesRtfAndTextThatOthersCanRead) {
  const std::string html = OutputOf("unrtf", {"--html", SaveAs("rtf")});
  EXPECT_THAT(html, HasSubstr("&#310;&#275;ni&#326;&scaron; &#381;anis 120"));
  EXPECT_THAT(html, HasSubstr("127 290,00"));

  const QStringList lines = QString::fromLocal8Bit(ReadWholeFile(SaveAs("txt"))).split(u'\n');
  const QString first = lines.filter("00001").value(0), total = lines.filter("KOPĀ").value(0);
  EXPECT_EQ(first.simplified(), "1 00001 Ķēniņš Žanis 1 āčēģīķļņšūž 01.01.2024 1 001,25");
  EXPECT_EQ(first.size(), total.size()) << "amounts end in one column";
}

TEST_F(Preview, TellsWhenTheFileCannotBeWritten) {
  user.WillChoose(folder.File("missing/saraksts.pdf"));
  user.Expect("saraksts.pdf");
  The<QAction>("Save").trigger();
  EXPECT_TRUE(window.isVisible());
}

TEST_F(Preview, PrintsTheChosenPages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(folder.File("printed.pdf"));
  printer.setPrintRange(QPrinter::PageRange);
  printer.setFromTo(2, 3);
  window.PrintOn(printer);

  const std::string text = PdfText(printer.outputFileName());
  EXPECT_THAT(text, Not(HasSubstr("Lappuse: 1")));
  EXPECT_THAT(text, ContainsRegex("Lappuse: 2.*Lappuse: 3"));
}

TEST_F(Preview, JoinedPrintoutsKeepTheirPaperInAPdf) {
  Printout printout({});
  printout.Add("Stāva");
  printout.Append(Printout({.paper = print::Paper::A3Landscape}));
  const QString path = folder.File("joined.pdf");
  CreateQRFiltri().QRPDF.Save(path, "Kopā", printout.pages());
  EXPECT_THAT(OutputOf("pdfinfo", {"-l", "2", path}),
              ContainsRegex("595 x 842 pts.*1191 x 842 pts"));
}

TEST(LongPreview, ShowsTenThousandRowsWithinTwoSecondsOfWork) {
  Rows rows = SampleEmployees(10000, 100);
  const std::clock_t start = std::clock();
  PreviewWindow window(nullptr, SampleList(std::move(rows)), SideBar::Shown);
  window.show();
  window.grab();
  EXPECT_LT(std::clock() - start, 2 * CLOCKS_PER_SEC);
  EXPECT_GT(window.pages().size(), 150u);
}

}  // namespace
}  // namespace meldrux
