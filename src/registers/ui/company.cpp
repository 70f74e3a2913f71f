#include "core/data_module.h"
#include "platform/host/prompts.h"
#include "registers/labelled_note.h"
#include "registers/ui/launchers.h"

namespace meldrux {
namespace {

constexpr QSize kLogoSize(173, 70);

bool MayChangeCompany() { return HasRight(Right::Company, Access::Write); }

AuditNote CompanyNote() {
  return LabelledNote({{"Uzn. nosaukums: ", "NOS"},
                       {" 2.Uzn. nosaukums: ", "NOS2"},
                       {" Reģ. nr: ", "UR_REG_NR"},
                       {" Nod.maks.nr.: ", "REG_NR"},
                       {" Adrese: ", "ADRESE"},
                       {" Adrese2: ", "ADRESE2"}});
}

// The company's one row, which is being edited for as long as the dialog is shown.
class TParametriForm : public Dialog {
 public:
  explicit TParametriForm(QWidget* owner) : Dialog(owner, "ParametriForm", "Uzņēmuma dati") {
    QWidget* accounts = Button(
        {.name = "btBankasKonti", .text = "Bankas konti", .icon = "view-bank", .run = [this] {
           CheckISIBankas(this)->ShowModal();
         }});
    SetBody(HBox({Grow(VBox({Particulars(), Officers(), Stretch()}), 3),
                  Grow(VBox({Logo(), PayDays(), Owner(), Stretch()}), 2)}),
            {.accept = {.name = "btSave",
                        .text = "&Saglabāt",
                        .hint = "Aizvērt dialogu un saglabāt izmaiņas"},
             .cancel = {.name = "btClose",
                        .text = "&Atlikt",
                        .hint = "Aizvērt dialogu bez izmaiņu saglabāšanas"},
             .others = {accounts}});
    On(&company_, &DataSet::ValueChanged, this, [this] { FollowRow(); });
  }

 protected:
  void OnShow() override {
    AcceptButton()->setEnabled(MayChangeCompany());
    company_.Reopen();
    if (company_.IsEmpty()) throw Error("Datu bāzē nav uzņēmuma ieraksta.");
    WriteAuditLog({.action = "Labo",
                   .table = "N_ISI",
                   .note = CompanyNote()(company_),
                   .key = company_.Key()});
    company_.Edit();
  }

  bool OnAccept() override {
    if (!MayChangeCompany()) return false;
    company_.Post();
    DataUnitXE().N_ISI.Reopen();  // What reports print.
    return true;
  }

  void OnHide() override { company_.Close(); }

  // The picture's and the placeholder's.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool on_logo = watched == placeholder_ || watched == placeholder_->parent();
    if (!on_logo || event->type() != QEvent::MouseButtonDblClick)
      return Dialog::eventFilter(watched, event);
    load_logo_->click();
    return true;
  }

 private:
  DbEdit* Edit(const QString& field) { return new DbEdit(company_, field); }

  DbEdit* DayEdit(const QString& field) {
    DbEdit* edit = Edit(field);
    edit->setMaxLength(2);
    edit->SetWidth(4);
    return edit;
  }

  QWidget* Particulars() {
    DbEdit* name = Edit("NOS");
    name->setMinimumWidth(CharactersWide(this, 36));
    return Group(" Dati par uzņēmumu ", Form({{"Uzņēmuma nosaukums", name},
                                              {"Otrais nosaukums", Edit("NOS2")},
                                              {"Uzņēmuma adrese", Edit("ADRESE")},
                                              {"Otrā adrese", Edit("ADRESE2")},
                                              {"Uzņ. reģistra reģ. Nr.", Edit("UR_REG_NR")},
                                              {"Nod. maksātāja reģ. Nr.", Edit("REG_NR")},
                                              {"Teritorijas kods", Edit("TER_KODS")},
                                              {"Nodokļu inspekcija", Edit("NOD_INSPEKCIJA")},
                                              {"Tālrunis", Edit("TALRUNIS")}}));
  }

  QWidget* Officers() {
    return Group(" Dati par darbiniekiem ", Form({{"Vadītāja amats", Edit("VAD_AMATS")},
                                                  {"Vadītājs (-a)", Edit("VADITAJS")},
                                                  {"Grāmatvede (-is)", Edit("GRAMATVEDE")}}));
  }

  QWidget* PayDays() {
    auto* last_day = new DbCheckBox(company_, "MEN_PED", "Mēneša pēdēja diena");
    return Group(" Algas izmaksas datums ",
                 Form({{"Mēneša diena", HBox({pay_day_, "vai", last_day, Stretch()})},
                       {"SN iemaksas diena", DayEdit("SN_DAT")}}));
  }

  QWidget* Owner() {
    return Group(" Fiziskā persona (īpašnieks) ", Form({{"Vārds, uzvārds", Edit("FIZ_VARDS")},
                                                        {"Personas kods", Edit("FIZ_PERKODS")},
                                                        {"Adrese", Edit("FIZ_ADRESE")},
                                                        {"Dzīvesvietas kods", Edit("FIZ_KODS")}}));
  }

  QLayout* Logo() {
    auto* picture = logo_;
    picture->setFixedSize(kLogoSize.grownBy(picture->contentsMargins()));
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setStyleSheet("QLabel { color: white; background: gray; }");
    SetContent(picture, placeholder_);
    picture->layout()->setContentsMargins({});
    for (QWidget* area : QWidgetList{picture, placeholder_}) {
      area->setToolTip("Dubultklikškis - izvēlēties attēlu (173 x 70, bmp)");
      area->installEventFilter(this);
    }
    load_logo_->setFlat(true);
    return HBox({picture, load_logo_, clear_logo_, Stretch()});
  }

  void LoadLogo() {
    const QString path = ChooseFileToOpen(
        {.title = "Izvēlēties logotipa attēla failu", .filters = {"Bitmaps (*.bmp)|*.bmp"}});
    if (path.isEmpty()) return;
    try {
      company_.Set("LOGO", logo_->ReadFile(path));
    } catch (const Error& error) {
      ShowError(error.Message(), error.Details());
    }
  }

  void FollowRow() {
    const bool has_logo = !company_.IsNull("LOGO");
    placeholder_->setVisible(!has_logo);
    load_logo_->setEnabled(MayChangeCompany());
    clear_logo_->setEnabled(has_logo && MayChangeCompany());
    pay_day_->setDisabled(company_.Flag("MEN_PED"));
  }

  DataSet company_{{.sql = "SELECT * FROM N_ISI", .table = "N_ISI"}};
  DbEdit* pay_day_ = DayEdit("ALGAS_DAT");
  DbImage* logo_ = Renamed("LogoDBImage", new DbImage(company_, "LOGO"));
  QLabel* placeholder_ = Named<QLabel>("LogoPlaceholder", "173 x 70 pikseļi (*.bmp)");
  QPushButton* load_logo_ = Button({.name = "LoadLogo",
                                    .text = "Uzņēmuma logotips",
                                    .icon = "document-open",
                                    .hint = "Izvēlēties attēlu",
                                    .run = [this] { LoadLogo(); }});
  QToolButton* clear_logo_ = IconButton(
      {.name = "m_pSBtnClearLogo", .icon = "edit-delete", .hint = "Dzēst attēlu", .run = [this] {
         company_.Clear("LOGO");
       }});
};

}  // namespace

Window* CheckParametriForm(QWidget* owner) { return SingleWindow<TParametriForm>(owner); }

}  // namespace meldrux
