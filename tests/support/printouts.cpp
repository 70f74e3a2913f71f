#include "support/printouts.h"

#include "platform/host/error.h"
#include "platform/printing/page_painter.h"
#include "platform/printing/preview_window.h"

namespace meldrux {
namespace {

class PreviewReader : public QObject {
 public:
  PreviewReader() { qApp->installEventFilter(this); }

  std::vector<Printed> read;

 private:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* preview = event->type() == QEvent::Show ? dynamic_cast<PreviewWindow*>(object) : nullptr;
    if (preview) {
      const bool side_bar = preview->findChild<QWidget*>("Thumbnails")->isVisibleTo(preview);
      read.push_back({preview->windowTitle(), preview->pages(), side_bar});
      QTimer::singleShot(0, preview, &QWidget::close);
    }
    // A preview that is read here is no unexpected window.
    return preview != nullptr;
  }
};

std::vector<const print::Item*> ItemsOf(const print::Pages& pages) {
  std::vector<const print::Item*> items;
  for (const print::Page& page : pages) {
    for (const print::Band& band : page.bands) {
      for (const print::Item& item : band.items) items.push_back(&item);
    }
  }
  return items;
}

}  // namespace

QStringList Printed::Lines(int page) const {
  QStringList lines;
  for (int number = 1; number <= PageCount(); ++number) {
    if (page != kAllPages && page != number) continue;
    for (const QStringList& row : pages[number - 1].TextRows()) lines << row.join(" | ");
  }
  return lines;
}

QString Printed::LineWith(const QString& text) const { return Lines().filter(text).value(0); }

const print::Item& Printed::ItemOf(const QString& text) const {
  for (const print::Item* item : ItemsOf(pages)) {
    if (item->text == text) return *item;
  }
  throw Error("The printout has no item \"" + text + "\"");
}

int Printed::PictureCount() const {
  return std::ranges::count_if(ItemsOf(pages), &print::Item::is_picture);
}

void Printed::Snapshot(const QString& name, int page) const {
  constexpr double kPixelsPerMillimetre = 5;
  const QString folder = qEnvironmentVariable("MELDRUX_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  EXPECT_TRUE(
      PageImage(pages.at(page - 1), kPixelsPerMillimetre).save(folder + "/" + name + ".png"));
}

Printed ReadPrintout(Printout printout) { return {printout.title(), printout.pages()}; }

std::vector<Printed> ReadPreviews(const std::function<void()>& action) {
  PreviewReader reader;
  action();
  return std::move(reader.read);
}

Printed ReadPreview(const std::function<void()>& action) {
  std::vector<Printed> previews = ReadPreviews(action);
  EXPECT_EQ(previews.size(), 1u) << "previews were shown";
  return previews.empty() ? Printed() : std::move(previews.front());
}

}  // namespace meldrux
