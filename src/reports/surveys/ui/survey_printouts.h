#pragma once

#include "platform/printing/printout.h"
#include "reports/surveys/labour_survey.h"
#include "reports/surveys/pay_structure_survey.h"

namespace meldrux {

// The bureau's paper forms, filled in.

// Four A4 pages.
Printout LabourSurveyPrintout(const LabourSurvey& survey);
// A title page, section A, and section B on three pages: personal data, the year, October.
Printout PayStructurePrintoutA4(const PayStructureSurvey& survey);
// The whole form on one A3 sheet.
Printout PayStructurePrintoutA3(const PayStructureSurvey& survey);

}  // namespace meldrux
