#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/data_module.h"
#include "core/file_dialogs.h"
#include "core/months.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/host/files.h"
#include "platform/host/settings.h"
#include "reports/wagetax/notice_file.h"
#include "reports/wagetax/ui/launchers.h"
#include "reports/wagetax/ui/notice_printouts.h"

namespace meldrux {
namespace {

constexpr char kReports[] = "Atsk";
constexpr char kDecemberMonths[] = "fiennod_iekl_men";
constexpr int kMostDecemberMonths = 6;

class TFirmasIenNodForm : public ReportDialog {
 public:
  explicit TFirmasIenNodForm(QWidget* owner);

 private:
  void OnShow() override;
  void CreateReport() override;
  int RunningNumber() const;
  QString ChooseFile();

  QLineEdit* Ien_veidsEdit = Named<QLineEdit>("Ien_veidsEdit");
  RadioGroup* VeidsRadioGroup =
      new RadioGroup("VeidsRadioGroup", " Veids ", {"Normālais", "Pārejas mēnesis"}, 2);
  QCheckBox* TxtCheckBox = Named<QCheckBox>("TxtCheckBox", "Veidot TXT failu");
  QLineEdit* ebNpk = Named<QLineEdit>("ebNpk");
  QComboBox* m_pCBoxDecOffsetMonths = Named<QComboBox>("m_pCBoxDecOffsetMonths");
};

TFirmasIenNodForm::TFirmasIenNodForm(QWidget* owner)
    : ReportDialog(owner, {.name = "FirmasIenNodForm",
                           .title = "Paziņojums par algas nodokli",
                           .period = {.kind = ReportDeclaration::Period::FreeMonths},
                           .selection = {.calculations = ReportDeclaration::Selecting::Closed}}) {
  VeidsRadioGroup->SetIndex(0);
  ebNpk->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), ebNpk));
  ebNpk->setMaximumWidth(CharactersWide(ebNpk, 10));
  Ien_veidsEdit->setMinimumWidth(CharactersWide(Ien_veidsEdit, 30));
  for (int months = 0; months <= kMostDecemberMonths; ++months) {
    m_pCBoxDecOffsetMonths->addItem(QString::number(months));
  }
  // A count that the list does not offer is none.
  const int stored = RegReadInt(kDecemberMonths, "Atskaites");
  m_pCBoxDecOffsetMonths->setCurrentIndex(stored >= 0 && stored <= kMostDecemberMonths ? stored
                                                                                       : 0);
  On(TxtCheckBox, &QCheckBox::toggled, ebNpk, [this](bool ticked) { ebNpk->setEnabled(ticked); });

  SetOptions(
      {PeriodGroup(),
       Group(" Parametri ",
             VBox({Form({{"Ienākuma veids", Ien_veidsEdit}}), VeidsRadioGroup,
                   HBox({TxtCheckBox, Stretch(), Form({{"N.p.k.:", ebNpk}})}),
                   Form({{"Decembrī iekļauto nākošo mēnešu skaits:", m_pCBoxDecOffsetMonths}})}))});
}

void TFirmasIenNodForm::OnShow() {
  ReportDialog::OnShow();
  if (RegValueExists("ien_veids", kReports)) {
    Ien_veidsEdit->setText(RegReadString("ien_veids", kReports));
  }
  if (RegValueExists("ieien_npk", kReports)) {
    const int number = RegReadInt("ieien_npk", kReports);
    ebNpk->setText(QString::number(number == -1 ? 1 : number));
  }
}

int TFirmasIenNodForm::RunningNumber() const { return ebNpk->text().toInt(); }

// Where the user says, under the name the running number gives. Empty when the user cancels.
QString TFirmasIenNodForm::ChooseFile() {
  const QString folder = QDir::currentPath();
  const QString path = SaveDialog(SaveFilter::Text, WageTaxNoticeFileName(RunningNumber()));
  QDir::setCurrent(folder);
  if (path.isEmpty()) return {};
  const QString file = WithExtension(path, ".txt");
  RegWriteString(QFileInfo(file).absoluteFilePath(), "ieien", kReports);
  ebNpk->setText(QString::number(RunningNumber()));
  return file;
}

void TFirmasIenNodForm::CreateReport() {
  RegWriteInt(m_pCBoxDecOffsetMonths->currentIndex(), kDecemberMonths, "Atskaites");
  const WageTaxRequest request{.first_month = PeriodStart(),
                               .last_month = LastMonth(),
                               .transition = VeidsRadioGroup->Index() == 1,
                               .december_months = m_pCBoxDecOffsetMonths->currentIndex(),
                               .selection = ChosenSelection()};

  QString path;
  if (TxtCheckBox->isChecked()) {
    path = ChooseFile();
    if (path.isEmpty()) return;
  }

  const std::vector<WageTaxRecipient> recipients = ReadWageTaxNotice(request);
  ShowReport(this, Report_FirmasIenNod({.start = request.first_month, .end = PeriodEnd()},
                                       Ien_veidsEdit->text(), recipients));
  ShowReport(this, Report_FirmasIenNod2(recipients));
  if (!path.isEmpty()) {
    WriteWholeFile(path, WageTaxNoticeFile(request.first_month.year(), recipients));
  }

  RegWriteString(Ien_veidsEdit->text(), "ien_veids", kReports);
  if (!ebNpk->text().isEmpty()) {
    const int next = RunningNumber() + 1;
    RegWriteInt(next, "ieien_npk", kReports);
    ebNpk->setText(QString::number(next));
  }
}

}  // namespace

Window* CheckFirmasIenNodForm(QWidget* owner) { return SingleWindow<TFirmasIenNodForm>(owner); }

}  // namespace meldrux
