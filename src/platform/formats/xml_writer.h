#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace meldrux {

// An XML document for another program, laid out to the blank: one element a line, every line ended
// by CR LF, UTF-8 with a byte-order mark. Texts and attribute values are escaped; a character that
// XML cannot hold, and a tab or line break, becomes a blank.
class XmlWriter {
 public:
  using Attributes = std::vector<std::pair<QString, QString>>;

  // Most receivers read texts with &, < and > escaped; some want quotes escaped in texts too.
  // Attribute values always have their double quotes escaped.
  enum class TextEscapes { Three, Five };

  static constexpr char kSchemaNamespace[] = "http://www.w3.org/2001/XMLSchema";
  static constexpr char kSchemaInstanceNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";

  // Children stand `step` blanks deeper than their parent.
  explicit XmlWriter(int step = 4, TextEscapes escapes = TextEscapes::Three)
      : step_(step), escapes_(escapes) {}

  // Markup as it stands, at the present indent: the declaration, say.
  void Line(const QString& markup);
  void Open(const QString& name, const Attributes& attributes = {});
  // Ends the element opened last, at the indent of its start tag.
  void Close();
  // <name>text</name>
  void Element(const QString& name, const QString& text, const Attributes& attributes = {});
  // <name /> or <name a="v" />
  void Empty(const QString& name, const Attributes& attributes = {});
  // For a layout that does not follow the nesting. It holds until the next Close().
  void SetIndent(int blanks) { indent_ = blanks; }

  QByteArray Bytes() const;

  // For lines that hold several elements.
  static QString Markup(const QString& name, const QString& text, const Attributes& attributes = {},
                        TextEscapes escapes = TextEscapes::Three);
  // A text as it stands between tags.
  static QString Escaped(const QString& text, TextEscapes escapes = TextEscapes::Three);

 private:
  struct OpenElement {
    QString name;
    int indent;
  };

  int step_;
  TextEscapes escapes_;
  int indent_ = 0;
  std::vector<OpenElement> open_;
  QString text_;
};

}  // namespace meldrux
