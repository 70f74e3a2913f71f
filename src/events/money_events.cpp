#include "events/money_events.h"

#include "platform/formats/latvian.h"

namespace meldrux {
namespace {

Row PayCodeOf(const Record& event) {
  return Db().SelectOne("SELECT NOS, NEAPL_IEN FROM N_SIFRS WHERE ISN = :isn",
                        {{"isn", event.Int("KODS")}});
}

QString WithPeriod(const QString& text, const Record& event) {
  return text + " [" + EventPeriodText(event) + "]";
}

// Takes the pay code and the amount from the item, and says what is paid for.
QString PricePiecework(EventRow& payment) {
  const Row item = Db().SelectOne("SELECT NOS, ISSIFRS, CENA FROM N_GABDAR WHERE ISN = :isn",
                                  {{"isn", payment.Int("KODS3")}});
  if (!item) throw FieldError("KODS3", "Nav norādīts gabaldarba veids!");
  if (payment.IsNull("SUMMA1")) throw FieldError("SUMMA1", "Nav norādīts gabaldarba skaits!");
  payment.Set("KODS", item.Int("ISSIFRS"));
  payment.Set("SUMMA", payment.Double("SUMMA1") * item.Double("CENA"));
  return item.Text("NOS") + " (" + payment.Text("SUMMA1") + ")";
}

QString ReliefSummary(const Record& relief) {
  QStringList parts;
  if (relief.Int("KODS") > 0) parts << QString("%1 apgādājamie").arg(relief.Int("KODS"));
  if (relief.Flag("YESNO")) parts << "Pol.represēts";
  if (relief.Flag("YESNO1")) parts << "Invalīds";
  if (relief.Flag("YESNO2")) parts << "Saņem pensiju";
  if (relief.Flag("YESNO3")) parts << "Nacionālās pretošanās kustības dalībnieks";
  if (relief.Flag("YESNO4")) {
    parts << "Neapliekamais minimums: " + FormatMoney(relief.Double("NEAPL_MIN")) + " EUR";
  }
  if (relief.Flag("YESNO5")) parts << "IIN 23% likmes piemērošana";
  return parts.join("; ") + ".";
}

}  // namespace

const Params& PaymentWayNames() {
  static const Params kNames = {{"Summa (EUR)", PaymentWay::Sum},
                                {"No algas (%)", PaymentWay::PercentOfSalary},
                                {"No apgrozījuma (%)", PaymentWay::PercentOfTurnover},
                                {"Gabaldarbs", PaymentWay::Piecework},
                                {"Pēc nostrādātajām dienām", PaymentWay::ByWorkedDays},
                                {"Fiksēta summa (EUR)", PaymentWay::FixedSum}};
  return kNames;
}

const Params& EnforcementOrderNames() {
  static const Params kNames = {{"Uzturlīdzekļi", 0}, {"Citi izpildraksti", 1}};
  return kNames;
}

QString NameOfValue(const Params& names, int value) {
  const auto found = std::ranges::find(names, QVariant(value), &Param::value);
  return found == names.end() ? QString() : found->name;
}

void CompletePayment(EventRow& payment) {
  const QString way_name = NameOfValue(PaymentWayNames(), payment.Int("KODS2"));
  if (payment.IsNull("KODS2") || way_name.isEmpty()) {
    throw FieldError("KODS2", "Nav norādīts maksājuma veids!");
  }
  const auto way = payment.As<PaymentWay>("KODS2");
  QString subject = way == PaymentWay::Piecework ? PricePiecework(payment) : QString();
  const Row code = PayCodeOf(payment);
  if (!code) throw FieldError("KODS", "Nav norādīts summas šifrs!");
  if (way != PaymentWay::Piecework) {
    subject =
        code.Text("NOS") + " (" + payment.Text("SUMMA") + (IsPercentage(way) ? " %)" : " EUR)");
  }
  payment.SetDescription(WithPeriod(way_name + ": " + subject, payment));
  payment.Set("YESNO1", code.Flag("NEAPL_IEN"));
}

void CompleteDeduction(EventRow& deduction) {
  const QString amount = deduction.Text("SUMMA") + (deduction.Flag("YESNO") ? "%" : " EUR");
  deduction.SetDescription(WithPeriod(PayCodeOf(deduction).Text("NOS") + ": " + amount, deduction));
}

void CompleteEnforcementOrder(EventRow& order) {
  RequireEventPeriod(order);
  order.SetDescription(NameOfValue(EnforcementOrderNames(), order.Int("KODS")) + ": " +
                       FormatMoney(order.Double("SUMMA")) + (order.Flag("YESNO") ? " %" : " EUR"));
}

void CompleteRelief(EventRow& relief) {
  RequireEventPeriod(relief);
  // A row from the tax booklet is for one dependant, whom its text names.
  const QString text = relief.Text("IZM_TEXT");
  if (relief.Int("KODS") == 1 && !text.isEmpty() && !text.startsWith("1 apgādājamie")) return;
  relief.SetDescription(WithPeriod(ReliefSummary(relief), relief));
}

}  // namespace meldrux
