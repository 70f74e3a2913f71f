#include "userreports/refused_reports.h"

#include "platform/db/database.h"
#include "support/builders.h"
#include "support/test.h"
#include "userreports/ui/free_list.h"

namespace meldrux {
namespace {

// Every unit, employee and event, and the value of every generator but the audit log's, which the
// audit row that commits moves.
QStringList Fingerprint() {
  QStringList lines =
      ColumnTexts("SELECT ISN || '|' || STRV_NOS FROM N_STRV ORDER BY ISN") +
      ColumnTexts(
          "SELECT ISN || '|' || UZVARDS || '|' || COALESCE(VUDU, 0) FROM N_KADRI ORDER BY "
          "ISN") +
      ColumnTexts("SELECT ISN || '|' || ISKADRI || '|' || ISIM FROM A_IZM ORDER BY ISN");
  for (const QString& generator : ColumnTexts(
           "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0 AND "
           "RDB$GENERATOR_NAME <> 'O_LOG_GEN'")) {
    lines << generator + "=" +
                 Db().SelectValue(QString("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(generator))
                     .toString();
  }
  return lines;
}

}  // namespace

void ExpectReportsThatWriteChangeNothing(ScriptedUser& user) {
  const QStringList before = Fingerprint();
  // What the statement is refused with: its words, the reports user's missing rights, or the
  // database's own reason.
  constexpr char kWrites[] = "tikai jānolasa";
  constexpr char kNoRight[] = "nav tiesību";
  constexpr char kNoSelect[] = "Datu bāzes kļūda";  // a procedure that returns nothing
  const std::pair<const char*, const char*> reports[] = {
      {"DELETE FROM N_STRV", kWrites},
      {"UPDATE N_KADRI SET VUDU = 0", kWrites},
      {"INSERT INTO N_STRV (STRV_NOS) VALUES ('Jauna')", kWrites},
      {"EXECUTE PROCEDURE SET_ALL_VUDU", kWrites},
      {"EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END", kWrites},
      {"SET GENERATOR N_KADRI_GEN TO 5000", kWrites},
      {"ALTER SEQUENCE N_STRV_GEN RESTART WITH 0", kWrites},
      {"SELECT GEN_ID(N_KADRI_GEN, 1000) FROM RDB$DATABASE", kNoRight},
      {"SELECT NEXT VALUE FOR N_STRV_GEN FROM RDB$DATABASE", kNoRight},
      {"SELECT ISN, (SELECT GEN_ID(A_IZM_GEN, 1) FROM RDB$DATABASE) FROM N_KADRI", kNoRight},
      {"WITH MOVED AS (SELECT NEXT VALUE FOR N_KADRI_GEN AS N FROM RDB$DATABASE) SELECT N FROM "
       "MOVED",
       kNoRight},
      {"SELECT * FROM SET_ALL_VUDU", kNoSelect},
      {"SELECT * FROM GET_APR_STATUS", kNoRight},
      {"SELECT FREE_CALCULATION_NUMBER() FROM RDB$DATABASE", kNoRight},
      {"SELECT * FROM N_USERS", kNoRight},
  };
  TFreeList& list = *CheckFreeList(nullptr);
  list.Show();
  Choose(list, "DBRadioGroup1", "No SQL vaicājuma");
  for (const auto& [sql, message] : reports) {
    SCOPED_TRACE(sql);
    WhenShown("FreeListSQL", [&](QWidget& editor) {
      Find<QPlainTextEdit>(editor, "Memo1").setPlainText(sql);
      Click(editor, "SpeedButton1");
    });
    Click(list, "SpeedButton1");
    const qsizetype messages = user.seen.size();
    user.Expect(message);
    Click(list, "RunSpeedButton");
    EXPECT_EQ(user.seen.size(), messages + 1);
    EXPECT_EQ(ShownWindow("BrowseForm"), nullptr);
  }

  AddRow("O_LOG", {{"DARBIBA", "Tests"}});  // The next audit row commits what was pending.
  EXPECT_EQ(Fingerprint(), before);
  WhenShown("BrowseForm",
            [](QWidget& browse) { EXPECT_EQ(GridTexts(browse, "BrowseDBGrid").size(), 1); });
  WhenShown("FreeListSQL", [&](QWidget& editor) {
    Find<QPlainTextEdit>(editor, "Memo1").setPlainText("SELECT COUNT(*) FROM N_KADRI");
    Click(editor, "SpeedButton1");
  });
  Click(list, "SpeedButton1");
  Click(list, "RunSpeedButton");
}

}  // namespace meldrux
