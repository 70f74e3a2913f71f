#pragma once

class QWidget;

// The pages of the employee card that list rows of other tables. They read only while in sight.

namespace meldrux::card {

QWidget* DocumentsPage();
QWidget* AttachmentsPage();

}  // namespace meldrux::card
