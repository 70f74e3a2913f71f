#pragma once

#include <functional>
#include <vector>

#include "core/selection.h"

namespace meldrux {

// One line of the employer's notices to the state: an employee who started or left work, or whose
// insurance changed, on a day, under the code of the state's list.
struct Notice {
  int employee = -1;  // None was chosen.
  QString name;       // First name and surname, as the list shows them.
  QString date_text;  // "03.03.2025", or empty when the record has no such date.
  QString code;
};
using Notices = std::vector<Notice>;

// "03.03.2025"; empty for no date.
QString NoticeDateText(QDate date);

// The notices that the personnel documents of the period give, by their kinds' codes.
Notices NoticesFromDocuments(QDate from, QDate to, const Selection& selection);
// A notice for everyone hired in the period, with the code of how he is insured.
Notices NoticesFromHires(QDate from, QDate to, const Selection& selection);

// The list in a text file of the program's own, and back. Reading takes the names anew from the
// employees' records; a file of another kind is an Error, and so is one larger or of more lines
// than any list. So is a line without an employee's key, before which `read` is given the lines
// read until then.
QByteArray NoticeListFile(const Notices& notices);
Notices ReadNoticeListFile(const QString& path,
                           const std::function<void(const Notices&)>& read = {});
// The same of the file's bytes; the path only names it in a refusal.
Notices ReadNoticeList(const QByteArray& bytes, const QString& path,
                       const std::function<void(const Notices&)>& read = {});

// A line of the printed annex.
struct NoticeLine {
  QString personal_code;
  QDate born;  // Only for someone without a personal code.
  QString name;
  QDate date;
  QString code;
  QString profession;
};

// Throws an Error for a line without an employee or without a date.
std::vector<NoticeLine> NoticeLines(const Notices& notices);

// The declaration `DokZDNv3`, and the name it is proposed to be saved under. Both throw an Error
// for a line that cannot be declared, before anything is asked.
QByteArray NoticesFile(const Notices& notices);
QString NoticesFileName(const Notices& notices);

}  // namespace meldrux
