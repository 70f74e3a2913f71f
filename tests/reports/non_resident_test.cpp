#include <QComboBox>

#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "reports/revenue/ui/launchers.h"
#include "reports/state_month.h"
#include "support/printouts.h"

namespace meldrux {
namespace {

class NonResidents : public StateMonthTest {
 protected:
  NonResidents() {
    SetCompany({{"NOS", "SIA \"A & B\""}, {"REG_NR", "40003124321"}, {"ALGAS_DAT", 5}});
    SetRates({{"IEN_NOD", 25.5}});
    HireAnna();
    janis = HireJanis({{"NEREZID", 1},
                       {"COUNTRY", "Lietuva"},
                       {"COUNTRY_SHORT", "LT"},
                       {"NERZ_DOC_NR", "LT7701"},
                       {"NERZ_DOC_DAT", QDate(2020, 5, 4)},
                       {"DZG", QDate(1975, 2, 2)},
                       {"ADR_STREET", "Gedimino 1"},
                       {"ADR_CITY", "Vilnius"},
                       {"ADR_INDEX", "LT-01103"}});
  }

  static Window& Open() { return ShowAnew(CheckForeignReport(nullptr)); }

  // March closed and April open, as after the closing.
  void CloseMarch() const {
    AddClosedMonth(janis, kMarch, kJanissPay);
    MoveOpenMonth(kApril);
  }

  QByteArray Declare(const QString& month, const QString& kind) {
    Window& dialog = Open();
    Choose(dialog, "cmbStart", month);
    Choose(dialog, "m_pCBoxIncome", kind);
    user.WillChoose(folder.File("nerezidenti.duf"));
    Click(dialog, "m_pBitBtnEDS");
    return QFile::exists(folder.File("nerezidenti.duf"))
               ? ReadWholeFile(folder.File("nerezidenti.duf"))
               : QByteArray();
  }

  int janis = 0;
};

TEST_F(NonResidents, PrintsTheOpenMonthsOwnLines) {
  Pay(janis, kJanissPay);
  AddPayLine(janis, {"PM", 60});
  Window& dialog = Open();
  EXPECT_EQ(TextOf(dialog, "cmbEnd"), "Marts, 2025");
  Choose(dialog, "m_pCBoxIncome", "15 Darba alga");
  const Printed printed = ReadPreview([&] { Click(dialog, "bReport"); });
  printed.Snapshot("non_resident_income");
  EXPECT_EQ(printed.title, "Pārskats par nerezidenta iegūtajiem ienākumiem (03.2025)");
  EXPECT_TRUE(printed.Has("par 2025.gada martu"));
  EXPECT_TRUE(
      printed.Has("1 | Jānis | Ozols | LT7701 | 1975.02.02 | 01 | Lietuva | Gedimino 1 "
                  "Vilnius LT-01103 | 15 Darba alga | 5 | 800,00 | 25,50 | 38,84"));
  EXPECT_TRUE(printed.Has("4 | 0 | 0 | 0 | 3 | 1 | 2 | 4 | 3 | 2 | 1"))
      << printed.Lines().join("\n").toStdString();
  EXPECT_EQ(RegReadInt("foreign_income_int", "Atsk"), 6);

  // Kept for the next opening; nobody else is a non-resident.
  ChangeRow("N_KADRI", janis, {{"NEREZID", 0}, {"ADR_INDEX", Null()}});
  EXPECT_EQ(TextOf(Open(), "m_pCBoxIncome"), "15 Darba alga");
  user.Expect("Nav datu!");
  EXPECT_FALSE(ReadPreview([&] { Click(Open(), "bReport"); }).Has("Jānis"));
}

TEST_F(NonResidents, DeclaresTheMonthBeforeTheChosenOneByteForByte) {
  CloseMarch();
  user.Expect("Fails priekš EDS izveidots veiksmīgi!");
  QByteArray expected = R"(<?xml version="1.0" encoding="windows-1257"?>
<DeclarationFile type="iin_nerezid_ien">
    <Declaration>
        <DeclarationHeader>
        <Field name="nmr_kods" value="40003124321" />
        <Field name="isais_nosauk" value="SIA &quot;A &amp; B&quot;" />
        <Field name="adrese_dd" value="Brīvības iela 1, Rīga" />
        <Field name="izpilditajs_am" value="Grāmatvedis" />
        <Field name="atbild_pers" value="Jānis Ozols" />
        <Field name="izpilditajs" value="Ilze Liepa" />
        <Field name="datums_aizp" value="20.03.2025" />
    </DeclarationHeader>
    <Row>
        <Field name="dn_nmr_kods" value="02027511111" />
        <Field name="var_uzv" value="Jānis Ozols" />
        <Field name="dokuments" value="Pase" />
        <Field name="dok_nr" value="LT7701" />
        <Field name="datums_dok" value="04.05.2020" />
        <Field name="valsts" value="LT" />
        <Field name="adrese" value="Vilnius Gedimino 1 LT-01103" />
        <Field name="ienak_veids" value="15" />
        <Field name="summa" value="740" />
        <Field name="datums_izm" value="5" />
        <Field name="likme" value="25,5" />
        <Field name="nod_summa" value="38,84" />
    </Row>
    </Declaration>
</DeclarationFile>
)";
  EXPECT_EQ(Declare("Aprīlis, 2025", "15 Darba alga"),
            "\xEF\xBB\xBF" + expected.replace("\n", "\r\n"));

