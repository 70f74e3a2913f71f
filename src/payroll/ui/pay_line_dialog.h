#pragma once

#include <QComboBox>
#include <QTabWidget>
#include <QToolButton>

#include "platform/widgets/db_controls.h"
#include "platform/widgets/db_grid.h"
#include "platform/widgets/window.h"

namespace meldrux {

// One pay line, of the open month or of a closed one.
class PayLineDialog : public Dialog {
 public:
  enum class Month { Open, Closed };

  PayLineDialog(QWidget* owner, Month month);

  // Inside the transaction of a save, for what must change with the line. Given the line.
  std::function<void(const Record& line)> on_write;

  // True when it was saved. `month` is the one that the line belongs to: for the open month's, the
  // month its list was read for, into which alone it is written.
  bool EditLine(int line, QDate month);
  // A new line of the closed month's row `isarc`.
  bool AddLine(int isarc, QDate month);

  DataSet Line;

 protected:
  void OnShow() override;
  void OnHide() override;
  bool OnAccept() override;

 private:
  bool ShowFor(QDate month);
  QToolButton* ClearButton(const QString& name, DbLookup* lookup, const QVariant& none);
  void FollowClearButtons();
  void OfferNumbers();

  const Month month_kind_;
  QDate month_;
  DbLookup* ISSIFRS;
  DbEdit* SUMMA;
  QComboBox* MenesisCB = Named<QComboBox>("MenesisCB");
  DbComboBox* APR_NR;
  DbLookup* ISSUPERVISOR;
  DbLookup* SUBCODE = nullptr;
  QToolButton* m_pSBtnSupervisor;
  QToolButton* m_pSBtnSubcode = nullptr;
};

// The lines of a month one by one, and summed by pay code, each on a page of its own.
class PayLinesView : public QTabWidget {
 public:
  PayLinesView(DataSet& lines, DataSet& sums, const QString& detailed_name,
               const QString& summed_name);

  DbGrid* Detailed() const { return detailed_; }
  DbGrid* Summed() const { return summed_; }

  // On the page of the lines one by one, at their right.
  void AddBesideLines(QWidget* side);

  // Shows the page last chosen under that value; the lines one by one at first.
  void RestoreTab(const QString& value, const QString& section);
  void StoreTab(const QString& value, const QString& section) const;

 private:
  DbGrid* detailed_;
  DbGrid* summed_;
  QWidget* detailed_page_;
};

}  // namespace meldrux
