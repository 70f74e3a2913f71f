#include "bank/xml_payees.h"
#include "core/months.h"
#include "platform/formats/xml_writer.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

constexpr char kNamespace[] = "http://www.bankasoc.lv/fidavista/fidavista0101.xsd";

// One line that starts every payment; all payments of a file carry the same identifiers.
QString PaymentHead(const XmlPaymentRequest& request, const XmlPayer& payer) {
  const QString currency =
      request.convert_to_euro || request.currency == Currency::Euro ? "EUR" : "LVL";
  const QString month = MonthName(request.last_month.month(), MonthForm::Accusative);
  return "<Payment>" + XmlWriter::Markup("ExtId", request.payment_id) +
         XmlWriter::Markup("DocNo", request.document_number) +
         XmlWriter::Markup("RegDate", Today().toString(Qt::ISODate)) +
         XmlWriter::Markup("TaxPmtFlg", "N") + XmlWriter::Markup("Ccy", currency) +
         XmlWriter::Markup("PmtInfo", "Darba samaksa par " + month) +
         XmlWriter::Markup("PayLegalId", payer.registration_number) +
         XmlWriter::Markup("PayAccNo", payer.account) + XmlWriter::Markup("DebitCcy", currency);
}

void WriteBeneficiary(XmlWriter& xml, const XmlPayee& payee, int number) {
  xml.SetIndent(4);
  xml.Open("BenSet");
  xml.Element("BenExtId", QString::number(number));
  xml.Element("Priority", "N");
  xml.Element("Comm", "OUR");
  xml.Element("Amt", XmlAmount(payee.amount));
  xml.Element("BenAccNo", payee.account);
  xml.Element("BenName", payee.name);
  xml.Element("BenLegalId", payee.personal_code);
  xml.Element("BenCountry", payee.country.isEmpty() ? QString("LV") : payee.country);
  xml.Element("BBName", payee.bank_name);
  xml.Element("BBSwift", payee.bank_swift);
  xml.Close();
}

// Closes a payment, and marks it as salary.
void WritePaymentEnd(XmlWriter& xml) {
  xml.SetIndent(4);
  xml.Open("Extension");
  xml.Element("SalaryFlg", "Y");
  xml.Close();
  xml.SetIndent(0);
  xml.Line("</Payment>");
}

}  // namespace

XmlPaymentResult ExportFidavista(const XmlPaymentRequest& request) {
  return WriteXmlPaymentFile(request, WriteFailure::LeavesFile, [&](XmlPaymentResult& result) {
    PayoutEvents payouts(request);
    const XmlPayer payer = ReadXmlPayer(request.company_account);
    const std::vector<XmlPayee> paid =
        payouts.ReadPaid(request, PayeeNeeds::AccountAndSwift, result);

    XmlWriter xml;
    xml.Line(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
    xml.Open("FIDAVISTA", {{"xmlns", kNamespace}});
    xml.SetIndent(0);
    xml.Open("Header");
    xml.Element("Timestamp", Now().toString("yyyyMMddHHmmss") + "000");
    xml.Element("From", payer.name);
    xml.Close();

    const QString head = PaymentHead(request, payer);
    if (request.consolidated) xml.Line(head);
    int number = request.running_number;
    for (const XmlPayee& payee : paid) {
      CheckPaymentNumber(number);
      if (!request.consolidated) xml.Line(head);
      WriteBeneficiary(xml, payee, number++);
      if (!request.consolidated) WritePaymentEnd(xml);
      payouts.Record(payee);
    }
    if (request.consolidated) WritePaymentEnd(xml);
    result.running_number = number - 1;
    xml.Close();
    return xml.Bytes();
  });
}

}  // namespace meldrux
