#include <QComboBox>
#include <QGroupBox>

#include "core/confirmations.h"
#include "core/rights.h"
#include "core/ui/record_commands.h"
#include "platform/host/prompts.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "registers/ui/launchers.h"
#include "reports/postings/posting_rules.h"
#include "reports/postings/ui/launchers.h"

namespace meldrux {
namespace {

constexpr char kNoUnit[] = "Nav izvēlēta struktūrvienība / nodaļa!!!!";
constexpr char kAccountsSql[] = "SELECT ISN, KONTS FROM N_KONTI ORDER BY KONTS";

bool May(Access access) { return HasRight(Right::PostingRules, access); }

class TKontesanaForm : public Window {
 public:
  explicit TKontesanaForm(QWidget* owner);

 private:
  QLayout* MakeButtons();
  QWidget* MakeEditor();
  DbLookup* Lookup(const QString& name, const QString& field, const QString& sql);
  std::optional<int> ChosenUnit() const;
  void ShowUnit();
  void New();
  void Save();
  void Copy();
  void OnShow() override;
  bool CanClose() override;
  void OnHide() override;

  DataSet KnsQuery{{.sql = kUnitPostingRulesSql, .table = "N_KONTESANA"}};
  QComboBox* StrvDBLookupComboBox = Named<QComboBox>("StrvDBLookupComboBox");
  DbGrid* DBGrid1;
  RecordCommands* commands_;
  DbLookup* SifrsDBLookupComboBox = nullptr;
  std::vector<DbLookup*> lookups_;
};

TKontesanaForm::TKontesanaForm(QWidget* owner)
    : Window(owner, "KontesanaForm", "Kontēšanas parametru iestādīšana"),
      DBGrid1(new DbGrid(
          "DBGrid1", KnsQuery,
          {{"PM", "*", 2}, {"SIFRS", "Šifrs", 5}, {"SIFRS_NOS", "Šifra nosaukums", 36}})),
      commands_(new RecordCommands(this, "KnsPopupMenu",
                                   {.add = [this] { New(); }, .save = [this] { Save(); }})) {
  KnsQuery.SetAutoEdit(true);
  KnsQuery.before_delete.Add(ConfirmDelete);
  KnsQuery.after_insert.Add([this] {
    if (const auto unit = ChosenUnit()) KnsQuery.Set("ISSTRV", *unit);
  });
  KnsQuery.before_post.Add([this] {
    const auto unit = ChosenUnit();
    if (!unit) throw Error("Ir jāizvēlās struktūrvienību / nodaļu");
    KnsQuery.Set("ISSTRV", *unit);
  });
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setMinimumWidth(CharactersWide(this, 50));
  StrvDBLookupComboBox->setMinimumContentsLength(30);
  On(StrvDBLookupComboBox, &QComboBox::activated, this, [this] { ShowUnit(); });

  QToolButton* SpeedButton1 = IconButton({.name = "SpeedButton1",
                                          .icon = "edit-copy",
                                          .hint = "Kopēt kontējumus uz struktūrvienību",
                                          .run = [this] { Copy(); }});
  SetContent(this, VBox({HBox({Form({{"Struktūrvienība / nodaļa", StrvDBLookupComboBox}}),
                               SpeedButton1, Stretch()}),
                         MakeButtons(), Grow(HBox({Grow(DBGrid1), MakeEditor()}))}));
  commands_->Serve(this);
  commands_->Follow(&KnsQuery);
  resize(sizeHint());
}

QLayout* TKontesanaForm::MakeButtons() {
  const std::pair<const char*, QAction*> buttons[] = {
      {"NewSpeedButton", commands_->add},       {"EditSpeedButton", commands_->edit},
      {"SaveSpeedButton", commands_->save},     {"CancelSpeedButton", commands_->cancel},
      {"DeleteSpeedButton", commands_->remove},
  };
  commands_->add->setToolTip("Jauns (kontēt)");
  commands_->cancel->setToolTip("Atlikt");
  commands_->remove->setToolTip("Dzēst ierakstu");
  std::vector<LayoutItem> items;
  for (const auto& [name, action] : buttons) items.emplace_back(ActionButton(name, action));
  items.emplace_back(Stretch());
  return HBox(items);
}

DbLookup* TKontesanaForm::Lookup(const QString& name, const QString& field, const QString& sql) {
  auto* lookup = new DbLookup(KnsQuery, field, sql);
  lookup->setObjectName(name);
  lookup->setMinimumContentsLength(12);
  lookups_.push_back(lookup);
  return lookup;
}

QWidget* TKontesanaForm::MakeEditor() {
  SifrsDBLookupComboBox =
      Lookup("SifrsDBLookupComboBox", "ISSIFRS", "SELECT ISN, NOS FROM N_SIFRS ORDER BY NOS");
  SifrsDBLookupComboBox->setMinimumContentsLength(24);
  const auto edit = [this](const char* field) {
    auto* box = new DbEdit(KnsQuery, field);
    box->setObjectName(QString(field).toLower() + "DBEdit");
    return box;
  };
  auto* alternative = new DbCheckBox(KnsQuery, "ALTERN_USN", "Alternatīvie USN konti", 1, 0);
  alternative->setObjectName("AlternUsnDBCheckBox");
  return Group(
      " Kontēšanas dati ",
      VBox({Form({{"Šifrs", SifrsDBLookupComboBox},
                  {"Debets", Lookup("DebetsDBLookupComboBox", "ISDEBETS", kAccountsSql)},
                  {"Kredīts", Lookup("KredDBLookupComboBox", "ISKREDITS", kAccountsSql)},
                  {"Grāmatojumu pamatojums", edit("PAMATS")},
                  {"Finansu operācija", edit("OPERACIJA")},
                  {"Dokumenta tips", edit("TIPS")},
                  {{}, alternative},
                  {"Debets", Lookup("DBLookupComboBox1", "ALT_ISDEBETS", kAccountsSql)},
                  {"Kredīts", Lookup("DBLookupComboBox2", "ALT_ISKREDITS", kAccountsSql)}}),
            Stretch()}));
}

std::optional<int> TKontesanaForm::ChosenUnit() const {
  if (StrvDBLookupComboBox->currentIndex() < 0) return std::nullopt;
  return StrvDBLookupComboBox->currentData().toInt();
}

void TKontesanaForm::ShowUnit() {
  KnsQuery.Close();
  const auto unit = ChosenUnit();
  if (!unit) return;
  KnsQuery.SetParam({"isstrv", *unit});
  KnsQuery.Reopen();
}

void TKontesanaForm::New() {
  if (!May(Access::New)) return;
  if (!KnsQuery.IsOpen()) throw Error("Ir jāizvēlās struktūrvienību / nodaļu");
  if (KnsQuery.IsEmpty()) throw Error("Ir jāizvēlās šifrs");
  if (KnsQuery.IsEditing()) return;
  KnsQuery.Append();
  SifrsDBLookupComboBox->setFocus();
}

void TKontesanaForm::Save() {
  if (!KnsQuery.IsOpen() || !KnsQuery.IsEditing()) return;
  try {
    PostConfirmed(KnsQuery);
  } catch (const DbError& error) {
    if (error.Cause() != DbError::Kind::Duplicate) throw;
    throw Error("Šim šifram struktūrvienībā jau ir kontējums.", error.Details());
  }
  KnsQuery.Reopen(KnsQuery.Key());
}

void TKontesanaForm::Copy() {
  if (!May(Access::New)) return;
  if (!AskYesNo("Kopēt struktūrvienības / nodaļas kontējumus uz citu struktūrvienību / nodaļu?"))
    return;
  const auto from = ChosenUnit();
  if (!from || *from <= 0) return ShowMessage(kNoUnit);
  TStrukturvienibaIzv* choice = CheckStrukturvienibaIzvForm(this);
  if (!choice->ShowModal()) return;
  const auto to = choice->Chosen();
  if (!to) return ShowMessage(kNoUnit);
  UnitOfWork work;
  CopyPostingRules(*from, *to);
  work.Commit();
  ShowMessage("Kopēšana pabeigta!");
}

void TKontesanaForm::OnShow() {
  RestrictTo(KnsQuery, Right::PostingRules);
  const QVariant last = StrvDBLookupComboBox->currentData();
  StrvDBLookupComboBox->clear();
  for (const Row& unit : Db().Select("SELECT ISN, STRV_NOS FROM N_STRV ORDER BY STRV_NOS")) {
    StrvDBLookupComboBox->addItem(unit.Text("STRV_NOS"), unit.Int("ISN"));
  }
  StrvDBLookupComboBox->setCurrentIndex(StrvDBLookupComboBox->findData(last));
  for (DbLookup* lookup : lookups_) lookup->Refresh();
  KnsQuery.Tag = kTagAskToSave;
  ShowUnit();
  StrvDBLookupComboBox->setFocus();
}

bool TKontesanaForm::CanClose() {
  return ConfirmSaveChanges(KnsQuery, GetRightsString(Right::PostingRules));
}

void TKontesanaForm::OnHide() { KnsQuery.Close(); }

}  // namespace

Window* CheckKontesanaForm(QWidget* owner) { return SingleWindow<TKontesanaForm>(owner); }

}  // namespace meldrux
