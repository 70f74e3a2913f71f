// The plain lists that concern money: banks, the company's accounts in them, ledger accounts, kinds
// of income and piecework items.

#include "registers/labelled_note.h"
#include "registers/references.h"
#include "registers/ui/launchers.h"

namespace meldrux {
namespace {

class TBankForm : public ClassifierWindow {
 public:
  explicit TBankForm(QWidget* owner)
      : ClassifierWindow(owner,
                         {.name = "BankForm",
                          .title = "Bankas",
                          .grid = "BankDBGrid",
                          .buttons = "Bank_",
                          .table = "N_BANK",
                          .order = "MFO",
                          .right = Right::Banks,
                          .columns = {{"ISN"},
                                      {.field = "MFO", .title = "Nosaukums", .editable = true},
                                      {.field = "SWIFT", .editable = true}},
                          .note = LabelledNote({{"Banka: ", "MFO"}, {" SWIFT: ", "SWIFT"}}),
                          .find = {.name = "MFO",
                                   .code = "SWIFT",
                                   .code_not_found = "Banku ar šādu kodu neatradu!!!!"},
                          .typing_edits = true}) {
    SetEditor(Form({{"Nosaukums", Edit("MFO")}, {"SWIFT", Edit("SWIFT")}}));
  }
};

class TISIBankas : public ClassifierWindow {
 public:
  explicit TISIBankas(QWidget* owner)
      : ClassifierWindow(
            owner,
            {.name = "ISIBankas",
             .title = "Uzņēmuma bankas konti",
             .grid = "DBGrid1",
             .buttons = "ISIBankas_",
             .table = "N_ISI_BANKAS",
             .order = "KONTS",
             .right = Right::Company,
             .columns = {{"KONTS", "Bankas konts", 28}},
             .note = LabelledNote({{"Konta numurs: ", "KONTS"}, {"; Isbanka: ", "ISBANK", "0"}}),
             .typing_edits = true,
             .keeps_row = false}) {
    // Removing an account is a change of the company's data, which itself is never deleted.
    rows_.SetPermission([](DataSet::Change change) {
      return HasRight(Right::Company,
                      change == DataSet::Change::Insert ? Access::New : Access::Write);
    });
    KeepUsedCompanyAccounts(rows_);
    auto* bank = new DbLookup(rows_, "ISBANK", R"(
        SELECT ISN, COALESCE(MFO, '') || COALESCE(' (' || NULLIF(SWIFT, '') || ')', '')
        FROM N_BANK ORDER BY MFO)");
    bank->setMinimumContentsLength(26);
    SetEditor(Form({{"Banka:", bank}, {"Konta numurs:", Edit("KONTS")}}));
  }
};

class TKontiForm : public ClassifierWindow {
 public:
  explicit TKontiForm(QWidget* owner)
      : ClassifierWindow(
            owner, {.name = "KontiForm",
                    .title = "Kontu saraksts",
                    .grid = "KontiDBGrid",
                    .buttons = "Konti_",
                    .table = "N_KONTI",
                    .order = "KONTS",
                    .right = Right::Accounts,
                    .columns = {{"KONTS", "Konts"}, {"KONTS_NOS", "Konta nosaukums", 32}},
                    .note = LabelledNote({{"Konta nos.: ", "KONTS_NOS"}, {"; Konts: ", "KONTS"}}),
                    .find = {.name = "KONTS_NOS",
                             .code = "KONTS",
                             .code_not_found = "Kontu ar šādu numuru neatradu!!!!"},
                    .typing_edits = true,
                    .keeps_row = false,
                    .predicts_key = false}) {
    SetEditor(Form({{"Konta nosaukums", Renamed("NosDBE", Edit("KONTS_NOS"))},
                    {"Konts", Renamed("KontsDBEdit", Edit("KONTS"))}}));
  }
};

class TIenVeids : public ClassifierWindow {
 public:
  explicit TIenVeids(QWidget* owner)
      : ClassifierWindow(
            owner, {.name = "IenVeids",
                    .title = "Ienākumu veidi",
                    .grid = "N_IEN_VEIDIDBGrid",
                    .buttons = "IenVeids_",
                    .table = "N_IEN_VEIDI",
                    .order = "KODS",
                    .right = Right::IncomeKinds,
                    .columns = {{"KODS", "Kods"}, {"NOSAUKUMS", "Nosaukums", 44}},
                    .note = LabelledNote({{"Ien.veid.nos.: ", "NOSAUKUMS"}, {"; Kods: ", "KODS"}}),
                    .find = {.name = "NOSAUKUMS",
                             .code = "KODS",
                             .code_not_found = "Ienākumu veidu ar šādu kodu neatradu!!!!"},
                    .typing_edits = true,
                    .keeps_order = false,
                    .keeps_row = false,
                    .remembers_layout = true,
                    .predicts_key = false}) {
    SetEditor(Form({{"Kods", Edit("KODS")},
                    {"Nosaukums", Edit("NOSAUKUMS")},
                    {"Piezīmes", new DbMemo(rows_, "PIEZIMES")}}));
  }
};

class TGabdarForm : public ClassifierWindow {
 public:
  explicit TGabdarForm(QWidget* owner)
      : ClassifierWindow(owner, {.name = "GabdarForm",
                                 .title = "Gabaldarbs",
                                 .grid = "GabaldarbsDBGrid",
                                 .buttons = "Gabdar_",
                                 .table = "N_GABDAR",
                                 .order = "NOS",
                                 .right = Right::Piecework,
                                 .columns = {{"ISN"},
                                             {"NOS", "Nosaukums"},
                                             {"CENA", "Cena"},
                                             {"SKAITS", "Skaits"},
                                             {"PROC_VUDU", "Proc. alg."}},
                                 .note = LabelledNote({{"Gabaldarbs: ", "NOS"},
                                                       {"Cena: ", "CENA", "0"},
                                                       {"Skaits: ", "SKAITS", "0"},
                                                       {"Procenti: ", "PROC_VUDU", "0"}}),
                                 .find = {.name = "NOS"},
                                 .typing_edits = true,
                                 .keeps_row = false,
                                 .predicts_key = false}) {
    KeepUsedPieceworkItems(rows_);
    SetEditor(
        Form({{"Darba nosaukums", Edit("NOS")},
              {"Šifrs", new DbLookup(rows_, "ISSIFRS",
                                     "SELECT ISN, NOS FROM N_SIFRS WHERE PM = '+' ORDER BY NOS")},
              {"Cena/% no algas", Edit("CENA")},
              {"Par cik gabaliem", Edit("SKAITS")},
              {"", new DbRadioGroup(rows_, "PROC_VUDU", "Apmaksas veids",
                                    {{"Vienības bruto cena", 0},
                                     {"% no darbinieka bruto algas", 1},
                                     {"Vienības neto cena", 2}})}}));
  }
};

}  // namespace

ClassifierWindow* CheckBankForm(QWidget* owner) { return SingleWindow<TBankForm>(owner); }
ClassifierWindow* CheckISIBankas(QWidget* owner) { return SingleWindow<TISIBankas>(owner); }
ClassifierWindow* CheckKontiForm(QWidget* owner) { return SingleWindow<TKontiForm>(owner); }
ClassifierWindow* CheckIenVeidsForm(QWidget* owner) { return SingleWindow<TIenVeids>(owner); }
ClassifierWindow* CheckGabdarForm(QWidget* owner) { return SingleWindow<TGabdarForm>(owner); }

}  // namespace meldrux
