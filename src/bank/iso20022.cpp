#include <QRegularExpression>

#include "bank/xml_payees.h"
#include "core/months.h"
#include "platform/formats/xml_writer.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr char kNamespace[] = "urn:iso:std:iso:20022:tech:xsd:pain.001.001.03";
constexpr int kIdLength = 35;
constexpr int kNameLength = 140;

// The bank refuses the whole file for one value that its schema does not take, so every value is
// checked here, and the user is told which one to mend.
void Require(bool ok, const QString& message) {
  if (!ok) throw Error(message);
}

QString Text(const QString& value, int longest, const QString& what) {
  const QString text = value.trimmed();
  Require(!text.isEmpty(), what + " nav norādīts!");
  Require(text.size() <= longest, QString("%1 ir garāks par %2 zīmēm!").arg(what).arg(longest));
  return text;
}

// Accounts and codes are often typed in groups of four, or in small letters.
QString Code(const QString& value) { return value.toUpper().remove(QRegularExpression("\\s")); }

QString Matching(const QString& value, const char* pattern, const QString& what) {
  static const auto whole = [](const char* pattern) {
    return QRegularExpression(QString("^(%1)$").arg(pattern));
  };
  const QString code = Code(value);
  Require(!code.isEmpty(), what + " nav norādīts!");
  Require(whole(pattern).match(code).hasMatch(),
          QString("%1 \"%2\" neatbilst ISO 20022 formātam!").arg(what, value.trimmed()));
  return code;
}

constexpr char kIban[] = "[A-Z]{2}[0-9]{2}[A-Za-z0-9]{1,30}";
constexpr char kBic[] = "[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?";
constexpr char kCountry[] = "[A-Z]{2}";

void WriteHead(XmlWriter& xml, const XmlPaymentRequest& request, const XmlPayer& payer,
               const XmlPaymentResult& totals) {
  const QString message_id = request.payment_id.trimmed();
  Require(!message_id.isEmpty(), "Nav ievadīts Maksājuma unikālais identifikators!");
  Require(!request.document_number.trimmed().isEmpty(), "Nav ievadīts Dokumenta numurs!");
  const QString company = Text(payer.name, kNameLength, "Uzņēmuma nosaukums");
  const QString company_id =
      Text(payer.registration_number, kIdLength, "Uzņēmuma reģistrācijas numurs");
  const QString count = QString::number(totals.payments);
  const QString control_sum = XmlAmount(totals.total);

  xml.Line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  xml.Line(QString(R"(<Document xmlns="%1" xmlns:xsi="%2" >)")
               .arg(kNamespace, XmlWriter::kSchemaInstanceNamespace));
  xml.SetIndent(4);
  xml.Open("CstmrCdtTrfInitn");
  xml.Open("GrpHdr");
  xml.Element("MsgId", Text(message_id, kIdLength, "Maksājuma unikālais identifikators"));
  xml.Element("CreDtTm", Now().toString("yyyy-MM-ddTHH:mm:ss"));
  xml.Element("NbOfTxs", count);
  xml.Element("CtrlSum", control_sum);
  xml.Open("InitgPty");
  xml.Element("Nm", company);
  xml.Open("Id");
  xml.Open("OrgId");
  xml.Open("Othr");
  xml.Element("Id", company_id);
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Close();

  xml.Open("PmtInf");
  xml.Element("PmtInfId", Text(request.document_number, kIdLength, "Dokumenta numurs"));
  xml.Element("PmtMtd", "TRF");
  xml.Element("NbOfTxs", count);
  xml.Element("CtrlSum", control_sum);
  xml.Element("ReqdExctnDt", Today().toString(Qt::ISODate));
  xml.SetIndent(16);
  xml.Open("Dbtr");
  xml.Element("Nm", company);
  xml.Open("Id");
  xml.Open("OrgId");
  xml.Open("Othr");
  xml.Element("Id", company_id);
  xml.Open("SchmeNm");
  xml.Element("Cd", "TXID");
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Close();
  xml.Open("DbtrAcct");
  xml.Open("Id");
  xml.Element("IBAN", Matching(payer.account, kIban, "Uzņēmuma bankas konts"));
  xml.Close();
  xml.Close();
  xml.Open("DbtrAgt");
  xml.Open("FinInstnId");
  xml.Element("BIC", Matching(payer.swift, kBic, "Uzņēmuma bankas SWIFT kods"));
  xml.Close();
  xml.Close();
}

void WriteTransaction(XmlWriter& xml, const XmlPayee& payee, const QString& end_to_end_id,
                      const QString& remittance) {
  const QString name =
      Text(payee.name, kNameLength, "Vārds un uzvārds (personas kods " + payee.personal_code + ")");
  const auto about = [&](const char* what) { return name + ": " + what; };
  const QString country =
      payee.country.isEmpty() ? QString("LV") : Matching(payee.country, kCountry, about("valsts"));
  const QString account = Matching(payee.account, kIban, about("bankas konts"));

  xml.Open("CdtTrfTxInf");
  xml.Open("PmtId");
  xml.Element("EndToEndId", Text(end_to_end_id, kIdLength, "EndToEndId"));
  xml.Close();
  xml.Open("Amt");
  xml.Element("InstdAmt", XmlAmount(payee.amount), {{"Ccy", "EUR"}});
  xml.Close();
  xml.Open("Cdtr");
  xml.Element("Nm", name);
  xml.SetIndent(20);
  xml.Open("PstlAdr");
  xml.Element("Ctry", country);
  xml.Close();
  xml.SetIndent(24);
  // The identification may be left out; an empty one would be refused.
  if (!payee.personal_code.trimmed().isEmpty()) {
    xml.Open("Id");
    xml.Open("PrvtId");
    xml.Open("Othr");
    xml.Element("Id", Text(payee.personal_code, kIdLength, about("personas kods")));
    xml.Open("SchmeNm");
    xml.Element("Cd", "NIDN");
    xml.Close();
    xml.Close();
    xml.Close();
    xml.Close();
  }
  xml.Close();
  xml.Open("CdtrAcct");
  xml.Open("Id");
  xml.Element("IBAN", account);
  xml.Close();
  xml.Close();
  xml.Open("RmtInf");
  xml.Element("Ustrd", remittance);
  xml.Close();
  xml.Close();
}

}  // namespace

XmlPaymentResult ExportIso20022(const XmlPaymentRequest& request) {
  return WriteXmlPaymentFile(request, WriteFailure::RemovesFile, [&](XmlPaymentResult& result) {
    PayoutEvents payouts(request);
    const XmlPayer payer = ReadXmlPayer(request.company_account);
    const std::vector<XmlPayee> paid = payouts.ReadPaid(request, PayeeNeeds::Account, result);
    if (paid.empty()) throw Error("Nav ierakstu par maksājumiem!");

    XmlWriter xml;
    WriteHead(xml, request, payer, result);
    const QString remittance =
        "Zoze par " + MonthName(request.last_month.month(), MonthForm::Accusative);
    int number = 1;
    for (const XmlPayee& payee : paid) {
      CheckPaymentNumber(number);
      WriteTransaction(xml, payee,
                       request.document_number.trimmed() + "/" + QString::number(number++),
                       remittance);
      payouts.Record(payee);
    }
    xml.Close();
    xml.Close();
    xml.SetIndent(0);
    xml.Line("</Document>");
    return xml.Bytes();
  });
}

}  // namespace meldrux
