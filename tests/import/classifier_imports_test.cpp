#include "import/classifier_imports.h"
#include "core/audit.h"
#include "import/import_fixture.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

class UnitImport : public ImportTest, public testing::WithParamInterface<WorkbookKind> {};

// The sheet's keys go in as they are, and lift the key that new rows get above them.
TEST_P(UnitImport, KeepsTheSheetsKeysInTheirOrder) {
  AddRow("N_STRV", {{"ISN", 20}, {"STRV_NOS", "Valde"}});
  const WorkbookRows sheet{{"Atslēga", "Kods", "Nosaukums"},
                           {5, "A5", "Noliktava"},
                           {2, Formula("1+1", 2), "Birojs"},
                           {9, "09", "Veikals"}};
  Choose(sheet, GetParam());
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportUnits();

  EXPECT_EQ(ColumnTexts("SELECT ISN || ' ' || STRV_KODS || ' ' || STRV_NOS FROM N_STRV "
                        "WHERE ISN < 20 ORDER BY ISN"),
            (QStringList{"2 2 Birojs", "5 A5 Noliktava", "9 09 Veikals"}));
  EXPECT_EQ(AuditNotes("N_STRV"),
            (QStringList{"Struktūrvienību imports no .XLS faila: Sāk importu!",
                         "Struktūrvienību imports no .XLS faila: Nosaukums: Birojs; kods: 2",
                         "Struktūrvienību imports no .XLS faila: Nosaukums: Noliktava; kods: A5",
                         "Struktūrvienību imports no .XLS faila: Nosaukums: Veikals; kods: 09",
                         "Struktūrvienību imports no .XLS faila: Pabeidz importu!"}));
  EXPECT_EQ(AddRow("N_STRV", {{"STRV_NOS", "Jauna"}}), 21);
  EXPECT_FALSE(ProgressShown());

  // The keys are taken now: nothing more goes in, and the user is told so.
  Choose(sheet, GetParam());
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 3.");
  ImportUnits();
  EXPECT_EQ(CountRows("N_STRV WHERE ISN < 20"), 3);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, UnitImport,
                         testing::Values(WorkbookKind::Xls, WorkbookKind::Xlsx), KindName);

TEST_F(ImportTest, RemembersTheFolderOfTheLastFileAndDoesNothingWhenCancelled) {
  const QString path = Choose({{"Atslēga", "Nosaukums"}, {3, "Latvietis"}});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportNationalities();
  EXPECT_EQ(RegReadString("imp_dir"), QFileInfo(path).absolutePath());

  user.WillChoose("");
  ImportSpecialities();
  EXPECT_EQ(user.last_request.path, QFileInfo(path).absolutePath());
  EXPECT_EQ(user.last_request.filter, 8);  // "XLS files (*.xls)"
  EXPECT_EQ(CountRows("O_LOG WHERE BAZE = 'N_SPEC'"), 0);
  EXPECT_EQ(ColumnTexts("SELECT ISN || ' ' || TAUT_NOS FROM N_TAUTIBA WHERE ISN = 3"),
            QStringList{"3 Latvietis"});
}

// A second line of headings is passed over, and the rows go in by their keys, not their places.
TEST_F(ImportTest, PassesOverASecondHeadingAndAnEmptyRow) {
  Choose({{"ISN", "Kods", "Nosaukums"},
          {7, "7", "Šoferis"},
          {"Atslēga", "", ""},
          {},
          {6, "6", "Pavārs"}},
         WorkbookKind::Xlsx);
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportPositions();
  EXPECT_EQ(ColumnTexts("SELECT AMATS_NOS FROM N_AMATS WHERE ISN IN (6, 7) ORDER BY ISN"),
            (QStringList{"Pavārs", "Šoferis"}));
}

// A cell that cannot be read stops the run where it is; the rows before it stay.
TEST_F(ImportTest, StopsAtACellThatCannotBeReadAndKeepsWhatCameBefore) {
  Choose({{"ISN", "Nosaukums"}, {4, "Krievs"}, {"x5", "Lietuvietis"}, {"x6", "Igaunis"}});
  // The two keys that are no numbers come first, and the first is taken for a heading.
  const QString error = ErrorOf(ImportNationalities);
  EXPECT_THAT(error.toStdString(), HasSubstr("Lapas 4. rindā, kolonnā A: \"x6\" nav skaitlis."));
  EXPECT_EQ(CountRows("N_TAUTIBA WHERE ISN = 4"), 0);
  EXPECT_FALSE(ProgressShown());

  // A whole number is asked for, and the rows before it stay.
  Choose({{"ISN", "Nosaukums"}, {4, "Krievs"}, {"5,5", "Lietuvietis"}, {"x", "Heading"}});
  EXPECT_THAT(ErrorOf(ImportNationalities).toStdString(),
              HasSubstr("Lapas 3. rindā, kolonnā A: \"5,5\" nav vesels skaitlis."));
  EXPECT_EQ(ColumnTexts("SELECT TAUT_NOS FROM N_TAUTIBA WHERE ISN = 4"), QStringList{"Krievs"});
}

class EmployeeImport : public ImportTest {
 protected:
  // The 32 columns of an employee, with these cells changed.
  WorkbookRows Sheet(const std::vector<std::vector<std::pair<int, QVariant>>>& employees) {
    WorkbookRows rows{std::vector<QVariant>(32, "virsraksts")};
    for (const auto& changes : employees) {
      std::vector<QVariant> row(32);
      row[0] = 300;
      row[1] = "Kalniņa";
      row[2] = "Ilze";
      row[3] = unit;
      row[4] = position;
      row[5] = 1;
      row[6] = 1250.5;
      row[11] = 77;
      row[16] = "120380-12345";
      row[25] = "ko vien";
      for (const auto& [at, value] : changes) row[at] = value;
      rows.push_back(row);
    }
    return rows;
  }

