#include "app/ui/sys_log.h"

#include "app/system_log.h"
#include "core/months.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/host/settings.h"
#include "platform/printing/preview_window.h"

namespace meldrux {
namespace {

constexpr char kTitle[] = "Sistēmas protokols";
constexpr char kSection[] = "SysLogForm";
constexpr SystemLogRange kUsualRange;

int KeyOr(const QLineEdit* edit, int otherwise) {
  bool is_number = false;
  const int key = edit->text().trimmed().toInt(&is_number);
  return is_number ? key : otherwise;
}

Printout PrSysLog(const SystemLogRange& range) {
  using namespace print;
  Printout printout({.title = kTitle, .paper = Paper::A4Landscape, .font = kSansSerif, .size = 9});
  const QString printed = "Drukāts : " + FormatDate(Today()) + " " + FormatTime(Now().time());
  printout.SetPageHeader([printed](int) { return Down({Text(printed).Right().Size(8), Gap(2)}); });
  printout.Add(Down(
      {Text(kTitle).Size(14).Bold().Centre(), Gap(2),
       QString("Laika preiods :%1-%2").arg(FormatDate(range.DateFrom), FormatDate(range.DateTo)),
       QString("Ierakstu numuri :%1-%2").arg(range.IsnFrom).arg(range.IsnTo), Gap(2)}));

  Table table(ReadSystemLog(range));
  table.Column("OperācIja", "DARBIBA").Width(22);
  table.Column("Iekšējais Nr", "ISN_BAZE").Width(24);
  table.Column("Ievad. datums", "IEVDAT").Width(28);
  table.Column("Op. laiks", "IEVLAIKS").Width(20);
  table.Column("Lietotājs", "IEVKODS").Width(30);
  table.Column("Papildinformācija", "PIEZIMES");
  printout.Add(table);
  return printout;
}

}  // namespace

TSysLog::TSysLog(QWidget* owner) : Dialog(owner, "SysLog", kTitle) {
  IsnNO->setText(QString::number(kUsualRange.IsnFrom));
  IsnLIDZ->setText(QString::number(kUsualRange.IsnTo));
  DatumsNo->SetDate(MonthStart(Today()));
  DatumsLidz->SetDate(MonthEnd(Today()));
  for (QLineEdit* key : {IsnNO, IsnLIDZ}) key->setFixedWidth(DatumsNo->sizeHint().width());
  for (DateEdit* date : {DatumsNo, DatumsLidz}) date->setAccessibleName("Operācijas periods");

  SetBody(Cells({{"Iekšējais nr. no:", IsnNO, "līdz:", IsnLIDZ},
                 {"Operācijas periods", DatumsNo, "līdz", DatumsLidz}}),
          {.accept = {.name = "btAtskaite", .text = "Atskaite", .icon = "document-print-preview"},
           .cancel = {.name = "btClose", .text = "Aizvērt"}});
  setWindowFlag(Qt::WindowMinimizeButtonHint);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool TSysLog::OnAccept() {
  const SystemLogRange range = {.IsnFrom = KeyOr(IsnNO, kUsualRange.IsnFrom),
                                .IsnTo = KeyOr(IsnLIDZ, kUsualRange.IsnTo),
                                .DateFrom = DatumsNo->Date(),
                                .DateTo = DatumsLidz->Date()};
  if (range.DateFrom.isNull() || range.DateTo.isNull()) throw Error("Norādiet operācijas periodu!");
  ShowPreview(this, PrSysLog(range), SideBar::Hidden);
  return false;  // Stays for another range.
}

void TSysLog::OnHide() {
  RegWriteString(DatumsNo->text(), "DatNo", kSection);
  RegWriteString(DatumsLidz->text(), "DatLidz", kSection);
}

}  // namespace meldrux
