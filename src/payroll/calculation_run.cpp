#include "payroll/calculation_run.h"

#include "core/data_module.h"
#include "core/employee_month_status.h"
#include "core/lookups.h"
#include "core/month_hold.h"
#include "payroll/calculation.h"
#include "payroll/overtime.h"
#include "platform/host/progress.h"
#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr int kLinesInMessage = 10;
// A commit waits for the disk, which takes many times longer than calculating one employee.
constexpr int kEmployeesPerCommit = 100;
// One employee's calculation or cancel that met another user's run or recalculation of him.
const QString kOneBeingCalculated = "Šo darbinieku pašlaik aprēķina cits lietotājs.";

QString NameOf(const Record& employee) {
  return employee.Text("UZVARDS").trimmed() + " " + employee.Text("VARDS");
}

// What went wrong, or wants a look, told in one box when the run is over.
class Remarks {
 public:
  void Add(const Record& employee, const QString& text = {}, const QString& details = {}) {
    lines_ << (text.isEmpty() ? NameOf(employee) : NameOf(employee) + ": " + text);
    details_ << (lines_.last() + "\n" + details).trimmed();
  }

  bool IsEmpty() const { return lines_.isEmpty(); }

  void Show(PromptKind kind, const QString& heading) const {
    if (lines_.isEmpty()) return;
    QStringList text =
        QStringList{heading} + lines_.first(std::min<int>(lines_.size(), kLinesInMessage));
    if (lines_.size() > kLinesInMessage)
      text << QString("un vēl %1.").arg(lines_.size() - kLinesInMessage);
    Ask({.text = text.join(u'\n'), .kind = kind, .details = details_.join(u'\n')});
  }

 private:
  QStringList lines_;
  QStringList details_;
};

// What the user has typed is saved first, and what other users have changed is seen.
void StartFromStoredRows() {
  if (DataUnitXE().KadriQuery.IsEditing()) DataUnitXE().KadriQuery.FinishEditing();
  DataUnitXE().Parameters().Reopen();
}

void SetStatus(CalculationStatus status) {
  SetCalculationStatus(status);
  Db().Commit();
}

void ShowResults() { RereadCalculationRows(); }

// How the month's status follows from a run.
enum class StatusFrom {
  // Its employees as they stand when it ends: another user's run may have calculated those that
  // this one found held.
  Employees,
  // The run itself: complete when it was made for everybody and nobody failed.
  Run,
  // As it stands under the hold: one employee's advance calculated anew changes nothing of it.
  Held,
};

// An advance pays the same to everybody once: two at once would pay it twice.
Beside BesideFor(CalculationKind kind) {
  return kind == CalculationKind::Advance ? Beside::NoOtherRun : Beside::OtherRuns;
}

// One pass over the selected employees, each of whom is stored whole or not at all.
class Run {
 public:
  // Gives its notices.
  using Calculate = std::function<QStringList(int iskadri)>;

  Run(const CalculationHold& hold, int iskadri, QString filter)
      : hold_(hold), iskadri_(iskadri), filter_(std::move(filter)) {}

  // `condition` tells whom the run is for, before the user's selection.
  void Select(const QString& condition, Params params) {
    condition_ = condition;
    params_ = params;
    QString sql = "SELECT N_KADRI.ISN, N_KADRI.UZVARDS, N_KADRI.VARDS FROM N_KADRI WHERE " +
                  condition + " " + filter_;
    if (iskadri_ != kAllEmployees) sql += " AND N_KADRI.ISN = :iskadri";
    params.emplace_back("iskadri", iskadri_);
    employees_ = Db().Select(sql + " ORDER BY N_KADRI.UZVARDS, N_KADRI.VARDS", params);
    DataUnitXE().AprErrorCount = 0;
    ProcessForm_ShowProgress(static_cast<int>(employees_.size()));
  }

  void ForEach(const Calculate& calculate) {
    for (auto next = employees_.begin(); next != employees_.end();) {
      UnitOfWork batch;
      hold_.CheckMonth();
      for (int i = 0; i < kEmployeesPerCommit && next != employees_.end(); ++i)
        Try(calculate, *next++);
      batch.Commit();
    }
  }

  // The status is counted and written with the month's row held, so that of two runs at once the
  // one that ends last writes it, knowing what both did.
  bool Finish(StatusFrom from) {
    const bool succeeded = DataUnitXE().AprErrorCount == 0;
    const CalculationStatus held = hold_.HoldMonth();
    if (from == StatusFrom::Held) {
      SetStatus(held);
    } else {
      const bool complete =
          from == StatusFrom::Employees
              ? !SomeoneWaits()
              : succeeded && iskadri_ == kAllEmployees && filter_.trimmed().isEmpty();
      SetStatus(complete ? CalculationStatus::Calculated : CalculationStatus::PartlyCalculated);
    }
    ShowResults();
    notices_.Show(PromptKind::Warning, "Pārbaudiet šo darbinieku aprēķinu:");
    if (iskadri_ == kAllEmployees) {
      held_.Show(PromptKind::Warning, "Šos darbiniekus pašlaik aprēķina cits lietotājs:");
    } else if (!held_.IsEmpty()) {
      Ask({.text = kOneBeingCalculated, .kind = PromptKind::Warning});
    }
    failures_.Show(PromptKind::Error, "Šiem darbiniekiem aprēķins neizdevās:");
    if (succeeded) msg("viss Ok...");
    return succeeded;
  }

