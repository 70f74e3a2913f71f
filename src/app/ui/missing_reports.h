#pragma once

#include "core/ui/not_included.h"

class QWidget;

// Payment lists, payroll summaries, payslips and personal statements have their places in the menu
// and their rights, but are not part of the program.

namespace meldrux {

inline void CheckAvansaSarakstsForm(QWidget*) { ShowNotIncluded("Avansa saraksts"); }
inline void CheckIzmSararaksts(QWidget*) { ShowNotIncluded("Izmaksu saraksts"); }
inline void CheckArhLapinasForm(QWidget*) { ShowNotIncluded("Aprēķinu lapiņas"); }
inline void CheckArcCalculationForm(QWidget*) { ShowNotIncluded("Aprēķina pārskats"); }
inline void CheckArhMaksIeturKopsForm(QWidget*) {
  ShowNotIncluded("Maksājumu / ieturējumu kopsavilkums");
}
inline void CheckArhBilanceForm(QWidget*) { ShowNotIncluded("Bilance"); }
inline void CheckGabD_and_StrvForm(QWidget*) { ShowNotIncluded("Gabaldarbi"); }
inline void CheckArhDarbaIzpildeForm(QWidget*) { ShowNotIncluded("Akts par gabaldarbu izpildi"); }
inline void CheckIzmPaStrv(QWidget*) { ShowNotIncluded("Izmaksas pa struktūrvienībām"); }
inline void CheckPersKontsForm(QWidget*) { ShowNotIncluded("Personīgās izziņas"); }

}  // namespace meldrux
