#include "core/ui/classifier_window.h"
#include "personnel/ui/launchers.h"
#include "personnel/ui/rich_text_editor.h"

namespace meldrux {
namespace {

class TPaveleForm : public ClassifierWindow {
 public:
  explicit TPaveleForm(QWidget* owner)
      : ClassifierWindow(
            owner, {.name = "PaveleForm",
                    .title = "Dokumentu formas",
                    .grid = "PaveleDBGrid",
                    .buttons = "Pavele_",
                    .table = "N_PAVELE",
                    .order = "PAV_NOS",
                    .right = Right::DocumentTemplates,
                    .columns = {{"PAV_NOS", "Dokumenta nosaukums", 36}},
                    .note = [](const Record& form) { return "Dok.nos.: " + form.Text("PAV_NOS"); },
                    .hints = {"Pievienot jaunu dokumenta formu", "Labot dokumenta formu",
                              "Dzēst dokumenta formu"},
                    .keeps_row = false}) {
    const auto edit_text = [this] {
      CheckEditForm(this)->EditText(rows_, "PAV_TEXT", GetRightsString(Right::DocumentTemplates));
    };
    AddTool(ActionButton("TextButton", Action(this, {.text = "Dokumenta teksts",
                                                     .icon = "document-edit-sign",
                                                     .run = edit_text})));
    // The list is names alone, so the spare room goes to the text.
    grid_->setFixedWidth(CharactersWide(grid_, 44));
    resize(960, 560);
    auto* kind = new DbLookup(rows_, "PAV_VEIDS",
                              "SELECT ISN, NOSAUKUMS FROM A_DOK_VEIDS ORDER BY NOSAUKUMS");
    SetEditor(VBox({Form({{"Dokumenta nosaukums", Renamed("NosDBE", Edit("PAV_NOS"))},
                          {"Dokumenta veids", kind}}),
                    Grow(Renamed("TextDBRichEdit", RichTextView(rows_, "PAV_TEXT", edit_text)))}));
  }
};

}  // namespace

Window* CheckPaveleForm(QWidget* owner) { return SingleWindow<TPaveleForm>(owner); }

}  // namespace meldrux
