#include <QCheckBox>
#include <QRadioButton>

#include "core/event_kind.h"
#include "payroll/calculation_run.h"
#include "payroll/closing.h"
#include "platform/host/settings.h"
#include "platform/widgets/db_grid.h"
#include "reports/state/ui/launchers.h"
#include "support/payroll_fixture.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

class ContributionDialog : public PayrollTest {
 protected:
  ContributionDialog() : PayrollTest(QDate(2025, 3, 1)) {
    SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}});
  }

  static Window& Open() { return ShowAnew(CheckArhSocNodForm(nullptr)); }

  static QString Ticked(QWidget& dialog) {
    QString ticked;
    for (int tag = 0; tag < 8; ++tag) {
      const QString number = QString::number(tag);
      if (Find<QRadioButton>(dialog, "m_pRBtn" + number).isChecked()) ticked += number;
    }
    return ticked;
  }
};

TEST_F(ContributionDialog, DeclaresACalculatedMonthAlikeBeforeAndAfterItIsClosed) {
  const int anna =
      Hire({.personal_code = "010180-12345", .more = {{"HAS_RISK", 1}, {"IR_NEAPL_MIN", 0}}});
  const int janis = Hire({.name = "Jānis", .surname = "Ozols", .salary = 740});
  AddDeduction(anna, "AV", 200);
  AddEvent(janis, EventKind::Relief, {{"YESNO4", "T"}, {"NEAPL_MIN", 510}});
  RegWriteString(folder.Path(), "arc_vsatxt_dir", "Atsk");
  user.AnswerOthers(Answer::Yes);
  const auto declare = [&](const QString& month, const QString& file) {
    Window& dialog = Open();
    Choose(dialog, "dtDatumsNo", month);
    Click(dialog, "m_pRBtn6");
    Click(dialog, "btVeidot");
    return ReadWholeFile(folder.File(file));
  };

  ASSERT_TRUE(AprVudu());
  const QByteArray march = declare("Marts, 2025", "zs034321.xml");
  EXPECT_THAT(march.toStdString(),
              HasSubstr("    <Ienakumi>1740.00</Ienakumi>\r\n"
                        "    <Iemaksas>593.17</Iemaksas>\r\n"
                        "    <PrecizetieIenakumi>0.00</PrecizetieIenakumi>\r\n"
                        "    <PrecizetasIemaksas>0.00</PrecizetasIemaksas>\r\n"
                        "    <IeturetaisNodoklis>267.07</IeturetaisNodoklis>\r\n"
                        "    <RiskaNodeva>0.36</RiskaNodeva>\r\n"));
  Click(Open(), "m_pRBtn0");
  const Printed printed = ReadPreview([&] { Click(Open(), "btVeidot"); });
  EXPECT_EQ(printed.LineWith("KOPĀ"), "KOPĀ | 1 740,00 | 593,17 | 267,07 | 0,36");

  ChangeRow("N_KADRI", janis, {{"DAT_LIDZ", QDate(2025, 3, 31)}});
  user.Expect("Noslēgt tekošo mēnesi?", Answer::Yes);
  user.Expect("MĒNEŠA NOSLĒGŠANA!");
  ASSERT_TRUE(NoslVudu());
  EXPECT_EQ(declare("Marts, 2025", "zs034321.xml"), march);

  AddPayment(anna, "PM", 100, {{"KODS1", -1}});
  ASSERT_TRUE(AprVudu());
  EXPECT_EQ(declare("Marts, 2025", "zs034321.xml"), march);
  const QByteArray april = declare("Aprīlis, 2025", "zs044321.xml");
  EXPECT_EQ(april.count("<R>"), 1);
  EXPECT_EQ(april.count("<PrecizetieIenakumi>100.00<"), 2);
}

TEST_F(ContributionDialog, AsksForTheFolderOnceAndNamesFilesByTheReportMonth) {
  AddClosedMonth(Hire(), QDate(2025, 2, 1), {{"01", 900}});
  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "");
  Click(dialog, "m_pRBtn6");
  user.WillChoose("");
  Click(dialog, "btVeidot");
  EXPECT_THAT(user.last_request.path.toStdString(), testing::EndsWith("/zs034321.xml"));
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "Nav norādīts");

  user.WillChoose(folder.File("marts.xml"));
  user.Expect("Dati veiksmīgi saglabāti.");
  Click(dialog, "btVeidot");
  EXPECT_TRUE(ReadWholeFile(folder.File("marts.xml")).contains("<Ienakumi>0.00</Ienakumi>"));
  EXPECT_EQ(TextOf(dialog, "OutputPath"), folder.Path());

  Choose(dialog, "dtDatumsNo", "Februāris, 2025");
  EXPECT_EQ(TextOf(dialog, "dtDatumsLidz"), "Februāris, 2025");
  Snapshot(dialog);
  user.Expect("Dati veiksmīgi saglabāti.");
  Click(dialog, "btVeidot");
  EXPECT_TRUE(ReadWholeFile(folder.File("zs024321.xml")).contains("<Ienakumi>900.00</Ienakumi>"));

  RegWriteString(folder.File("gone"), "arc_vsatxt_dir", "Atsk");
  user.Expect("gone/zs024321.xml");
  Click(dialog, "btVeidot");
  Click(dialog, "btClearStatus");
  EXPECT_EQ(TextOf(dialog, "OutputPath"), "Nav norādīts");
  EXPECT_FALSE(Find(dialog, "btClearStatus").isEnabled());
}

