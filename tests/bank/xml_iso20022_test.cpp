#include <QProcess>

#include "bank/xml_payment_month.h"
#include "support/ordinary_user.h"

namespace meldrux {
namespace {

using testing::HasSubstr;

class Iso20022 : public XmlPaymentMonth {
 protected:
  // What xmllint says of the file, checked against the bank's schema; empty when it is valid.
  static QString SchemaErrors(const QString& path) {
    QProcess xmllint;
    xmllint.start("xmllint", {"--noout", "--schema", SchemaPath(), path});
    if (!xmllint.waitForFinished() || xmllint.exitStatus() != QProcess::NormalExit) {
      return "xmllint did not run: " + xmllint.errorString();
    }
    return xmllint.exitCode() == 0 ? QString() : QString::fromUtf8(xmllint.readAllStandardError());
  }

  // The schema is the standard's own and stays outside the project: the build names where it is.
  static QString SchemaPath() { return qEnvironmentVariable("PAIN001_SCHEMA"); }
};

TEST_F(Iso20022, PaysTheCalculatedMonthByteForByte) {
  CalculateMarch();
  const XmlPaymentResult result = ExportIso20022(Request());
  EXPECT_EQ(result.payments, 2);
  EXPECT_EQ(result.total, 1090.23);
  EXPECT_TRUE(result.not_paid.isEmpty());
  EXPECT_EQ(Written(), AsWritten(R"(<?xml version="1.0" encoding="UTF-8"?>
<Document xmlns="urn:iso:std:iso:20022:tech:xsd:pain.001.001.03" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" >
    <CstmrCdtTrfInitn>
        <GrpHdr>
            <MsgId>ALGA0325</MsgId>
            <CreDtTm>2025-03-20T09:30:15</CreDtTm>
            <NbOfTxs>2</NbOfTxs>
            <CtrlSum>1090.23</CtrlSum>
            <InitgPty>
                <Nm>SIA A &amp; B</Nm>
                <Id>
                    <OrgId>
                        <Othr>
                            <Id>40003124321</Id>
                        </Othr>
                    </OrgId>
                </Id>
            </InitgPty>
        </GrpHdr>
        <PmtInf>
            <PmtInfId>17</PmtInfId>
            <PmtMtd>TRF</PmtMtd>
            <NbOfTxs>2</NbOfTxs>
            <CtrlSum>1090.23</CtrlSum>
            <ReqdExctnDt>2025-03-20</ReqdExctnDt>
                <Dbtr>
                    <Nm>SIA A &amp; B</Nm>
                    <Id>
                        <OrgId>
                            <Othr>
                                <Id>40003124321</Id>
                                <SchmeNm>
                                    <Cd>TXID</Cd>
                                </SchmeNm>
                            </Othr>
                        </OrgId>
                    </Id>
                </Dbtr>
                <DbtrAcct>
                    <Id>
                        <IBAN>LV80BANK0000435195001</IBAN>
                    </Id>
                </DbtrAcct>
                <DbtrAgt>
                    <FinInstnId>
                        <BIC>BANKLV2X</BIC>
                    </FinInstnId>
                </DbtrAgt>
                <CdtTrfTxInf>
                    <PmtId>
                        <EndToEndId>17/1</EndToEndId>
                    </PmtId>
                    <Amt>
                        <InstdAmt Ccy="EUR">466.77</InstdAmt>
                    </Amt>
                    <Cdtr>
                        <Nm>Anna Bērziņa</Nm>
                    <PstlAdr>
                        <Ctry>LV</Ctry>
                    </PstlAdr>
                        <Id>
                            <PrvtId>
                                <Othr>
                                    <Id>010180-12345</Id>
                                    <SchmeNm>
                                        <Cd>NIDN</Cd>
                                    </SchmeNm>
                                </Othr>
                            </PrvtId>
                        </Id>
                    </Cdtr>
                    <CdtrAcct>
                        <Id>
                            <IBAN>LV97HABA0012345678910</IBAN>
                        </Id>
                    </CdtrAcct>
                    <RmtInf>
                        <Ustrd>Zoze par Martu</Ustrd>
                    </RmtInf>
                </CdtTrfTxInf>
                <CdtTrfTxInf>
                    <PmtId>
                        <EndToEndId>17/2</EndToEndId>
                    </PmtId>
                    <Amt>
                        <InstdAmt Ccy="EUR">623.46</InstdAmt>
                    </Amt>
                    <Cdtr>
                        <Nm>Jānis Ozols</Nm>
                    <PstlAdr>
                        <Ctry>LV</Ctry>
                    </PstlAdr>
                        <Id>
                            <PrvtId>
                                <Othr>
                                    <Id>150392-11111</Id>
                                    <SchmeNm>
                                        <Cd>NIDN</Cd>
                                    </SchmeNm>
                                </Othr>
                            </PrvtId>
                        </Id>
                    </Cdtr>
                    <CdtrAcct>
                        <Id>
                            <IBAN>LV10UNLA0050011111111</IBAN>
                        </Id>
                    </CdtrAcct>
                    <RmtInf>
                        <Ustrd>Zoze par Martu</Ustrd>
                    </RmtInf>
                </CdtTrfTxInf>
        </PmtInf>
    </CstmrCdtTrfInitn>
</Document>
)"));

  // The other two choices of the list: the advance alone, and the net pay before it.
  for (const auto& [scope, total] :
       {std::pair{PayeeScope::Advance, "200.00"}, {PayeeScope::NetBeforeAdvance, "1290.23"}}) {
    ExportIso20022(Request(scope));
    EXPECT_EQ(Written().count(QByteArray("<CtrlSum>") + total + "</CtrlSum>"), 2) << total;
  }
  // A second file numbers its payments from 1 again.
  EXPECT_THAT(Written().toStdString(), HasSubstr("<EndToEndId>17/1</EndToEndId>"));
}

TEST_F(Iso20022, ValidatesUnderTheBanksSchema) {
  if (SchemaPath().isEmpty() || !QFile::exists(SchemaPath())) {
    GTEST_SKIP() << "The schema pain.001.001.03.xsd is not at hand: PAIN001_SCHEMA names "
                 << (SchemaPath().isEmpty() ? "no file" : SchemaPath().toStdString());
  }
  CalculateMarch();
  ExportIso20022(Request());
  EXPECT_EQ(SchemaErrors(folder.File("alga.xml")), "");

  // Codes typed in groups and small letters, a foreign country, and nobody's personal code.
  ChangeRow("N_KADRI", anna,
            {{"BANK_KONTS", "lv97haba 0012345678910"},
             {"COUNTRY_SHORT", "ee"},
             {"PER_KODS", ""},
             {"VARDS", Null()}});
  ChangeRow("N_BANK", BankNamed("Pirmā banka", "BANKLV2X"), {{"SWIFT", " banklv2x "}});
  ExportIso20022(Request());
  EXPECT_THAT(Written().toStdString(),
              HasSubstr("                    <Cdtr>\r\n"
                        "                        <Nm>Bērziņa</Nm>\r\n"
                        "                    <PstlAdr>\r\n"
                        "                        <Ctry>EE</Ctry>\r\n"
                        "                    </PstlAdr>\r\n"
                        "                    </Cdtr>\r\n"
                        "                    <CdtrAcct>\r\n"
                        "                        <Id>\r\n"
                        "                            <IBAN>LV97HABA0012345678910</IBAN>\r\n"));
  EXPECT_THAT(Written().toStdString(), HasSubstr("<BIC>BANKLV2X</BIC>"));
  EXPECT_EQ(SchemaErrors(folder.File("alga.xml")), "");
}

TEST_F(Iso20022, RefusesWhatTheBankWouldRejectAndLeavesNoFile) {
  CalculateMarch();
  const int company_bank = BankNamed("Pirmā banka", "BANKLV2X");
  const struct {
    const char* table;
    int key;
    Params change;
    const char* message;
  } cases[] = {
      {"N_KADRI",
       janis,
       {{"BANK_KONTS", "10-0050-11111"}},
       "Jānis Ozols: bankas konts \"10-0050-11111\" neatbilst ISO 20022 formātam!"},
      {"N_KADRI",
       anna,
       {{"COUNTRY_SHORT", "L"}},
       "Anna Bērziņa: valsts \"L\" neatbilst ISO 20022 formātam!"},
      {"N_BANK", company_bank, {{"SWIFT", ""}}, "Uzņēmuma bankas SWIFT kods nav norādīts!"},
      {"N_ISI_BANKAS", account, {{"KONTS", " "}}, "Nav uzņēmuma bankas konta!"},
      {"N_ISI",
       Db().SelectValue("SELECT ISN FROM N_ISI").toInt(),
       {{"REG_NR", Null()}},
       "Uzņēmuma reģistrācijas numurs nav norādīts!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const UnitOfWork undone;
    Db().Update(c.table, c.key, c.change);
    // An old payment file must not reach the bank in place of the one that failed.
    WriteWholeFile(folder.File("alga.xml"), "old");
    EXPECT_EQ(ErrorOf([&] { ExportIso20022(Request()); }), c.message);
    EXPECT_FALSE(QFile::exists(folder.File("alga.xml")));
  }

  // At the open database's path the file is refused, and neither the refusal nor a failure of the
  // document takes the database from its place.
  XmlPaymentRequest at_database = Request();
  at_database.path = Db().Address().path;
  const QByteArray database = ReadWholeFile(at_database.path);
  EXPECT_EQ(ErrorOf([&] { ExportIso20022(at_database); }),
            QString("Fails %1 ir datu bāze, tajā nevar rakstīt.").arg(at_database.path));
  {
    const UnitOfWork undone;
    Db().Update("N_BANK", company_bank, {{"SWIFT", ""}});
    EXPECT_EQ(ErrorOf([&] { ExportIso20022(at_database); }),
              "Uzņēmuma bankas SWIFT kods nav norādīts!");
  }
  EXPECT_TRUE(QFileInfo::exists(at_database.path));
  EXPECT_EQ(ReadWholeFile(at_database.path).size(), database.size());

  // Nobody left to pay once the calculation is cancelled.
  user.Expect("Atcelt aprēķinu?", Answer::Yes);
  ASSERT_TRUE(AtcVudu());
  AddPayLine(anna, {"IZM", 5});
  EXPECT_EQ(ErrorOf([&] { ExportIso20022(Request()); }), "Nav ierakstu par maksājumiem!");
}

// What the writer refuses at its path is not an old payment file of its own, and stays as it was
// whether the document failed or the writing was refused.
TEST_F(Iso20022, LeavesALinkOrAReadOnlyFileAtItsPathAsItWas) {
  CalculateMarch();
  const AsAnOrdinaryUser ordinary;
  ASSERT_TRUE(ordinary.Holds());
  const QString path = Request().path;
  const QString target = folder.File("cita.xml");
  WriteWholeFile(target, "another's");
  const int company_bank = BankNamed("Pirmā banka", "BANKLV2X");
  const struct {
    const char* at_path;
    bool document_fails;
    QString message;
  } cases[] = {
      {"link", false, QString("Fails %1 ir simboliska saite, tajā nevar rakstīt.").arg(path)},
      {"link", true, "Uzņēmuma bankas SWIFT kods nav norādīts!"},
      {"read-only file", false,
       QString("Neizdevās saglabāt failu %1: %2").arg(path, qt_error_string(EACCES))},
      {"read-only file", true, "Uzņēmuma bankas SWIFT kods nav norādīts!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        QString("%1, document fails: %2").arg(c.at_path).arg(c.document_fails).toStdString());
    QFile::remove(path);
    if (c.at_path == std::string_view("link")) {
      ASSERT_TRUE(QFile::link(target, path));
    } else {
      WriteWholeFile(path, "old");
      ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    }
    const UnitOfWork undone;
    if (c.document_fails) Db().Update("N_BANK", company_bank, {{"SWIFT", ""}});
    EXPECT_EQ(ErrorOf([&] { ExportIso20022(Request()); }), c.message);
    if (c.at_path == std::string_view("link")) {
      EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    } else {
      EXPECT_EQ(ReadWholeFile(path), "old");
    }
    EXPECT_EQ(ReadWholeFile(target), "another's");
  }
}

}  // namespace
}  // namespace meldrux
