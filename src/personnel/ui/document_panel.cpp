#include "personnel/ui/document_panel.h"

#include <QComboBox>

#include "platform/host/clock.h"
#include "platform/widgets/bound_control.h"
#include "platform/widgets/commands.h"
#include "platform/widgets/inputs.h"
#include "platform/widgets/layout.h"

namespace meldrux {
namespace {

constexpr int kNumberLength = 10;

struct LineControl {
  const char* name;
  const char* label;
};
struct LineControls {
  LineControl number, date, form;
};

LineControls ControlsFor(DocumentUse use) {
  switch (use) {
    case DocumentUse::Hiring:
      return {{"Dok_nrE", "Rīkojuma numurs"},
              {"Dok_datDateTimePicker", "Rīkojuma datums"},
              {"VeidsDBLookupComboBox", "Rīkojuma forma"}};
    case DocumentUse::Contract:
      return {{"Dok_nrE2", "Līguma numurs"},
              {"Dok_dat2DateTimePicker", "Līguma datums"},
              {"Veids2DBLookupComboBox", "Līguma forma"}};
    default:
      return {{"Dok_nrEdit", "Dokumenta numurs"},
              {"Dok_datDateTimePicker", "Datums"},
              {use == DocumentUse::Payment ? "cmbDokumentaForma" : "VeidsDBLookupComboBox",
               "Dokumenta forma"}};
  }
}

}  // namespace

// The controls of one document.
class DocumentPanel::Line : public QObject {
 public:
  // Adds them to `form`, which all documents of a panel share.
  Line(DocumentUse use, std::vector<FormLine>& form, QObject* parent) : QObject(parent), use_(use) {
    const LineControls controls = ControlsFor(use);
    number_ = Named<ValueEdit>(controls.number.name);
    number_->setMaxLength(kNumberLength);
    number_->SetWidth(kNumberLength + 2);
    date_ = new DateEdit(controls.date.name);
    form_ = Named<QComboBox>(controls.form.name);
    form_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form_->setMinimumContentsLength(24);
    form.insert(form.end(), {{controls.number.label, number_},
                             {controls.date.label, date_},
                             {controls.form.label, form_}});
  }

  void Focus() { number_->setFocus(); }

  void Reset(const std::optional<DocumentChoice>& stored) {
    form_->clear();
    for (const Row& form : OfferedTemplates(use_)) {
      form_->addItem(form.Text("PAV_NOS"), form.Int("ISN"));
    }
    number_->setText(stored ? stored->number : QString());
    date_->SetDate(stored ? stored->date : Today());
    if (!stored) return;
    // A document keeps its template even when that is no longer offered.
    if (form_->findData(stored->template_key) < 0) {
      form_->addItem(stored->template_name, stored->template_key);
    }
    form_->setCurrentIndex(form_->findData(stored->template_key));
  }

  void Propose(const std::function<QDate()>& opening_date) {
    if (opening_date) date_->SetDate(opening_date());
    if (opening_date || number_->text().trimmed().isEmpty()) {
      number_->setText(use_ == DocumentUse::Contract ? NextDocNumber2() : NextDocNumber());
    }
  }

  DocumentChoice Choice() const {
    const QString number = number_->text().trimmed();
    if (number.isEmpty()) return {};
    return {.template_key = form_->currentIndex() < 0 ? -1 : form_->currentData().toInt(),
            .number = number,
            .date = date_->Date()};
  }

 private:
  DocumentUse use_;
  ValueEdit* number_;
  DateEdit* date_;
  QComboBox* form_;
};

DocumentPanel::DocumentPanel(DocumentUse use, std::function<QDate()> opening_date, QWidget* parent)
    : QWidget(parent), opening_date_(std::move(opening_date)) {
  std::vector<FormLine> form;
  lines_ = {new Line(use, form, this)};
  if (use == DocumentUse::Hiring) lines_.push_back(new Line(DocumentUse::Contract, form, this));
  DokPanel = Renamed("DokPanel", Group({}, Form(form)));

  const auto button = [this](const char* name, const char* hint) {
    return Button({.name = name, .icon = "document-edit", .hint = hint, .run = [this] {
                     ShowDocumentPanel(DokPanel->isHidden());
                   }});
  };
  const bool has_two_buttons = use == DocumentUse::Hiring || use == DocumentUse::Dismissal;
  open_button_ = button(has_two_buttons ? "ViewSpeedButton" : "DokBitButton", "Dokuments");
  QBoxLayout* buttons = HBox({open_button_, Stretch()});
  open_button_->setAutoDefault(false);
  if (has_two_buttons) {
    close_button_ = button("HideSpeedButton", "Aizvērt dokumentu");
    close_button_->setAutoDefault(false);
    buttons->insertWidget(1, close_button_);
  }
  SetContent(this, VBox({buttons, DokPanel}));
  layout()->setContentsMargins({});
  ShowOpen(false);
}

void DocumentPanel::Reset(int event) {
  const std::optional<DocumentChoice> stored = event ? DocumentOfEvent(event) : std::nullopt;
  for (Line* line : lines_) line->Reset(stored);
  ShowOpen(stored.has_value());
}

void DocumentPanel::ShowDocumentPanel(bool open) {
  if (open != DokPanel->isHidden()) return;
  if (open) {
    for (Line* line : lines_) line->Propose(opening_date_);
  }
  ShowOpen(open);
  if (open) lines_.front()->Focus();
}

DocumentChoice DocumentPanel::Choice() const { return lines_.front()->Choice(); }

DocumentChoice DocumentPanel::ContractChoice() const { return lines_.at(1)->Choice(); }

void DocumentPanel::ShowOpen(bool open) {
  const bool shrinks = !open && !DokPanel->isHidden();
  DokPanel->setVisible(open);
  for (QPushButton* button : {open_button_, close_button_}) {
    if (button) button->setText(open ? "<< Dokuments" : "Dokuments >>");
  }
  if (close_button_) {
    open_button_->setVisible(!open);
    close_button_->setVisible(open);
  }
  if (!shrinks || isWindow()) return;

  // A window grows with its content by itself, but does not shrink.
  for (QWidget* outer = this; outer; outer = outer->isWindow() ? nullptr : outer->parentWidget()) {
    if (outer->layout()) outer->layout()->activate();
  }
  window()->resize(window()->width(), window()->sizeHint().height());
}

}  // namespace meldrux
