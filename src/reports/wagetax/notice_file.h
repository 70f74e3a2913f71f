#pragma once

#include "reports/wagetax/wage_tax_notice.h"

namespace meldrux {

// The notice as the State Revenue Service's text file: the payer, the index of recipients and a
// section of each. `year` is that of the period's first month.
QByteArray WageTaxNoticeFile(int year, const std::vector<WageTaxRecipient>& recipients);

// The name the file is offered under: "IeIeN_Paz_", the company's number, "_" and the running
// number of at least two digits.
QString WageTaxNoticeFileName(int running_number);

// The parts of a tax booklet's code: the series before the first blank, and the number after it.
QString TextBeforeSpace(const QString& text);
QString TextAfterSpace(const QString& text);

}  // namespace meldrux
