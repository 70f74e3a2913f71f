#include <QPrinter>

#include "platform/formats/rtf.h"
#include "platform/printing/page_view.h"
#include "platform/printing/preview_window.h"
#include "platform/printout_samples.h"
#include "support/printouts.h"
#include "support/readers.h"
#include "support/test.h"
#include "support/windows.h"

namespace meldrux {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

std::string PdfText(const QString& path) {
  return OutputOf("pdftotext", {"-layout", path, "-"}).toStdString();
}

class Preview : public Test {
 protected:
  Preview() { window.show(); }

  QString SaveAs(const QString& suffix) {
    const QString path = folder.File("saraksts." + suffix);
    user.WillChoose(path);
    Trigger(window, "Save_" + suffix);
    return path;
  }

  PreviewWindow window{nullptr, SampleList(SampleEmployees(120, 40)), SideBar::Shown};
  print::PageView& view = Find<print::PageView>(window, "PageView");
};

TEST_F(Preview, PagesZoomsAndSearches) {
  auto& thumbnails = Find<QListView>(window, "Thumbnails");
  EXPECT_FALSE(Find<QAction>(window, "PriorPage").isEnabled());
  Trigger(window, "NextPage");
  EXPECT_EQ(Find<QSpinBox>(window, "PageNumber").text(), "2 no 3");
  EXPECT_EQ(thumbnails.currentIndex().row(), 1);

  const double fitted = view.zoom();
  Trigger(window, "ZoomOut");
  EXPECT_LT(view.zoom(), fitted);
  EXPECT_EQ(view.page(), 1);

  thumbnails.setCurrentIndex(thumbnails.model()->index(2, 0));
  EXPECT_EQ(view.page(), 2);
  EXPECT_FALSE(Find<QAction>(window, "LastPage").isEnabled());
  view.verticalScrollBar()->setValue(0);
  EXPECT_EQ(Find<QSpinBox>(window, "PageNumber").value(), 1);

  Type(window, "Search", "KOPĀ NODAĻĀ");
  Press(window, Qt::Key_Return);
  EXPECT_EQ(Find<QLabel>(window, "MatchCount").text(), "2 no 3");
  EXPECT_EQ(view.page(), 1);
  EXPECT_TRUE(window.isVisible());
  Snapshot(window);
  Type(window, "Search", "Ozols");
  EXPECT_EQ(Find<QLabel>(window, "MatchCount").text(), "Nav atrasts");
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

TEST_F(Preview, SavesAWorkbookWithRealNumbersInRealColumns) {
  const QStringList lines = WorkbookLines(SaveAs("xlsx"));
  ASSERT_EQ(lines.size(), 1 + 3 + 3 * 42 + 1) << "no footer, and the captions once";
  EXPECT_THAT(lines.first(7),
              ElementsAre("Algu saraksts", "'Algu saraksts'||||||",
                          "'Nr.'|'Kods'|'Vārds'|'Amats'|'Strādā'||'Summa'", "||||'no'|'līdz'|",
                          "'Nodaļa 1'||||||",
                          "1|'00001'|'Ķēniņš Žanis 1'|'āčēģīķļņšūž'|2024-01-01||1001.25",
                          "2|'00002'|'Ķēniņš Žanis 2'|'=1+1'|2024-01-02|2025-03-31|1002.25"));
  EXPECT_EQ(lines.last(), "'KOPĀ'||||||127290");
}

TEST_F(Preview, SavesRichTextAsWholeParagraphs) {
  const QString paragraph = QString("Piešķirt atvaļinājumu. ").repeated(600).trimmed();
  Printout printout({});
  printout.AddRichText(QTextDocument(paragraph + "\nBeigas"));
  ASSERT_GT(printout.pages().size(), 1u);
  EXPECT_TRUE(RtfPlainText(RtfOf({}, printout.pages())).trimmed() == paragraph + "\nBeigas");

  const QString path = folder.File("text.xlsx");
  CreateQRFiltri().QRExcel.Save(path, "Teksts", printout.pages());
  EXPECT_TRUE(WorkbookLines(path) == QStringList({"Teksts", "'" + paragraph + "'", "'Beigas'"}));
}

TEST_F(Preview, SavesRtfAndTextThatOthersCanRead) {
  const std::string html = OutputOf("unrtf", {"--html", SaveAs("rtf")}).toStdString();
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
  Trigger(window, "Save");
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
  EXPECT_THAT(OutputOf("pdfinfo", {"-l", "2", path}).toStdString(),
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
