#pragma once

#include "core/ui/classifier_window.h"
#include "registers/ui/unit_choice.h"

// The registers' windows, each made on first use. ShowModal() one to keep its list, or let the
// user choose from it: CheckAmatsForm(this)->PickInto(employees, "ISAMATS").

namespace meldrux {

ClassifierWindow* CheckAmatsForm(QWidget* owner);       // Positions.
ClassifierWindow* CheckIzglForm(QWidget* owner);        // Levels of education.
ClassifierWindow* CheckSpecForm(QWidget* owner);        // Specialities.
ClassifierWindow* CheckTautibasForm(QWidget* owner);    // Nationalities.
ClassifierWindow* CheckPilsForm(QWidget* owner);        // Citizenships.
ClassifierWindow* CheckSupervisorForm(QWidget* owner);  // Work supervisors.

ClassifierWindow* CheckBankForm(QWidget* owner);      // Banks.
ClassifierWindow* CheckKontiForm(QWidget* owner);     // Ledger accounts.
ClassifierWindow* CheckIenVeidsForm(QWidget* owner);  // Kinds of income.
ClassifierWindow* CheckGabdarForm(QWidget* owner);    // Piecework items.
ClassifierWindow* CheckMaksveiForm(QWidget* owner);   // Kinds of payment.
ClassifierWindow* CheckIetveiForm(QWidget* owner);    // Kinds of deduction.

ClassifierWindow* CheckStrvForm(QWidget* owner);    // Structural units.
ClassifierWindow* CheckDgrForm(QWidget* owner);     // Work schedules.
ClassifierWindow* CheckSvetkiForm(QWidget* owner);  // Holidays and moved days.

Window* CheckParametriForm(QWidget* owner);        // The company's data.
ClassifierWindow* CheckISIBankas(QWidget* owner);  // Its bank accounts.

TStrukturvienibaIzv* CheckStrukturvienibaIzvForm(QWidget* owner);

}  // namespace meldrux
