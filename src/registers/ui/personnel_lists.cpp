// The plain lists that describe people: positions, education, specialities, nationalities,
// citizenships and supervisors.

#include "registers/labelled_note.h"
#include "registers/ui/launchers.h"

namespace meldrux {
namespace {

AuditNote PositionNote(const QString& separator) {
  return LabelledNote({{"ISPROF_GROUP=", "ISPROF_GROUP", "0"},
                       {separator + "Kods: ", "AMATS_KODS"},
                       {separator + "Amats: ", "AMATS_NOS"}});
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
                    .note = PositionNote(" "),
                    .edit_note = PositionNote("; "),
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

class TIzglForm : public ClassifierWindow {
 public:
  explicit TIzglForm(QWidget* owner)
      : ClassifierWindow(
            owner, {.name = "IzglForm",
                    .title = "Izglītības",
                    .grid = "IzglDBGrid",
                    .buttons = "Izgl_",
                    .table = "N_IZGL",
                    .order = "IZGL_NOS",
                    .right = Right::Education,
                    .columns = {{"ISN"}, {"IZGL_NOS", "Izglītības nosaukums"}},
                    .note = LabelledNote({{"Izglītība: ", "IZGL_NOS"}, {"; Kods: ", "IZGL_KODS"}}),
                    .find = {.name = "IZGL_NOS",
                             .code = "IZGL_KODS",
                             .code_not_found = "Izglītību ar šādu kodu neatradu!!!!"}}) {
    SetEditor(Form({{"Izglītības nosaukums", Edit("IZGL_NOS")}, {"Kods", Edit("IZGL_KODS")}}));
  }
};

class TSpecForm : public ClassifierWindow {
 public:
  explicit TSpecForm(QWidget* owner)
      : ClassifierWindow(
            owner,
            {.name = "SpecForm",
             .title = "Specialitātes",
             .grid = "SpecDBGrid",
             .buttons = "Spec_",
             .table = "N_SPEC",
             .order = "SPEC_NOS",
             .right = Right::Specialities,
             .columns = {{"ISN"},
                         {"SPEC_NOS", "Specialitātes nosaukums"},
                         {"SPEC_KODS", "Specialitātes kods"}},
             .note = LabelledNote({{"Specialitāte: ", "SPEC_NOS"}, {"; Kods: ", "SPEC_KODS"}}),
             .find = {.name = "SPEC_NOS",
                      .code = "SPEC_KODS",
                      .code_not_found = "Specialitāti ar tādu kodu neatradu!!!!"}}) {
    SetEditor(Form({{"Specialitātes nosaukums", Edit("SPEC_NOS")},
                    {"Specialitātes kods", Edit("SPEC_KODS")}}));
  }
};

class TTautibasForm : public ClassifierWindow {
 public:
  explicit TTautibasForm(QWidget* owner)
      : ClassifierWindow(owner, {.name = "TautibasForm",
                                 .title = "Tautības",
                                 .grid = "TautibasDBGrid",
                                 .buttons = "Tautibas_",
                                 .table = "N_TAUTIBA",
                                 .order = "TAUT_NOS",
                                 .right = Right::Nationalities,
                                 .columns = {{"ISN"}, {"TAUT_NOS", "Tautība"}},
                                 .note = LabelledNote({{"Tautība: ", "TAUT_NOS"}}),
                                 .hints = {.add = "Pievienot jaunu tautību",
                                           .edit = "Labot informāciju par tautību",
                                           .remove = "Dzēst informāciju par tautību"},
                                 .find = {.name = "TAUT_NOS"}}) {
    SetEditor(Form({{"Tautība", Edit("TAUT_NOS")}}));
  }
};

class TPilsForm : public ClassifierWindow {
 public:
  explicit TPilsForm(QWidget* owner)
      : ClassifierWindow(owner, {.name = "PilsForm",
                                 .title = "Pilsonības",
                                 .grid = "PilsDBGrid",
                                 .buttons = "Pils_",
                                 .table = "N_PILS",
                                 .order = "PILS_NOS",
                                 .right = Right::Citizenships,
                                 .columns = {{"ISN"}, {"PILS_NOS", "Pilsonības nosaukums"}},
                                 .note = LabelledNote({{"Pilsonība: ", "PILS_NOS"}}),
                                 .find = {.name = "PILS_NOS"}}) {
    SetEditor(Form({{"Pilsonības nosaukums", Edit("PILS_NOS")}}));
  }
};

// Tells whether there is one, and not even its length.
QString MaskedPassword(const Record& supervisor) {
  return supervisor.Text("WEB_PASSWORD").isEmpty() ? "" : "••••••";
}

// The web application reads the password as it is stored; here it is neither shown nor logged.
class TSupervisorForm : public ClassifierWindow {
 public:
  explicit TSupervisorForm(QWidget* owner)
      : ClassifierWindow(owner, {.name = "SupervisorForm",
                                 .title = "Darba vadītāji",
                                 .grid = "SupervisorDBGrid",
                                 .buttons = "Supervisor_",
                                 .table = "N_SUPERVISOR",
                                 .sql = "SELECT * FROM N_SUPERVISOR WHERE ISN <> 0",
                                 .order = "NAME",
                                 .right = Right::Supervisors,
                                 .columns = {{"ISN"},
                                             {"NAME", "Nosaukums"},
                                             {"E_PASTS", "E-pasts"},
                                             {"WEB_USERNAME", "Web lietotājs", 14},
                                             {.field = "WEB_PASSWORD",
                                              .title = "Web parole",
                                              .width = 12,
                                              .text = MaskedPassword}},
                                 .note = LabelledNote({{"Darba vadītājs: ", "NAME"},
                                                       {"; Web lietotajs: ", "WEB_USERNAME"},
                                                       {"; Epasts: ", "E_PASTS"}}),
                                 .find = {.name = "NAME"},
                                 .keeps_row = false}) {
    DbEdit* password = Edit("WEB_PASSWORD");
    password->setEchoMode(QLineEdit::Password);
    SetEditor(Form({{"Nosaukums", Edit("NAME")},
                    {"", Group("Web pieeja", Form({{"Lietotājvārds", Edit("WEB_USERNAME")},
                                                   {"Parole", password},
                                                   {"E-pasts", Edit("E_PASTS")}}))}}));
  }
};

}  // namespace

ClassifierWindow* CheckAmatsForm(QWidget* owner) { return SingleWindow<TAmatsForm>(owner); }
ClassifierWindow* CheckIzglForm(QWidget* owner) { return SingleWindow<TIzglForm>(owner); }
ClassifierWindow* CheckSpecForm(QWidget* owner) { return SingleWindow<TSpecForm>(owner); }
ClassifierWindow* CheckTautibasForm(QWidget* owner) { return SingleWindow<TTautibasForm>(owner); }
ClassifierWindow* CheckPilsForm(QWidget* owner) { return SingleWindow<TPilsForm>(owner); }
ClassifierWindow* CheckSupervisorForm(QWidget* owner) {
  return SingleWindow<TSupervisorForm>(owner);
}

}  // namespace meldrux
