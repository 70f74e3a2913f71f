#include "reports/revenue/company_cars.h"

#include "platform/db/database.h"
#include "platform/formats/latvian.h"
#include "platform/formats/xml_writer.h"
#include "platform/host/error.h"

namespace meldrux {
namespace {

Params PeriodOf(QDate from, QDate to) { return {{"datums_no", from}, {"datums_lidz", to}}; }

// The most the months had of a count, 0 when they have none.
int HighestCount(const QString& column, QDate from, QDate to) {
  return Db()
      .SelectValue(QString("SELECT MAX(%1) FROM a_arcprm WHERE men_s BETWEEN :datums_no AND "
                           ":datums_lidz")
                       .arg(column),
                   PeriodOf(from, to))
      .toInt();
}

}  // namespace

QDate CarQuarter::From() const {
  bool number = false;
  const int year_number = year.trimmed().toInt(&number);
  if (!number || year.trimmed().size() != 4) {
    throw Error("Nav norādīts gads: \"" + year + "\"");
  }
  return QDate(year_number, 3 * (quarter - 1) + 1, 1);
}

QDate CarQuarter::To() const { return From().addMonths(2); }

double GetBenefitSum(QDate from, QDate to) {
  // Lines and month rows are dated on their month's first day, so the range takes whole months.
  return RoundTo(Db().SelectValue(R"(
      SELECT (SELECT COALESCE(SUM(a_ppm.summa), 0)
              FROM a_ppm JOIN n_sifrs ON n_sifrs.isn = a_ppm.issifrs
              WHERE n_sifrs.dien_auto = 'T' AND a_ppm.datums BETWEEN :datums_no AND :datums_lidz)
           + (SELECT COALESCE(SUM(a_arcppm.summa), 0)
              FROM a_arcprm
              JOIN a_arc ON a_arc.isarcprm = a_arcprm.isn
              JOIN a_arcppm ON a_arcppm.isarc = a_arc.isn
              JOIN n_sifrs ON n_sifrs.isn = a_arcppm.issifrs
              WHERE n_sifrs.dien_auto = 'T' AND a_arcprm.men_s BETWEEN :datums_no AND :datums_lidz)
      FROM n_isi)",
                                  PeriodOf(from, to))
                     .toDouble(),
                 2);
}

int GetCarCount(QDate from, QDate to) { return HighestCount("dien_auto_sk_kopa", from, to); }

int GetPrivateUseCarCount(QDate from, QDate to) {
  return HighestCount("dien_auto_sk_izm", from, to);
}

CarBenefit ReadCarBenefit(const CarQuarter& quarter) {
  const QDate from = quarter.From(), to = quarter.To();
  return {.cars = GetCarCount(from, to),
          .private_cars = GetPrivateUseCarCount(from, to),
          .benefit = GetBenefitSum(from, to)};
}

QByteArray CompanyCarFile(const CarQuarter& quarter, const CarBenefit& benefit) {
  const Row company = Db().SelectOne("SELECT nos, reg_nr, adrese, vaditajs, talrunis FROM n_isi");
  XmlWriter xml(4, XmlWriter::TextEscapes::Five);
  xml.Line(R"(<?xml version="1.0" encoding="UTF-8" ?>)");
  xml.Open("DokAutoNodv1");
  xml.Element("TaksGads", quarter.year);
  xml.Element("TaksCeturksnis", QString::number(quarter.quarter));
  xml.Element("NmNosaukums", company.Text("NOS"));
  xml.Element("NmrKods", company.Text("REG_NR"));
  xml.Element("NmAdrese", company.Text("ADRESE"));
  xml.Element("Vaditajs", company.Text("VADITAJS"));
  xml.Element("Talrunis", company.Text("TALRUNIS"));
  xml.Element("AutoSkaits", QString::number(benefit.cars));
  xml.Element("PersVajadz", QString::number(benefit.private_cars));
  // The state reads a decimal point, whatever the accountant's settings.
  xml.Element("LabumaSumma", FormatNumber(benefit.benefit, 2, u'.'));
  xml.Close();
  return xml.Bytes();
}

}  // namespace meldrux
