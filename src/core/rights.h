#pragma once

#include <QString>

#include "platform/db/data_set.h"

namespace meldrux {

// The guarded functions, by `N_RIGHTS.KODS`.
enum class Right {
  Employees = 1,
  Units = 2,
  Positions = 3,
  Specialities = 4,
  Education = 5,
  Nationalities = 6,
  Citizenships = 7,
  PaymentKinds = 8,
  DeductionKinds = 9,
  Schedules = 10,
  Holidays = 11,
  Documents = 12,
  Accounts = 13,
  MonthRates = 15,
  Company = 16,
  DocumentTemplates = 17,
  PaymentList = 18,
  AdvanceList = 19,
  Payslips = 20,
  BankList = 21,
  PaymentsSummary = 22,
  Balance = 23,
  ContributionsReport = 24,
  PersonalStatements = 32,
  EmployeeNotices = 33,
  UserReports = 34,
  EmployeeListReport = 35,
  SystemSettings = 38,
  PostingRules = 39,
  UserRights = 40,
  DataExport = 41,
  DataImport = 42,
  Calculation = 43,
  Archive = 45,
  Events = 46,
  DatabaseCleanUp = 47,
  PasswordChange = 48,
  MonthChange = 50,
  DataDoctor = 52,
  Calculate = 53,
  CancelCalculation = 54,
  CloseCalculation = 55,
  QuickEntry = 57,
  Piecework = 58,
  WorkTimeTable = 59,
  SeeSalary = 60,
  SeeVacationBalance = 61,
  Banks = 62,
  PieceworkReport = 63,
  Supervisors = 64,
  DocumentKinds = 65,
  IncomeKinds = 66,
  CalculationOverview = 67,
  OvertimeReports = 68,
  SickLeaveReports = 69,
  NonResidentReport = 70,
  PieceworkAct = 71,
  PaymentsByUnit = 72,
  WarningsSummary = 73,
  WageTaxNotice = 74,
  IncomeTaxByTerritory = 75,
  QuarterlyLabourSurvey = 76,
  PayStructureSurvey = 77,
  DocumentsSummary = 78,
  UnusedVacations = 79,
  CompanyCarReport = 80,
};

// What may be done with a function, by its letter in `O_TIESIBAS.RTYPE`.
enum class Access : char { Read = 'R', Write = 'W', New = 'N', Delete = 'D' };

// The user who holds every right.
inline constexpr char kAdministrator[] = "ADMIN";

bool HasRight(Right right, Access access = Access::Read);
// The logged-in user's letters for a function.
QString GetRightsString(Right right);
bool RightsInclude(Access access, const QString& letters);

// Lets a data set be changed only as these letters, or the user's own on a function, allow.
void RestrictTo(DataSet& rows, const QString& letters);
void RestrictTo(DataSet& rows, Right right);

}  // namespace meldrux