TEST_F(ContributionDialog, RefusesAFileWithoutAPayDayAndSaysWhereToSetIt) {
  AddClosedMonth(Hire(), QDate(2025, 2, 1), {{"01", 900}});
  SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}, {"ALGAS_DAT", Null()}});
  RegWriteString(folder.Path(), "arc_vsatxt_dir", "Atsk");
  Window& dialog = Open();
  Click(dialog, "m_pRBtn6");
  user.Expect("Nav norādīts algas izmaksas datums! To norāda \"Normatīvi\" - \"Uzņēmuma dati\"");
  Click(dialog, "btVeidot");
  EXPECT_FALSE(QFile::exists(folder.File("zs034321.xml")));
  EXPECT_TRUE(dialog.isVisible());

  // Pay on the month's last day needs no day.
  SetCompany(
      {{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}, {"ALGAS_DAT", Null()}, {"MEN_PED", "T"}});
  user.Expect("Dati veiksmīgi saglabāti.");
  Click(dialog, "btVeidot");
  EXPECT_TRUE(
      ReadWholeFile(folder.File("zs034321.xml")).contains("<IzmaksasDatums>31</IzmaksasDatums>"));
}

TEST_F(ContributionDialog, PrintsTheChosenGroupOfTheSelectedEmployees) {
  AddPayLine(Hire({.surname = "Ozola", .more = {{"PENSIONARS", "T"}}}), {"01", 700});
  AddPayLine(Hire({.surname = "Liepa", .booklet = false, .more = {{"PENSIONARS", "T"}}}),
             {"01", 5});
  RegWriteInt(4, "in_pilns", "Atsk");
  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "cmbNumMonths"), "4");
  EXPECT_EQ(Ticked(dialog), "01");
  for (const auto& [button, ticked] :
       {std::pair{"m_pRBtn7", "7"}, {"m_pRBtn1", "01"}, {"m_pRBtn0", "01"}, {"m_pRBtn2", "2"}}) {
    Click(dialog, button);
    EXPECT_EQ(Ticked(dialog), ticked);
  }

  WhenShown("FAtlase", [](QWidget& selection) {
    Choose(selection, "AmSavRadioGroup", "Pastavīgi");
    Click(selection, "AtlasitBitBtn");
  });
  Click(dialog, "btAtlase");
  Check(dialog, "cbNobide");
  const Printed printed = ReadPreview([&] { Click(dialog, "btVeidot"); });
  EXPECT_TRUE(printed.Has("KOPĀ | 700,00"));
  EXPECT_TRUE(
      printed.Has("[X] | darba ņēmēji, kuri ir pakļauti valsts pensiju apdrošināšanai, mat"));
  EXPECT_EQ(RegReadInt("in_nobide", "Atsk"), 1);
}

TEST_F(ContributionDialog, RowsEditedBeforehandChangeTheFileButNotTheDatabase) {
  AddPayLine(Hire({.surname = "Liepa"}), {"01", 500});
  const int kept = Hire({.surname = "Ozola"});
  AddPayLine(kept, {"01", 700});
  RegWriteString(folder.Path(), "arc_vsatxt_dir", "Atsk");
  Window& dialog = Open();
  Click(dialog, "m_pRBtn6");
  Find<QCheckBox>(dialog, "cbEdit").setChecked(true);

  user.Expect("Dzēst ierakstu?", Answer::Yes);
  user.Expect("Dati veiksmīgi saglabāti.");
  WhenShown("EditDataSetForm", [](QWidget& editor) {
    Snapshot(editor);
    Trigger(editor, "Dzēst");
    auto& grid = Find<DbGrid>(editor, "DBGrid1");
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, grid.ColumnOf("IENAK")));
    TypeKeys(editor, "750,5");
    Click(editor, "BitBtn1");
  });
  Click(dialog, "btVeidot");

  EXPECT_EQ(ReadWholeFile(folder.File("zs034321.xml")).count("<Ienakumi>750.50</Ienakumi>"), 2);
  EXPECT_THAT(ColumnTexts("SELECT summa FROM a_ppm ORDER BY 1"),
              testing::ElementsAre("500", "700"));
}

}  // namespace
}  // namespace meldrux
