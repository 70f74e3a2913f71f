#pragma once

#include "bank/xml_payees.h"
#include "core/event_kind.h"
#include "payroll/calculation_run.h"
#include "support/payroll_fixture.h"

namespace meldrux {

const QDate kJanuary(2025, 1, 1);
const QDate kFebruary(2025, 2, 1);
const QDate kMarch(2025, 3, 1);

// March 2025 is open, at the starting rates, and the company pays from LV80BANK0000435195001.
class XmlPaymentMonth : public PayrollTest {
 protected:
  XmlPaymentMonth() : PayrollTest(kMarch) {
    SetCompany({{"NOS", "SIA A & B"}, {"REG_NR", "40003124321"}});
    account = AddCompanyAccount();
  }

  // Paid from the company's account into his own.
  int Payee(TestEmployee employee, const QString& iban = "LV97HABA0012345678910") const {
    employee.more.insert(employee.more.begin(), {{"ISBANK", BankNamed("Otrā banka", "OTRALV22")},
                                                 {"BANK_KONTS", iban},
                                                 {"ISISIBANK", account}});
    return Hire(employee);
  }

  // Anna earns 1000.00 and has had 200.00 in advance; her net pay is 1000.00 - 105.00 - 228.23.
  // Jānis earns 740.00 with a relief of 510.00: 740.00 - 77.70 - 38.84 is 623.46.
  void CalculateMarch() {
    anna = Payee({.personal_code = "010180-12345", .more = {{"HAS_RISK", 1}, {"IR_NEAPL_MIN", 0}}});
    janis =
        Payee({.name = "Jānis", .surname = "Ozols", .salary = 740, .personal_code = "150392-11111"},
              "LV10UNLA0050011111111");
    AddDeduction(anna, "AV", 200);
    AddEvent(janis, EventKind::Relief, {{"YESNO4", "T"}, {"NEAPL_MIN", 510}});
    Calculate();
  }

  void Calculate() {
    user.Expect("aprēķinu?", Answer::Yes);
    ASSERT_TRUE(AprVudu());
  }

  XmlPaymentRequest Request(PayeeScope scope = PayeeScope::Net) const {
    return {.path = folder.File("alga.xml"),
            .first_month = kMarch,
            .last_month = kMarch,
            .scope = scope,
            .company_account = account,
            .payment_id = "ALGA0325",
            .document_number = "17",
            .open_month = kMarch};
  }

  // The amounts as the payees' query gives them.
  static QStringList Amounts(const XmlPaymentRequest& request) {
    QStringList amounts;
    for (const XmlPayee& payee : ReadXmlPayees(request)) {
      amounts << QString("%1 %2%3").arg(payee.name, XmlAmount(payee.amount),
                                        payee.open_month ? "" : " closed");
    }
    return amounts;
  }

  // A file as it is laid out below: UTF-8 with its mark, lines ended by CR LF.
  static QByteArray AsWritten(QByteArray text) {
    return "\xEF\xBB\xBF" + text.replace("\n", "\r\n");
  }

  QByteArray Written() const { return ReadWholeFile(folder.File("alga.xml")); }

  int account = 0;
  int anna = 0;
  int janis = 0;
};

}  // namespace meldrux
