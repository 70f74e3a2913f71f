#include "reports/surveys/survey_file.h"

#include "core/data_module.h"
#include "platform/host/clock.h"
#include "platform/host/settings.h"

namespace meldrux {
namespace {

using Escapes = XmlWriter::TextEscapes;

constexpr char kSettings[] = "Atsk";
constexpr char kHostSetting[] = "esurvey_host";
constexpr char kDefaultHost[] = "e.csb.gov.lv";
constexpr int kRegistrationNumberLength = 11;

QString Markup(const QString& name, const QString& text) {
  return XmlWriter::Markup(name, text, {}, Escapes::Five);
}

}  // namespace

SurveyFile::SurveyFile(Survey survey, const QString& year, std::optional<int> quarter)
    : survey_(survey), xml_(4, Escapes::Five) {
  const QString ns = SchemaNamespace();
  // Files sent to the bureau have always parted the attributes so; its readers take any blanks.
  const QString gap = survey == Survey::PayStructure ? QString(13, u' ') : " \t\t\t\t\t";
  xml_.Line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  xml_.Line(QString(R"(<Survey xsi:schemaLocation="%1 Survey.xsd"%2xmlns="%1"%2xmlns:xsi="%3">)")
                .arg(ns, gap, XmlWriter::kSchemaInstanceNamespace));
  xml_.SetIndent(4);
  WriteRespondent();
  xml_.Open("SurveyInfo");
  xml_.Element("Code", Code(survey));
  xml_.Open("Period");
  xml_.Element("Year", year);
  if (quarter) xml_.Element("Quarter", "C" + QString::number(*quarter));
  xml_.Close();
  xml_.Close();
  xml_.Open("CellValueList");
}

void SurveyFile::WriteRespondent() {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  const auto optional = [this](const QString& name, const QString& value) {
    if (!value.isEmpty()) xml_.Element(name, value);
  };
  xml_.Open("RespondentInfo");
  xml_.Element("RegistrationNumber", company.Text("REG_NR").left(kRegistrationNumberLength));
  xml_.Element("Name", company.Text("NOS"));
  optional("LegalAddress", company.Text("ADRESE"));
  optional("ContactAddress", company.Text("ADRESE2"));
  optional("Phone", company.Text("TALRUNIS"));
  optional("Email", company.Text("EMAIL_FROM"));
  if (survey_ == Survey::PayStructure) {
    // The head of the company submits it; the form has no room to part his names.
    const QString head = company.Text("VADITAJS");
    xml_.Open("Submitter");
    optional("FirstName", head);
    optional("LastName", head);
    optional("Phone", company.Text("TALRUNIS"));
    optional("Email", company.Text("EMAIL_FROM"));
    xml_.Close();
  }
  xml_.Close();
}

void SurveyFile::Cell(const QString& row, int column, const QString& value, const QString& code) {
  const bool labour = survey_ == Survey::Labour;
  const QString child = QString(12, u' ');
  const QString numbers = labour ? "\t\t       " : child;
  const QString mark = labour ? "\t           " : child;
  xml_.Open("CellValue");
  xml_.SetIndent(0);
  xml_.Line(child + Markup("RowNumber", row));
  xml_.Line(numbers + Markup("ColumnNumber", QString::number(column)));
  xml_.Line(numbers + Markup("Value", value));
  if (!code.isEmpty()) xml_.Line(child + Markup("Code", code));
  xml_.Line(mark + Markup("Mark", "false"));
  xml_.Close();
}

QByteArray SurveyFile::Bytes() {
  xml_.Close();
  xml_.SetIndent(0);
  xml_.Line("</Survey>");
  return xml_.Bytes();
}

QString SurveyFile::Code(Survey survey) {
  return survey == Survey::PayStructure ? "5-darbs" : "2-darbs";
}

QString SurveyFile::ProposedName(Survey survey) {
  return Code(survey) + QString::number(Today().year());
}

QString SurveyFile::SchemaNamespace() {
  QString host = RegReadString(kHostSetting, kSettings).trimmed();
  if (host.isEmpty()) host = kDefaultHost;
  return "https://" + host + "/eSurvey/XMLSchemas/Survey/v1-0";
}

}  // namespace meldrux
