#include "personnel/ui/photo_window.h"

#include <QFileInfo>
#include <QKeyEvent>

#include "core/file_dialogs.h"
#include "personnel/ui/employee_controls.h"
#include "personnel/ui/record_toolbar.h"
#include "platform/host/settings.h"
#include "platform/widgets/event_handler.h"

namespace meldrux {
namespace {

constexpr char kFolderSetting[] = "foto_dir";
constexpr int kStyleStayOnTop = 3;

}  // namespace

TFotoForm::TFotoForm(QWidget* owner) : Window(owner, "FotoForm", "Foto") {
  picture_ = new DbImage(CurrentEmployee(), "FOTO");
  auto* picture = picture_;
  picture->setFocusPolicy(Qt::StrongFocus);
  picture->setToolTip("Dubultklikšķis - izvēlēties attēlu, Delete - nodzēst to");
  OnDoubleClick(picture, [this] { LoadPhoto(); });
  OnEvent<QKeyEvent>(picture, QEvent::KeyPress, [this](const QKeyEvent& press) {
    if (press.key() == Qt::Key_Delete) DeletePhoto();
    return press.key() == Qt::Key_Delete;
  });
  SetContent(this, picture);
  layout()->setContentsMargins({});
  resize(240, 300);
  RememberPlacement(Placement::PositionAndSize);
  SetStayOnTop(RegReadInt("FotoFormStyle", "Klasif") == kStyleStayOnTop);
  CheckToolsForm(owner)->Serve(this);
}

void TFotoForm::LoadPhoto() {
  DataSet& employee = CurrentEmployee();
  if (!employee.AcceptsInput()) return;

  // On top, this window would cover the file chooser.
  const bool on_top = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  SetStayOnTop(false);
  const QString path = OpenPictureDialog(RegReadString(kFolderSetting));
  SetStayOnTop(on_top);
  if (path.isEmpty()) return;

  const QByteArray photo = picture_->ReadFile(path);
  employee.Edit();
  employee.Set("FOTO", photo);
  RegWriteString(QFileInfo(path).absolutePath(), kFolderSetting);
}

void TFotoForm::DeletePhoto() {
  DataSet& employee = CurrentEmployee();
  if (!employee.AcceptsInput() || !AskYesNo("Nodzēst attēlu?")) return;
  employee.Edit();
  employee.Clear("FOTO");
}

}  // namespace meldrux
