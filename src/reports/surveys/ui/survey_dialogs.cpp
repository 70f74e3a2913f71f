#include <QDir>

#include "core/data_module.h"
#include "core/file_dialogs.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "platform/host/files.h"
#include "reports/surveys/survey_file.h"
#include "reports/surveys/survey_period.h"
#include "reports/surveys/ui/launchers.h"
#include "reports/surveys/ui/survey_printouts.h"

namespace meldrux {
namespace {

constexpr char kSelectionTabs[] = "023006";

// Empty when the user cancels.
QString ChooseSurveyFile(SurveyFile::Survey survey) {
  return SaveDialog(SaveFilter::Xml, QDir::current().filePath(SurveyFile::ProposedName(survey)));
}

// Nothing is written when the survey cannot be worked out, and the user is told why.
void WriteSurvey(const QString& path, const QByteArray& file) {
  WriteWholeFile(path, file);
  ShowMessage("Faila izveide pabeigta!!!");
}

// The survey's year, first that of the open month and then the last one typed; the selection of
// closed months' employees.
class SurveyDialog : public ReportDialog {
 protected:
  SurveyDialog(QWidget* owner, const QString& name, const QString& title, const QString& heading,
               const QString& create, const QString& close)
      : ReportDialog(owner, {.name = name,
                             .title = title,
                             .heading = heading,
                             .period = {.kind = ReportDeclaration::Period::None},
                             .selection = {.mask = kSelectionTabs, .with_period = false},
                             .buttons = {.create = create, .close = close}}) {
    GadsMaskEdit->setInputMask("9999");
    GadsMaskEdit->setMaxLength(4);
    GadsMaskEdit->setText(QString::number(OpenMonth().year()));
    GadsMaskEdit->setMaximumWidth(CharactersWide(GadsMaskEdit, 6));
  }

  void OnShow() override {
    ReportDialog::OnShow();
    GadsMaskEdit->setFocus();
  }

  void ShowSelection() override {
    PrepareSelection();
    ReportDialog::ShowSelection();
  }

  QLineEdit* GadsMaskEdit = Named<QLineEdit>("GadsMaskEdit");
};

class TParskParDarbuForm : public SurveyDialog {
 public:
  explicit TParskParDarbuForm(QWidget* owner)
      : SurveyDialog(owner, "ParskParDarbuForm", "Pārskats par darbu",
                     "Ceturkšņa pārskats par darbu", "btVeidot", "btAtlikt") {
    CetComboBox->addItems({"Pirmais (Jan, Feb, Mar)", "Otrais (Apr, Mai, Jūn)",
                           "Trešais (Jūl, Aug, Sep)", "Ceturtais (Okt, Nov, Dec)"});
    CetComboBox->setCurrentIndex(0);
    Lapas_form->SetIndex(0);
    SetOptions(
        {Group(" Atskaites periods ", HBox({Form({{"Gads", GadsMaskEdit}}),
                                            Form({{"Ceturksnis", CetComboBox}}), Stretch()})),
         Lapas_form});
  }

 private:
  void CreateReport() override {
    const LabourSurveyRequest request{.year = SurveyYear(GadsMaskEdit->text()),
                                      .quarter = CetComboBox->currentIndex() + 1,
                                      .selection = ChosenSelection()};
    if (Lapas_form->Index() == 0) {
      ShowReport(this, LabourSurveyPrintout(ComputeLabourSurvey(request)));
      return;
    }
    const QString path = ChooseSurveyFile(SurveyFile::Survey::Labour);
    if (!path.isEmpty()) WriteSurvey(path, LabourSurveyFile(ComputeLabourSurvey(request)));
  }

  QComboBox* CetComboBox = Named<QComboBox>("CetComboBox");
  RadioGroup* Lapas_form = new RadioGroup("Lapas_form", "Formāts", {"Atskaite", ".XML fails"}, 2);
};

class TParskDarbs5Form : public SurveyDialog {
 public:
  enum Output { A4, A3, Xml };

  explicit TParskDarbs5Form(QWidget* owner)
      : SurveyDialog(owner, "ParskDarbs5Form", "Darbs 5", "Pārskats par darba samaksas struktūru",
                     "m_pBitBtnCreate", "AtliktBB") {
    Lapas_form->SetIndex(A4);
    RGKopligums->SetIndex(5);
    SetOptions({Group(" Atskaites periods ", HBox({Form({{"Gads", GadsMaskEdit}}), Stretch()})),
                Lapas_form, RGKopligums});
  }

 private:
  void CreateReport() override {
    const PayStructureRequest request{.year = GadsMaskEdit->text().trimmed(),
                                      .agreement = RGKopligums->Index(),
                                      .selection = ChosenSelection()};
    SurveyYear(request.year);
    switch (Lapas_form->Index()) {
      case A4:
        return ShowReport(this, PayStructurePrintoutA4(ComputePayStructureSurvey(request)));
      case A3:
        return ShowReport(this, PayStructurePrintoutA3(ComputePayStructureSurvey(request)));
      default:
        const QString path = ChooseSurveyFile(SurveyFile::Survey::PayStructure);
        if (!path.isEmpty()) {
          WriteSurvey(path, PayStructureSurveyFile(ComputePayStructureSurvey(request)));
        }
    }
  }

  RadioGroup* Lapas_form = new RadioGroup("Lapas_form", "Formāts", {"A4", "A3", ".XML"}, 3);
  RadioGroup* RGKopligums =
      new RadioGroup("RGKopligums", "Koplīgums",
                     {"Ir darba koplīgums komercsabiedrībā vai iestādē",
                      "Ir darba koplīgums, kas attiecas tikei uz vietējo vienību",
                      "Ir darba koplīgums nozarē", "Ir darba koplīgums teritorijā",
                      "Ir starpkonfederāciju darba koplīgums", "Nav darba koplīguma"});
};

}  // namespace

Window* CheckParskParDarbuForm(QWidget* owner) { return SingleWindow<TParskParDarbuForm>(owner); }

Window* CheckParskDarbs5Form(QWidget* owner) { return SingleWindow<TParskDarbs5Form>(owner); }

}  // namespace meldrux
