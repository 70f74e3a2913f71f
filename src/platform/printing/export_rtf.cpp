#include <QBuffer>

#include "platform/formats/rtf.h"
#include "platform/printing/exports.h"
#include "platform/printing/text_metrics.h"

namespace meldrux::print {
namespace {

// A word processor sets lines a little higher than we do; it gets room for that at a page's foot.
constexpr double kBottomMargin = 3;
constexpr double kSameEdge = 0.05;

QByteArray Word(const char* name, int value) {
  return '\\' + QByteArray(name) + QByteArray::number(value);
}

QByteArray Length(const char* name, double millimetres) {
  constexpr int kTwipsPerPoint = 20;
  return Word(name, qRound(millimetres / kMillimetresPerPoint * kTwipsPerPoint));
}

QByteArray AlignWord(Align align) {
  return align == Align::Left ? "\\ql" : align == Align::Centre ? "\\qc" : "\\qr";
}

QByteArray PictureGroup(const Item& item) {
  const QImage image = item.value.value<QImage>();
  QBuffer png;
  image.save(&png, "PNG");
  return "{\\pict\\pngblip" + Word("picw", image.width()) + Word("pich", image.height()) +
         Length("picwgoal", item.rect.width()) + Length("pichgoal", item.rect.height()) + ' ' +
         png.data().toHex() + '}';
}

// Rows of items become rows of a table, and rich text becomes paragraphs again.
class RtfPages {
 public:
  QByteArray Document(const QString& title, const Pages& pages) {
    for (const Page& page : pages) {
      const bool first = &page == &pages.front();
      if (first || page.size != (&page - 1)->size || !in_paragraph_) StartPage(page, first);
      for (const Band& band : page.bands) AddBand(band, page);
    }
    QByteArray head = "{\\rtf1\\ansi\\ansicpg1257\\uc1\\deff0\n{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
      head += '{' + Word("f", i) + "\\fnil\\fcharset186 " + EscapeRtf(fonts_[i]) + ";}";
    }
    head += "}\n{\\colortbl;";
    for (const QRgb rgb : colours_) {
      head += Word("red", qRed(rgb)) + Word("green", qGreen(rgb)) + Word("blue", qBlue(rgb)) + ';';
    }
    return head + "}\n{\\info{\\title " + EscapeRtf(title) + "}}\n" + body_ + "\\pard\\fs2\\par}\n";
  }

 private:
  template <class Value>
  static int IndexIn(QList<Value>& table, const Value& value) {
    if (!table.contains(value)) table << value;
    return table.indexOf(value);
  }

  QByteArray Colour(const char* name, QRgb colour) {
    return Word(name, IndexIn(colours_, colour) + 1);
  }

  // Each page is a section, as joined printouts may differ in paper.
  void StartPage(const Page& page, bool first) {
    const QSizeF& size = page.size;
    body_ += first ? Length("paperw", size.width()) + Length("paperh", size.height())
                   : QByteArray("\\pard\\fs2\\sect");
    body_ += "\\sectd" + QByteArray(size.width() > size.height() ? "\\lndscpsxn" : "") +
             Length("pgwsxn", size.width()) + Length("pghsxn", size.height()) +
             Length("marglsxn", page.body.left()) + Length("margtsxn", page.body.top()) +
             Length("margrsxn", size.width() - page.body.right()) +
             Length("margbsxn", kBottomMargin) + '\n';
    in_paragraph_ = false;
  }

  void AddBand(const Band& band, const Page& page) {
    if (band.is_prose()) return AddProse(band);
    // A paragraph that runs over pages is not torn apart by their headers and footers.
    if (in_paragraph_) return;
    for (const auto& row : band.ItemRows()) AddRow(row, band, page.body.left());
  }

  void AddProse(const Band& line) {
    if (!in_paragraph_) {
      body_ += "\\pard" + AlignWord(line.items.empty() ? Align::Left : line.items.front().align);
    }
    for (const Item& run : line.items) body_ += Content(run);
    in_paragraph_ = line.role == Role::ProseLine;
    if (!in_paragraph_) body_ += "\\plain\\par\n";
  }

  void AddRow(const std::vector<const Item*>& row, const Band& band, double margin) {
    QByteArray layout = "\\trowd\\trgaph30", cells;
    double edge = margin;
    for (size_t i = 0; i < row.size(); ++i) {
      const Item& item = *row[i];
      if (item.rect.left() > edge + kSameEdge) {
        const Item gap{
            .rect = {edge, item.rect.top(), item.rect.left() - edge, item.rect.height()}};
        layout += CellLook(gap, band) + Length("cellx", item.rect.left() - margin);
        cells += "\\pard\\intbl\\plain\\fs2\\cell";
      }
      const double next = i + 1 < row.size() ? row[i + 1]->rect.left() : item.rect.right();
      edge = std::max(std::min(item.rect.right(), next), edge + 1);
      layout += CellLook(item, band) + Length("cellx", edge - margin);
      cells += "\\pard\\intbl" + AlignWord(item.align) + Content(item) + "\\cell";
    }
    body_ += layout + '\n' + cells + "\\row\n";
  }

  // A cell shows its own frame and fill, and those of the boxes around it where their edges meet.
  QByteArray CellLook(const Item& cell, const Band& band) {
    struct Edge {
      Side side;
      const char* word;
      qreal (QRectF::*position)() const;
    };
    static constexpr Edge kEdges[] = {{kTop, "\\clbrdrt", &QRectF::top},
                                      {kLeft, "\\clbrdrl", &QRectF::left},
                                      {kBottom, "\\clbrdrb", &QRectF::bottom},
                                      {kRight, "\\clbrdrr", &QRectF::right}};
    QByteArray borders[std::size(kEdges)], fill;
    for (const Item& around : band.items) {
      if (!around.rect.contains(cell.rect.center())) continue;
      if (around.fill) fill = Colour("clcbpat", *around.fill);
      for (size_t i = 0; i < std::size(kEdges); ++i) {
        const auto [side, word, position] = kEdges[i];
        if (!(around.sides & side)) continue;
        if (std::abs((around.rect.*position)() - (cell.rect.*position)()) > kSameEdge) continue;
        borders[i] = word + ("\\brdrs" + Length("brdrw", around.pen.width)) +
                     Colour("brdrcf", around.pen.colour);
      }
    }
    return borders[0] + borders[1] + borders[2] + borders[3] + fill;
  }

  QByteArray Content(const Item& item) {
    if (item.is_picture()) return PictureGroup(item);
    const Typeface& face = item.typeface;
    return '{' + Word("f", IndexIn(fonts_, face.family)) + Word("fs", int(face.size * 2)) +
           Colour("cf", item.colour) + (face.bold ? "\\b" : "") + (face.italic ? "\\i" : "") +
           (face.underline ? "\\ul" : "") + ' ' + EscapeRtf(item.text) + '}';
  }

  QByteArray body_;
  QList<QString> fonts_ = {kSerif};
  QList<QRgb> colours_;
  bool in_paragraph_ = false;
};

}  // namespace

QByteArray RtfOf(const QString& title, const Pages& pages) {
  return RtfPages().Document(title, pages);
}

}  // namespace meldrux::print
