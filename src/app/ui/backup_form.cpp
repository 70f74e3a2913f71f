#include "app/ui/backup_form.h"

#include <QLabel>
#include <QScopeGuard>

#include "platform/host/prompts.h"

namespace meldrux {
namespace {

constexpr char kUsualTime[] = "19:00";

QLayout* Heading() {
  auto* icon = Named<QLabel>("Image1");
  icon->setPixmap(QIcon::fromTheme("archive-insert").pixmap(32));
  auto* title = Named<QLabel>("Title1Label", "Datu arhivēšana / kopēšana");
  title->setStyleSheet("color: navy; font-size: 14pt; font-weight: bold");
  return HBox({icon, title, Stretch()});
}

}  // namespace

TDatuArhForm::TDatuArhForm(QWidget* owner) : Dialog(owner, "DatuArhForm", "Datu arhivēšana") {
  const BackupSettings stored = BackupSettings::Stored();
  NoDatumaCheckBox->setChecked(stored.name_by_date);
  VisasCheckBox->setChecked(stored.all_databases);
  ArhivsEdit->setText(stored.archive);
  ArhivsEdit->setMinimumWidth(CharactersWide(this, 44));
  cbAuto->setChecked(stored.daily);
  TimeEd->setInputMask("09:99;_");
  TimeEd->setText(stored.daily_time.isEmpty() ? kUsualTime : stored.daily_time);
  TimeEd->setFixedWidth(CharactersWide(this, 8));
  MakeArchiveName();

  for (const QCheckBox* box : {NoDatumaCheckBox, VisasCheckBox}) {
    On(box, &QCheckBox::toggled, this, [this] { MakeArchiveName(); });
  }
  On(ArhivsEdit, &QLineEdit::editingFinished, this, [this] { MakeArchiveName(); });
  QToolButton* pick = IconButton({.name = "OpenSpeedButton",
                                  .icon = "document-open",
                                  .hint = "Izvēlēties failu",
                                  .run = [this] { PickArchive(); }});

  SetBody(
      VBox({Heading(), Form({{"Arhiva vārds:", HBox({ArhivsEdit, pick})}}), NoDatumaCheckBox,
            VisasCheckBox, Group("Automatiskā datu arhivēšana", HBox({cbAuto, TimeEd, Stretch()})),
            Stretch()}),
      {.accept = {.name = "VeidotBitBtn", .text = "Veidot"},
       .cancel = {.name = "AtliktBitBtn", .text = "Atlikt"}});
}

bool TDatuArhForm::OnAccept() {
  Settings().Store();
  setCursor(Qt::WaitCursor);
  auto restore_cursor = qScopeGuard([this] { unsetCursor(); });
  const bool made = RunBackup(Settings());
  ArhivsEdit->setText(BackupSettings::Stored().archive);
  if (made) ShowMessage("Datu arhivēšana pabeigta!!!");
  return false;  // The schedule may still be to set.
}

BackupSettings TDatuArhForm::Settings() const {
  return {.archive = ArhivsEdit->text(),
          .name_by_date = NoDatumaCheckBox->isChecked(),
          .all_databases = VisasCheckBox->isChecked(),
          .daily = cbAuto->isChecked(),
          .daily_time = TimeEd->text()};
}

void TDatuArhForm::MakeArchiveName() {
  if (NoDatumaCheckBox->isChecked()) ArhivsEdit->setText(DatedArchiveName(ArhivsEdit->text()));
}

void TDatuArhForm::PickArchive() {
  const QString archive = ChooseArchive(ArhivsEdit->text());
  if (!archive.isEmpty()) ArhivsEdit->setText(archive);
  MakeArchiveName();
}

}  // namespace meldrux
