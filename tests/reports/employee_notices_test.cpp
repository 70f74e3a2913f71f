#include <sys/stat.h>

#include <QCheckBox>
#include <QTreeWidget>

#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "reports/revenue/employee_notices.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/state_month.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const QDate kHired(2025, 3, 3);

class EmployeeNotices : public StateMonthTest {
 protected:
  EmployeeNotices() {
    ChangeRow("N_AMATS", PositionNamed("Grāmatvedis"), {{"AMATS_KODS", " 2411 01"}});
    SetCompany({{"REG_NR", "40003124321"}, {"NOS", "SIA A & B"}});
  }

  static Window& Open() { return ShowAnew(CheckZinasForm(nullptr)); }

  static QStringList Listed(const QWidget& dialog) {
    const auto& list = Find<QTreeWidget>(dialog, "ZinasListView");
    QStringList rows;
    for (int index = 0; index < list.topLevelItemCount(); ++index) {
      const QTreeWidgetItem* item = list.topLevelItem(index);
      rows << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
    }
    return rows;
  }

  static QStringList Texts(const Notices& notices) {
    QStringList texts;
    for (const Notice& notice : notices) {
      texts << QString("%1 %2 %3").arg(notice.name, notice.date_text, notice.code);
    }
    return texts;
  }

  static int Document(int employee, const QString& code, QDate date, const Params& more = {}) {
    const int kind = AddRow("A_DOK_VEIDS", {{"SIFRS", code}, {"NOSAUKUMS", "Veids " + code}});
    const int form = AddRow("N_PAVELE", {{"PAV_VEIDS", kind}, {"PAV_NOS", "Forma " + code}});
    Params values = {{"ISPAVELE", form}, {"ISKADRI", employee}, {"DOK_NR", "1"}, {"DOK_DAT", date}};
    values.insert(values.end(), more.begin(), more.end());
    return AddRow("A_DOK", values);
  }
};

TEST_F(EmployeeNotices, FillsTheListFromTheHiresOfThePeriodWithHowTheyAreInsured) {
  HireAnna({{"DAT_NO", kHired}});
  Hire({.surname = "Kalna", .from = {2025, 3, 10}, .more = {{"INVALIDS", 1}, {"PENSIONARS", "T"}}});
  Hire({.surname = "Liepa", .from = {2025, 3, 31}, .more = {{"INVALIDS3", 1}}});
  Hire({.surname = "Ozola", .from = {2025, 3, 11}, .more = {{"PENSIONARS", "T"}}});
  Hire({.surname = "Priede", .from = {2025, 3, 12}, .more = {{"PENSIONARS_IZD", "T"}}});
  Hire({.surname = "Vecā", .from = {2025, 2, 28}});

  EXPECT_THAT(Texts(NoticesFromHires(kMarch, QDate(2025, 3, 31), {})),
              ElementsAre("Anna Bērziņa 03.03.2025 11", "Anna Kalna 10.03.2025 12",
                          "Anna Liepa 31.03.2025 12", "Anna Ozola 11.03.2025 13",
                          "Anna Priede 12.03.2025 12"));

  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "dat_noDTP"), "01.03.2025");
  EXPECT_EQ(TextOf(dialog, "dat_lidzDTP"), "31.03.2025");
  Type(dialog, "dat_noDTP", "01.03.2025");
  Type(dialog, "dat_lidzDTP", "03.03.2025");
  Trigger(dialog, "No darbinieku saraksta");
  EXPECT_THAT(Listed(dialog), ElementsAre("Anna Bērziņa | 03.03.2025 | 11"));
}

TEST_F(EmployeeNotices, TakesTheDateThatTheDocumentsCodeCallsFor) {
  const int anna = HireAnna({{"DAT_NO", kHired}, {"DAT_LIDZ", QDate(2025, 3, 28)}});
  Document(anna, " 21 ", QDate(2025, 3, 14));
  Document(anna, "11", QDate(2025, 3, 1));
  Document(anna, "40", QDate(2025, 3, 5), {{"DOK_DAT_NO", QDate(2025, 3, 17)}});
  Document(anna, "PM", QDate(2025, 3, 20));
  Document(anna, "", QDate(2025, 3, 20));
  Document(anna, "-1", QDate(2025, 3, 20));
  Document(anna, "51", QDate(2025, 4, 1));
  Document(HireJanis(), "22", QDate(2025, 3, 2));

  EXPECT_THAT(
      Texts(NoticesFromDocuments(kMarch, QDate(2025, 3, 31), {.employees = {{anna}}})),
      testing::UnorderedElementsAre("Anna Bērziņa 28.03.2025 21", "Anna Bērziņa 03.03.2025 11",
                                    "Anna Bērziņa 17.03.2025 40", "Anna Bērziņa 20.03.2025 PM"));
  // Jānis has not left, so his notice has no date, and cannot be printed.
  EXPECT_THAT(Texts(NoticesFromDocuments(QDate(2025, 3, 2), QDate(2025, 3, 2), {})),
              ElementsAre("Jānis Ozols  22"));
}

