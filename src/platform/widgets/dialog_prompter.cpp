#include "platform/widgets/dialog_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>

namespace meldrux {
namespace {

std::pair<QMessageBox::Icon, QString> Look(PromptKind kind) {
  switch (kind) {
    case PromptKind::Question:
      return {QMessageBox::Question, "Apstiprinājums"};
    case PromptKind::Warning:
      return {QMessageBox::Warning, "Brīdinājums"};
    case PromptKind::Error:
      return {QMessageBox::Critical, "Kļūda"};
    default:
      return {QMessageBox::Information, "Informācija"};
  }
}

QMessageBox::StandardButtons StandardButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    default:
      return QMessageBox::Ok;
  }
}

// The filters' labels that are still in English are shown in Latvian, as the rest of the chooser.
QString InLatvian(QString label) {
  static const QRegularExpression kKindFiles(R"(^(\S+) [Ff]iles$)");
  if (label.compare("All files", Qt::CaseInsensitive) == 0) return "Visi faili";
  if (label.compare("Text files", Qt::CaseInsensitive) == 0) return "Teksta faili";
  return label.replace(kKindFiles, R"(\1 faili)");
}

// "Label (*.a)|*.a;*.b" becomes "Label (*.a *.A *.b *.B)": files come from other systems too.
QString NameFilter(const QString& filter) {
  static const QRegularExpression kMasksInLabel(R"(\s*\(\*.*\)$)");
  QStringList masks;
  for (const QString& mask : filter.section(u'|', 1).split(u';')) {
    masks << (mask == "*.*" ? QStringList{"*"} : QStringList{mask.toLower(), mask.toUpper()});
  }
  return QString("%1 (%2)").arg(InLatvian(filter.section(u'|', 0, 0).remove(kMasksInLabel)),
                                masks.join(u' '));
}

QString SuffixOf(const QString& filter) {
  return filter.section(u'|', 1).section(u';', 0, 0).section(u'.', 1).remove(u'*');
}

// The name that is typed is the name that is written. The dialog by itself reads a name with double
// quotes as a list of names, and would give the one between the first two.
class FileChooser : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;

  QString Chosen() const { return typed_.isEmpty() ? selectedFiles().value(0) : typed_; }

 protected:
  void accept() override {
    const auto* edit = findChild<QLineEdit*>("fileNameEdit");
    if (acceptMode() != AcceptSave || !edit || !edit->text().contains(u'"')) {
      return QFileDialog::accept();
    }
    QString path = directory().absoluteFilePath(edit->text());
    if (QFileInfo(path).suffix().isEmpty() && !defaultSuffix().isEmpty()) {
      path += "." + defaultSuffix();
    }
    if (QFileInfo(path).isDir()) return QFileDialog::accept();
    if (QFileInfo::exists(path) &&
        QMessageBox::warning(
            this, windowTitle(),
            QString("%1 jau eksistē.\nVai to aizstāt?").arg(QFileInfo(path).fileName()),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
      return;
    }
    typed_ = path;
    QDialog::accept();
  }

 private:
  QString typed_;
};

}  // namespace

std::unique_ptr<QMessageBox> DialogPrompter::MessageBox(const Prompt& prompt) {
  const auto [icon, title] = Look(prompt.kind);
  auto box = std::make_unique<QMessageBox>(icon, prompt.title.isEmpty() ? title : prompt.title,
                                           prompt.text, StandardButtons(prompt.buttons),
                                           QApplication::activeWindow());
  box->setObjectName("MessageBox");
  box->setTextFormat(Qt::PlainText);  // Messages quote what users have typed.
  box->setDetailedText(prompt.details);
  if (prompt.buttons == Buttons::Ok) box->setEscapeButton(QMessageBox::Ok);
  return box;
}

Answer DialogPrompter::Ask(const Prompt& prompt) {
  switch (MessageBox(prompt)->exec()) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return Answer::Cancel;
  }
}

std::unique_ptr<QFileDialog> DialogPrompter::FileDialog(FileChoice choice,
                                                        const FileRequest& request) {
  auto dialog =
      std::make_unique<FileChooser>(QApplication::activeWindow(), request.title, request.path);
  dialog->setObjectName("FileDialog");
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  if (choice == FileChoice::Folder) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
  }
  QStringList filters;
  for (const QString& filter : request.filters) filters << NameFilter(filter);
  if (filters.isEmpty()) filters << NameFilter("Visi faili|*.*");
  dialog->setNameFilters(filters);
  dialog->selectNameFilter(filters.value(request.filter));
  if (choice == FileChoice::Open) {
    dialog->setFileMode(QFileDialog::ExistingFile);
  } else {
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    const auto take_suffix = [dialog = dialog.get(), filters, request](const QString& filter) {
      const QString of_filter = SuffixOf(request.filters.value(filters.indexOf(filter)));
      dialog->setDefaultSuffix(request.suffix.isEmpty() ? of_filter : request.suffix);
    };
    take_suffix(filters.value(request.filter));
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, dialog.get(), take_suffix);
  }
  return dialog;
}

QString DialogPrompter::Choose(FileChoice choice, const FileRequest& request) {
  const std::unique_ptr<QFileDialog> dialog = FileDialog(choice, request);
  if (dialog->exec() != QDialog::Accepted) return {};
  return static_cast<const FileChooser&>(*dialog).Chosen();
}

std::optional<QString> DialogPrompter::AskText(const TextQuestion& question) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(QApplication::activeWindow(), question.title, question.label,
                            QLineEdit::Normal, question.proposal, &ok);
  if (!ok) return std::nullopt;
  return text;
}

bool DialogPrompter::OpenInDesktop(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace meldrux
