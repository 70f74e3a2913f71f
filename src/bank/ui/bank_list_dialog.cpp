#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "bank/akmens_files.h"
#include "bank/card_files.h"
#include "bank/mt101_file.h"
#include "bank/seb_card_file.h"
#include "bank/telehansa_file.h"
#include "bank/ui/bank_list_printout.h"
#include "bank/ui/launchers.h"
#include "bank/xml_payment_files.h"
#include "core/currency.h"
#include "core/data_module.h"
#include "core/file_dialogs.h"
#include "core/month_hold.h"
#include "core/ui/printouts.h"
#include "core/ui/report_dialog.h"
#include "core/ui/selection_dialog.h"
#include "platform/db/database.h"
#include "platform/host/clock.h"
#include "platform/host/error.h"
#include "platform/host/settings.h"
#include "platform/widgets/event_handler.h"

namespace meldrux {
namespace {

constexpr char kSettings[] = "Atskaites";
constexpr char kDefaultTitle[] = "Saraksts pārskaitījumam bankai";

// The radio button's tag; no format has the tag 4.
enum Format {
  kReport = 0,
  kReport2 = 1,
  kTelehansa6 = 2,
  kTelehansa2004 = 3,
  kAkmensDbf = 5,
  kAkmensTxt = 6,
  kSebDbf = 7,
  kMaestro = 8,
  kNordea = 9,
  kFidavista = 10,
  kIso20022 = 11,
};

struct FormatItem {
  Format format;
  const char* button;
  const char* caption;
  const char* path_value = nullptr;     // of the folder or file; none for a printout
  SaveFilter filter = SaveFilter::All;  // none for a folder
  const char* extension = "";
};

constexpr std::array kFormats = {
    FormatItem{kReport, "m_pRBtn0", "Atskaite"},
    FormatItem{kReport2, "m_pRBtn1", "Atskaite [2]"},
    FormatItem{kTelehansa6, "m_pRBtn2", "Failā (Swedbank Telehansa 6)", "arc_teleHABA"},
    FormatItem{kTelehansa2004, "m_pRBtn3", "Failā (Swedbank Telehansa, no 07.02.2004.)",
               "arc_teleHABA"},
    FormatItem{kAkmensDbf, "m_pRBtn5", "Failā (SEB Akmens, DBF formāts)", "arc_akmensUNBA_dbf",
               SaveFilter::Dbf, ".dbf"},
    FormatItem{kAkmensTxt, "m_pRBtn6", "Failā (SEB Akmens, TXT formāts)", "arc_akmensUNBA_txt",
               SaveFilter::Text, ".txt"},
    FormatItem{kSebDbf, "m_pRBtn7", "Failā (SEB, DBF formāts)", "arc_UNBA_dbf", SaveFilter::Dbf,
               ".dbf"},
    FormatItem{kMaestro, "m_pRBtn8", "Failā (Baltijas Tranzītu Banka, \"Maestro-Zoze\" formāts)",
               "arc_MaestroVudu"},
    FormatItem{kNordea, "m_pRBtn9", "Failā (Nordea)", "arc_Nordea", SaveFilter::Text, ".txt"},
    FormatItem{kFidavista, "m_pRBtn10", "Failā FiDAViSta formātā", "arc_PAREX_digi",
               SaveFilter::Xml, ".xml"},
    FormatItem{kIso20022, "RadioButton1", "Failā ISO20022 formātā", "arc_ISO20022", SaveFilter::Xml,
               ".xml"},
};

const FormatItem& ItemOf(Format format) {
  return *std::ranges::find(kFormats, format, &FormatItem::format);
}

std::optional<RememberedPath> PathOf(Format format) {
  const FormatItem& item = ItemOf(format);
  if (!item.path_value) return std::nullopt;
  return RememberedPath{item.path_value, kSettings};
}

QString ChoosePath(const FormatItem& item) {
  if (item.filter == SaveFilter::All) {
    return ChooseFolder({.title = "Direktorijas norādīšana", .path = QDir::currentPath()});
  }
  return WithExtension(SaveDialog(item.filter, QDir::currentPath() + "/"), item.extension);
}

void ReadSetting(QLineEdit* edit, const QString& name) {
  if (RegValueExists(name, kSettings)) edit->setText(RegReadString(name, kSettings));
}

void ReadNumber(QLineEdit* edit, const QString& name) {
  if (RegValueExists(name, kSettings) && RegReadInt(name, kSettings) != -1) {
    edit->setText(QString::number(RegReadInt(name, kSettings)));
  }
}

void ReadTick(QCheckBox* box, const QString& name) {
  if (RegValueExists(name, kSettings)) box->setChecked(RegReadInt(name, kSettings) != 0);
}

QLineEdit* DigitsEdit(const QString& name, int digits, const QString& text = {}) {
  auto* edit = Named<QLineEdit>(name, text);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QString("\\d{0,%1}").arg(digits)), edit));
  edit->setMaximumWidth(CharactersWide(edit, digits + 4));
  return edit;
}

