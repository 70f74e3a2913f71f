#include "core/confirmations.h"
#include "registers/pay_code_rules.h"
#include "registers/references.h"
#include "registers/ui/clear_button.h"
#include "registers/ui/launchers.h"

namespace meldrux {
namespace {

// What the windows of payments and of deductions share.
class PayCodeWindow : public ClassifierWindow {
 protected:
  struct Half {
    QString name;
    QString title;
    QString condition;
    Right right;
  };

  PayCodeWindow(QWidget* owner, const Half& half)
      : ClassifierWindow(
            owner, {.name = half.name + "Form",
                    .title = half.title,
                    .grid = half.name + "DBGrid",
                    .buttons = half.name + "_",
                    .table = "N_SIFRS",
                    .sql = "SELECT * FROM N_SIFRS WHERE " + half.condition,
                    .order = "ISN",
                    .right = half.right,
                    .columns = {{.field = "SIFRS", .title = "Šifrs", .align = Qt::AlignHCenter},
                                {"NOS", "Nosaukums", 38}},
                    .note = PayCodeNote,
                    .find = {.name = "NOS",
                             .code = "SIFRS",
                             .code_not_found = "Maksājumu veidu šādu šifru neatradu!!!!"},
                    .typing_edits = true,
                    .asks_on_leaving = true,
                    .keeps_row = false,
                    .sortable = false}) {
    KeepUsedPayCodes(rows_);
    rows_.Tag = 0;  // Leaving a changed row is asked about only once "Saglabāt" has been used.
  }

  void Save() override {
    ClassifierWindow::Save();
    rows_.Tag = kTagAskToSave;
  }

  DbCheckBox* Flag(const QString& field, const QString& text) {
    return new DbCheckBox(rows_, field, text);
  }

  // The column of the payment list in which the code's amounts are shown.
  QLayout* ListColumnPicker(const QString& name) {
    auto* list = new DbLookup(rows_, "SUBCODE", "SELECT ISN, NOS FROM N_IZMSAR_COL ORDER BY NOS");
    list->setMaxVisibleItems(8);
    list->AllowClearing();
    return HBox({Renamed(name, list), ClearChoiceButton("ClearColumn", rows_, "SUBCODE")});
  }
};

class TMaksveiForm : public PayCodeWindow {
 public:
  explicit TMaksveiForm(QWidget* owner)
      : PayCodeWindow(owner, {.name = "Maksvei",
                              .title = "Maksājumu veidi",
                              .condition = "PM = '+'",
                              .right = Right::PaymentKinds}) {
    InstallPaymentKindRules(rows_);
    SetEditor(Form({{"Šifrs", Renamed("SifrsDBE", Edit("SIFRS"))},
                    {"Nosaukums", Renamed("NosDBE", Edit("NOS"))},
                    {"", Flags()},
                    {"Fiksētā summa:", Renamed("DBEdit1", Edit("FIX_SUM"))},
                    {"Kolonna (Apakškods):", ListColumnPicker("m_pDBCBoxCol")},
                    {"", Replacement()}}));
  }

 private:
  QWidget* Flags() {
    return Group(
        "No maksājuma tiek ieturēts",
        HBox({VBox({Flag("IEN_NOD", "Ienākuma nodoklis"), Flag("SOC_NOD", "Sociālais nodoklis"),
                    Flag("SOC_UZN", "Sociālais uzņemuma"), Flag("ALIM", "Alimenti"),
                    Flag("AROD", "Arodbiedrība"), Flag("REGULAR", "Regulārs"),
                    Flag("SOC_PAB", "Sociālais pabalsts"), Stretch()}),
              VBox({Flag("PROC", "Priekš proc.maks./ietur."), Flag("V_VUDU", "Summa vidējai algai"),
                    Flag("V_VUDU_DD", "Dienas/stundas vidējai algai"),
                    Flag("REGULAR_D2", "Regulārs (\"Darbs-2\")"),
                    Flag("NEAPL_IEN", "Neapliekamie ienākumi"),
                    Flag("DIEN_AUTO", "Labums par dienesta auto izmantošanu"), Stretch()})}));
  }

  QWidget* Replacement() {
    DbLookup* by_code = ReplacementList("RelatedByCode", "SIFRS");
    by_code->setMinimumContentsLength(4);
    return Renamed("m_pGBoxRelatedSifrs",
                   Group(" Aizstājēja šifrs pēc limita pārsniegšanas ",
                         HBox({by_code, Grow(ReplacementList("RelatedByName", "NOS")),
                               ClearChoiceButton("ClearRelated", rows_, "ISN_RELATED")})));
  }

  DbLookup* ReplacementList(const QString& name, const QString& shown) {
    auto* list =
        new DbLookup(rows_, "ISN_RELATED",
                     QString("SELECT ISN, %1 FROM N_SIFRS WHERE PM = '+' ORDER BY %1").arg(shown));
    list->AllowClearing();
    // It offers the very codes that this window changes.
    rows_.after_post.Add(list, [list] { list->Refresh(); });
    rows_.after_delete.Add(list, [list] { list->Refresh(); });
    return Renamed(name, list);
  }
};

class TIetveiForm : public PayCodeWindow {
 public:
  explicit TIetveiForm(QWidget* owner)
      : PayCodeWindow(owner, {.name = "Ietvei",
                              .title = "Ieturējumu veidi",
                              .condition = "PM IN ('-', '?')",
                              .right = Right::DeductionKinds}) {
    InstallDeductionKindRules(rows_);
    SetEditor(Form({{"Šifrs", Renamed("Sifrs", Edit("SIFRS"))},
                    {"Nosaukums", Renamed("Nos", Edit("NOS"))},
                    {"", Flag("ATT_IZD", "Attaisnotais izdevums")},
                    {"", new DbCheckBox(rows_, "PM", "Neitrāls", kNeutralMark, kDeductionMark)},
                    {"", Flag("PR_PEC_NOD", "Procenti pēc nodokļiem")},
                    {"", Flag("DZ_APDR_AR", "Dzīvības apdrošināšanas (ar līdzekļu uzkrāšanu) ")},
                    {"", Flag("DZ_APDR_BEZ", "Dzīvības apdrošināšanas (bez līdzekļu uzkrāšanas)")},
                    {"", Flag("TIESU_IZPR", "Tiesu izpildraksts")},
                    {"Kolonna:", ListColumnPicker("subcode")}}));
  }
};

}  // namespace

ClassifierWindow* CheckMaksveiForm(QWidget* owner) { return SingleWindow<TMaksveiForm>(owner); }
ClassifierWindow* CheckIetveiForm(QWidget* owner) { return SingleWindow<TIetveiForm>(owner); }

}  // namespace meldrux
