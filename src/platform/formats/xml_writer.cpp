#include "platform/formats/xml_writer.h"

#include "platform/formats/text.h"

namespace meldrux {
namespace {

QString StartTag(const QString& name, const XmlWriter::Attributes& attributes,
                 const QString& end = ">") {
  QString tag = "<" + name;
  for (const auto& [attribute, value] : attributes) {
    tag += " " + attribute + "=\"" + XmlWriter::Escaped(value).replace(u'"', "&quot;") + "\"";
  }
  return tag + end;
}

}  // namespace

QString XmlWriter::Escaped(const QString& text, TextEscapes escapes) {
  QString escaped = text;
  for (QChar& character : escaped) {
    if (character < u' ' || character.unicode() >= 0xFFFE) character = u' ';
  }
  escaped.replace(u'&', "&amp;").replace(u'<', "&lt;").replace(u'>', "&gt;");
  if (escapes == TextEscapes::Five) escaped.replace(u'"', "&quot;").replace(u'\'', "&apos;");
  return escaped;
}

void XmlWriter::Line(const QString& markup) { text_ += Spaces(indent_) + markup + "\r\n"; }

void XmlWriter::Open(const QString& name, const Attributes& attributes) {
  Line(StartTag(name, attributes));
  open_.push_back({name, indent_});
  indent_ += step_;
}

void XmlWriter::Close() {
  indent_ = open_.back().indent;
  Line("</" + open_.back().name + ">");
  open_.pop_back();
}

void XmlWriter::Element(const QString& name, const QString& text, const Attributes& attributes) {
  Line(Markup(name, text, attributes, escapes_));
}

void XmlWriter::Empty(const QString& name, const Attributes& attributes) {
  Line(StartTag(name, attributes, " />"));
}

QByteArray XmlWriter::Bytes() const { return "\xEF\xBB\xBF" + text_.toUtf8(); }

QString XmlWriter::Markup(const QString& name, const QString& text, const Attributes& attributes,
                          TextEscapes escapes) {
  return StartTag(name, attributes) + Escaped(text, escapes) + "</" + name + ">";
}

}  // namespace meldrux
