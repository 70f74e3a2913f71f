#include "reports/wagetax/ui/notice_printouts.h"

#include "core/data_module.h"
#include "core/ui/printouts.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"

namespace meldrux {
namespace {

using namespace print;
using Recipient = WageTaxRecipient;
using Amount = WageTaxRecipient::Amount;

constexpr char kHeading[] = "Darba devēja (ienākuma izmaksātāja) paziņojums par algas nodokli";
constexpr char kAmount[] = "#0.00";

const Record& Company() {
  DataSet& company = DataUnitXE().N_ISI;
  company.Open();
  return company;
}

// A value on a line, with what it is in small letters under it.
Box Filled(const QString& value, const QString& meaning) {
  return Down({Text(value).Bold().Centre().Bottom().Height(5).Frame(kBottom),
               Text(meaning).Size(7).Centre()});
}

Box Submitted() { return Text("Iesniedz Valsts ieņēmumu dienestā").Size(8).Right(); }

Box Heading() { return Text(kHeading).Size(13).Bold().Centre(); }

Box PayerBlock(const Record& company, QDate end) {
  return Down({Submitted(), Gap(2), Heading(), Gap(3),
               Across({Text("Valsts ieņēmumu dienesta").Fit(),
                       Text(company.Text("NOD_INSPEKCIJA")).Bold().Centre().Frame(kBottom),
                       Text("teritoriālā iestāde").Fit(), Gap(10), Text("Taksācijas gads").Fit(),
                       Text(QString::number(end.year())).Bold().Width(15).Centre().Frame(kBottom)}),
               Gap(3), Text("DARBA DEVĒJS (IENĀKUMA IZMAKSĀTĀJS)").Bold(), Gap(1),
               Filled(company.Text("NOS"),
                      "(uzņēmuma (uzņēmējsabiedrības), ārvalstu uzņēmuma (nerezidenta) pastāvīgās "
                      "pārstāvniecības, iestādes vai organizācijas nosaukums)"),
               Across({Filled(company.Text("ADRESE"), "(juridiskā adrese)"), Gap(5),
                       Filled(company.Text("REG_NR"), "(reģistrācijas numurs)").Width(50)}),
               Gap(1), Text("vai").Centre(),
               Across({Filled(company.Text("FIZ_VARDS"), "(fiziskās personas vārds un uzvārds)"),
                       Gap(5), Filled(company.Text("FIZ_PERKODS"), "(personas kods)").Width(50)}),
               Across({Filled(company.Text("FIZ_ADRESE"),
                              "(dzīvesvietas adrese taksācijas perioda sākumā)"),
                       Gap(5), Filled(company.Text("FIZ_KODS"), "(dzīvesvietas kods)").Width(50)}),
               Gap(3), Text("IENĀKUMA SAŅĒMĒJI").Bold().Centre(), Gap(1)});
}

QString ShortName(const Recipient& recipient) {
  return recipient.first_name.left(1) + ". " + recipient.surname;
}

auto AmountOf(Amount amount) {
  return [amount](const Recipient& recipient) { return recipient[amount]; };
}

Printout Sheet(const QString& title) {
  Printout printout({.title = title, .size = 9});
  printout.SetPageFooter(StandardFooter());
  return printout;
}

void StartTable(Table<Recipient>& table) {
  table.Size(8).Captions().Size(7);
  table.RowNumbers("Nr p/k");
  table.Column("Vārds, uzvārds", ShortName);
}

Box Signatures(const Record& company) {
  const auto signature = [](const QString& position, const QString& name) {
    return Across({Text(position).Fit(), Text(": ______________________ /").Fit(), Text(name).Fit(),
                   Text("/")});
  };
  return Down({Gap(6), signature(company.Text("VAD_AMATS"), company.Text("VADITAJS")), Gap(2),
               Text("Datums: " + FormatDate(Today())), Gap(4),
               signature("Izpildītājs", company.Text("GRAMATVEDE")), Gap(2), Text("Z.v."), Gap(2),
               Text("Izpildītāja tālruņa numurs " + company.Text("TALRUNIS"))});
}

}  // namespace

Printout Report_FirmasIenNod(const NoticePeriod& period, const QString& income_kind,
                             std::vector<WageTaxRecipient> recipients) {
  Printout printout = Sheet("Paziņojums par algas nodokli");
  printout.Add(PayerBlock(Company(), period.end));

  Table table(std::move(recipients));
  StartTable(table);
  table.Column("Personas kods", &Recipient::personal_code).NoWrap();
  table.Column("Teritorijas kods", &Recipient::territory);
  table.Column("Ienākuma veids", [income_kind](const Recipient&) { return income_kind; });
  table.Column("Ienākuma gušanas periods", [](const Recipient& recipient) {
    return recipient.IncomeFrom.toString("dd.MM.yyyy") + " - " +
           recipient.IncomeTo.toString("dd.MM.yyyy");
  });
  // A recipient without gross income shows a blank, but the total always shows its figure.
  table.Column("Bruto ieņēmumi", AmountOf(Amount::Gross))
      .Mask(kAmount)
      .BlankZero()
      .Total([](Table<Recipient>::Span rows) {
        return Number(Sum(rows, AmountOf(Amount::Gross)), kAmount).BlankZero(false);
      });
  table.Column("Neapl. ienākumi", AmountOf(Amount::NonTaxableIncome)).Mask(kAmount).BlankZero();
  table.Column("Neapl. minimums", AmountOf(Amount::NonTaxableMinimum)).Mask(kAmount);
  table.Totals("KOPĀ");
  printout.Add(table);
  return printout;
}

Printout Report_FirmasIenNod2(std::vector<WageTaxRecipient> recipients) {
  Printout printout = Sheet("Paziņojums par algas nodokli (turpinājums)");
  printout.Add(Down({Submitted(), Gap(2), Heading(), Text("(turpinājums)").Centre(), Gap(3),
                     Text("IENĀKUMA SAŅĒMĒJI").Bold().Centre(), Gap(1)}));

  Table table(std::move(recipients));
  StartTable(table);
  const auto column = [&](const QString& caption, Amount amount) {
    return table.Column(caption, AmountOf(amount)).Mask(kAmount).BlankZero();
  };
  column("Atviegl. par apg.", Amount::DependantsRelief);
  column("Papildu atvieglojumi|par invalid.", Amount::DisabilityRelief);
  column("Papildu atvieglojumi|polit. repres.", Amount::RepressedRelief);
  column("Papildu atvieglojumi|nac.pret. kust.", Amount::ResistanceRelief);
  column("Attaisnotie izdevumi|VSA iemaksas", Amount::Contributions).Total();
  column("Attaisnotie izdevumi|iem.priv. pens.", Amount::PensionFund);
  column("Attaisnotie izdevumi|izde-vumi", Amount::OtherExpenses);
  column("Ienākums no kura aprēķ. nodoklis", Amount::TaxedIncome).Total();
  column("Ietur. nodoklis", Amount::TaxWithheld).Total([](Table<Recipient>::Span rows) {
    return Number(Sum(rows, AmountOf(Amount::TaxWithheld)), kMoney).BlankZero();
  });
  column("Pārsk. nodoklis", Amount::TaxReviewed).Total([](Table<Recipient>::Span rows) {
    return Number(Sum(rows, AmountOf(Amount::TaxReviewed)), kMoney).BlankZero();
  });
  table.Totals("KOPĀ");
  printout.Add(table);
  printout.Add(Signatures(Company()));
  return printout;
}

}  // namespace meldrux
