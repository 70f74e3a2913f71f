#include "reports/wagetax/notice_file.h"

#include <QRegularExpression>

#include "core/data_module.h"
#include "core/person_code.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

using Amount = WageTaxRecipient::Amount;

// A line break in a value would start a line of its own.
QString OneLine(const QString& value) {
  static const QRegularExpression kBreaks("\\r\\n|[\\r\\n]");
  return QString(value).replace(kBreaks, " ");
}

QString Pair(const QString& key, const QString& value) { return key + "=" + OneLine(value); }

QString AmountLine(int number, double amount) {
  return QString("%1=%2").arg(number, 2, 10, QChar(u'0')).arg(FormatNumber(amount, 2, u'.'));
}

QStringList PayerSection(int year) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  return {"[Maksatajs]",
          Pair("Gads", QString::number(year)),
          Pair("NMR", company.Text("REG_NR")),
          Pair("Nosaukums", company.Text("NOS")),
          Pair("Adrese", company.Text("ADRESE")),
          Pair("ATK_kods", company.Text("TER_KODS")),
          Pair("Vaditajs", company.Text("VADITAJS")),
          Pair("Izpilditajs", company.Text("GRAMATVEDE")),
          Pair("Telefons", company.Text("TALRUNIS")),
          Pair("Datums_aizp", Today().toString("dd.MM.yyyy")),
          ""};
}

QStringList RecipientSection(int number, const WageTaxRecipient& recipient) {
  QStringList lines = {
      QString("[S%1]").arg(number),
      Pair("San_NMR", PersonCode(recipient.personal_code)),
      Pair("San_nosauk", recipient.first_name + " " + recipient.surname),
      Pair("S_adrese", recipient.Address()),
      Pair("S_ATK_kods", recipient.territory),
      Pair("Gram_kart", recipient.booklet_status),
      Pair("AG_serija", TextBeforeSpace(recipient.booklet)),
      Pair("AG_numurs", TextAfterSpace(recipient.booklet)),
      "Ienak_veids=1",
      Pair("Ienak_no", recipient.IncomeFrom.toString("dd.MM.yyyy")),
      Pair("Ienak_lidz", recipient.IncomeTo.toString("dd.MM.yyyy")),
  };
  for (int amount = Amount::Gross; amount <= Amount::TaxReviewed; ++amount) {
    // Private pension contributions are not declared here.
    lines << (amount == Amount::PensionFund ? "09=0.00"
                                            : AmountLine(amount, recipient.amounts[amount]));
  }
  return lines << "";
}

}  // namespace

QByteArray WageTaxNoticeFile(int year, const std::vector<WageTaxRecipient>& recipients) {
  QStringList lines = PayerSection(year);
  lines << "[Sanemejs]";
  for (int number = 1; number <= static_cast<int>(recipients.size()); ++number) {
    lines << QString("%1=S%1").arg(number);
  }
  lines << "";
  for (int number = 1; const WageTaxRecipient& recipient : recipients) {
    lines << RecipientSection(number++, recipient);
  }
  return "\xEF\xBB\xBF" + (lines.join("\r\n") + "\r\n").toUtf8();
}

QString WageTaxNoticeFileName(int running_number) {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  return "IeIeN_Paz_" + company.Text("REG_NR") + "_" + FormatMask(running_number, "00");
}

QString TextBeforeSpace(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype blank = trimmed.indexOf(u' ');
  return blank < 0 ? QString() : trimmed.left(blank);
}

QString TextAfterSpace(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype blank = trimmed.indexOf(u' ');
  return blank < 0 ? trimmed : trimmed.mid(blank + 1);
}

}  // namespace meldrux
