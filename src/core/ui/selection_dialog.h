#pragma once

#include <QCheckBox>
#include <QComboBox>

#include "core/selection.h"
#include "core/ui/choice_list.h"
#include "platform/widgets/inputs.h"
#include "platform/widgets/window.h"

namespace meldrux {

// Where the user puts a Selection together. There is one for the whole program, so choices carry
// over from one report to the next. A report dialog gets all this from ReportDialog; others do:
//
//   CheckAtlaseForm("023006", false);  // when they are shown
//   CheckAtlaseForm()->ShowModal();    // on their button
//   CheckAtlaseForm()->Chosen().GetWhere("AND", TableSet::OpenMonth)
class TFAtlase : public Dialog {
 public:
  explicit TFAtlase(QWidget* owner);

  // What "Atlasīt" last confirmed. When that limits nothing, or the dialog has been set up anew
  // since, it is what the controls hold now. A hidden tab chooses nothing.
  Selection Chosen();
  // Makes the next Chosen() read the controls.
  void ClearWhere() { confirmed_.reset(); }

  // A character for each tab, "0" hiding it. A mask of fewer than eight gives the usual tabs.
  void SetStrEnabled(QString mask);
  // Whether "Aprēķins" offers the calculations of the period's closed months or the open ones.
  void SetNo_arhiva(bool arhiva);
  void SetPeriods(QDate from, QDate to);
  // Any but Bank::One. It holds whether or not the dialog is shown.
  void SetBank(Selection::Bank bank);
  // Reads the lists anew, which drops their checks, and resets the options but for the bank.
  void CreateStrings();

  // Whether every report is to start from a clean selection.
  bool ClearFiltr = false;

 protected:
  void OnShow() override;
  bool OnAccept() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // In the order of the pages and of a mask's characters.
  enum Tab { Order, Units, Positions, Other, Calculations, Staff, PayCodes, Piecework, Schedules };

  void AddPages();
  QLayout* MakeOptions();
  QLayout* MakeEmployeesPage();
  RadioGroup* Option(const QString& name, const QString& title, const QStringList& items);

  bool IsOffered(Tab tab) const { return AtlasePageControl->isTabVisible(tab); }
  ChoiceList* ListOf(Tab tab) const;
  SelectionChoices ChoicesOf(Tab tab) const;
  void Refill(Tab tab);
  void FillBanks();
  void PreparePage();
  void InvertPage();
  void SortEmployees(int column);
  void Search();
  Selection Read();
  void ReadOptions(Selection& selection);

  QTabWidget* AtlasePageControl = Named<QTabWidget>("AtlasePageControl");
  ChoiceList* DarbListView = nullptr;
  QLineEdit* ebSearch = Named<QLineEdit>("ebSearch");
  QAction* m_pMItemInWork = nullptr;
  RadioGroup *PensRadioGroup, *AmSavRadioGroup, *StradaRadioGroup;
  RadioGroup *DzimumsRadioGroup, *NerezidRadioGroup, *rgAgreementType;
  QCheckBox* AgeCheckBox = Named<QCheckBox>("AgeCheckBox", "Izmantot vecuma atlasi");
  DateEdit* AgeNoDateTimePicker = new DateEdit("AgeNoDateTimePicker");
  DateEdit* AgeLidzDateTimePicker = new DateEdit("AgeLidzDateTimePicker");
  QComboBox* Bank_kontsComboBox = Named<QComboBox>("Bank_kontsComboBox");

  bool No_arhiva = false;
  Selection::Dates period_;
  int SortDarb = -1;  // The column that employees are sorted and searched by; -1 for none.
  std::optional<Selection> confirmed_;
};

// The one selection dialog, as it stands.
inline TFAtlase* CheckAtlaseForm(QWidget* owner = nullptr) { return SingleWindow<TFAtlase>(owner); }

// The same, set up for one report: see SetStrEnabled, SetNo_arhiva and SetPeriods.
TFAtlase* CheckAtlaseForm(const QString& mask, bool arhiva, QDate from = {}, QDate to = {});

}  // namespace meldrux
