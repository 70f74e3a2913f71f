#include "platform/printing/printout.h"

#include <QTextCursor>
#include <QTextDocument>

#include "platform/printout_samples.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using namespace print;
using testing::ElementsAre;

struct Payment {
  QString unit, name;
  double sum;
};

// No text leaves its box or the margins, and no band runs into the next.
void ExpectTidy(const Printed& printed) {
  constexpr double kHair = 0.02;
  const QMarginsF hair(kHair, kHair, kHair, kHair);
  for (const Page& page : printed.pages) {
    double bottom = page.body.top();
    for (const Band& band : page.bands) {
      EXPECT_GE(band.top + kHair, bottom);
      bottom = band.top + band.height;
      for (const Item& item : band.items) {
        for (const TextLine& line : item.lines) {
          SCOPED_TRACE(line.text.toStdString());
          EXPECT_TRUE((item.rect + hair).contains(line.rect.topLeft()));
          EXPECT_TRUE((item.rect + hair).contains(line.rect.bottomRight()));
          EXPECT_LE(line.rect.bottom(), band.height + kHair);
          EXPECT_TRUE(band.is_prose() || line.rect.right() <= page.body.right());
        }
      }
    }
    EXPECT_LE(bottom, page.body.bottom() + kHair);
  }
}

TEST(Printing, AGroupedListRunsOverPagesWithItsCaptionsAndTotals) {
  const Printed printed = ReadPrintout(SampleList(SampleEmployees(120, 40)));
  printed.Snapshot("grouped_list");
  printed.Snapshot("grouped_list_end", 3);

  ASSERT_EQ(printed.PageCount(), 3);
  EXPECT_THAT(
      printed.Lines(1).first(6),
      ElementsAre("Algu saraksts", "Nr. | Kods | Vārds | Amats | Strādā | Summa", "no | līdz",
                  "Nodaļa 1", "1 | 00001 | Ķēniņš Žanis 1 | āčēģīķļņšūž | 01.01.2024 | 1 001,25",
                  "2 | 00002 | Ķēniņš Žanis 2 | =1+1 | 02.01.2024 | 31.03.2025 | 1 002,25"));
  EXPECT_EQ(printed.Lines(3).first(), "Nr. | Kods | Vārds | Amats | Strādā | Summa");
  EXPECT_THAT(
      printed.Lines().filter("Kopā"),
      ElementsAre("Kopā nodaļā | 40 830,00", "Kopā nodaļā | 42 430,00", "Kopā nodaļā | 44 030,00"));
  EXPECT_THAT(printed.Lines(3).last(2), ElementsAre("KOPĀ | 127 290,00", "Lappuse: 3"));
  EXPECT_EQ(printed.Lines().filter("Ķēniņš").size(), 120);
  ExpectTidy(printed);
}

TEST(Printing, AnEmptyListKeepsItsCaptionsAndTotal) {
  EXPECT_THAT(ReadPrintout(SampleList({})).Lines(),
              ElementsAre("Algu saraksts", "Nr. | Kods | Vārds | Amats | Strādā | Summa",
                          "no | līdz", "KOPĀ | 0,00", "Lappuse: 1"));
  EXPECT_EQ(ReadPrintout(Printout({})).PageCount(), 1);
}

TEST(Printing, AHeadingIsNeverLeftAtTheFootOfAPage) {
  for (int unit_size = 48; unit_size < 62; ++unit_size) {
    const Printed printed = ReadPrintout(SampleList(SampleEmployees(70, unit_size)));
    EXPECT_FALSE(printed.Lines(1).last(2).first().startsWith("Nodaļa")) << unit_size;
  }
}

TEST(Printing, RowCodeRunsOnceAndMayChangeOrHideTheRow) {
  std::vector<Payment> payments;
  for (int n = 1; n <= 150; ++n) payments.push_back({"", QString("P%1").arg(n), 1.0 * n});
  int cells = 0, rows = 0;
  Table table(payments);
  table.repeats_captions = false;
  table.RowNumbers("Nr.");
  table.Column("Vārds", &Payment::name);
  table.Column("Reize", [&](const Payment&) { return ++cells; });
  table.Column("Slepens", &Payment::sum).Hide();
  table.Column("Summa", &Payment::sum).Mask("0.00").BlankZero().Total();
  table.OnRow([&](const Payment& payment, TableRow& row) {
    ++rows;
    row.Hide(payment.name == "P2");
    if (payment.name == "P3") row[4] = "--";
    if (payment.name == "P4") row.Bold().Height(20).below.push_back("Piezīme");
    if (payment.name == "P5") row[4] = 0.004;
  });
  table.Totals("Kopā");
  Printout printout({});
  printout.Add(table);
  const Printed printed = ReadPrintout(std::move(printout));

  EXPECT_EQ(cells, 150);
  EXPECT_EQ(rows, 150);
  EXPECT_THAT(printed.Lines().first(6),
              ElementsAre("Nr. | Vārds | Reize | Summa", "1 | P1 | 1 | 1,00", "2 | P3 | 3 | --",
                          "3 | P4 | 4 | 4,00", "Piezīme", "4 | P5 | 5"));
  EXPECT_EQ(printed.Lines().last(), "Kopā | 11317,00");
  EXPECT_TRUE(printed.ItemOf("P4").typeface.bold);
  EXPECT_EQ(printed.ItemOf("P4").rect.height(), 20);
  EXPECT_GT(printed.PageCount(), 1);
  EXPECT_EQ(printed.Lines().filter("Vārds").size(), 1);
}