  const int unit = UnitNamed("Ražotne");
  const int position = PositionNamed("Operators");
};

TEST_F(EmployeeImport, StoresEmptySwitchesAsOffAndEmptyKeysAsNone) {
  Choose(Sheet({{{12, QDate(1980, 3, 12)}, {30, "ilze@ozols.lv"}}}));
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportEmployees();

  const Row ilze = RowOf("N_KADRI", 300);
  EXPECT_EQ(ilze.Text("UZVARDS"), "Kalniņa");
  EXPECT_EQ(ilze.Int("TAB_NR"), 77);
  EXPECT_EQ(ilze.Int("ISSTRV"), unit);
  EXPECT_EQ(ilze.Double("VUDU"), 1250.5);
  EXPECT_EQ(ilze.Date("DAT_NO"), QDate(1899, 12, 30));
  EXPECT_EQ(ilze.Date("DZG"), QDate(1980, 3, 12));
  EXPECT_EQ(ilze.Text("TL"), "F");
  EXPECT_EQ(ilze.Text("PENSIONARS"), "F");
  EXPECT_EQ(ilze.Int("IR_NEAPL_MIN"), 0);
  EXPECT_EQ(ilze.Int("APR_STATUS"), 0);
  EXPECT_EQ(ilze.Text("EPASTS"), "ilze@ozols.lv");
  for (const char* none : {"ISIZGL", "ISSPEC", "ISTAUTIBA", "ISPILS"}) {
    EXPECT_TRUE(ilze.IsNull(none)) << none;
  }
  EXPECT_EQ(AuditNotes("N_KADRI").value(1), "Darbinieku imports no .XLS faila: Nosaukums: Kalniņa");
}

// A number after the last day that a spreadsheet program shows as a date is no hiring date.
TEST_F(EmployeeImport, StopsAtAHiringDateAfterTheLastDay) {
  Choose(Sheet({{{0, 301}, {28, 45'000}}, {{0, 302}, {11, 78}, {28, 3'000'000}}}));
  EXPECT_THAT(ErrorOf(ImportEmployees).toStdString(),
              HasSubstr("Lapas 3. rindā, kolonnā AC: \"3000000\" nav datums."));
  EXPECT_EQ(RowOf("N_KADRI", 301).Date("DAT_NO"), QDate(2023, 3, 15));
  EXPECT_EQ(CountRows("N_KADRI WHERE ISN = 302"), 0);
}

TEST_F(EmployeeImport, TellsOfAnEmployeeThatTheDatabaseRefusesAndGoesOn) {
  Choose(Sheet({{{0, 301}, {1, "Bez struktūrvienības"}, {3, QVariant()}},
                {{0, 302}, {1, "Ozols"}, {11, 78}, {19, "T"}, {28, "01.04.2023"}}}),
         WorkbookKind::Xlsx);
  user.Expect("Kļūda importējot darbiniekus:\nBez struktūrvienības: ");
  user.Expect("Dati ielādēti, bet izlaisti ieraksti: 1.");
  ImportEmployees();
  EXPECT_EQ(CountRows("N_KADRI WHERE ISN = 301"), 0);
  const Row ozols = RowOf("N_KADRI", 302);
  EXPECT_EQ(ozols.Text("TL"), "T");
  EXPECT_EQ(ozols.Date("DAT_NO"), QDate(2023, 4, 1));
}

// Twice a large company's employees at the most: one more is refused before anyone is written.
TEST_F(EmployeeImport, RefusesASheetOfMoreEmployeesThanItsBound) {
  Choose(Sheet(std::vector<std::vector<std::pair<int, QVariant>>>(20001)));
  EXPECT_THAT(ErrorOf(ImportEmployees).toStdString(),
              HasSubstr("tā lapā ir vairāk nekā 20000 darbinieku."));
  EXPECT_EQ(CountRows("N_KADRI WHERE ISN = 300"), 0);
  EXPECT_FALSE(ProgressShown());
}

TEST_F(ImportTest, AddsOnlyPayCodesThatAreNotThere) {
  Choose({{"ISN", "Šifrs", "Zīme", "Nosaukums"},
          {400, "X1", " 1 ", "Piemaksa"},
          {401, "X2", 2, "Ieturējums"},
          {402, "X1", 1, "Atkārtots"},
          {403, "PM", 1, "Jau ir"},
          {404, "", 1, "Bez šifra"}});
  user.Expect("Dati veiksmīgi ielādēti.");
  ImportPayCodes();
  EXPECT_EQ(ColumnTexts("SELECT ISN || ' ' || TRIM(SIFRS) || ' ' || PM || PLUS FROM N_SIFRS "
                        "WHERE ISN BETWEEN 400 AND 499 ORDER BY ISN"),
            (QStringList{"400 X1 +1", "401 X2 --1"}));
  EXPECT_EQ(CountRows("O_LOG WHERE BAZE = 'N_SIFRS'"), 4);
}

TEST_F(ImportTest, ImportsNothingForAUserWithoutTheRight) {
  LogInWith({{Right::Units, "RWND"}});
  EXPECT_EQ(ErrorOf(ImportUnits), "Jums nav tiesību importēt datus.");
}

TEST_F(ImportTest, SaysSoOfASheetWithoutRecords) {
  Choose({{"ISN", "Kods", "Nosaukums"}, {}});
  user.Expect("Fails tukšs!!");
  ImportUnits();
  EXPECT_EQ(CountRows("O_LOG WHERE BAZE = 'N_STRV'"), 0);
}

}  // namespace
}  // namespace meldrux
