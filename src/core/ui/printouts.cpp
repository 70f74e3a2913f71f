#include "core/ui/printouts.h"

#include "core/data_module.h"
#include "platform/formats/latvian.h"
#include "platform/host/clock.h"
#include "platform/printing/pictures.h"
#include "platform/printing/preview_window.h"

namespace meldrux {

using namespace print;

Box CompanyLogo() {
  constexpr QSizeF kLogoBox{45, 18};
  const QByteArray stored = Db().SelectOne("SELECT LOGO FROM N_ISI").Bytes("LOGO");
  // Decoded once for the printout, at the size it is printed at: a logo of a photo's pixels would
  // otherwise be held whole.
  const QImage logo = ReadPicture(stored, kLogoBox);
  return logo.isNull() ? Box().Fit()
                       : Phrase({Picture(logo, kLogoBox.width(), kLogoBox.height()), Gap(3)}).Fit();
}

Box Letterhead(const QString& title, const LetterheadLines& lines) {
  const Row company = Db().SelectOne("SELECT NOS, REG_NR, ADRESE FROM N_ISI");
  const QStringList usual = {"Reģistrācijas nr. : " + company.Text("REG_NR"),
                             "Adrese : " + company.Text("ADRESE")};
  Box about = Down({Text(company.Text("NOS")).Size(14).Bold()});
  for (const QString& line : lines.credentials.value_or(usual)) about.Add(Text(line).Size(8));
  about.Add(Box());

  Box head = Down({Across({CompanyLogo(), about}), Gap(3),
                   Text(title).Size(14).Bold().Italic().Frame(kBottom, {0.3, kGrey}), Gap(1)});
  for (const QString& note : lines.notes) head.Add(Text(note).Size(10));
  return head.Add(Gap(2));
}

Printout::PageBand StandardFooter() {
  const QDateTime now = Now();
  const QString made = "Sastādīts: " + FormatDate(now.date()) + " " + FormatTime(now.time());
  return [made](int page_number) {
    const Box number = Text("Lappuse: " + QString::number(page_number)).Right();
    return Down({Gap(2), Across({made, number}).Size(9).Frame(kTop, {0.2, kGrey})});
  };
}

Printout LetterheadPrintout(Setup setup, const LetterheadLines& lines) {
  Printout printout(std::move(setup));
  printout.SetPageFooter(StandardFooter());
  printout.Add(Letterhead(printout.title(), lines));
  return printout;
}

void ShowReport(QWidget* owner, Printout printout) {
  const bool side_bar = DataUnitXE().Parameters().Int("ATSK_JOSLA") == 1;
  ShowPreview(owner, std::move(printout), side_bar ? SideBar::Shown : SideBar::Hidden);
}

}  // namespace meldrux