TEST(Printing, GroupsNestAndMayHaveTheirOwnPagesCaptionsAndNumbers) {
  using Payments = std::span<const Payment>;
  Table<Payment> table({{"A", "Anna", 1}, {"A", "Anna", 2}, {"A", "Juris", 4}, {"B", "Juris", 8}});
  table.RowNumbers("Nr.");
  table.Column("Summa", &Payment::sum).Total();
  table.Column("Skaits").Total([](Payments rows) { return rows.size(); });
  table.GroupBy(&Payment::unit)
      .Heading(&Payment::unit)
      .WithCaptions()
      .OnNewPage()
      .RestartNumbers()
      .Footer([](Payments rows) {
        return Phrase({"Pavisam", Sum(rows, &Payment::sum)});
      });
  table.GroupBy(&Payment::name).Totals([](Payments rows) { return rows.front().name; });
  Printout printout({});
  printout.Add("Virsraksts");
  printout.Add(table);
  const Printed printed = ReadPrintout(std::move(printout));

  ASSERT_EQ(printed.PageCount(), 2);
  EXPECT_THAT(printed.Lines(1),
              ElementsAre("Virsraksts", "A", "Nr. | Summa | Skaits", "1 | 1", "2 | 2",
                          "Anna | 3 | 2", "3 | 4", "Juris | 4 | 1", "Pavisam | 7"));
  EXPECT_THAT(printed.Lines(2),
              ElementsAre("B", "Nr. | Summa | Skaits", "1 | 8", "Juris | 8 | 1", "Pavisam | 8"));
}

TEST(Printing, ACrowdedTableWrapsItsTextsAndShrinksItsNumbers) {
  const QString long_name = QString("Ļoti garš nosaukums ").repeated(12) + QString(150, u'W');
  Table<Payment> table({{"A", long_name, 123456789.12}, {"B", "Īss", 1}});
  table.ruling = Ruling::Grid;
  table.first_column_number = 1;
  table.Column("Nosaukums", &Payment::name);
  table.Column("Mēnesī|Tajā skaitā|Šaura", &Payment::sum).Mask(kMoney).Width(15).Total();
  table.Column("Mēnesī|Tajā skaitā|Plata", &Payment::sum).Mask(kMoney).Total();
  table.Column("Mēnesī|Uzņēmējdarbības riska valsts nodeva", &Payment::unit);
  table.NextLine();
  for (int day = 1; day <= 31; ++day) {
    table.Column(QString::number(day), [](const Payment&) { return "8:30"; }).Size(7).Centre();
  }
  table.Totals("Kopā");
  Printout printout({.paper = Paper::A4Landscape});
  printout.Add(table);
  const Printed printed = ReadPrintout(std::move(printout));
  printed.Snapshot("crowded_table");

  ExpectTidy(printed);
  EXPECT_GT(printed.ItemOf(long_name).lines.size(), 1u);
  EXPECT_EQ(printed.ItemOf("123 456 789,12").lines.size(), 1u);
  EXPECT_LT(printed.ItemOf("123 456 789,12").typeface.size, 10);
  EXPECT_EQ(printed.ItemOf("Īss").typeface.size, 10);
}

