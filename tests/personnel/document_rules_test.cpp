#include "personnel/document_rules.h"

#include "core/event_kind.h"
#include "personnel/documents_fixture.h"
#include "personnel/template_filler.h"

namespace meldrux {
namespace {

class DocumentRules : public DocumentsTest {
 protected:
  EventDocument Order(int form, const QString& number, int event = 0) const {
    return {.choice = {form, number, QDate(2024, 6, 3)},
            .employee = anna,
            .event = event,
            .days = {QDate(2024, 6, 25), QDate(2024, 7, 5)}};
  }

  const int anna = Hire({.salary = 700});
};

TEST_F(DocumentRules, FillsEveryKindOfName) {
  ChangeRow("N_KADRI", anna,
            {{"ISSPEC", AddRow("N_SPEC", {{"SPEC_KODS", "1"}, {"SPEC_NOS", "Ekonomists"}})},
             {"FIN_KODS", "010000"},
             {"ADR_CITY", "Rīga"},
             {"PAS_IZD", "{\\b x}"},
             {"AGREEMENT_TYPE", 2},
             {"AUT_IZD_NORMA", 25},
             {"AGREEMENT_TYPE2", 1}});
  const int contract = AddTemplate("Līgums", "", "CH_PIENEM2");
  AddEventDocument(Order(contract, "L-9"));
  AddEventDocument(Order(contract, "L-1"));
  // Monday to Friday: 25 to 28 June and 1 to 5 July.
  const QString week = QString(5, QChar(30 + 8)) + QString(2, QChar(7));
  const int vacation = AddEvent(anna, EventKind::Vacation,
                                {{"KODS1", 0},
                                 {"DAT_S", QDate(2024, 6, 25)},
                                 {"DAT_B", QDate(2024, 7, 5)},
                                 {"TXT1", week.right(2) + week.repeated(4)},
                                 {"TXT1_MEN2", week.repeated(5).left(31)}});

  const std::pair<QString, QString> cases[] = {
      {"{VARDS}{uzvards}, Nr.{DOK_NR}", " Anna Bērziņa, Nr.  17"},
      {"{DOK_DAT}{DAT_NO}{DAT_LIDZ}{DOK_PAR_NO}|{DATUMS}",
       " 03.06.2024 25.06.2024 05.07.2024 | 20.06.2024"},
      // The speciality placeholder prints the position, as the templates are written to it.
      {"{SPEC_NOS}{AMATS_NOS}{FIN_KODS}{ADRESE}|", " Grāmatvedis Grāmatvedis 010000  Rīga |"},
      {"\\{PAS_IZD}", "\\ {\\b x}"},
      {"{LIGUMA_NR} {LIGUMA_DATUMS} {liguma_nr} {CITS}", "L-9 03.06.2024 ??? ???"},
      {"{LIGUMA_VEIDS}; {LIGUMA_TERMINS}",
       "Autoratlīdzības līgums (izdevumu norma 25 %); Uz nenoteiktu laiku"},
      {"{ATVAL_DIENAS}{VUDU} {VUDU_VARDIEM}", "9 700 Septiņi simti EUR  00 centi"},
  };
  for (const auto& [text, filled] : cases) {
    AddEventDocument(Order(AddTemplate("Rīkojums", text), "17", vacation));
    EXPECT_EQ(DocumentText("17"), filled);
  }
}

// A contract's number and date and the vacation's days are each a query, and the template's own
// text is read whole: each is found once a filling, however many times the template names it.
TEST_F(DocumentRules, FindsEachValueOnceAFilling) {
  AddEventDocument(Order(AddTemplate("Līgums", "", "CH_PIENEM2"), "L-9"));
  const auto statements_filling = [&](int times) {
    const int form = AddTemplate(
        "Rīkojums", QString("{LIGUMA_NR}{LIGUMA_DATUMS}{ATVAL_DIENAS}{pav_text}").repeated(times));
    const qint64 before = Db().StatementCount();
    AddEventDocument(
        Order(form, QString::number(times), AddEvent(anna, EventKind::Vacation, {{"KODS1", 0}})));
    return Db().StatementCount() - before;
  };
  const qint64 once = statements_filling(1);
  // Each {PAV_TEXT} brings the whole template again: a hundred of them make a document of half a
  // million characters, well within what a document may hold.
  EXPECT_EQ(statements_filling(100), once);
  EXPECT_TRUE(DocumentText("100").startsWith("L-903.06.20240 {LIGUMA_NR}"))
      << DocumentText("100").left(60).toStdString();
}

// A template of more names than any has is refused before it is filled, and so is one whose
// filling would be larger than any document.
TEST(TemplateFiller, RefusesWhatNoRealTemplateHolds) {
  Row own_text;
  own_text.Set({"PAV_TEXT", QByteArray(100'000, 'x') + "{PAV_TEXT}"});
  Row short_text;
  short_text.Set({"PAV_TEXT", QByteArray(20'000, 'x')});
  struct {
    const char* what;
    QByteArray text;
    Row values;
    const char* why;  // Empty when it is filled.
  } cases[] = {
      {"as many names as a template may hold", QByteArray("{X}").repeated(100'000), {}, ""},
      {"one more",
       QByteArray("{X}").repeated(100'001),
       {},
       "Dokumenta formā ir vairāk nekā 100000 aizpildāmo lauku."},
      {"its own text many times", QByteArray("{PAV_TEXT}").repeated(400), own_text,
       "Aizpildīts dokuments būtu lielāks par 32 MB."},
      // 20 MB, within the bytes a document may have, but five times its characters.
      {"a value that makes more than a document holds", QByteArray("{PAV_TEXT}").repeated(1'000),
       short_text, "Dokumentu nevar parādīt: tajā ir vairāk nekā 4000000 rakstzīmju."},
  };
  // The refusal at the bound is what keeps the work small: the filled bytes are counted as they
  // grow, and the names before they are looked up.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ErrorOf([&] { FillTemplatePlaceholders(c.text, c.values); }), QString(c.why));
  }
}

TEST_F(DocumentRules, EachKindMovesItsOwnSeries) {
  const int order = AddTemplate("Rīkojums", "a");
  const int event = AddEvent(anna, EventKind::Vacation);
  AddEventDocument(Order(order, NextDocNumber(), event));
  AddEventDocument(Order(AddTemplate("Līgums", "b", "CH_PIENEM2"), NextDocNumber2()));
  EXPECT_EQ(Series(), "58/6");

  AddEventDocument(Order(order, "70"));
  AddEventDocument(Order(order, "3-p"));
  AddEventDocument(Order(order, "  "));
  EXPECT_EQ(Series(), "71/6");
  EXPECT_EQ(DataUnitXE().Parameters().Int("DOCNUMBER_START"), 71);

  // Saving the old event again keeps its one document, its notes, and the series.
  Db().Execute("UPDATE A_DOK SET DOK_PIEZIMES = 'Parakstīts'");
  AddEventDocument(Order(order, "56", event));
  EXPECT_EQ(ColumnTexts("SELECT DOK_NR || DOK_PIEZIMES FROM A_DOK WHERE ISIZM IS NOT NULL"),
            QStringList{"56Parakstīts"});
  EXPECT_EQ(CountRows("A_DOK"), 4);
  EXPECT_EQ(Series(), "71/6");

  SetRates({{"AUTO_DOCNUMBER", 0}});
  AddEventDocument(Order(order, "90"));
  EXPECT_EQ(NextDocNumber(), "");
  EXPECT_EQ(Series(), "71/6");
}

TEST_F(DocumentRules, ARefusedDocumentLeavesNothing) {
  const int order = AddTemplate("Rīkojums", "a");
  AddEventDocument(Order(order, "57", AddEvent(anna, EventKind::Vacation)));
  EventDocument same_end = Order(order, "58", AddEvent(anna, EventKind::Vacation));
  same_end.days.from = {};

  const std::pair<EventDocument, QString> cases[] = {
      {Order(order, "58", same_end.event),
       "Šāds dokuments par 25.06.2024 - 05.07.2024 ir jau pievienots!\nDokuments pievienots "
       "netika!"},
      {same_end, "Šāds dokuments par 05.07.2024 ir jau pievienots!\nDokuments pievienots netika!"},
      {Order(-1, "58"), "Nav dokumenta formas!"},
      {Order(AddTemplate("Bojāts", "{VARDS"), "58"), "Kļūda, apstrādājot dokumenta formu!"},
      // Its own text a thousand times: 20 MB of more characters than any window shows.
      {Order(AddTemplate("Garš", QString(10'000, u'x') + QString("{PAV_TEXT}").repeated(1'000)),
             "58"),
       "Kļūda, apstrādājot dokumenta formu!"},
  };
  for (const auto& [document, message] : cases) {
    EXPECT_EQ(ErrorOf([&] { AddEventDocument(document); }), message);
  }
  EXPECT_EQ(CountRows("A_DOK"), 1);
  EXPECT_EQ(Series(), "58/5");
}

}  // namespace
}  // namespace meldrux
