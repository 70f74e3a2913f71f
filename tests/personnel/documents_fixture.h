#pragma once

#include "platform/formats/rtf.h"
#include "support/payroll_fixture.h"

namespace meldrux {

// June 2024 is open, and both number series are on: orders at 57, contracts at 5.
class DocumentsTest : public PayrollTest {
 protected:
  DocumentsTest() : PayrollTest(QDate(2024, 6, 1)) {
    SetRates({{"AUTO_DOCNUMBER", 1},
              {"DOCNUMBER_START", 57},
              {"AUTO_DOCNUMBER2", 1},
              {"DOCNUMBER_START2", 5}});
  }

  // Of a new kind that has this flag.
  static int AddTemplate(const QString& name, const QString& text, const char* flag = "CH_ATVAL") {
    const int kind = AddRow("A_DOK_VEIDS", {{"NOSAUKUMS", name}, {flag, 1}});
    return AddRow("N_PAVELE", {{"PAV_VEIDS", kind},
                               {"PAV_NOS", name},
                               {"PAV_TEXT", QByteArray("{\\rtf1\\b" + Spaced(text) + "\\par}")}});
  }

  static QString DocumentText(const QString& number) {
    return RtfPlainText(
        Db().SelectValue("SELECT DOK_TEXT FROM A_DOK WHERE DOK_NR = :NR", {{"NR", number}})
            .toByteArray());
  }

  static QString Series() {
    return ColumnTexts("SELECT DOCNUMBER_START || '/' || DOCNUMBER_START2 FROM N_PRM").first();
  }

 private:
  // A name in braces follows the control word directly, as editors store it.
  static QByteArray Spaced(const QString& text) {
    return (text.startsWith(u'{') ? "" : " ") + EscapeRtf(text);
  }
};

}  // namespace meldrux