TEST(Printing, FormsPlaceItemsFreelyAndJoinWithOtherPaper) {
  QImage emblem(40, 20, QImage::Format_RGB32);
  emblem.fill(Qt::darkRed);
  Printout form({.paper = Paper::A3Landscape, .font = kSansSerif});
  form.Add(Canvas({Picture(emblem, 30, 30).At(0, 0), Text("2-darbs").At(100, 40).Width(30).Frame(),
                   Text("Nav redzams").At(0, 20).Hide(), Rule().At(0, 50).Width(130)}));
  form.Add(FramedGrid({20, 0, 0}, {{"Kods", Text("Kopā").Span(2).Centre()}, {"1110", 12, "X"}}));
  Printout printout({});
  printout.Add("Titullapa");
  printout.NewPage();
  printout.Append(std::move(form));
  const Printed printed = ReadPrintout(std::move(printout));
  printed.Snapshot("form", 2);

  ASSERT_EQ(printed.PageCount(), 2);
  EXPECT_EQ(printed.pages[1].size, QSizeF(420, 297));
  EXPECT_THAT(printed.Lines(2), ElementsAre("2-darbs", "Kods | Kopā", "1110 | 12 | X"));
  EXPECT_EQ(printed.ItemOf("2-darbs").rect.topLeft(), QPointF(115, 40));
  EXPECT_EQ(printed.pages[1].bands[0].items[0].rect.size(), QSizeF(30, 15));
  EXPECT_EQ(printed.ItemOf("Kopā").rect.width(), 375);
  EXPECT_EQ(printed.ItemOf("X").rect.width(), 187.5);
}

TEST(Printing, LongTextsFlowOverPagesAndLoseNoWord) {
  QStringList words;
  for (int n = 0; n < 3000; ++n) words << QString("vārds%1").arg(n);
  const QString text = words.join(u' ');
  const std::pair<const char*, std::function<void(Printout&)>> cases[] = {
      {"rich text", [&](Printout& out) { out.AddRichText(QTextDocument(text)); }},
      {"one framed cell",
       [&](Printout& out) {
         out.Add(Across({Text(text).Frame(), Box()}));
       }},
      {"a stack",
       [&](Printout& out) {
         out.Add(Down({words.begin(), words.end()}));
       }},
  };
  for (const auto& [name, add] : cases) {
    SCOPED_TRACE(name);
    Printout printout({});
    printout.SetPageHeader([](int) { return Gap(20); });
    add(printout);
    const Printed printed = ReadPrintout(std::move(printout));
    EXPECT_GT(printed.PageCount(), 2);
    EXPECT_TRUE(printed.Lines().join(u' ').split(u' ', Qt::SkipEmptyParts) == words);
    ExpectTidy(printed);
  }
}

TEST(Printing, AWordOfManyLooksBreaksAtTheMarginAndKeepsEveryLetter) {
  QTextDocument document;
  QTextCursor cursor(&document);
  for (int letter = 0; letter < 400; ++letter) {
    QTextCharFormat look;
    look.setFontWeight(letter % 2 ? QFont::Bold : QFont::Normal);
    cursor.insertText("x", look);
  }
  Printout printout({});
  printout.AddRichText(document);
  const Printed printed = ReadPrintout(std::move(printout));
  printed.Snapshot("word_of_many_looks");

  EXPECT_GT(printed.Lines().size(), 3);
  EXPECT_EQ(printed.Lines().join(QString()), QString(400, u'x'));
  const Page& page = printed.pages.at(0);
  for (const Band& band : page.bands) {
    for (const Item& item : band.items) EXPECT_LE(item.rect.right(), page.body.right() + 0.02);
  }
}

TEST(Printing, RichTextKeepsItsLookAlignmentAndTabs) {
  QTextDocument document;
  document.setHtml(
      "<p align=center><b style='font-size:16pt'>RĪKOJUMS</b></p><p align=right>Rīgā</p>"
      "<p style='white-space:pre-wrap'>Nr.\t<u>12</u> <i>slīpi</i></p>"
      "<p style='margin-left:96px; text-indent:48px'>Atkāpe<br>Tālāk</p>");
  Printout printout({});
  printout.AddRichText(document);
  const Printed printed = ReadPrintout(std::move(printout));

  EXPECT_THAT(printed.Lines(), ElementsAre("RĪKOJUMS", "Rīgā", "Nr.\t12 slīpi", "Atkāpe", "Tālāk"));
  EXPECT_NEAR(printed.ItemOf("Atkāpe").rect.left(), 15 + 38.1, 0.01);
  EXPECT_NEAR(printed.ItemOf("Tālāk").rect.left(), 15 + 25.4, 0.01);
  EXPECT_EQ(printed.ItemOf("RĪKOJUMS").typeface, (Typeface{kSerif, 16, true}));
  EXPECT_NEAR(printed.ItemOf("RĪKOJUMS").rect.center().x(), 107.5, 0.01);
  EXPECT_NEAR(printed.ItemOf("Rīgā").rect.right(), 200, 0.01);
  EXPECT_NEAR(printed.ItemOf("12").rect.left(), 15 + 12.7, 0.01);
  EXPECT_TRUE(printed.ItemOf("12").typeface.underline);
  EXPECT_TRUE(printed.ItemOf("slīpi").typeface.italic);
}

}  // namespace
}  // namespace meldrux