QString WithNotes(const QString& message, const QString& notes) {
  return notes.isEmpty() ? message : message + "\n\n" + notes;
}

// The user must know which file to send to the bank.
QString Written(const QString& message, const QString& path) {
  return message + "\nFails: " + QDir::toNativeSeparators(path);
}

class TArhBankSarForm : public ReportDialog {
 public:
  explicit TArhBankSarForm(QWidget* owner);

 private:
  QWidget* MakeFormats();
  QWidget* MakeFormatInputs();
  void ReadSettings();
  void ChooseFormat(Format format);
  void OnShow() override;
  void OnHide() override;
  void OnStartMonthChanged() override;
  void CreateReport() override;
  void Print(const BankRequest& request);
  void MakeFile(const BankRequest& request, const QString& path);
  void MakeXmlFile(const BankRequest& request, const QString& path);
  int CompanyAccount() const;
  // The identifiers that the XML files cannot do without.
  void CheckXmlInputs() const;

  Format m_nFormat = kReport;
  // The open month as the program showed it when the file was asked for.
  QDate file_started_for_;
  QComboBox* DBLookupComboBox1 = Named<QComboBox>("DBLookupComboBox1");
  std::map<Format, QRadioButton*> format_buttons_;
  QLineEdit* VirsrakstsEdit = Named<QLineEdit>("VirsrakstsEdit");
  QCheckBox* m_pChBoxSignature =
      Named<QCheckBox>("m_pChBoxSignature", "Parādīt parakstu atšifrējumu");
  QGroupBox* m_pGBoxPeriod = Named<QGroupBox>("m_pGBoxPeriod", " Izmaksāt periodā ");
  DateEdit* cmbDatNo = new DateEdit("cmbDatNo");
  DateEdit* cmbDatLidz = new DateEdit("cmbDatLidz");
  QLineEdit* ebBtbCode = Named<QLineEdit>("ebBtbCode");
  QLineEdit* ebNordeaClientCode = Named<QLineEdit>("ebNordeaClientCode");
  QLineEdit* ebNordeaNpk = DigitsEdit("ebNordeaNpk", 9, "1");
  QLineEdit* m_pEdExtId = Named<QLineEdit>("m_pEdExtId");
  QLineEdit* m_pMEdDocNr = DigitsEdit("m_pMEdDocNr", 10);
  QLineEdit* m_pMEdDigiNpk = DigitsEdit("m_pMEdDigiNpk", 5, "1");
  QCheckBox* CheckBox1 =
      Named<QCheckBox>("CheckBox1", "Izveidot izmaksātās summas ieturējumu izmaiņās");
  QCheckBox* CheckBox2 = Named<QCheckBox>("CheckBox2", "Konsolidētais maksājums");
  QLineEdit* m_pEdExtId2 = Named<QLineEdit>("m_pEdExtId2");
  QLineEdit* m_pMEdDocNr2 = DigitsEdit("m_pMEdDocNr2", 10);
  QCheckBox* CheckBox3 =
      Named<QCheckBox>("CheckBox3", "Izveidot izmaksātās summas ieturējumu izmaiņās");
  RadioGroup* rgIncluded =
      new RadioGroup("rgIncluded", "Iekļaujamie dati",
                     {"Avanss", "Visi maksājumi", "Visi maksājumi, izņemot avansu"});
  QCheckBox* CbKonvUzEUR = Named<QCheckBox>("CbKonvUzEUR", "Konvertēt uz EUR");
  OutputPathBar* m_pStBar = nullptr;
};

