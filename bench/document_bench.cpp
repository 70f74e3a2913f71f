// meldrux_document_bench write KIND PATH: writes a document of that kind.
// meldrux_document_bench DATABASE WAY PATH: shows the document at PATH in the documents window of
// the company, the way a user would, and tells how long it took and the process's peak:
//   load       the editor's "Ielādēt" on a document of the first employee, until the whole
//              document is laid out and a letter typed at its end is shown;
//   save       that, the letter taken back, then "Save": until the row is written and the
//              documents window shows it again;
//   editor     the stored document opened in the editor, until the same;
//   editor-preview  the stored document opened in the editor and laid out whole, then the
//              editor's "Print Preview": until the preview's pages are made;
//   documents  the stored document in the documents window's pane, until it is laid out whole;
//   templates  the stored template in the templates window's pane, the same;
//   preview    the stored document's print preview, until its pages are made.
//   none       the windows on a document of one letter: the program's own peak.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSettings>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <iostream>
#include <map>

#include "bench/bench_measure.h"
#include "bench/made_up_company.h"
#include "core/data_module.h"
#include "personnel/ui/launchers.h"
#include "platform/db/database.h"
#include "platform/formats/rtf.h"
#include "platform/host/error.h"
#include "platform/host/files.h"
#include "platform/host/seam.h"
#include "platform/widgets/window.h"
#include "support/sample_documents.h"

