#pragma once

#include <QComboBox>

#include "core/selection.h"
#include "core/ui/output_path_bar.h"
#include "platform/widgets/inputs.h"
#include "platform/widgets/window.h"

namespace meldrux {

// What makes one report's dialog differ from the others, apart from its own options.
struct ReportDeclaration {
  QString name;  // Of the window: "DarSarForm".
  QString title;
  QString heading;  // A large line at the top, if any.

  // At every showing it is the open month.
  struct Period {
    enum Kind {
      None,
      Month,         // One list of months.
      Months,        // Two; each pulls the other along, so that the end is never before the start.
      PushedMonths,  // Two; only the start pulls the end along.
      FixedMonths,   // Two, of which the second just repeats the first.
      FreeMonths,    // Two that move on their own: the start may come after the end.
      Dates,         // Two days.
    };
    struct Control {
      QString name;
      QString label;
    };

    Kind kind = Months;
    QString title = " Atskaites periods ";
    Control from = {"NoComboBox", "No"};
    Control to = {"LidzComboBox", "Līdz"};
  } period;

  // How the selection dialog is set up at every showing.
  struct Selecting {
    // Which calculations it offers. `ByPeriod`: the open ones when the period starts with the
    // open month.
    enum Calculations { Open, Closed, ByPeriod };

    bool offered = true;
    QString mask;  // See TFAtlase::SetStrEnabled.
    Calculations calculations = Closed;
    bool with_period = true;  // Else "Strādā" is judged by the query's own month.
  } selection;

  struct ButtonNames {
    QString select = "AtlaseSpeedButton";
    QString create = "VeidotBB";
    QString close = "AtliktBB";
    QString create_text = "&Veidot";
    QString close_text = "&Atlikt";
  } buttons;
};

// The dialog before a report: its period, its own options, the selection, "Veidot" and "Atlikt".
//
//   TDarSarForm::TDarSarForm(QWidget* owner)
//       : ReportDialog(owner, {.name = "DarSarForm", .title = "Darbinieku saraksts"}) {
//     SetOptions({PeriodGroup(), CbNeradAlgu});
//   }
//   void TDarSarForm::CreateReport() {
//     ShowReport(this, EmployeeList(PeriodStart(), PeriodEnd(), ChosenSelection()));
//   }
class ReportDialog : public Dialog {
 protected:
  ReportDialog(QWidget* owner, ReportDeclaration declaration);

  // Lays out what stands above the buttons, from the top. Call it once, with PeriodGroup() among
  // the items. `more_buttons` stand beside the selection's.
  void SetOptions(const std::vector<LayoutItem>& items, std::vector<LayoutItem> more_buttons = {});
  QWidget* PeriodGroup() const { return period_group_; }
  // Puts the remembered output path under the buttons; after SetOptions. It is refreshed after
  // every run.
  OutputPathBar* AddPathBar(const QString& caption, const QString& button_name);

  // The period's first and last day. An empty date is an Error.
  QDate PeriodStart() const;
  QDate PeriodEnd() const;
  // The first day of the period's last month.
  QDate LastMonth() const;

  // What the user has chosen, for the period as it stands now.
  Selection ChosenSelection() const;
  // Done at every showing.
  void PrepareSelection() const;

  // "Veidot". The dialog stays open, also after a failure.
  virtual void CreateReport() = 0;
  virtual void ShowSelection();
  // At every showing, and when the start month has been changed.
  virtual void OnStartMonthChanged() {}

  // An override calls this first.
  void OnShow() override;

 private:
  bool OnAccept() final;

  QWidget* MakePeriodGroup();
  void KeepMonthsInOrder(const QComboBox* changed);
  Selection::Dates SelectionPeriod() const;
  bool OffersClosedCalculations() const;

  ReportDeclaration declaration_;
  QComboBox* first_month_ = nullptr;
  QComboBox* last_month_ = nullptr;
  DateEdit* first_day_ = nullptr;
  DateEdit* last_day_ = nullptr;
  QWidget* period_group_ = MakePeriodGroup();
  OutputPathBar* path_bar_ = nullptr;
};

}  // namespace meldrux
