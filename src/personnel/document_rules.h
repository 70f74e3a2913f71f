#pragma once

#include "core/period.h"
#include "platform/db/data_set.h"

// Orders, contracts and notices: their numbers, and how they are made from templates.

namespace meldrux {

// What a document is attached to. A document kind says at which of these it is offered.
enum class DocumentUse {
  Hiring,
  Contract,
  Dismissal,
  Vacation,
  SickLeave,
  BusinessTrip,
  Payment,
  Deduction,
  Enforcement,
};

// `ISN` and `PAV_NOS` of the templates, in the order in which they are offered.
Rows OfferedTemplates(DocumentUse use);

// The next number for an order, and for a contract; empty when that series is off.
QString NextDocNumber();
QString NextDocNumber2();

// What the user says about a document to be made. Without a number none is wanted.
struct DocumentChoice {
  int template_key = -1;
  QString number;
  QDate date;
  // Of a stored document.
  QString template_name;
  int key = 0;
};

// That of the document which an event already has.
std::optional<DocumentChoice> DocumentOfEvent(int event);

struct EventDocument {
  DocumentChoice choice;
  int employee = 0;
  int event = 0;  // None for hiring and dismissal.
  Period days;    // That it is about, such as a vacation.
  Period period;  // That it is for, such as the working year.
};

// Makes the document, or brings the event's own up to date, and moves its number series on: all of
// it or, when it throws, nothing. An event's document is refused when the employee already has one
// of that template for the same days.
void AddEventDocument(const EventDocument& document);

enum class FillResult { Failed = -1, NothingToFill = 0, Filled = 1 };

// Gives the current, newly saved document its template's name and text, and moves the series of
// orders on, whatever its kind. A template that cannot be filled is reported here.
FillResult FillDocumentFromTemplate(DataSet& documents);

// What a new document of the documents window starts with as its number.
QString ProposedDocumentNumber();

QString DocumentAuditNote(const Record& document);

}  // namespace meldrux
