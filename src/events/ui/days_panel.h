#pragma once

#include <QPushButton>

#include "events/absence_split.h"
#include "platform/widgets/db_controls.h"
#include "platform/widgets/layout.h"

namespace meldrux {

// The part of an absence's form that shows it month by month with the earnings it is paid at: a
// button, and under it, when opened, the figures, which are worked out anew at each opening.
class DaysPanel : public QWidget {
 public:
  struct Kind {
    AbsenceParts (*split)(EventRow& absence);
    QString days_title;
    QString days_mask;                // For FormatMask.
    QString earnings_box;             // Its name.
    std::vector<LayoutItem> buttons;  // Beside the earnings.
  };
  DaysPanel(EventRow& absence, const Kind& kind);

  void Close() { ShowDaysPanel(false); }
  void SetEarningsCaption(const QString& caption) { caption_->setText(caption); }
  void SetEarningsEnabled(bool on) { earnings_->setEnabled(on); }
  // Without the earnings, for an absence that the employer does not pay. Its days and its printout
  // of the average stay within reach.
  void SetPaidByEmployer(bool paid);

 private:
  void Toggle();
  void ShowDaysPanel(bool open);

  EventRow& absence_;
  AbsenceParts (*split_)(EventRow&);
  DataSet parts_;
  QPushButton* button_;
  QLabel* caption_;
  QWidget* earnings_;
  QWidget* DienasPanel;
};

}  // namespace meldrux
