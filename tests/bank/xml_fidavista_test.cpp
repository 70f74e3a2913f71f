#include "bank/xml_payment_month.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

class Fidavista : public XmlPaymentMonth {
 protected:
  static constexpr char kHead[] = R"(<?xml version="1.0" encoding="UTF-8" ?>
<FIDAVISTA xmlns="http://www.bankasoc.lv/fidavista/fidavista0101.xsd">
<Header>
    <Timestamp>20250320093015000</Timestamp>
    <From>SIA A &amp; B</From>
</Header>
)";
  static constexpr char kPayment[] =
      "<Payment><ExtId>ALGA0325</ExtId><DocNo>17</DocNo><RegDate>2025-03-20</RegDate>"
      "<TaxPmtFlg>N</TaxPmtFlg><Ccy>EUR</Ccy><PmtInfo>Darba samaksa par Martu</PmtInfo>"
      "<PayLegalId>40003124321</PayLegalId><PayAccNo>LV80BANK0000435195001</PayAccNo>"
      "<DebitCcy>EUR</DebitCcy>\n";
  static constexpr char kAnna[] = R"(    <BenSet>
        <BenExtId>7</BenExtId>
        <Priority>N</Priority>
        <Comm>OUR</Comm>
        <Amt>466.77</Amt>
        <BenAccNo>LV97HABA0012345678910</BenAccNo>
        <BenName>Anna Bērziņa</BenName>
        <BenLegalId>010180-12345</BenLegalId>
        <BenCountry>LV</BenCountry>
        <BBName>Otrā banka</BBName>
        <BBSwift>OTRALV22</BBSwift>
    </BenSet>
)";
  static constexpr char kJanis[] = R"(    <BenSet>
        <BenExtId>8</BenExtId>
        <Priority>N</Priority>
        <Comm>OUR</Comm>
        <Amt>623.46</Amt>
        <BenAccNo>LV10UNLA0050011111111</BenAccNo>
        <BenName>Jānis Ozols</BenName>
        <BenLegalId>150392-11111</BenLegalId>
        <BenCountry>LV</BenCountry>
        <BBName>Otrā banka</BBName>
        <BBSwift>OTRALV22</BBSwift>
    </BenSet>
)";
  static constexpr char kEnd[] = R"(    <Extension>
        <SalaryFlg>Y</SalaryFlg>
    </Extension>
</Payment>
)";

  XmlPaymentRequest Numbered(int first, bool consolidated = false) const {
    XmlPaymentRequest request = Request();
    request.running_number = first;
    request.consolidated = consolidated;
    return request;
  }
};

TEST_F(Fidavista, PaysEachPayeeApartOrAllInOnePayment) {
  CalculateMarch();
  const XmlPaymentResult apart = ExportFidavista(Numbered(7));
  EXPECT_EQ(apart.running_number, 8);
  EXPECT_EQ(Written(), AsWritten(QByteArray(kHead) + kPayment + kAnna + kEnd + kPayment + kJanis +
                                 kEnd + "</FIDAVISTA>\n"));

  const XmlPaymentResult together = ExportFidavista(Numbered(7, true));
  EXPECT_EQ(together.running_number, 8);
  EXPECT_EQ(together.total, 1090.23);
  EXPECT_EQ(Written(),
            AsWritten(QByteArray(kHead) + kPayment + kAnna + kJanis + kEnd + "</FIDAVISTA>\n"));
}

TEST_F(Fidavista, NumbersNoPayeeAboveTheLimit) {
  CalculateMarch();
  EXPECT_EQ(ExportFidavista(Numbered(99998)).running_number, 99999);
  EXPECT_THAT(Written().toStdString(), HasSubstr("<BenExtId>99999</BenExtId>"));

  EXPECT_EQ(ErrorOf([&] { ExportFidavista(Numbered(99999)); }),
            "Kopējais N.p.k. lielāks par pieļauto - maksimums 99999!");
  EXPECT_FALSE(QFile::exists(folder.File("alga.xml")));
}

TEST_F(Fidavista, NamesTheCurrencyOfTheMonthsOrConvertsLatsToEuro) {
  const int anna = Payee({});
  AddClosedMonth(anna, kFebruary, {{"01", 702.80}, {"SN", 70.28}});
  ChangeRow("A_ARCPRM", MonthRatesKey(kFebruary), {{"PAMAT_VAL", 0}});
  XmlPaymentRequest request = Request();
  request.first_month = request.last_month = kFebruary;
  request.currency = Currency::Lats;

  ExportFidavista(request);
  EXPECT_THAT(Written().toStdString(), HasSubstr("<Ccy>LVL</Ccy>"));
  EXPECT_THAT(Written().toStdString(), HasSubstr("<DebitCcy>LVL</DebitCcy>"));
  EXPECT_THAT(Written().toStdString(), HasSubstr("<Amt>632.52</Amt>"));
  EXPECT_THAT(Written().toStdString(), HasSubstr("<PmtInfo>Darba samaksa par Februāri</PmtInfo>"));

  // 632.52 lats are 899.99 euro.
  request.convert_to_euro = true;
  ExportFidavista(request);
  EXPECT_THAT(Written().toStdString(), HasSubstr("<DebitCcy>EUR</DebitCcy>"));
  EXPECT_THAT(Written().toStdString(), HasSubstr("<Amt>899.99</Amt>"));
}

}  // namespace
}  // namespace meldrux