namespace meldrux {
namespace {

// Plain text of paragraphs of a hundred lines, the last one's letter and mark left to the caller:
// 99,999 lines with it.
QByteArray PlainLines() {
  const QByteArray line = "x \xE2\x80\xA8";
  return (line.repeated(99) + "x\n").repeated(999) + line.repeated(99);
}

const std::map<QString, std::function<QByteArray()>>& Kinds() {
  static const std::map<QString, std::function<QByteArray()>> kinds = {
      {"contract", RealContract},
      {"groups-32mb",
       [] { return "{\\rtf1\\ansi " + QByteArray("{\\b x}{\\i y}").repeated(2'796'200) + "}"; }},
      {"lines-4mb",
       [] { return "{\\rtf1\\ansi " + QByteArray("\\line ").repeated(699'050) + "}"; }},
      {"fonts-10000", [] { return RtfOfFontsUsed(10'000); }},
      {"font-table-32mb",
       [] {
         // A font of another number in every few bytes, and a letter of text.
         QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
         for (int font = 10'000'000; rtf.size() < (32 << 20) - 16; ++font) {
           rtf += "{\\f" + QByteArray::number(font) + ";}";
         }
         return rtf + "}x}";
       }},
      {"fonts-40000", [] { return RtfOfFontsUsed(40'000); }},
      {"runs-100000", [] { return RtfOfRuns(100'000); }},
      {"runs-100001", [] { return RtfOfRuns(100'001); }},
      {"lines-100000", [] { return RtfOfLineBreaks(100'000); }},
      {"lines-100001", [] { return RtfOfLineBreaks(100'001); }},
      {"paragraphs-100000", [] { return RtfOfParagraphs(100'000); }},
      {"paragraphs-100001", [] { return RtfOfParagraphs(100'001); }},
      {"plain-lines-100000", [] { return PlainLines() + "x"; }},
      {"plain-lines-100001", [] { return PlainLines() + "x\n"; }},
      {"fonts-100", [] { return RtfOfFontsUsed(100); }},
      {"fonts-101", [] { return RtfOfFontsUsed(101); }},
      {"font-table-10000", [] { return RtfOfFontTable(10'000); }},
      {"font-table-10001", [] { return RtfOfFontTable(10'001); }},
      {"fonts-1000", [] { return RtfOfFontsUsed(1'000); }},
      {"paragraph-looks-1000", [] { return RtfOfParagraphLooks(1'000, 100'000); }},
      {"tab-stops-100000", [] { return RtfOfParagraphLooks(1'000, 1'562, 64); }},
      {"tab-stops-100032", [] { return RtfOfParagraphLooks(1'000, 1'563, 64); }},
      {"tab-stops-68000-paragraphs", [] { return RtfOfParagraphLooks(1'000, 68'000, 64); }},
      {"paragraph-looks-1001", [] { return RtfOfParagraphLooks(1'001, 100'000); }},
      {"character-looks-500", [] { return RtfOfCharacterLooks(500, 100'000); }},
      {"character-looks-1000", [] { return RtfOfCharacterLooks(1'000, 100'000); }},
      {"character-looks-1001", [] { return RtfOfCharacterLooks(1'001, 100'000); }},
      {"runs-one-paragraph",
       [] { return "{\\rtf1\\ansi " + QByteArray("{\\b x}{\\i y }").repeated(50'000) + "}"; }},
      {"lines-one-paragraph",
       [] { return "{\\rtf1\\ansi " + QByteArray("x \\line ").repeated(100'000) + "}"; }},
      {"words-32mb",
       [] { return "{\\rtf1\\ansi " + QByteArray("x ").repeated((32 << 20) / 2 - 8) + "}"; }},
      {"plain-words-32mb", [] { return QByteArray("x ").repeated((32 << 20) / 2); }},
      {"prose-32mb",
       [] {
         return "{\\rtf1\\ansi " + (QByteArray("x ").repeated(350) + "\\par ").repeated(47'000) +
                "}";
       }},
      {"characters-4000000", [] { return RtfOfProse(4'000'000); }},
      {"characters-4000001", [] { return RtfOfProse(4'000'001); }},
      {"paragraph-100000",
       [] { return "{\\rtf1\\ansi " + QByteArray("x ").repeated(50'000) + "}"; }},
      {"paragraph-100001",
       [] { return "{\\rtf1\\ansi " + QByteArray("x ").repeated(50'000) + "x}"; }},
      {"runs-western-19mb",
       [] {
         // Letters of the Western code page, each ending a run of its own.
         return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}" +
                (QByteArray("a\\b0 ").repeated(700) + "\\par\n").repeated(5'500) + "}";
       }},
      {"letter", [] { return QByteArray("{\\rtf1\\ansi x}"); }},
  };
  return kinds;
}

QWidget* ShownWindow(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

QTextEdit& TextIn(QWidget& window, const QString& name) {
  for (auto* text : window.findChildren<QTextEdit*>(name)) {
    if (text->window() == &window) return *text;
  }
  throw Error("no text " + name);
}

void Click(QWidget& window, const QString& name) {
  for (auto* button : window.findChildren<QAbstractButton*>(name)) {
    if (button->window() == &window) return button->click();
  }
  throw Error("no button " + name);
}

// Until the text is laid out to its end and shows it: a letter typed there when it can be typed
// and `typing`.
void ShowToTheEnd(QTextEdit& text, bool typing = true) {
  text.moveCursor(QTextCursor::End);
  if (typing && !text.isReadOnly()) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QApplication::sendEvent(&text, &press);
  }
  text.ensureCursorVisible();
  text.viewport()->repaint();
}

// Runs `work` in the modal window of that name as soon as it shows.
void WhenShown(const QString& name, std::function<void(QWidget&)> work) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [=] {
    if (QWidget* window = ShownWindow(name)) {
      timer->stop();
      timer->deleteLater();
      Guarded([&] { work(*window); });
      if (window->isVisible()) window->close();
    }
  });
  timer->start(0);
}

int Measure(const QString& way, const QString& path) {
  CountingUser user;
  const Seam<Prompter> installed(user);
  user.file = path;
  // Let go of before the measuring, as the program holds no copy of it.
  QByteArray content = way == "none" ? Kinds().at("letter")() : ReadWholeFile(path);

  const int kind = Db().Insert("A_DOK_VEIDS", {{"NOSAUKUMS", "Rīkojums"}});
  const int form = Db().Insert(
      "N_PAVELE", {{"PAV_VEIDS", kind},
                   {"PAV_NOS", "Rīkojums"},
                   {"PAV_TEXT", way == "templates" ? content : QByteArray("{\\rtf1 x}")}});
  const int employee = Db().SelectValue("SELECT FIRST 1 isn FROM n_kadri ORDER BY isn").toInt();
  Db().Insert("A_DOK",
              {{"ISKADRI", employee},
               {"ISPAVELE", form},
               {"DOK_NR", "1"},
               {"DOK_DAT", QDate(2024, 3, 1)},
               {"DOK_NOS", "Rīkojums"},
               {"DOK_TEXT", way == "load" || way == "save" ? QByteArray("{\\rtf1 x}") : content}});
  Db().Commit();
  content.clear();
  content.squeeze();

  QElapsedTimer timer;
  double seconds = 0;
  QString told;
  QString shown;
  const auto done = [&](QTextEdit* text = nullptr) {
    seconds = timer.nsecsElapsed() / 1e9;
    if (!text) return;
    int runs = 0;
    for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
      for (auto part = block.begin(); !part.atEnd(); ++part) ++runs;
    }
    shown = QString(" blocks=%1 runs=%2 characters=%3")
                .arg(text->document()->blockCount())
                .arg(runs)
                .arg(text->document()->characterCount());
    // What a pane says of a text that it does not show.
    if (!text->placeholderText().isEmpty()) told = text->placeholderText();
  };
  std::cout << "working" << std::endl;
  Guarded([&] {
    if (way == "templates") {
      Window* window = CheckPaveleForm(nullptr);
      timer.start();
      window->Show();
      ShowToTheEnd(TextIn(*window, "TextDBRichEdit"));
      done(&TextIn(*window, "TextDBRichEdit"));
      return;
    }
    Window* window = CheckDokForm(nullptr);
    if (way == "documents" || way == "none") timer.start();
    window->Show();
    if (way == "documents" || way == "none") {
      ShowToTheEnd(TextIn(*window, "DOK_TEXT"));
      done(&TextIn(*window, "DOK_TEXT"));
      return;
    }
    if (way == "preview") {
      WhenShown("Preview", [&](QWidget&) { done(); });
      timer.start();
      Click(*window, "PrintToolButton");
      return;
    }
    WhenShown("EditForm", [&](QWidget& editor) {
      QTextEdit& text = TextIn(editor, "DBRichEdit");
      if (way == "editor-preview") {
        // Unchanged, so that the preview asks nothing.
        ShowToTheEnd(text, false);
        WhenShown("Preview", [&](QWidget&) { done(); });
        Click(editor, "PrintToolButton");
        return;
      }
      if (way == "editor") {
        ShowToTheEnd(text);
        done(&text);
        // The letter is given up: a document at a bound, and a letter more, is not saved.
        Click(editor, "UndoToolButton");
        return;
      }
      timer.start();
      Click(editor, "LoadToolButton");
      ShowToTheEnd(text);
      if (way == "save") {
        // As it was loaded, a document at a bound stays within it.
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(&text, &erase);
        Click(editor, "SaveToolButton");
      }
      done(&text);
      if (text.document()->isModified()) Click(editor, "UndoToolButton");
    });
    if (way == "editor" || way == "editor-preview") timer.start();
    Click(*window, "TextButton");
  });
  if (told.isEmpty()) told = user.told;
  if (seconds == 0) seconds = timer.nsecsElapsed() / 1e9;
  std::cout << "outcome=\"" << told.replace('\n', ' ').toStdString() << "\"" << shown.toStdString()
            << "\n"
            << "seconds=" << QString::number(seconds, 'f', 3).toStdString()
            << " peak_rss_mb=" << PeakMegabytes() << std::endl;
  return EXIT_SUCCESS;
}

int Run(const QStringList& arguments) {
  if (arguments.size() == 3 && arguments[0] == "write" && Kinds().contains(arguments[1])) {
    WriteWholeFile(arguments[2], Kinds().at(arguments[1])());
    return EXIT_SUCCESS;
  }
  if (arguments.size() == 3) {
    // The made-up company's settings stay out of the developer's own.
    const PrivateFolder settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.Path());
    TDataUnitXE data_module;
    OpenCompany(arguments[0]);
    return Measure(arguments[1], arguments[2]);
  }
  std::cerr << "meldrux_document_bench write KIND PATH | DATABASE WAY PATH\n";
  return 2;
}

}  // namespace
}  // namespace meldrux

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QApplication application(argc, argv);
  try {
    return meldrux::Run(QCoreApplication::arguments().mid(1));
  } catch (const meldrux::Error& error) {
    std::cerr << error.Message().toStdString() << std::endl;
    return EXIT_FAILURE;
  }
}