  // The open month April reads the closed March, as does April's own file.
  AddPayLine(janis, {"01", 100});
  const Printed april = ReadPreview([&] { Click(Open(), "bReport"); });
  EXPECT_TRUE(april.Has("100,00"));
  Window& dialog = Open();
  Choose(dialog, "cmbStart", "Marts, 2025");
  user.Expect("Nav datu!");
  ReadPreview([&] { Click(dialog, "bReport"); });
}

TEST_F(NonResidents, RefusesTheFileForAnyMissingValueAndPrintsWhatThereIs) {
  Pay(janis, kJanissPay);
  ChangeRow("N_KADRI", janis, {{"ADR_INDEX", Null()}});
  EXPECT_TRUE(ReadPreview([&] { Click(Open(), "bReport"); }).Has("| Gedimino 1 Vilnius |"));
  ChangeRow("N_KADRI", janis, {{"ADR_STREET", Null()}});
  Window& dialog = Open();
  Choose(dialog, "m_pCBoxIncome", "6 Ienākums no nekustamā īpašuma izmantošanas");
  EXPECT_TRUE(ReadPreview([&] { Click(dialog, "bReport"); }).Has("| Vilnius | 6 Ienākums"));

  ChangeRow("N_KADRI", janis, {{"ADR_STREET", "Gedimino 1"}});
  Db().Execute("DELETE FROM a_ppm");
  CloseMarch();
  user.Expect("Nav norādīts indekss (Jānis Ozols)");
  EXPECT_EQ(Declare("Aprīlis, 2025", "6 Ienākums no nekustamā īpašuma izmantošanas"), "");

  SetCompany({{"GRAMATVEDE", " "}});
  user.Expect("Nav norādīts grāmatvedis");
  EXPECT_EQ(Declare("Aprīlis, 2025", "15 Darba alga"), "");

  // What the company lacks is told before that February has nobody to declare.
  SetCompany({{"GRAMATVEDE", "Ilze Liepa"}, {"REG_NR", ""}});
  user.Expect("Nav norādīts uzņēmuma reģistrācijas numurs");
  EXPECT_EQ(Declare("Marts, 2025", "15 Darba alga"), "");
  SetCompany({{"REG_NR", "40003124321"}});
  user.Expect("Nav datu!");
  EXPECT_EQ(Declare("Marts, 2025", "15 Darba alga"), "");
  user.WillChoose("");
  Click(Open(), "m_pBitBtnEDS");
}

TEST_F(NonResidents, WritesNoFileIntoAFolderThatIsNotThere) {
  CloseMarch();
  Window& dialog = Open();
  Choose(dialog, "cmbStart", "Aprīlis, 2025");
  user.WillChoose(folder.File("nav/nerezidenti.duf"));
  user.Expect("Neizdevās saglabāt failu");
  Click(dialog, "m_pBitBtnEDS");
  EXPECT_FALSE(user.seen.join('\n').contains("veiksmīgi"));
  EXPECT_FALSE(QFileInfo::exists(folder.File("nav")));
}

}  // namespace
}  // namespace meldrux
