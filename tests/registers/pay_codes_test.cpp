#include "registers/ui/launchers.h"
#include "support/payroll_fixture.h"

namespace meldrux {
namespace {

class PayCodeWindows : public PayrollTest {
 protected:
  static void GoTo(QWidget& window, const QString& code) {
    Type(window, "FindKODS", code);
    Press(window, Qt::Key_Return);
  }
  static Row Code(const QString& text) { return RowOf("N_SIFRS", PayCodeKey(text)); }
  static QString KindAndSign(const QString& text) {
    return Code(text).Text("PM") + " " + Code(text).Text("PLUS");
  }

  ClassifierWindow& payments = *CheckMaksveiForm(nullptr);
  ClassifierWindow& deductions = *CheckIetveiForm(nullptr);
};

TEST_F(PayCodeWindows, ANewCodeTakesItsSignFromItsWindowAndItsFlags) {
  const struct {
    ClassifierWindow& window;
    const char *code, *flag, *expected;
  } cases[] = {{payments, "N1", "IEN_NOD", "+ 1"},
               {payments, "N2", "DIEN_AUTO", "+ 0"},
               {deductions, "N3", "ATT_IZD", "- -1"},
               {deductions, "N4", "PM", "? 0"}};
  for (const auto& c : cases) {
    c.window.Show();
    Press(c.window, Qt::Key_F6);
    TypeKeys(c.window, c.code);
    Check(c.window, c.flag);
    Press(c.window, Qt::Key_F2);
    Snapshot(c.window);
    c.window.close();
    EXPECT_EQ(KindAndSign(c.code), c.expected) << c.code;
  }
  EXPECT_EQ(ColumnTexts("SELECT PIEZIMES FROM O_LOG ORDER BY ISN").first(),
            "Šifrs: N1  Šifrs related: Nosaukums: PM: +");
}

TEST_F(PayCodeWindows, TheEmployersCostsAreInNeitherAndAUsedCodeStays) {
  const int anna = Hire();
  AddPayment(anna, "12", 50);
  for (ClassifierWindow* window : {&payments, &deductions}) {
    window->Show();
    user.Expect("Maksājumu veidu šādu šifru neatradu!!!!");
    GoTo(*window, "US");
  }
  const struct {
    ClassifierWindow& window;
    const char *find, *box, *code;
  } used[] = {{payments, "12", "SifrsDBE", "12"}};
  for (const auto& c : used) {
    GoTo(c.window, c.find);
    user.Expect("Dzēst ierakstu?", Answer::Yes);
    user.Expect("tas tiek izmantots");
    Press(c.window, Qt::Key_F8);
    EXPECT_EQ(TextOf(c.window, c.box), c.code);
  }
  EXPECT_EQ(CountRows("N_SIFRS WHERE SIFRS = '12'"), 1);
}

TEST_F(PayCodeWindows, AReplacementIsAnotherCodeAndFollowsItsRenaming) {
  payments.Show();
  user.Expect("Vienādi maksājuma veidi!");
  Choose(payments, "RelatedByCode", "01");
  EXPECT_EQ(TextOf(payments, "RelatedByName"), "");
  Choose(payments, "RelatedByName", "Atlaišanas pabalsts");
  Press(payments, Qt::Key_F2);
  EXPECT_EQ(Code("01").Text("SIFRS_RELATED"), "12");

  GoTo(payments, "12");
  Type(payments, "SifrsDBE", "P3");
  user.Expect("Vai saglabāt izmaiņas?", Answer::Yes);
  Press(payments, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Code("01").Text("SIFRS_RELATED"), "P3");
  EXPECT_EQ(TextOf(payments, "RelatedByCode"), "P3");

  Click(payments, "ClearRelated");
  Press(payments, Qt::Key_F2);
  EXPECT_TRUE(Code("01").IsNull("ISN_RELATED"));
  EXPECT_TRUE(Code("01").IsNull("SIFRS_RELATED"));
}

TEST_F(PayCodeWindows, ACodeThatTheProgramLooksUpKeepsItsTextButNotItsName) {
  const struct {
    ClassifierWindow& window;
    const char *code, *box;
  } cases[] = {
      {payments, "01", "SifrsDBE"}, {deductions, "IN", "Sifrs"}, {payments, "ATK", "SifrsDBE"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const int key = PayCodeKey(c.code);
    c.window.Show();
    GoTo(c.window, c.code);
    Type(c.window, c.box, "X1");
    user.Expect("nevar mainīt");
    Press(c.window, Qt::Key_F2);
    Press(c.window, Qt::Key_F3);
    user.Expect("Dzēst ierakstu?", Answer::Yes);
    user.Expect("nevar dzēst");
    Press(c.window, Qt::Key_F8);
    EXPECT_EQ(RowOf("N_SIFRS", key).Text("SIFRS").trimmed(), c.code);
    c.window.close();
  }
  // Its name is the accountant's.
  payments.Show();
  GoTo(payments, "01");
  Type(payments, "NosDBE", "Mēnešalga");
  Press(payments, Qt::Key_F2);
  EXPECT_EQ(Code("01").Text("NOS"), "Mēnešalga");
  EXPECT_EQ(CountRows("O_LOG WHERE DARBIBA IN ('Izlabo', 'Dzēš') AND BAZE = 'N_SIFRS'"), 1);
}

}  // namespace
}  // namespace meldrux
