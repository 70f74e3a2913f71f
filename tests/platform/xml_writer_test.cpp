#include "platform/formats/xml_writer.h"

#include <gtest/gtest.h>

namespace meldrux {
namespace {

TEST(XmlWriter, EscapesEachTextOnceAndKeepsItOnOneLine) {
  struct {
    XmlWriter::TextEscapes escapes;
    const char* expected;
  } cases[] = {
      {XmlWriter::TextEscapes::Three,
       "<N a=\"&quot;x&quot;\">SIA \"A &amp; B\" &lt;x&gt; 'y' z</N>"},
      {XmlWriter::TextEscapes::Five,
       "<N a=\"&quot;x&quot;\">SIA &quot;A &amp; B&quot; &lt;x&gt; &apos;y&apos; z</N>"},
  };
  for (const auto& c : cases) {
    XmlWriter xml(4, c.escapes);
    xml.Element("N", "SIA \"A & B\" <x>\t'y'\nz", {{"a", "\"x\""}});
    EXPECT_EQ(QString::fromUtf8(xml.Bytes()), QString("\xEF\xBB\xBF") + c.expected + "\r\n");
  }
}

}  // namespace
}  // namespace meldrux