TEST_F(EmployeeNotices, KeepsTheListInAFileOfItsOwn) {
  const int anna = HireAnna({{"DAT_NO", kHired}});
  Window& dialog = Open();
  Trigger(dialog, "No darbinieku saraksta");
  user.WillChoose(folder.File("zinas"));
  Click(dialog, "btSave");
  QByteArray expected = "[Meldruxs atskaite 'Zi\xF2\x61s par darba \xF2\xE7m\xE7jiem']\r\n";
  expected += QString("%1,03.03.2025,        11\r\n[END]\r\n").arg(anna, 10).toLatin1();
  EXPECT_EQ(ReadWholeFile(folder.File("zinas.txt")), expected);
  EXPECT_EQ(RegReadString("zinas_dir", "Atsk"), folder.Path());

  ChangeRow("N_KADRI", anna, {{"VARDS", "Anna Marija"}});
  user.WillChoose(folder.File("zinas.txt"));
  Click(dialog, "btOpen");
  EXPECT_THAT(Listed(dialog), ElementsAre("Anna Bērziņa | 03.03.2025 | 11",
                                          "Anna Marija Bērziņa | 03.03.2025 | 11"));
  EXPECT_THAT(user.last_request.path.toStdString(), HasSubstr(folder.Path().toStdString()));

  for (const QByteArray& wrong : {QByteArray(), QByteArray("[Meldruxs atskaite]\r\n[END]\r\n")}) {
    WriteWholeFile(folder.File("cits.txt"), wrong);
    user.WillChoose(folder.File("cits.txt"));
    user.Expect("Nepariezais izvēlēta faila formāts");
    Click(dialog, "btOpen");
  }
  Click(dialog, "btClear");
  // A line spoilt by hand ends the reading there.
  WriteWholeFile(folder.File("bojats.txt"), expected.left(expected.indexOf("[END]")) +
                                                "   Anna,03.03.2025,11\r\n" +
                                                expected.mid(expected.indexOf('\n') + 1));
  user.WillChoose(folder.File("bojats.txt"));
  user.Expect("Nepareiza faila 3. rinda");
  Click(dialog, "btOpen");
  EXPECT_THAT(Listed(dialog), ElementsAre("Anna Marija Bērziņa | 03.03.2025 | 11"));
  // A line is quoted by its start, however long; a pipe is refused before it is read.
  WriteWholeFile(folder.File("garš.txt"),
                 expected.left(expected.indexOf('\n') + 1) + QByteArray(100'000, 'x') + "\r\n");
  user.WillChoose(folder.File("garš.txt"));
  user.Expect("Nepareiza faila 2. rinda: \"" + QString(40, u'x') + "…\"");
  Click(dialog, "btOpen");
  ASSERT_EQ(mkfifo(QFile::encodeName(folder.File("rinda")).constData(), 0600), 0);
  user.WillChoose(folder.File("rinda"));
  user.Expect("tas nav parasts fails");
  Click(dialog, "btOpen");
  EXPECT_THAT(Listed(dialog), ElementsAre("Anna Marija Bērziņa | 03.03.2025 | 11"));
  Click(dialog, "btClear");
  user.WillChoose(folder.File("tukss.txt"));
  Click(dialog, "btSave");
  EXPECT_EQ(ReadWholeFile(folder.File("tukss.txt")),
            expected.left(expected.indexOf('\n') + 1) + "[END]\r\n");
}

TEST_F(EmployeeNotices, DeclaresTheNoticesAndRefusesALineWithoutADate) {
  const int anna = HireAnna({{"DAT_NO", kHired}, {"VARDS", "Anna & Ieva"}, {"DZG", Null()}});
  const int janis = HireJanis({{"PER_KODS", "02027511111"}, {"DZG", QDate(1975, 2, 2)}});
  RegWriteString(folder.File("vecs/k0214321.xml"), "zinas", "Exp");
  Window& dialog = Open();
  Trigger(dialog, "No darbinieku saraksta");
  WhenShown("ZinasAddForm", [](QWidget& add) {
    Choose(add, "KadriDBLookupComboBox", "Ozols Jānis");
    Type(add, "DaumsDateTimePicker", "31.03.2025");
    Snapshot(add);
    Click(add, "OkBitBtn");
  });
  Click(dialog, "btAdd");
  ASSERT_EQ(Listed(dialog).size(), 2);
  Snapshot(dialog);

  user.WillChoose(folder.File("zinas.xml"));
  user.Expect("Fails izveidots!");
  Click(dialog, "btExportXML");
  EXPECT_THAT(user.last_request.path.toStdString(), testing::EndsWith("vecs/k0314321"));
  const QString file = QString::fromUtf8(ReadWholeFile(folder.File("zinas.xml")));
  EXPECT_THAT(file.toStdString(),
              HasSubstr("\r\n    <VSAOIDatums>23</VSAOIDatums>\r\n    <Tab>\r\n"
                        "            <R>\r\n"
                        "                <PersonasKods>01018012345</PersonasKods>\r\n"
                        "                <VardsUzvards>Anna &amp; Ieva Bērziņa</VardsUzvards>\r\n"
                        "                <IzmDatums>2025-03-03T00:00:00</IzmDatums>\r\n"
                        "                <ZinuKods>11</ZinuKods>\r\n"
                        "                <ProfKods>2411 01</ProfKods>\r\n"
                        "                <ValstsKods />\r\n"
                        "            </R>\r\n"));
  EXPECT_THAT(file.toStdString(),
              HasSubstr("<PersonasKods>02027511111</PersonasKods>\r\n"
                        "                <DzimsanasDat>1975-02-02T00:00:00</DzimsanasDat>\r\n"));
  EXPECT_EQ(file.count("<R>"), 2);
  EXPECT_EQ(janis,
            Find<QTreeWidget>(dialog, "ZinasListView").topLevelItem(1)->data(0, Qt::UserRole));

  // A document of a leaver who has not left gives a line without a date.
  Document(anna, "21", QDate(2025, 3, 20));
  Type(dialog, "dat_lidzDTP", "31.03.2025");
  Trigger(dialog, "No dokumentiem");
  WriteWholeFile(folder.File("zinas.xml"), "vecais");
  user.Expect("Nav norādīts datums (Anna & Ieva Bērziņa)");
  Click(dialog, "btExportXML");
  user.Expect("Nav norādīts datums (Anna & Ieva Bērziņa)");
  Click(dialog, "btAtskaite");
  EXPECT_EQ(ReadWholeFile(folder.File("zinas.xml")), "vecais");

  Click(dialog, "btClear");
  user.Expect("Atskaitē nav neviena ieraksta");
  Click(dialog, "btExportXML");
  user.Expect("Atskaitē nav neviena ieraksta!");
  Click(dialog, "btAtskaite");
}

TEST_F(EmployeeNotices, DeclaresNothingIntoAFolderThatIsNotThere) {
  HireAnna({{"DAT_NO", kHired}});
  Window& dialog = Open();
  Trigger(dialog, "No darbinieku saraksta");
  ASSERT_EQ(Listed(dialog).size(), 1);
  user.WillChoose(folder.File("nav/zinas.xml"));
  user.Expect("Neizdevās saglabāt failu");
  Click(dialog, "btExportXML");
  EXPECT_FALSE(user.seen.contains("Fails izveidots!"));
  EXPECT_FALSE(QFileInfo::exists(folder.File("nav")));
  // The next chooser does not start in the folder that was not there.
  EXPECT_FALSE(RegValueExists("zinas", "Exp"));
}

TEST_F(EmployeeNotices, PrintsTheAnnexWithTheCaptionsOnTheFirstPageOnly) {
  for (int number = 1; number <= 60; ++number) {
    Hire({.surname = QString("Darbiniece %1").arg(number, 2, 10, QChar(u'0')),
          .personal_code = number == 1 ? "" : "010190-12345",
          .from = kHired});
  }
  Window& dialog = Open();
  Check(dialog, "cbShowPeriod");
  Trigger(dialog, "No darbinieku saraksta");
  WhenShown("ZinasAddForm", [](QWidget& add) { Click(add, "OkBitBtn"); });
  Click(dialog, "btAdd");
  EXPECT_EQ(
      Listed(dialog).last(),
      "  | 20.03.2025 | " +
          ColumnTexts("SELECT FIRST 1 sifrs FROM a_dok_veids ORDER BY nosaukums").value(0, "-1"));
  user.Expect("Sarakstā ir rinda bez darbinieka");
  Click(dialog, "btAtskaite");
  auto& list = Find<QTreeWidget>(dialog, "ZinasListView");
  list.setCurrentItem(list.topLevelItem(60));
  Click(dialog, "btRemove");
  EXPECT_EQ(list.topLevelItemCount(), 60);

  const Printed printed = ReadPreview([&] { Click(dialog, "btAtskaite"); });
  printed.Snapshot("employee_notices");
  printed.Snapshot("employee_notices_2", 2);
  EXPECT_EQ(printed.title, "Ziņas par darba ņēmējiem (2025.g. Marts)");
  EXPECT_TRUE(printed.Has("1 | 01.01.1990 | Anna Darbiniece 01 | 03.03.2025 | 11 | 2411 01"));
  ASSERT_GE(printed.PageCount(), 2);
  EXPECT_TRUE(printed.Lines(1).join("\n").contains("Vārds, uzvārds | Datums"));
  const QStringList second = printed.Lines(2);
  EXPECT_TRUE(
      second.contains("60 | 010190-12345 | Anna Darbiniece 60 | 03.03.2025 | 11 | 2411 01"));
  EXPECT_FALSE(second.join("\n").contains("Vārds, uzvārds | Datums"));
  QStringList all = printed.Lines();
  all.removeIf([](const QString& line) { return line.startsWith("Sastādīts: "); });
  const qsizetype legend = all.indexOf("Nr.p.k | Ziņu kods | Atšifrējums");
  ASSERT_GE(legend, 0);
  EXPECT_TRUE(all[legend + 33].startsWith("33. | PM | "));
  EXPECT_TRUE(all.mid(legend + 34).join("\n").startsWith("Amats | Valdes loceklis"));
}

}  // namespace
}  // namespace meldrux