TArhBankSarForm::TArhBankSarForm(QWidget* owner)
    : ReportDialog(owner, {.name = "ArhBankSarForm",
                           .title = kDefaultTitle,
                           .period = {.kind = ReportDeclaration::Period::PushedMonths,
                                      .to = {"LidzComboBox", "līdz"}},
                           .selection = {.mask = "123456",
                                         .calculations = ReportDeclaration::Selecting::ByPeriod}}) {
  // A number is typed on at its end, wherever the field is clicked.
  for (QLineEdit* edit : {m_pMEdDocNr, m_pMEdDigiNpk}) {
    OnEvent<QMouseEvent>(edit, QEvent::MouseButtonPress, [edit](const QMouseEvent&) {
      edit->setFocus(Qt::MouseFocusReason);
      edit->end(/*mark=*/false);
      return true;
    });
  }
  m_pEdExtId->setMaxLength(10);
  m_pEdExtId2->setMaxLength(10);
  rgIncluded->SetIndex(0);
  m_pChBoxSignature->setChecked(true);
  DBLookupComboBox1->setMinimumWidth(CharactersWide(DBLookupComboBox1, 40));
  SetContent(m_pGBoxPeriod, HBox({Form({{"No", cmbDatNo}}), Form({{"līdz", cmbDatLidz}})}));

  const QDate today = Today();
  cmbDatNo->SetDate(today);
  cmbDatLidz->SetDate(today);

  QWidget* left = Panel(VBox({PeriodGroup(), Group("Konta numurs", DBLookupComboBox1),
                              MakeFormats(), rgIncluded, CbKonvUzEUR, Stretch()}));
  QWidget* right = Panel(VBox({Form({{"Virsraksts:", VirsrakstsEdit}}), m_pChBoxSignature,
                               m_pGBoxPeriod, MakeFormatInputs(), Stretch()}));
  left->layout()->setContentsMargins({});
  right->layout()->setContentsMargins({});
  SetOptions({HBox({left, right})});
  m_pStBar = AddPathBar("Atskaites fails", "m_pBitBtnClearStatus");

  On(m_pChBoxSignature, &QCheckBox::toggled, this,
     [](bool ticked) { RegWriteInt(ticked ? 1 : 0, "arc_ArhBankSar", kSettings); });
  ReadSettings();
  ChooseFormat(kReport);
}

QWidget* TArhBankSarForm::MakeFormats() {
  std::vector<LayoutItem> buttons;
  for (const FormatItem& item : kFormats) {
    auto* button = Named<QRadioButton>(item.button, item.caption);
    On(button, &QRadioButton::clicked, this,
       [this, format = item.format] { ChooseFormat(format); });
    buttons.emplace_back(format_buttons_[item.format] = button);
  }
  return Group("Atskaites forma", VBox(buttons));
}

QWidget* TArhBankSarForm::MakeFormatInputs() {
  return Panel(VBox({
      Group("Maestro-Zoze", Form({{"BTB reģistrācijas dati:", ebBtbCode}})),
      Group("Nordea", Form({{"Klienta kods:", ebNordeaClientCode}, {"N.p.k.:", ebNordeaNpk}})),
      Group("FiDAViSta", VBox({Form({{"Maksājuma unikālais identifikators:", m_pEdExtId},
                                     {"Dokumenta numurs:", m_pMEdDocNr},
                                     {"N.p.k.:", m_pMEdDigiNpk}}),
                               CheckBox1, CheckBox2})),
      Group("ISO 20022", VBox({Form({{"Maksājuma unikālais identifikators:", m_pEdExtId2},
                                     {"Dokumenta numurs:", m_pMEdDocNr2}}),
                               CheckBox3})),
  }));
}

void TArhBankSarForm::ReadSettings() {
  ReadSetting(VirsrakstsEdit, "arc_bank_virs");
  ReadTick(m_pChBoxSignature, "arc_ArhBankSar");
  ReadSetting(ebBtbCode, "btb_code");
  ReadSetting(ebNordeaClientCode, "arc_nordea_client_code");
  ReadNumber(ebNordeaNpk, "arc_nordea_npk");
  ReadNumber(m_pMEdDigiNpk, "arc_PAREX_digi_npk");
  ReadSetting(m_pEdExtId, "arc_PAREX_digi_ExtId");
  ReadSetting(m_pMEdDocNr, "arc_PAREX_digi_DocNr");
  ReadTick(CheckBox1, "FiDAViSta_izm");
  ReadTick(CheckBox2, "FiDAViSta_savilkt");
  ReadSetting(m_pEdExtId2, "arc_ISO20022_ExtId");
  ReadSetting(m_pMEdDocNr2, "arc_ISO20022_DocNr");
  ReadTick(CheckBox3, "ISO20022_izm");
  if (VirsrakstsEdit->text().isEmpty()) VirsrakstsEdit->setText(kDefaultTitle);
}

