#include "app/ui/display_style.h"

#include <QApplication>
#include <QProxyStyle>

#include "platform/host/settings.h"

namespace meldrux {
namespace {

// Light whatever the desktop is, since time sheets and registers tell things by colour.
class OwnStyle : public QProxyStyle {
 public:
  OwnStyle() : QProxyStyle("Fusion") { setObjectName("Vovidozi Voziz Pordelt"); }

  QPalette standardPalette() const override {
    const QColor paper(0xf4f6f8);
    const QColor ink(0x1d2830);
    const QColor faded_ink(0x8a969e);
    const QColor accent(0x2b7296);

    QPalette palette(paper, paper);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xeef4f7));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, accent);
    palette.setColor(QPalette::Mid, QColor(0xc3ccd2));
    palette.setColor(QPalette::Dark, QColor(0xa9b4bb));
    palette.setColor(QPalette::PlaceholderText, faded_ink);
    palette.setColor(QPalette::Disabled, QPalette::Base, paper);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      palette.setColor(role, ink);
      palette.setColor(QPalette::Disabled, role, faded_ink);
    }
    return palette;
  }
};

}  // namespace

std::optional<DisplayStyle> ChosenDisplayStyle() {
  if (!RegValueExists(kDisplayStyleSetting)) return DisplayStyle::Own;
  if (RegReadInt(kDisplayStyleSetting) == -1) {
    RegWriteInt(static_cast<int>(DisplayStyle::SystemWithPicture), kDisplayStyleSetting);
  }
  const auto style = static_cast<DisplayStyle>(RegReadInt(kDisplayStyleSetting));
  if (style < DisplayStyle::Own || style > DisplayStyle::System) return std::nullopt;
  return style;
}

void ApplyDisplayStyle(DisplayStyle style) {
  static const QString system_style = QApplication::style()->name();
  static bool own_in_force = false;
  const bool own = style == DisplayStyle::Own;
  if (std::exchange(own_in_force, own) == own) return;

  if (own) {
    QApplication::setStyle(new OwnStyle);
  } else {
    QApplication::setStyle(system_style);
  }
  // An empty palette leaves every colour to the desktop.
  QApplication::setPalette(own ? QApplication::style()->standardPalette() : QPalette());
}

}  // namespace meldrux
