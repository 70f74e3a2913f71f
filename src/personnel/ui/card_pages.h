#pragma once

#include <QLayout>

// The pages of the employee card that edit the employee's own row. What the card shows or hides by
// the user's rights, or works by itself, it hands in.

namespace meldrux::card {

QLayout* EmploymentPage(QWidget* salary);
QLayout* PersonPage();
QLayout* EducationPage();
QLayout* OtherDataPage(QWidget* photo_button);
QLayout* CalculationPage(QWidget* vacation_balance);

QWidget* VacationBalanceGroup();

}  // namespace meldrux::card
