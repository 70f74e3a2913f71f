#include <QBuffer>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>

#include "core/amount_in_words.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "support/printouts.h"
#include "userreports/report_company.h"
#include "userreports/template_expression.h"
#include "userreports/ui/template_designer.h"

namespace meldrux {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A template as the program wrote it before groups, expressions and blocks: a title, captions,
// unit and salary with a mask, the sum and count of the rows, the date and the page's number.
constexpr char kFirstVersion[] =
    R"({"bands":[{"elements":[{"align":"centre","bold":true,"field":"","format":"","height":9,"kind":"label","size":14,"text":"Algas","width":185,"x":0,"y":0}],"height":14,"kind":"title"},{"elements":[{"align":"left","bold":false,"field":"","format":"","height":0.5,"kind":"line","size":10,"text":"","width":185,"x":0,"y":7.5},{"align":"left","bold":true,"field":"","format":"","height":6,"kind":"label","size":10,"text":"Nodaļa","width":91.5,"x":0,"y":0},{"align":"right","bold":true,"field":"","format":"","height":6,"kind":"label","size":10,"text":"Alga","width":91.5,"x":92.5,"y":0}],"height":9,"kind":"column_header"},{"elements":[{"align":"left","bold":false,"field":"STRV_NOS","format":"","height":6,"kind":"field","size":10,"text":"","width":91.5,"x":0,"y":0},{"align":"right","bold":false,"field":"VUDU","format":"#,##0.00","height":6,"kind":"field","size":10,"text":"","width":91.5,"x":92.5,"y":0}],"height":6,"kind":"detail"},{"elements":[{"align":"right","bold":true,"field":"VUDU","format":"","height":6,"kind":"sum","size":10,"text":"","width":91.5,"x":92.5,"y":1.5},{"align":"left","bold":false,"field":"","format":"","height":0.5,"kind":"line","size":10,"text":"","width":185,"x":0,"y":0},{"align":"left","bold":true,"field":"","format":"","height":6,"kind":"label","size":10,"text":"Kopā","width":91.5,"x":0,"y":1.5},{"align":"left","bold":false,"field":"","format":"","height":6,"kind":"count","size":10,"text":"","width":20,"x":60,"y":1.5}],"height":9,"kind":"summary"},{"elements":[{"align":"left","bold":false,"field":"","format":"","height":6,"kind":"date","size":8,"text":"","width":40,"x":0,"y":1},{"align":"right","bold":false,"field":"","format":"","height":6,"kind":"page_number","size":8,"text":"","width":40,"x":145,"y":1}],"height":7,"kind":"page_footer"}],"landscape":false,"meldrux_template":1})";

// Employees with their unit and salary, by salary: Ints 800 (Cehs), Līga 900, Anna 1000 and
// Pēteris 1200 (Birojs).
constexpr char kEmployees[] =
    "SELECT K.ISN, K.VARDS, S.STRV_NOS, K.VUDU FROM N_KADRI K JOIN N_STRV S ON S.ISN = K.ISSTRV "
    "ORDER BY K.VUDU";

TemplateElement Label(double x, const QString& text) {
  return {.kind = ElementKind::Label, .x = x, .width = 40, .text = text};
}
TemplateElement FieldAt(double x, const QString& field, const QString& format = {}) {
  return {.kind = ElementKind::Field, .x = x, .width = 40, .field = field, .format = format};
}
TemplateElement Shown(double x, const QString& expression, const QString& condition = {}) {
  return {.kind = ElementKind::Expression,
          .x = x,
          .width = 150,
          .text = expression,
          .condition = condition};
}
TemplateBand BandOf(BandKind kind, std::vector<TemplateElement> elements) {
  return {.kind = kind, .height = 6, .elements = std::move(elements)};
}

class ReportTemplates : public ReportCompany {
 protected:
  static Rows Employees() { return RunReport({.kind = ReportKind::Sql, .sql = kEmployees}).rows; }
  static Printed Print(const ReportTemplate& layout, const Rows& rows) {
    return ReadPrintout(TemplatePrintout(layout, rows, "Darbinieki"));
  }
  // The error that stops the printout.
  static QString Refusal(const ReportTemplate& layout, const Rows& rows) {
    try {
      Print(layout, rows);
    } catch (const Error& error) {
      return error.Message();
    }
    return "printed";
  }
};

TEST_F(ReportTemplates, ATemplateOfTheFirstVersionOpensPrintsAndIsWrittenAsBefore) {
  const ReportTemplate layout = ReportTemplate::FromBytes(kFirstVersion);
  EXPECT_FALSE(layout.UsesNewParts());
  EXPECT_EQ(layout.ToBytes(), QByteArray(kFirstVersion));
  const Rows rows = RunReport({.definition = WriteDefinition(SalariesByUnit())}).rows;
  const Printed printed = Print(layout, rows);
  EXPECT_THAT(printed.Lines(),
              ElementsAre("Algas", "Nodaļa | Alga", "Birojs | 2 200,00", "Cehs | 800,00",
                          "Kopā | 2 | 3000", FormatDate(Today()) + " | Lapa 1"));
}

TEST_F(ReportTemplates, ANewerOrDamagedDocumentIsRefusedAndNewPartsAreKept) {
  // Figures no designer writes: a band a kilometre high would print a million empty pages, and
  // thousands of nested groups would overflow the printing's stack.
  const auto with_detail = [](const char* band) {
    return QByteArray(R"({"meldrux_template":2,"bands":[{"kind":"detail",)") + band + "}]}";
  };
  QByteArray nested = R"({"meldrux_template":2,"bands":[)";
  for (int level = 0; level < 101; ++level) {
    nested += R"({"kind":"group_header","field":"VARDS","elements":[]},)";
  }
  nested.back() = ']';
  nested += '}';
  struct {
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {with_detail(R"("height":1e6,"elements":[])"), "Atskaites šablons ir bojāts."},
      {with_detail(R"("elements":[{"kind":"label","align":"left","y":-10}])"),
       "Atskaites šablons ir bojāts."},
      {with_detail(R"("elements":[{"kind":"label","align":"left","size":1e9}])"),
       "Atskaites šablons ir bojāts."},
      {nested, "Atskaites šablons ir bojāts."},
      {R"({"meldrux_template":3,"bands":[]})",
       "Atskaites šablons ir izveidots jaunākā programmas versijā."},
      {"{nav", "Atskaites šablons ir bojāts."},
      {R"({"bands":[]})", "Atskaites šablons ir bojāts."},
      {R"({"meldrux_template":2,"bands":[{"kind":"group_footer"}]})",
       "Atskaites šablons ir bojāts."},
      {R"({"meldrux_template":2,"bands":[{"kind":"block","place":"kur"}]})",
       "Atskaites šablons ir bojāts."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.left(120).toStdString());
    try {
      ReportTemplate::FromBytes(c.bytes);
      ADD_FAILURE() << "read";
    } catch (const Error& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }

  ReportTemplate layout = ReportTemplate::FromBytes(kFirstVersion);
  layout.page_header = BandOf(BandKind::PageHeader, {Shown(0, "FIRMA.NOS")});
  layout.groups.push_back({.field = "STRV_NOS", .new_page = true});
  layout.groups[0].footer.elements.push_back(Shown(0, "SUM(VUDU)"));
  layout.blocks.push_back(
      {.name = "FIRMA", .sql = "SELECT NOS FROM N_ISI", .place = BlockPlace::Title});
  layout.blocks[0].footer.elements.push_back(Label(0, "beigas"));
  layout.Band(BandKind::Detail).condition = "VUDU > 0";
  const QByteArray bytes = layout.ToBytes();
  EXPECT_THAT(bytes.toStdString(), HasSubstr(R"("meldrux_template":2)"));
  EXPECT_EQ(ReportTemplate::FromBytes(bytes), layout);
  // A condition alone makes a template that an older program would print wrongly.
  ReportTemplate conditioned = ReportTemplate::FromBytes(kFirstVersion);
  conditioned.Band(BandKind::Detail).elements[0].condition = "VUDU > 0";
  EXPECT_THAT(conditioned.ToBytes().toStdString(), HasSubstr(R"("meldrux_template":2)"));
}

TEST_F(ReportTemplates, OnlyAWholeNumberFromOneUpIsAVersion) {
  constexpr char kDamaged[] = "Atskaites šablons ir bojāts.";
  constexpr char kNewer[] = "Atskaites šablons ir izveidots jaunākā programmas versijā.";
  struct {
    const char* version;
    const char* message;  // None when the document reads.
    const char* details = nullptr;
  } cases[] = {
      {"1", nullptr},
      {"2", nullptr},
      {"2.0", nullptr},
      {R"("9")", kDamaged, R"("9")"},
      {"3.5", kDamaged, "3.5"},
      {"null", kDamaged, "null"},
      {"-5", kDamaged, "-5"},
      {"0", kDamaged, "0"},
      {"true", kDamaged, "true"},
      {"3", kNewer, "3"},
      {"999999999999", kNewer, "999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const QByteArray bytes = QByteArray(R"({"meldrux_template":)") + c.version +
                             R"(,"bands":[{"kind":"detail","height":6,"elements":[]}]})";
    try {
      const ReportTemplate layout = ReportTemplate::FromBytes(bytes);
      EXPECT_EQ(c.message, nullptr) << "read";
      EXPECT_EQ(layout.Band(BandKind::Detail).height, 6);
    } catch (const Error& error) {
      ASSERT_NE(c.message, nullptr) << error.Message().toStdString();
      EXPECT_EQ(error.Message(), c.message);
      EXPECT_EQ(error.Details(), c.details);
    }
  }
}

// The wizard's own template, grouped by unit, whatever the report's order.
TEST_F(ReportTemplates, EachUnitsEmployeesAreFollowedByTheirTotalAndTheWholeOneEndsThem) {
  const ReportTemplate layout =
      LaidOutTemplate("Algas",
                      {{.field = "VARDS", .title = "Vārds"},
                       {.field = "STRV_NOS", .title = "Nodaļa"},
                       {.field = "VUDU", .title = "Alga", .total = true, .number = true}},
                      false, "STRV_NOS");
  const Rows rows = Employees();
  const Printed printed = Print(layout, rows);
  printed.Snapshot("template_grouped_by_unit");
  EXPECT_THAT(printed.Lines().mid(2, 7),
              ElementsAre("Līga | Birojs | 900", "Anna | Birojs | 1000", "Pēteris | Birojs | 1200",
                          "Kopā | 3100", "Ints | Cehs | 800", "Kopā | 800", "Pavisam kopā | 3900"));
  EXPECT_EQ(rows.front().Text("VARDS"), "Ints");  // The rows themselves keep their order.
}

TEST_F(ReportTemplates, NestedGroupsTotalTheirOwnRowsAndTheOutermostStartsEachPage) {
  const auto row = [](const char* year, const char* month, const char* name, double sum) {
    return Row::Of({{"GADS", year}, {"MEN", month}, {"VARDS", name}, {"SUMMA", sum}});
  };
  // Out of order: each group must still come once, its rows in the order they came.
  const Rows rows = {row("2024", "02", "Anna", 1),  row("2023", "12", "Ints", 2),
                     row("2024", "01", "Anna", 4),  row("2024", "02", "Ints", 8),
                     row("2024", "02", "Anna", 16), row("2023", "12", "Ints", 32)};
  ReportTemplate layout;
  layout.Band(BandKind::Detail) = BandOf(BandKind::Detail, {Shown(0, "SUMMA")});
  layout.Band(BandKind::Summary) = BandOf(BandKind::Summary, {Shown(0, "'visi ' & SUM(SUMMA)")});
  for (const char* field : {"GADS", "MEN", "VARDS"}) {
    layout.groups.push_back(
        {.field = field,
         .new_page = QString(field) == "GADS",
         .header = BandOf(BandKind::GroupHeader, {Shown(0, QString("'%1 ' & %1").arg(field))}),
         .footer = BandOf(BandKind::GroupFooter,
                          {Shown(0, QString("'%1 kopā ' & SUM(SUMMA) & ' no ' & COUNT() & ', "
                                            "gadā ' & SUM(SUMMA, 'GADS')")
                                        .arg(field))})});
  }
  const Printed printed = Print(layout, rows);
  ASSERT_EQ(printed.PageCount(), 2);
  EXPECT_THAT(
      printed.Lines(1),
      ElementsAre("GADS 2023", "MEN 12", "VARDS Ints", "2", "32", "VARDS kopā 34 no 2, gadā 34",
                  "MEN kopā 34 no 2, gadā 34", "GADS kopā 34 no 2, gadā 34"));
  EXPECT_THAT(
      printed.Lines(2),
      ElementsAre("GADS 2024", "MEN 01", "VARDS Anna", "4", "VARDS kopā 4 no 1, gadā 29",
                  "MEN kopā 4 no 1, gadā 29", "MEN 02", "VARDS Anna", "1", "16",
                  "VARDS kopā 17 no 2, gadā 29", "VARDS Ints", "8", "VARDS kopā 8 no 1, gadā 29",
                  "MEN kopā 25 no 3, gadā 29", "GADS kopā 29 no 4, gadā 29", "visi 63"));
}

TEST_F(ReportTemplates, EachMonthOnANewPageStartsOneAndTakesItsYearsHeaderAlong) {
  const auto row = [](const char* year, const char* month, const char* name, double sum) {
    return Row::Of({{"GADS", year}, {"MEN", month}, {"VARDS", name}, {"SUMMA", sum}});
  };
  const Rows rows = {row("2022", "11", "Anna", 1), row("2022", "12", "Anna", 2),
                     row("2022", "12", "Ints", 4), row("2023", "01", "Anna", 8),
                     row("2023", "02", "Ints", 16)};
  ReportTemplate layout;
  layout.Band(BandKind::Title) = BandOf(BandKind::Title, {Label(0, "Algas")});
  layout.Band(BandKind::Detail) = BandOf(BandKind::Detail, {Shown(0, "SUMMA")});
  for (const char* field : {"GADS", "MEN", "VARDS"}) {
    layout.groups.push_back(
        {.field = field,
         .new_page = QString(field) == "MEN",
         .header = BandOf(BandKind::GroupHeader, {Shown(0, QString("'%1 ' & %1").arg(field))})});
  }
  layout.groups[0].footer = BandOf(BandKind::GroupFooter, {Shown(0, "'gadā ' & SUM(SUMMA)")});
  const Printed printed = Print(layout, rows);
  for (int page = 1; page <= printed.PageCount(); ++page) {
    printed.Snapshot(QString("template_month_on_new_pages_%1").arg(page), page);
  }
  ASSERT_EQ(printed.PageCount(), 4);
  // The first month stays under the title; the first of a year brings the year's header along.
  EXPECT_THAT(printed.Lines(1), ElementsAre("Algas", "GADS 2022", "MEN 11", "VARDS Anna", "1"));
  EXPECT_THAT(printed.Lines(2),
              ElementsAre("MEN 12", "VARDS Anna", "2", "VARDS Ints", "4", "gadā 7"));
  EXPECT_THAT(printed.Lines(3), ElementsAre("GADS 2023", "MEN 01", "VARDS Anna", "8"));
  EXPECT_THAT(printed.Lines(4), ElementsAre("MEN 02", "VARDS Ints", "16", "gadā 24"));
}

TEST_F(ReportTemplates, PageReadsThePageWhereverItsBandPrints) {
  // Two units of 50 rows each, each unit on pages of its own: 46 rows of 6 mm fill a page.
  Rows rows;
  for (int i = 1; i <= 100; ++i) {
    rows.push_back(Row::Of({{"NODALA", i <= 50 ? "A" : "B"}, {"NR", i}}));
  }
  ReportTemplate layout;
  layout.Band(BandKind::Detail) = BandOf(BandKind::Detail, {Shown(0, "NR & ' lapā ' & PAGE")});
  layout.Band(BandKind::Detail)
      .elements.push_back({.kind = ElementKind::PageNumber, .x = 160, .width = 20});
  layout.groups.push_back(
      {.field = "NODALA",
       .new_page = true,
       .header = BandOf(BandKind::GroupHeader, {Shown(0, "NODALA & ' sākas ' & PAGE")}),
       .footer =
           BandOf(BandKind::GroupFooter, {Shown(0, "NODALA & ' beidzas ' & PAGE", "PAGE > 1")})});
  layout.Band(BandKind::Summary) = BandOf(BandKind::Summary, {Shown(0, "'beigas ' & PAGE")});
  const Printed printed = Print(layout, rows);
  printed.Snapshot("template_page_in_every_band", 2);
  ASSERT_EQ(printed.PageCount(), 4);
  // A band that has no room left moves on, and is then made for the page it lands on.
  EXPECT_THAT(printed.Lines(1).mid(0, 2), ElementsAre("A sākas 1", "1 lapā 1 | Lapa 1"));
  EXPECT_EQ(printed.Lines(2).first(),
            QString::number(printed.Lines(1).size()) + " lapā 2 | Lapa 2");
  EXPECT_THAT(printed.Lines(2).last(2), ElementsAre("50 lapā 2 | Lapa 2", "A beidzas 2"));
  EXPECT_THAT(printed.Lines(3).mid(0, 2), ElementsAre("B sākas 3", "51 lapā 3 | Lapa 3"));
  EXPECT_THAT(printed.Lines(4).last(3),
              ElementsAre("100 lapā 4 | Lapa 4", "B beidzas 4", "beigas 4"));
}

TEST_F(ReportTemplates, FieldsComputeAndConditionsChooseWhatPrintsButNotWhatIsSummed) {
  ReportTemplate layout;
  layout.Band(BandKind::Detail) = BandOf(BandKind::Detail, {FieldAt(0, "VARDS"),
                                                            Shown(30, "VUDU * 12"),
                                                            {.kind = ElementKind::Label,
                                                             .x = 60,
                                                             .width = 30,
                                                             .text = "virs 1000",
                                                             .condition = "VUDU > 1000"},
                                                            Shown(90, "WORDS(VUDU)")});
  // Ints is not printed, but his salary is in the sum.
  layout.Band(BandKind::Detail).condition = "VARDS <> 'Ints'";
  layout.Band(BandKind::Summary) = BandOf(
      BandKind::Summary, {Shown(0, "IF(SUM(VUDU) > 3000, 'vairāk', 'mazāk') & ' ' & SUM(VUDU)")});
  const Printed printed = Print(layout, Employees());
  printed.Snapshot("template_expressions");
  const auto words = [](double amount) { return AmountInWords(amount).trimmed(); };
  EXPECT_THAT(printed.Lines(),
              ElementsAre("Līga | 10800 | " + words(900), "Anna | 12000 | " + words(1000),
                          "Pēteris | 14400 | virs 1000 | " + words(1200), "vairāk 3900"));
}

// A small picture, as a company's logo is kept.
QByteArray Logo() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

TEST_F(ReportTemplates, BlocksReadTheCompanyOnceForEveryPageAndEachEmployeesPayLines) {
  SetCompany();
  Db().Execute("UPDATE N_ISI SET LOGO = :logo", {{"logo", Logo()}});
  Db().Commit();
  const Rows rows = Employees();
  for (const Row& employee : rows) {
    const int key = employee.Int("ISN");
    AddPayLine(key, {.code = "01", .amount = employee.Double("VUDU")});
    AddPayLine(key, {.code = "03", .amount = 10});
  }
  Db().Commit();

  ReportTemplate layout;
  TemplateBlock company{.name = "FIRMA",
                        .sql = "SELECT NOS, REG_NR, LOGO FROM N_ISI",
                        .place = BlockPlace::PageHeader};
  company.detail = BandOf(
      BandKind::Block,
      {Shown(0, "NOS & ', ' & REG_NR"),
       {.kind = ElementKind::Picture, .x = 150, .width = 20, .height = 10, .field = "LOGO"}});
  company.detail.height = 12;
  TemplateBlock pay{.name = "ALGA",
                    .sql = "SELECT SUMMA FROM A_PPM WHERE ISKADRI = :ISN ORDER BY SUMMA DESC",
                    .place = BlockPlace::Detail};
  pay.detail = BandOf(BandKind::Block, {Shown(10, "'alga ' & SUMMA")});
  pay.footer = BandOf(BandKind::BlockFooter, {Shown(10, "'kopā ' & SUM(SUMMA) & ', ' & COUNT()")});
  layout.blocks = {company, pay};
  layout.page_header = BandOf(BandKind::PageHeader, {Shown(0, "'Lapa ' & PAGE")});
  // Tall rows, so that there are two pages.
  layout.Band(BandKind::Detail) =
      BandOf(BandKind::Detail, {Shown(0, "VARDS & ' (' & FIRMA.NOS & ')'")});
  layout.Band(BandKind::Detail).height = 60;
  const qint64 statements = FreeData().Reports().StatementCount();
  const Printed printed = Print(layout, rows);
  EXPECT_EQ(FreeData().Reports().StatementCount() - statements, 1 + 4);  // Once, and a row each.
  printed.Snapshot("template_blocks", 1);
  printed.Snapshot("template_blocks_page_2", 2);
  ASSERT_EQ(printed.PageCount(), 2);
  EXPECT_EQ(printed.PictureCount(), 2);
  const QString company_line =
      Db().SelectValue("SELECT NOS || ', ' || REG_NR FROM N_ISI").toString();
  EXPECT_THAT(printed.Lines(2).mid(0, 2), ElementsAre("Lapa 2", company_line));
  EXPECT_THAT(printed.Lines(1).mid(0, 6),
              ElementsAre("Lapa 1", company_line,
                          "Ints (" + Db().SelectValue("SELECT NOS FROM N_ISI").toString() + ")",
                          "alga 800", "alga 10", "kopā 810, 2"));
}

TEST_F(ReportTemplates, ABlockUnderEachRowSumsForThatRowThoughItsRowsAreShared) {
  Rows rows;
  for (const double salary : {700, 800, 900, 1000}) rows.push_back(Row::Of({{"VUDU", salary}}));
  ReportTemplate layout;
  layout.blocks = {{.name = "VIENS",
                    .sql = "SELECT 1 AS ONE FROM RDB$DATABASE",
                    .place = BlockPlace::Detail,
                    .footer = BandOf(BandKind::BlockFooter, {Shown(0, "SUM(ONE * VUDU)")})}};
  EXPECT_THAT(Print(layout, rows).Lines(), ElementsAre("700", "800", "900", "1000"));
}

// A camera's photo of that many pixels: a face of this colour on a light background.
QByteArray Photo(QSize pixels, QColor colour) {
  QImage image(pixels, QImage::Format_RGB32);
  QLinearGradient light(0, 0, 0, pixels.height());
  light.setColorAt(0, QColor(230, 236, 242));
  light.setColorAt(1, QColor(150, 165, 185));
  QPainter painter(&image);
  painter.fillRect(image.rect(), light);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  const double unit = std::min(pixels.width(), pixels.height()) / 10.0;
  painter.drawEllipse(QPointF(pixels.width() / 2.0, pixels.height() / 2.0 - unit), 2.2 * unit,
                      2.8 * unit);
  painter.drawRect(QRectF(pixels.width() / 2.0 - 3.5 * unit, pixels.height() - 2.5 * unit, 7 * unit,
                          2.5 * unit));
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG");
  return bytes;
}

TEST_F(ReportTemplates, PhotosAreReadOnceForEachValueAtTheirBoxesSizeAndUnreadOnesAreTold) {
  const QByteArray shared = Photo({1600, 1200}, QColor(200, 160, 130));
  const std::pair<const char*, QByteArray> photos[] = {
      {"Ints", shared},
      {"Līga", shared},
      {"Anna", "nav attēls"},
      {"Pēteris", Photo({1200, 1600}, QColor(120, 90, 70))}};
  for (const auto& [name, photo] : photos) {
    Db().Execute("UPDATE N_KADRI SET FOTO = :foto WHERE VARDS = :name",
                 {{"foto", photo}, {"name", QString(name)}});
  }
  Db().Commit();
  const Rows rows =
      RunReport({.kind = ReportKind::Sql, .sql = "SELECT VARDS, FOTO FROM N_KADRI ORDER BY VUDU"})
          .rows;
  ReportTemplate layout;
  // Tall rows, so that a band moved to the next page is made again there.
  layout.Band(BandKind::Detail) =
      BandOf(BandKind::Detail,
             {FieldAt(0, "VARDS"),
              {.kind = ElementKind::Picture, .x = 50, .width = 20, .height = 15, .field = "FOTO"}});
  layout.Band(BandKind::Detail).height = 110;

  user.Expect("Lauka FOTO attēlus nevarēja nolasīt. Rindu skaits: 1.");
  const Printed printed = ReadPreview([&] { ShowTemplatePreview(nullptr, layout, rows, "Foto"); });
  printed.Snapshot("template_photos", 1);
  printed.Snapshot("template_photos_page_2", 2);
  ASSERT_EQ(printed.PageCount(), 2);
  std::map<QString, QImage> shown;
  for (const print::Page& page : printed.pages) {
    for (const print::Band& band : page.bands) {
      for (const auto& row : band.ItemRows()) {
        if (row.size() == 2 && row[1]->is_picture()) {
          shown[row[0]->text] = row[1]->value.value<QImage>();
        }
      }
    }
  }
  ASSERT_THAT(shown, testing::SizeIs(3));
  EXPECT_FALSE(shown.contains("Anna"));
  // 20 x 15 mm at 300 dots an inch are 237 x 178 dots.
  EXPECT_EQ(shown["Ints"].size(), QSize(237, 178));
  EXPECT_EQ(shown["Pēteris"].size(), QSize(133, 178));
  EXPECT_EQ(shown["Līga"].cacheKey(), shown["Ints"].cacheKey());
}

TEST_F(ReportTemplates, ABlockThatWritesOrFailsStopsThePrintoutNamingIt) {
  ReportTemplate layout;
  layout.Band(BandKind::Detail) = BandOf(BandKind::Detail, {FieldAt(0, "VARDS")});
  struct {
    const char* sql;
    const char* message;
  } cases[] = {
      {"UPDATE N_KADRI SET VUDU = 0", "Vaicājumam ir tikai jānolasa dati (SELECT)."},
      {"EXECUTE PROCEDURE GRANT_REPORTS_USER", "Vaicājumam ir tikai jānolasa dati (SELECT)."},
      {"SELECT GEN_ID(N_KADRI_GEN, 1000) FROM RDB$DATABASE", "nav tiesību"},
      {"SELECT * FROM N_USERS", "nav tiesību"},
      {"SELECT NAV_TADA FROM N_ISI", "NAV_TADA"},
      {"SELECT SUMMA FROM A_PPM WHERE ISKADRI = :NAV", ":NAV"},
  };
  const Rows rows = Employees();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    layout.blocks = {
        {.name = "ALGA", .sql = c.sql, .detail = BandOf(BandKind::Block, {Label(0, "rinda")})}};
    const QString refusal = Refusal(layout, rows);
    EXPECT_THAT(refusal.toStdString(), HasSubstr("Datu bloks \"ALGA\""));
    EXPECT_THAT(refusal.toStdString(), HasSubstr(c.message));
  }
  EXPECT_EQ(Db().SelectValue("SELECT MIN(VUDU) FROM N_KADRI").toDouble(), 800);

  // A colon in a comment or a text is no parameter, so the company is read once for the title.
  layout.blocks = {{.name = "FIRMA",
                    .sql = "SELECT COUNT(*) AS N FROM N_ISI -- :ISN\nWHERE NOS <> ':VARDS'",
                    .place = BlockPlace::Title,
                    .detail = BandOf(BandKind::Block, {Shown(0, "'firmas ' & N")})}};
  const qint64 statements = FreeData().Reports().StatementCount();
  EXPECT_EQ(Print(layout, rows).Lines().first(), "firmas 1");
  EXPECT_EQ(FreeData().Reports().StatementCount() - statements, 1);

  // A parameter is bound, so quotes and SQL in the row's field are only its text.
  layout.blocks = {{.name = "TAS_PATS",
                    .sql = "SELECT COUNT(*) AS N FROM N_KADRI WHERE VARDS = :VARDS",
                    .detail = BandOf(BandKind::Block, {Shown(0, "'atrasti ' & N")})}};
  layout.Band(BandKind::Detail) = {};
  const Rows hostile = {Row::Of({{"VARDS", "x' OR '1' = '1"}}), Row::Of({{"VARDS", "Anna"}})};
  EXPECT_THAT(Print(layout, hostile).Lines(), ElementsAre("atrasti 0", "atrasti 1"));
}

// Through the result window: the grouped template's preview, and a block that writes, which is
// told by its name while no preview opens.
TEST_F(ReportTemplates, TheResultWindowPrintsThroughTheTemplateOrSaysWhichBlockFailed) {
  ReportTemplate layout = LaidOutTemplate(
      "Algas",
      {{.field = "VARDS", .title = "Vārds"}, {.field = "VUDU", .title = "Alga", .total = true}},
      false, "STRV_NOS");
  const int report = AddReport("Algas", {.kind = ReportKind::Sql, .sql = kEmployees});
  const auto keep = [&] {
    FreeData().FreeDatabase.Update("N_FREE_LIST", report, {{"DIZAINER_FAILS", layout.ToBytes()}});
    FreeData().FreeDatabase.Commit();
  };
  keep();
  TFreeList& list = ListOn(report);
  WhenShown("BrowseForm", [&](QWidget& browse) {
    const Printed printed = ReadPreview([&] { Click(browse, "bPrint"); });
    printed.Snapshot("template_preview_grouped");
    EXPECT_TRUE(printed.Has("Kopā | 3100"));
    EXPECT_TRUE(printed.Has("Pavisam kopā | 3900"));
    Press(browse, Qt::Key_Escape);
  });
  Click(list, "RunSpeedButton");

  layout.blocks = {{.name = "LABOT",
                    .sql = "UPDATE N_KADRI SET VUDU = 0",
                    .detail = BandOf(BandKind::Block, {Label(0, "rinda")})}};
  keep();
  list.SQLFreeList.RefreshRow();
  WhenShown("BrowseForm", [&](QWidget& browse) {
    user.Expect("Datu bloks \"LABOT\": Vaicājumam ir tikai jānolasa dati (SELECT).");
    EXPECT_TRUE(ReadPreviews([&] { Click(browse, "bPrint"); }).empty());
    Press(browse, Qt::Key_Escape);
  });
  Click(list, "RunSpeedButton");
}

// The designer is given a template with one expression to try on.
class TemplateDesignerWindow : public ReportTemplates {
 protected:
  TemplateDesignerWindow() {
    layout.Band(BandKind::Detail) = BandOf(BandKind::Detail, {Shown(0, "VUDU * 12")});
  }
  std::unique_ptr<TemplateDesigner> Open() {
    auto designer = std::make_unique<TemplateDesigner>(
        nullptr, "Algas", layout,
        std::vector<TemplateField>{
            {"VARDS", "Vārds"}, {"STRV_NOS", "Nodaļa"}, {"VUDU", "Alga", true}},
        Employees());
    designer->show();
    return designer;
  }
  static void Leave(QWidget& designer, const QString& edit, const QString& text) {
    auto& line = Find<QLineEdit>(designer, edit);
    line.setText(text);
    emit line.editingFinished();
  }
  ReportTemplate layout;
};

TEST_F(TemplateDesignerWindow, GroupsBlocksAndThePageHeaderAreAddedOrderedAndSet) {
  const auto designer = Open();
  Click(*designer, "AddPageHeaderButton");
  Click(*designer, "AddGroupButton");
  Choose(*designer, "GroupFieldCombo", "Nodaļa");
  Check(*designer, "NewPageCheck");
  Click(*designer, "AddGroupButton");
  Choose(*designer, "GroupFieldCombo", "Vārds");
  Click(*designer, "BandUpButton");  // The name's level goes outside the unit's.
  Click(*designer, "AddBlockButton");
  user.Expect("Bloka nosaukumā var būt tikai");  // Its fields could not be named.
  Leave(*designer, "BlockNameEdit", "firmas dati");
  EXPECT_EQ(TextOf(*designer, "BlockNameEdit"), "BLOKS1");
  Leave(*designer, "BlockNameEdit", "firma");
  Choose(*designer, "BlockPlaceCombo", BlockPlaceName(BlockPlace::PageHeader));
  auto& sql = Find<QPlainTextEdit>(*designer, "BlockSqlEdit");
  sql.setFocus();
  sql.setPlainText("SELECT NOS, LOGO FROM N_ISI");
  Find<QLineEdit>(*designer, "BandConditionEdit").setFocus();
  Leave(*designer, "BandConditionEdit", "COUNT() > 0");
  QApplication::processEvents();
  designer->AddElement(ElementKind::Picture);
  Find<QComboBox>(*designer, "ElementFieldCombo").setEditText("FIRMA.LOGO");
  emit Find<QComboBox>(*designer, "ElementFieldCombo").lineEdit()->editingFinished();
  QApplication::processEvents();
  Snapshot(*designer, "TemplateDesignerWithGroupsAndBlocks");

  const ReportTemplate& made = designer->Layout();
  ASSERT_TRUE(made.page_header);
  ASSERT_EQ(made.groups.size(), 2u);
  EXPECT_EQ(made.groups[0].field, "VARDS");
  EXPECT_EQ(made.groups[1].field, "STRV_NOS");
  EXPECT_TRUE(made.groups[1].new_page);
  ASSERT_EQ(made.blocks.size(), 1u);
  EXPECT_EQ(made.blocks[0].name, "FIRMA");
  EXPECT_EQ(made.blocks[0].place, BlockPlace::PageHeader);
  EXPECT_EQ(made.blocks[0].sql, "SELECT NOS, LOGO FROM N_ISI");
  EXPECT_EQ(made.blocks[0].detail.condition, "COUNT() > 0");
  ASSERT_EQ(made.blocks[0].detail.elements.size(), 1u);
  EXPECT_EQ(made.blocks[0].detail.elements[0].field, "FIRMA.LOGO");
  const auto& bands = Find<QComboBox>(*designer, "BandComboBox");
  EXPECT_EQ(bands.itemText(3), "Grupas galva: VARDS");
  EXPECT_EQ(bands.currentText(), "Bloka rindas: FIRMA");

  Click(*designer, "RemoveBandButton");
  EXPECT_TRUE(designer->Layout().blocks.empty());
  Choose(*designer, "BandComboBox", "Rindas");
  Click(*designer, "RemoveBandButton");  // The five bands of every template stay.
  EXPECT_EQ(designer->Layout().Slots().size(), 10u);
}

TEST_F(TemplateDesignerWindow, AnExpressionThatDoesNotParseIsToldWhereAndNotTaken) {
  const auto designer = Open();
  designer->Choose(BandKind::Detail, 0);
  ExpressionError error;
  Expression::Parse("VUDU * (12", &error);
  ASSERT_FALSE(error.message.isEmpty());
  ASSERT_THAT(error.message.toStdString(),
              HasSubstr(QString("%1.").arg(error.position).toStdString()));
  user.Expect(error.message);
  Leave(*designer, "ElementTextEdit", "VUDU * (12");
  EXPECT_EQ(designer->Chosen()->text, "VUDU * 12");
  EXPECT_EQ(TextOf(*designer, "ElementTextEdit"), "VUDU * 12");
  user.Expect("Izteiksmē \"VUDU >\"");
  Leave(*designer, "ElementConditionEdit", "VUDU >");
  EXPECT_EQ(designer->Chosen()->condition, "");
  Leave(*designer, "ElementConditionEdit", "VUDU > 1000");
  EXPECT_EQ(designer->Chosen()->condition, "VUDU > 1000");
}

TEST_F(TemplateDesignerWindow, ANewBlocksSqlRunsAsItStands) {
  SetCompany();
  const auto designer = Open();
  Click(*designer, "AddBlockButton");
  designer->AddElement(ElementKind::Expression);
  Leave(*designer, "ElementTextEdit", "NOS");
  const Printed printed = ReadPreview([&] { Click(*designer, "PreviewTemplateButton"); });
  EXPECT_THAT(printed.Lines().mid(0, 1),
              ElementsAre(Db().SelectValue("SELECT NOS FROM N_ISI").toString()));
}

TEST_F(TemplateDesignerWindow, ClosesCleanlyAfterAnElementWasChosenByTheMouse) {
  for (const QString how : {"Esc", "CloseTemplateButton", "SaveTemplateButton"}) {
    SCOPED_TRACE(how.toStdString());
    auto designer = Open();
    const QGraphicsItem* element = nullptr;
    for (const QGraphicsItem* item : designer->Scene().items()) {
      if (item->flags() & QGraphicsItem::ItemIsSelectable) element = item;
    }
    ASSERT_NE(element, nullptr);
    auto& canvas = Find<QGraphicsView>(*designer, "TemplateCanvas");
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {},
                      canvas.mapFromScene(element->sceneBoundingRect().center()));
    ASSERT_NE(designer->Chosen(), nullptr);
    EXPECT_EQ(designer->Chosen()->text, "VUDU * 12");
    EXPECT_EQ(designer->Scene().selectedItems().size(), 1);
    if (how == "Esc") Snapshot(*designer, "TemplateDesignerWithAnElementChosen");
    bool accepted = false;
    QObject::connect(designer.get(), &QDialog::accepted, [&] { accepted = true; });
    if (how == "Esc") {
      Press(*designer, Qt::Key_Escape);
    } else {
      Click(*designer, how);
    }
    EXPECT_FALSE(designer->isVisible());
    EXPECT_EQ(accepted, how == "SaveTemplateButton");
    designer.reset();
  }
}

TEST_F(TemplateDesignerWindow, ClosingAChangedTemplateAsksWhetherToSaveIt) {
  struct {
    const char* how;
    std::optional<Answer> answer;  // None when it is not asked.
    bool changed, visible, accepted;
    // Typed into the expression's field, which still has the focus when Esc is pressed.
    const char* typed = nullptr;
  } cases[] = {
      {"unchanged", std::nullopt, false, false, false},
      {"kept open", Answer::Cancel, true, true, false},
      {"discarded", Answer::No, true, false, false},
      {"saved", Answer::Yes, true, false, true},
      {"typed the same", std::nullopt, false, false, false, "VUDU * 12"},
      {"typed and saved", Answer::Yes, false, false, true, "VUDU * 13"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    const auto designer = Open();
    bool accepted = false;
    QObject::connect(designer.get(), &QDialog::accepted, [&] { accepted = true; });
    if (c.changed) Click(*designer, "AddGroupButton");
    if (c.typed) {
      designer->Choose(BandKind::Detail, 0);
      Type(*designer, "ElementTextEdit", c.typed);
    }
    if (c.answer) user.Expect("Vai saglabāt izmaiņas?", *c.answer);
    Press(*designer, Qt::Key_Escape);
    EXPECT_EQ(designer->isVisible(), c.visible);
    EXPECT_EQ(accepted, c.accepted);
    if (c.typed) {
      EXPECT_EQ(designer->Layout().Band(BandKind::Detail).elements[0].text, c.typed);
    }
  }
}

TEST_F(ReportTemplates, TheWizardOffersAGroupWithItsTotalsAndTheWholeTotalUnderThem) {
  WhenShown("TemplateWizard", [](QWidget& wizard) {
    auto& fields = Find<QTreeWidget>(wizard, "FieldsList");
    fields.topLevelItem(1)->setCheckState(1, Qt::Checked);
    Choose(wizard, "GroupFieldCombo", "Nodaļa");
    Snapshot(wizard, "TemplateWizardWithGroup");
    Click(wizard, "OkButton");
  });
  const std::optional<ReportTemplate> layout =
      AskTemplateLayout(nullptr, "Algas", {{"STRV_NOS", "Nodaļa"}, {"VUDU", "Alga", true}});
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->groups.size(), 1u);
  EXPECT_EQ(layout->groups[0].field, "STRV_NOS");
  const auto texts = [](const TemplateBand& band) {
    QStringList texts;
    for (const TemplateElement& element : band.elements) texts << element.text + element.field;
    return texts;
  };
  EXPECT_TRUE(texts(layout->groups[0].footer).contains("Kopā"));
  EXPECT_TRUE(texts(layout->groups[0].footer).contains("VUDU"));
  EXPECT_TRUE(texts(layout->Band(BandKind::Summary)).contains("Pavisam kopā"));
}

}  // namespace
}  // namespace meldrux
