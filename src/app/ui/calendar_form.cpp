#include "app/ui/calendar_form.h"

#include <QCalendarWidget>

#include "platform/host/clock.h"

namespace meldrux {

TKalendarsForm::TKalendarsForm(QWidget* owner) : Window(owner, "KalendarsForm", "Kalendārs") {
  auto* calendar = Named<QCalendarWidget>("KalendarsMonthCalendar");
  calendar->setFirstDayOfWeek(Qt::Monday);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setSelectedDate(Today());
  QPalette colours = calendar->palette();
  colours.setColor(QPalette::Highlight, QColor(0x0000a0));  // Also the title's.
  colours.setColor(QPalette::Base, QColor(0xc8fbbf));
  colours.setColor(QPalette::Text, Qt::black);
  calendar->setPalette(colours);
  // The usual dark arrows cannot be seen on this title.
  for (const auto& [name, arrow] :
       {std::pair("qt_calendar_prevmonth", "◀"), {"qt_calendar_nextmonth", "▶"}}) {
    if (auto* button = calendar->findChild<QToolButton*>(name)) {
      button->setToolButtonStyle(Qt::ToolButtonTextOnly);
      button->setText(arrow);
      button->setStyleSheet("color: white; background: transparent");
    }
  }

  auto* panel = Named<QFrame>("KalndarsPanel");
  panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  SetContent(panel, calendar);
  panel->layout()->setContentsMargins({});
  SetContent(this, panel);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  SetAutomaticTabOrder(false);
  calendar->setFocus();
}

}  // namespace meldrux
