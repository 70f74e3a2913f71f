#include "registers/ui/launchers.h"

namespace meldrux {
namespace {

AuditNote PositionNote(const QString& pattern) {
  return [pattern](const Record& row) {
    return pattern.arg(QString::number(row.Int("ISPROF_GROUP")), row.Text("AMATS_KODS"),
                       row.Text("AMATS_NOS"));
  };
}

class TAmatsForm : public ClassifierWindow {
 public:
  explicit TAmatsForm(QWidget* owner)
      : ClassifierWindow(
            owner, {.name = "AmatsForm",
                    .title = "Amati",
                    .grid = "AmatsDBGrid",
                    .buttons = "Amati_",
                    .table = "N_AMATS",
                    .order = "AMATS_NOS",
                    .right = Right::Positions,
                    .columns = {{"ISN"}, {"AMATS_KODS", "Kods"}, {"AMATS_NOS", "Amata nosaukums"}},
                    .note = PositionNote("ISPROF_GROUP=%1 Kods: %2 Amats: %3"),
                    .edit_note = PositionNote("ISPROF_GROUP=%1; Kods: %2; Amats: %3"),
                    .hints = {.add = "Pievienot jaunu amatu",
                              .edit = "Labot informāciju par amatu",
                              .remove = "Dzēst informāciju par amatu"},
                    .find = {.name = "AMATS_NOS",
                             .code = "AMATS_KODS",
                             .code_not_found = "Amatu ar šādu kodu neatradu!!!!"}}) {
    auto* group =
        new DbLookup(rows_, "ISPROF_GROUP", "SELECT ISN, NOS FROM N_PROF_GROUP ORDER BY NOS");
    group->AllowClearing();
    SetEditor(Form({{"Kods", Edit("AMATS_KODS")},
                    {"Amata nosaukums", Edit("AMATS_NOS")},
                    {"Profesiju pamatgrupa", group}}));
  }
};

}  // namespace

ClassifierWindow* CheckAmatsForm(QWidget* owner) { return SingleWindow<TAmatsForm>(owner); }

}  // namespace meldrux
