#include "core/ui/report_dialog.h"

#include <QScopeGuard>

#include "core/data_module.h"
#include "core/months.h"
#include "core/ui/month_combo.h"
#include "core/ui/selection_dialog.h"
#include "platform/widgets/heading.h"

namespace meldrux {
namespace {

using Period = ReportDeclaration::Period;
using Selecting = ReportDeclaration::Selecting;

QComboBox* MonthCombo(const QString& name) {
  auto* combo = Named<QComboBox>(name);
  combo->setMinimumWidth(CharactersWide(combo, 20));
  combo->setMaxVisibleItems(24);
  return combo;
}

QDate RequiredDate(DateEdit* edit) {
  const QDate date = edit->Date();
  if (date.isValid()) return date;
  edit->setFocus();
  throw Error("Nav norādīts perioda datums!");
}

}  // namespace

ReportDialog::ReportDialog(QWidget* owner, ReportDeclaration declaration)
    : Dialog(owner, declaration.name, declaration.title), declaration_(std::move(declaration)) {}

QWidget* ReportDialog::MakePeriodGroup() {
  const Period& period = declaration_.period;
  if (period.kind == Period::None) return nullptr;

  std::vector<LayoutItem> line;
  const auto add = [&](const Period::Control& declared, auto* control) {
    line.push_back(Form({{declared.label, control}}));
    return control;
  };
  if (period.kind == Period::Dates) {
    first_day_ = add(period.from, new DateEdit(period.from.name));
    last_day_ = add(period.to, new DateEdit(period.to.name));
  } else {
    first_month_ = last_month_ = add(period.from, MonthCombo(period.from.name));
    On(first_month_, &QComboBox::currentIndexChanged, this, [this] {
      KeepMonthsInOrder(first_month_);
      OnStartMonthChanged();
    });
    if (period.kind != Period::Month) {
      last_month_ = add(period.to, MonthCombo(period.to.name));
      last_month_->setEnabled(period.kind != Period::FixedMonths);
      On(last_month_, &QComboBox::currentIndexChanged, this,
         [this] { KeepMonthsInOrder(last_month_); });
    }
  }
  line.push_back(Stretch());
  return Group(period.title, HBox(line));
}

void ReportDialog::KeepMonthsInOrder(const QComboBox* changed) {
  const Period::Kind kind = declaration_.period.kind;
  if (kind == Period::FreeMonths) return;
  const bool crossed = last_month_->currentIndex() < first_month_->currentIndex();
  if (changed == first_month_ && (crossed || kind == Period::FixedMonths)) {
    last_month_->setCurrentIndex(first_month_->currentIndex());
  } else if (crossed && kind == Period::Months) {
    first_month_->setCurrentIndex(last_month_->currentIndex());
  }
}

void ReportDialog::SetOptions(const std::vector<LayoutItem>& items,
                              std::vector<LayoutItem> more_buttons) {
  std::vector<LayoutItem> body = items;
  if (!declaration_.heading.isEmpty())
    body.insert(body.begin(), WindowHeading(declaration_.heading));
  body.push_back(Stretch());

  const ReportDeclaration::ButtonNames& names = declaration_.buttons;
  if (declaration_.selection.offered) {
    more_buttons.insert(more_buttons.begin(), Button({.name = names.select,
                                                      .text = "Atlase / &kārtošana",
                                                      .icon = "view-filter",
                                                      .run = [this] { ShowSelection(); }}));
  }
  SetBody(VBox(body),
          {.accept = {.name = names.create,
                      .text = names.create_text,
                      .icon = "document-print-preview",
                      .hint = "Veidot atskaiti"},
           .cancel = {.name = names.close, .text = names.close_text, .hint = "Aizvērt šo formu"},
           .others = more_buttons});
}

OutputPathBar* ReportDialog::AddPathBar(const QString& caption, const QString& button_name) {
  path_bar_ = new OutputPathBar(caption, button_name, AcceptButton());
  layout()->addWidget(path_bar_);
  return path_bar_;
}

QDate ReportDialog::PeriodStart() const {
  if (first_day_) return RequiredDate(first_day_);
  return first_month_ ? GetArchiveComboMonth(first_month_) : OpenMonth();
}

QDate ReportDialog::PeriodEnd() const {
  if (last_day_) return RequiredDate(last_day_);
  return MonthEnd(last_month_ ? GetArchiveComboMonth(last_month_) : OpenMonth());
}

QDate ReportDialog::LastMonth() const { return MonthStart(PeriodEnd()); }

Selection::Dates ReportDialog::SelectionPeriod() const {
  if (!period_group_ || !declaration_.selection.with_period) return {};
  return {PeriodStart(), last_day_ ? PeriodEnd() : LastMonth()};
}

bool ReportDialog::OffersClosedCalculations() const {
  const Selecting::Calculations offered = declaration_.selection.calculations;
  return offered == Selecting::ByPeriod ? MonthStart(PeriodStart()) != OpenMonth()
                                        : offered == Selecting::Closed;
}

void ReportDialog::PrepareSelection() const {
  const auto [from, to] = SelectionPeriod();
  CheckAtlaseForm(declaration_.selection.mask, OffersClosedCalculations(), from, to);
}

void ReportDialog::ShowSelection() {
  const auto [from, to] = SelectionPeriod();
  TFAtlase* dialog = CheckAtlaseForm();
  dialog->SetNo_arhiva(OffersClosedCalculations());
  dialog->SetPeriods(from, to);
  dialog->ShowModal();
}

Selection ReportDialog::ChosenSelection() const {
  Selection selection = CheckAtlaseForm()->Chosen();
  selection.period = SelectionPeriod();
  return selection;
}

void ReportDialog::OnShow() {
  if (first_day_) {
    first_day_->SetDate(OpenMonth());
    last_day_->SetDate(OpenMonthEnd());
    first_day_->setFocus();
  } else if (first_month_) {
    for (QComboBox* months : {last_month_, first_month_}) {
      const QSignalBlocker half_filled(months);
      FillArchiveMonthCombo(months);
    }
    first_month_->setFocus();
    OnStartMonthChanged();
  }
  if (declaration_.selection.offered) PrepareSelection();
}

bool ReportDialog::OnAccept() {
  // A path chosen for a run is remembered even when the run fails.
  const auto show_path = qScopeGuard([this] {
    if (path_bar_) path_bar_->Refresh();
  });
  CreateReport();
  return false;
}

}  // namespace meldrux