void TArhBankSarForm::ChooseFormat(Format format) {
  m_nFormat = format;
  format_buttons_[format]->setChecked(true);
  m_pGBoxPeriod->setVisible(format == kReport2);
  m_pStBar->Follow(PathOf(format));
}

void TArhBankSarForm::OnShow() {
  ReportDialog::OnShow();
  // While this dialog is open the selection holds, by default, only employees with a bank.
  CheckAtlaseForm()->SetBank(Selection::Bank::Any);

  DBLookupComboBox1->clear();
  for (const Row& account : Db().Select(
           "SELECT n_isi_bankas.isn, n_isi_bankas.konts, n_bank.mfo, n_bank.swift "
           "FROM n_isi_bankas JOIN n_bank ON n_isi_bankas.isbank = n_bank.isn ORDER BY 2")) {
    DBLookupComboBox1->addItem(
        QStringList{account.Text("KONTS"), account.Text("MFO"), account.Text("SWIFT")}.join("; "),
        account.Int("ISN"));
  }
  DBLookupComboBox1->setCurrentIndex(DBLookupComboBox1->count() > 0 ? 0 : -1);
}

void TArhBankSarForm::OnHide() {
  TFAtlase* selection = CheckAtlaseForm();
  selection->SetBank(Selection::Bank::All);
  selection->ClearWhere();
}

void TArhBankSarForm::OnStartMonthChanged() {
  CbKonvUzEUR->setVisible(MonthCurrency(PeriodStart()) == Currency::Lats);
}

int TArhBankSarForm::CompanyAccount() const {
  return DBLookupComboBox1->currentIndex() < 0 ? 0 : DBLookupComboBox1->currentData().toInt();
}

void TArhBankSarForm::CreateReport() {
  file_started_for_ = OpenMonth();
  const bool to_euro = !CbKonvUzEUR->isHidden() && CbKonvUzEUR->isChecked();
  const BankRequest request{.first_month = PeriodStart(),
                            .last_month = LastMonth(),
                            .scope = static_cast<PayeeScope>(rgIncluded->Index()),
                            .company_account = CompanyAccount(),
                            .to_euro = to_euro,
                            .selection = ChosenSelection()};
  if (m_nFormat == kReport || m_nFormat == kReport2 || m_nFormat == kSebDbf) {
    RegWriteString(VirsrakstsEdit->text(), "arc_bank_virs", kSettings);
  }
  if (m_nFormat == kReport || m_nFormat == kReport2) return Print(request);
  if (m_nFormat == kFidavista || m_nFormat == kIso20022) CheckXmlInputs();

  const FormatItem& item = ItemOf(m_nFormat);
  const QString path = PathOf(m_nFormat)->GetOrChoose([&] { return ChoosePath(item); });
  if (path.isEmpty()) return;
  MakeFile(request, path);
}

void TArhBankSarForm::CheckXmlInputs() const {
  const bool fidavista = m_nFormat == kFidavista;
  const std::pair<QLineEdit*, const char*> required[] = {
      {fidavista ? m_pEdExtId : m_pEdExtId2, "Nav ievadīts Maksājuma unikālais identifikators!"},
      {fidavista ? m_pMEdDocNr : m_pMEdDocNr2, "Nav ievadīts Dokumenta numurs!"},
      {fidavista ? m_pMEdDigiNpk : nullptr, "Nav ievādīts N.p.k.!"}};
  for (const auto& [edit, message] : required) {
    if (edit && edit->text().isEmpty()) {
      edit->setFocus();
      throw Error(message);
    }
  }
}

void TArhBankSarForm::Print(const BankRequest& request) {
  const Selection& chosen = request.selection;
  BankListPrintout options{
      .layout = m_nFormat == kReport2 ? BankListPrintout::Payout : BankListPrintout::Plain,
      .title = VirsrakstsEdit->text() + ": " + PeriodText(request.first_month, request.last_month),
      .currency_flag = CurrencyFlag(request.to_euro, request.first_month),
      .signature_names = m_pChBoxSignature->isChecked(),
      .units = chosen.GetStrStrv("Struktūrvienība(s): "),
      .banks = chosen.GetStrBanka("Banka(s): "),
      .payout_from = cmbDatNo->Date(),
      .payout_to = cmbDatLidz->Date()};
  ShowReport(this, Report_BankSar(options, ReadPayees(request)));
}