 private:
  // Whether any employee whom the run is for, selected or not, is still to be calculated, whoever's
  // run left him so.
  bool SomeoneWaits() const {
    Params params = params_;
    params.emplace_back("waiting", CalculationStatus::NotCalculated);
    return Db().SelectValue("SELECT COUNT(*) FROM N_KADRI WHERE " + condition_ +
                                " AND N_KADRI.APR_STATUS = :waiting",
                            params)
               .toInt() > 0;
  }

  void Try(const Calculate& calculate, const Row& employee) {
    msg("aprēķins: " + NameOf(employee));
    try {
      UnitOfWork unit;
      const QStringList notices = calculate(employee.Int("ISN"));
      unit.Commit();
      for (const QString& notice : notices) notices_.Add(employee, notice);
    } catch (const Error& error) {
      Fail(employee, error);
    }
    ProcessForm_StepBy();
  }

  // Without the database the others would fail too, and in another month they do not belong.
  void Fail(const Row& employee, const Error& error) {
    const auto* of_database = dynamic_cast<const DbError*>(&error);
    if (of_database && of_database->Cause() == DbError::Kind::ConnectionLost) throw;
    if (dynamic_cast<const OpenMonthMoved*>(&error)) throw;
    if (dynamic_cast<const HeldByOtherRun*>(&error)) return held_.Add(employee);
    // Another user's run or cancel is at his rows: his own work is undone, and the engine's words
    // are of no use to the accountant.
    if (of_database && of_database->Cause() == DbError::Kind::Conflict) return held_.Add(employee);
    ++DataUnitXE().AprErrorCount;
    failures_.Add(employee, error.Message(), error.Details());
  }

  const CalculationHold& hold_;
  const int iskadri_;
  const QString filter_;
  QString condition_;
  Params params_;
  Rows employees_;
  Remarks notices_;
  // Not failures: the other run pays them.
  Remarks held_;
  Remarks failures_;
};

bool RunAdvance(const CalculationHold& hold, int iskadri, const QString& filter,
                StatusFrom from = StatusFrom::Run) {
  const ProgressScope progress;
  msg("avansa aprēķins...");
  msg("sagatavoju datus...");
  Run run(hold, iskadri, filter);
  run.Select("N_KADRI.APR_STATUS = :waiting", {{"waiting", CalculationStatus::NotCalculated}});

  msg("aprēķins...");
  run.ForEach([](int employee) {
    Db().Call("APR_AVANSS", {{"iskadri", employee}});
    return QStringList();
  });

  msg("atjaunoju datus...");
  try {
    if (iskadri == kAllEmployees) {
      Db().Call("SET_ALL_VUDU");
    } else {
      Db().Call("SET_VUDU", {{"iskadri", iskadri}});
    }
  } catch (const DbError& error) {
    // An entry that another user is saving holds an employee's row for a moment.
    if (error.Cause() != DbError::Kind::Conflict) throw;
    throw Error(
        "Avansa aprēķins netika pabeigts: kāda darbinieka datus pašlaik maina cits lietotājs. "
        "Mēģiniet vēlreiz.");
  }
  return run.Finish(from);
}

bool RunSalaryOrInterim(const CalculationHold& hold, int iskadri, const QString& filter) {
  const CalculationMonth month;
  NewVirsstPer(iskadri);
  Db().Commit();

  const ProgressScope progress;
  msg("aprēķins...");
  msg("sagatavoju datus...");
  QString condition = "N_KADRI.APR_STATUS <> :not_employed";
  if (!month.IsSalaryRun()) {
    condition += R"( AND EXISTS (
        SELECT 1 FROM A_IZM due
        WHERE due.ISKADRI = N_KADRI.ISN AND due.DATUMS = :men_s
          AND due.ISIM IN (:payment, :vacation, :sick_leave)))";
  }
  Run run(hold, iskadri, filter);
  run.Select(condition, {{"not_employed", CalculationStatus::NotEmployed},
                         {"men_s", month.men_s},
                         {"payment", EventKind::Payment},
                         {"vacation", EventKind::Vacation},
                         {"sick_leave", EventKind::SickLeave}});

  msg("sākas aprēķins...");
  WorkCalendar calendar;
  run.ForEach([&](int employee) {
    TDarb darb(month, calendar, employee);
    CalculateEmployee(darb);
    return darb.notices;
  });
  return run.Finish(StatusFrom::Employees);
}

