#include "reports/state/contribution_file.h"

#include <cmath>

#include "core/data_module.h"
#include "core/person_code.h"
#include "platform/formats/latvian.h"
#include "platform/formats/text.h"
#include "platform/formats/xml_writer.h"

namespace meldrux {
namespace {

using Lines = std::vector<ContributionLine>;

constexpr int kTableCount = 14;
constexpr int kRowIndent = 12;
constexpr int kNameLength = 30;

const Record& Company() {
  DataUnitXE().N_ISI.Open();
  return DataUnitXE().N_ISI;
}

QString Amount(double amount) { return FormatNumber(amount, 2, u'.'); }

// The header and every row hold these four, in this order.
void WriteInsuredAmounts(XmlWriter& xml, const ContributionLine& line) {
  xml.Element("Ienakumi", Amount(line.declared_income));
  xml.Element("Iemaksas", Amount(line.contributions));
  xml.Element("PrecizetieIenakumi", Amount(line.corrected_income));
  xml.Element("PrecizetasIemaksas", Amount(line.corrected_contributions));
}

ContributionLine TotalOf(const Lines& lines) {
  ContributionLine total{.income_tax = 0, .risk_duty = 0};
  for (const ContributionLine& line : lines) {
    total.declared_income += line.declared_income;
    total.contributions += line.contributions;
    total.corrected_income += line.corrected_income;
    total.corrected_contributions += line.corrected_contributions;
    *total.income_tax += line.income_tax.value_or(0);
    *total.risk_duty += line.risk_duty.value_or(0);
  }
  return total;
}

void WriteHeader(XmlWriter& xml, QDate month, const ContributionLine& total) {
  xml.Element("ParskGads", QString::number(month.year()));
  xml.Element("ParskMen", QString::number(month.month()));
  xml.Element("NmrKods", Company().Text("REG_NR"));
  xml.Element("IzmaksasDatums", PayDayOfMonth(month));
  xml.Element("Talrunis", Company().Text("TALRUNIS"));
  WriteInsuredAmounts(xml, total);
  xml.Element("IeturetaisNodoklis", Amount(*total.income_tax));
  xml.Element("RiskaNodeva", Amount(*total.risk_duty));
}

void WriteRow(XmlWriter& xml, const ContributionLine& line) {
  const double risk_duty = line.risk_duty.value_or(0);
  xml.Open("R");
  xml.Element("PersonasKods", PersonCode(line.personal_code));
  xml.Element("VardsUzvards", PadRight(line.surname + " " + line.first_name, kNameLength));
  xml.Element("Statuss", line.status);
  WriteInsuredAmounts(xml, line);
  xml.Element("IeturetaisNodoklis", line.income_tax ? Amount(*line.income_tax) : "0");
  xml.Element("DarbaVeids", line.work_kind);
  xml.Element("RiskaNodevasPazime", risk_duty > 0 ? "1" : "0");
  xml.Element("RiskaNodeva", Amount(risk_duty));
  // Half an hour goes to the even neighbour.
  xml.Element("Stundas", QString::number(std::max(std::lrint(line.hours), 0L)));
  xml.Close();
}

void WriteTable(XmlWriter& xml, int number, const Lines& lines) {
  const QString name = "Tab" + QString::number(number);
  const auto belongs = [&](const auto& line) { return static_cast<int>(line.table) == number; };
  if (std::ranges::none_of(lines, belongs)) return xml.Empty(name);

  xml.Open(name);
  xml.SetIndent(kRowIndent);
  for (const ContributionLine& line : lines) {
    if (belongs(line)) WriteRow(xml, line);
  }
  xml.Close();
}

}  // namespace

QByteArray ContributionFile(QDate month, const Lines& lines) {
  XmlWriter xml;
  xml.Line(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
  xml.Open("DokDDZv4", {{"xmlns:xsd", XmlWriter::kSchemaNamespace},
                        {"xmlns:xsi", XmlWriter::kSchemaInstanceNamespace}});
  WriteHeader(xml, month, TotalOf(lines));
  for (int number = 1; number <= kTableCount; ++number) WriteTable(xml, number, lines);
  xml.Close();
  return xml.Bytes();
}

QString ContributionFileName(QDate month) {
  const QString company = PadLeft(Company().Text("REG_NR").left(11).trimmed(), 4);
  // Whatever was typed as the number, the file stays in its folder.
  return "zs" + month.toString("MM") + ReplaceChars(company, "/\\", "__");
}

QString PayDayOfMonth(QDate month) {
  if (Company().Flag("MEN_PED")) return QString::number(month.daysInMonth());
  const int day = Company().Int("ALGAS_DAT");
  if (day < 1) {
    throw Error(
        "Nav norādīts algas izmaksas datums! To norāda \"Normatīvi\" - \"Uzņēmuma dati\", "
        "grupā \"Algas izmaksas datums\".");
  }
  return FormatMask(day, "00");
}

}  // namespace meldrux