void TArhBankSarForm::MakeFile(const BankRequest& request, const QString& path) {
  const int currency = CurrencyFlag(request.to_euro, request.first_month);
  switch (m_nFormat) {
    case kTelehansa6:
    case kTelehansa2004:
      return ShowMessage(
          WithNotes(Written("Eksporta beigas", path),
                    ExportTelehansa(path, request, m_nFormat == kTelehansa2004, currency)));
    case kAkmensDbf:
      return ShowMessage(WithNotes(Written("Dati veiksmīgi eksportēti", path),
                                   ExportAkmensDbf(path, request, currency)));
    case kAkmensTxt:
      return ShowMessage(WithNotes(Written("Dati veiksmīgi eksportēti", path),
                                   ExportAkmensTxt(path, request, currency)));
    case kSebDbf:
      return ShowMessage(WithNotes(Written("Dati veiksmīgi eksportēti", path),
                                   ExportSebCardDbf(path, ReadPayees(request))));
    case kMaestro: {
      const QString notes = ExportBtbFiles(path, ebBtbCode->text(), request,
                                           CurrencyFlag(request.to_euro, OpenMonth()));
      RegWriteString(ebBtbCode->text(), "btb_code", kSettings);
      return ShowMessage(WithNotes(Written("Dati veiksmīgi sagatavoti", path), notes));
    }
    case kNordea: {
      int number = ebNordeaNpk->text().isEmpty() ? 1 : ebNordeaNpk->text().toInt();
      const QString notes =
          ExportMT101(path, request, number, ebNordeaClientCode->text(), currency);
      ebNordeaNpk->setText(QString::number(number));
      RegWriteString(ebNordeaClientCode->text(), "arc_nordea_client_code", kSettings);
      RegWriteInt(number, "arc_nordea_npk", kSettings);
      return ShowMessage(WithNotes(Written("Eksporta beigas", path), notes));
    }
    case kFidavista:
    case kIso20022:
      return MakeXmlFile(request, path);
    default:
      break;
  }
}

void TArhBankSarForm::MakeXmlFile(const BankRequest& request, const QString& path) {
  const bool fidavista = m_nFormat == kFidavista;
  const XmlPaymentRequest xml{.path = path,
                              .first_month = request.first_month,
                              .last_month = request.last_month,
                              .scope = request.scope,
                              .company_account = request.company_account,
                              .selection = request.selection,
                              .currency = CurrencyFlag(request.to_euro, request.first_month) == 1
                                              ? Currency::Euro
                                              : Currency::Lats,
                              .convert_to_euro = request.to_euro,
                              .payment_id = (fidavista ? m_pEdExtId : m_pEdExtId2)->text(),
                              .document_number = (fidavista ? m_pMEdDocNr : m_pMEdDocNr2)->text(),
                              .payout_events = (fidavista ? CheckBox1 : CheckBox3)->isChecked(),
                              .open_month = file_started_for_,
                              .consolidated = CheckBox2->isChecked(),
                              .running_number = m_pMEdDigiNpk->text().toInt()};
  XmlPaymentResult result;
  try {
    result = fidavista ? ExportFidavista(xml) : ExportIso20022(xml);
  } catch (const MonthClosedForEntry&) {
    // So that the file, asked for again, is for the month now open.
    DataSet& parameters = DataUnitXE().Parameters();
    if (!parameters.IsEditing()) parameters.RefreshRow();
    throw;
  }
  if (fidavista) {
    m_pMEdDigiNpk->setText(QString::number(result.running_number));
    RegWriteInt(result.running_number, "arc_PAREX_digi_npk", kSettings);
    RegWriteString(xml.payment_id, "arc_PAREX_digi_ExtId", kSettings);
    RegWriteString(xml.document_number, "arc_PAREX_digi_DocNr", kSettings);
    RegWriteInt(xml.payout_events ? 1 : 0, "FiDAViSta_izm", kSettings);
    RegWriteInt(xml.consolidated ? 1 : 0, "FiDAViSta_savilkt", kSettings);
  } else {
    RegWriteString(xml.payment_id, "arc_ISO20022_ExtId", kSettings);
    RegWriteString(xml.document_number, "arc_ISO20022_DocNr", kSettings);
    RegWriteInt(xml.payout_events ? 1 : 0, "ISO20022_izm", kSettings);
  }
  ShowMessage(WithNotes(Written("Dati veiksmīgi sagatavoti", path), NotPaidNote(result)));
}

}  // namespace

Window* CheckArhBankSarForm(QWidget* owner) {
  CheckAtlaseForm(owner);
  return SingleWindow<TArhBankSarForm>(owner);
}

}  // namespace meldrux