// Either kind, for the calculation `shown`, whose hold is taken once the user has agreed.
bool RunShown(int iskadri, const QString& filter, const ShownCalculation& shown) {
  const bool advance = shown.kind == CalculationKind::Advance;
  if (iskadri == kAllEmployees &&
      !AskYesNo(advance ? "Veikt avansa aprēķinu?" : "Veikt aprēķinu?")) {
    return false;
  }
  // Before anything is changed: the calculation that the user was asked about is the one run.
  const CalculationHold hold(shown, BesideFor(shown.kind));
  return advance ? RunAdvance(hold, iskadri, filter) : RunSalaryOrInterim(hold, iskadri, filter);
}

// One employee's calculation cancelled, and the month's status as his and the others' stand, in
// the transaction of the caller's hold. His row is held first: another user's run that has claimed
// him and not let go is waited out, or the cancel is refused before anything of his changes.
void CancelFor(int iskadri, CalculationKind kind, CalculationStatus held) {
  msg("atjaunoju datus...");
  HoldEmployeeForEntry(iskadri);
  // Which counts a salary or an interim calculation's status anew.
  CancelEmployeeCalculation(iskadri);
  // An advance's employees keep their status, so the month keeps its own.
  if (kind == CalculationKind::Advance) SetCalculationStatus(held);
}

void Cancelled() {
  ShowResults();
  msg("viss Ok...");
}

// Work on one employee, whose rows another user's run or recalculation may hold: what is left of
// such a meeting is told in the program's words, and the work's own transaction is undone.
void OnOneEmployee(const std::function<void()>& work) {
  try {
    work();
  } catch (const DbError& error) {
    if (error.Cause() == DbError::Kind::Conflict) throw EmployeeBeingCalculated();
    throw;
  }
}

}  // namespace

bool AprVudu(int iskadri, const QString& filter, const ShownCalculation& shown) {
  bool succeeded = false;
  Guarded([&] {
    StartFromStoredRows();
    if (iskadri == kAllEmployees) {
      succeeded = RunShown(iskadri, filter, shown);
    } else {
      OnOneEmployee([&] { succeeded = RunShown(iskadri, filter, shown); });
    }
  });
  return succeeded;
}

bool AprAvanss(int iskadri, const QString& filter, const ShownCalculation& shown) {
  bool succeeded = false;
  Guarded([&] {
    StartFromStoredRows();
    if (iskadri == kAllEmployees && !AskYesNo("Veikt avansa aprēķinu?")) return;
    const CalculationHold hold(shown, Beside::NoOtherRun);
    succeeded = RunAdvance(hold, iskadri, filter);
  });
  return succeeded;
}

bool AtcVudu(const ShownCalculation& shown) {
  if (!AskYesNo("Atcelt aprēķinu?")) return false;
  const ProgressScope progress;
  msg("atceļu aprēķinu");
  return Guarded([&] {
    StartFromStoredRows();
    const ClosingMark mark;
    Db().Commit();
    UnitOfWork unit;
    // As a closing does: nobody may be calculating the month while everybody is cancelled.
    HoldMonthForClosing(shown);
    Db().Call("ATC_ALL_VUDU", {});
    msg("atjaunoju datus...");
    // Nobody is calculated now, in any kind.
    SetCalculationStatus(CalculationStatus::NotCalculated);
    unit.Commit();
    Cancelled();
  });
}

bool AtcDarbVudu(int iskadri, const ShownCalculation& shown) {
  if (iskadri == kCurrentEmployee) iskadri = DataUnitXE().KadriQuery.Key();
  const ProgressScope progress;
  msg("atceļu aprēķinu: " + EmployeeName(iskadri));
  return Guarded([&] {
    StartFromStoredRows();
    const CalculationHold hold(shown);
    OnOneEmployee([&] {
      UnitOfWork unit;
      CancelFor(iskadri, shown.kind, hold.HoldMonth());
      unit.Commit();
    });
    Cancelled();
  });
}

bool RecalculateEmployee(int iskadri, const ShownCalculation& shown) {
  bool succeeded = false;
  Guarded([&] {
    StartFromStoredRows();
    // The cancel and the run under one hold: a closing or a cancel for everybody comes before
    // both or after both.
    const CalculationHold hold(shown, BesideFor(shown.kind));
    OnOneEmployee([&] {
      {
        const ProgressScope progress;
        msg("atceļu aprēķinu: " + EmployeeName(iskadri));
        UnitOfWork unit;
        CancelFor(iskadri, shown.kind, hold.HoldMonth());
        unit.Commit();
      }
      succeeded = shown.kind == CalculationKind::Advance
                      ? RunAdvance(hold, iskadri, {}, StatusFrom::Held)
                      : RunSalaryOrInterim(hold, iskadri, {});
    });
  });
  DataUnitXE().Parameters().Reopen();
  return succeeded;
}

void UpdateAprRecord() {
  CopyCalculationToItsRow();
  Db().Commit();
}

}  // namespace meldrux
