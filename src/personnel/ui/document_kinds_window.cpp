#include "core/ui/classifier_window.h"
#include "personnel/ui/launchers.h"

namespace meldrux {
namespace {

// A kind is offered only where its flag is 1. One that was never answered shows as neither.
class OfferBox : public DbCheckBox {
 public:
  OfferBox(DataSet& rows, const QString& flag, const QString& text)
      : DbCheckBox(rows, flag, text) {}

 protected:
  void Load(const QVariant& value) override {
    const bool is_off = value.isValid() && value.toInt() == 0;
    setCheckState(value.toInt() == 1 ? Qt::Checked : is_off ? Qt::Unchecked : Qt::PartiallyChecked);
  }
  void nextCheckState() override { Store(checkState() == Qt::Checked ? 0 : 1); }
};

class TDokVeidsForm : public ClassifierWindow {
 public:
  explicit TDokVeidsForm(QWidget* owner)
      : ClassifierWindow(owner, {.name = "DokVeidsForm",
                                 .title = "Dokumenta veids",
                                 .grid = "DokVeidsDBGrid",
                                 .buttons = "DokVeids_",
                                 .table = "A_DOK_VEIDS",
                                 .order = "NOSAUKUMS",
                                 .right = Right::DocumentKinds,
                                 .columns = {{"SIFRS", "Šifrs"}, {"NOSAUKUMS", "Nosaukums", 56}},
                                 .note =
                                     [](const Record& kind) {
                                       return "Dok.veida nos.: " + kind.Text("NOSAUKUMS") +
                                              "; Šifrs: " + kind.Text("SIFRS");
                                     },
                                 .hints = {"Pievienot jaunu dokumenta veidu",
                                           "Labot dokumenta veidu", "Dzēst dokumenta veidu"},
                                 .keeps_order = false,
                                 .keeps_row = false}) {
    const auto offer = [this](const char* flag, const char* text) {
      rows_.after_insert.Add([this, flag] { rows_.Set(flag, 0); });
      return new OfferBox(rows_, flag, text);
    };
    SetEditor(VBox({
        Form({{"Šifs", Renamed("SifrsDBEdit", Edit("SIFRS"))},
              {"Dokumenta veids", Renamed("NosaukumsDBEdit", Edit("NOSAUKUMS"))}}),
        Group("Piedāvāt izvēlies pie ",
              VBox({offer("CH_ATVAL", "Atvaļinājuma ievadīšanas"),
                    offer("CH_DARB_NESP_LAPA", "Darba nespējas lapas ievadīšanas"),
                    offer("CH_KOMAND", "Komandējuma ievadīšanas"),
                    offer("CH_ATLAIZ", "Darbinieku atlaišanas"),
                    offer("CH_PIENEM", "Darbinieku pieņemšanas (rīkojums)"),
                    offer("CH_PIENEM2", "Darbinieku pieņemšanas (līgums)"),
                    offer("CH_MAKSAJ", "Maksājuma ievadīšana"),
                    offer("CH_IETUR", "Ieturējuma ievadīšana"),
                    offer("CH_IZPILDR", "Izpildrakstu ievadīšana")})),
        Stretch(),
    }));
  }
};

}  // namespace

Window* CheckDokVeidsForm(QWidget* owner) { return SingleWindow<TDokVeidsForm>(owner); }

}  // namespace meldrux
