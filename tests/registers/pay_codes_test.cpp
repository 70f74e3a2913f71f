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
  AddPayLine(anna, {"IN", 100});
  AddPayment(anna, "03", 50);
  AddDeduction(anna, "AL", 20);
  for (ClassifierWindow* window : {&payments, &deductions}) {
    window->Show();
    user.Expect("Maksājumu veidu šādu šifru neatradu!!!!");
    GoTo(*window, "US");
  }
  const struct {
    ClassifierWindow& window;
    const char *find, *box, *code;
  } used[] = {{deductions, "i", "Sifrs", "IN"},  // by a pay line
              {payments, "03", "SifrsDBE", "03"},
              {deductions, "AL", "Sifrs", "AL"}};
  for (const auto& c : used) {
    GoTo(c.window, c.find);
    user.Expect("Dzēst ierakstu?", Answer::Yes);
    user.Expect("tas tiek izmantots");
    Press(c.window, Qt::Key_F8);
    EXPECT_EQ(TextOf(c.window, c.box), c.code);
  }
  EXPECT_EQ(CountRows("N_SIFRS WHERE SIFRS IN ('IN', '03', 'AL')"), 3);
}

TEST_F(PayCodeWindows, AReplacementIsAnotherCodeAndFollowsItsRenaming) {
  payments.Show();
  user.Expect("Vienādi maksājuma veidi!");
  Choose(payments, "RelatedByCode", "01");
  EXPECT_EQ(TextOf(payments, "RelatedByName"), "");
  Choose(payments, "RelatedByName", "Piemaksa");
  Press(payments, Qt::Key_F2);
  EXPECT_EQ(Code("01").Text("SIFRS_RELATED"), "03");

  GoTo(payments, "03");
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

}  // namespace
}  // namespace meldrux
