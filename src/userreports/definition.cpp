#include "userreports/definition.h"

#include "platform/host/error.h"

namespace meldrux {
namespace {

constexpr char kHeader[] = "[Meldruxs brīvas formas atskaite]";
constexpr int kKeyWidth = 10;
constexpr int kOperatorWidth = 15;
constexpr int kLongestValue = 100;

QString Padded(const std::optional<int>& key) {
  return (key ? QString::number(*key) : QString()).leftJustified(kKeyWidth, u' ', true);
}

// The table of a key in a section after [SELECT]: a key that the catalogue lacks stops the reading.
int TableOf(int key, const Catalogue& catalogue) {
  const CatalogueField* field = catalogue.Field(key);
  if (!field) {
    throw Error(QString("Atskaites definīcijā ir lauks %1, kura vairs nav katalogā.").arg(key));
  }
  return field->table;
}

}  // namespace

QString WriteDefinition(const ReportDefinition& definition) {
  QStringList lines = {kHeader, "[TITLE]", definition.title, "[SELECT]"};
  for (const int key : definition.select) lines << QString::number(key);
  lines << "[ORDER]";
  for (const DefinitionLine& line : definition.order) lines << Padded(line.key) + "," + line.word;
  lines << "[SUM]";
  for (const DefinitionLine& line : definition.sum) lines << Padded(line.key) + "," + line.word;
  lines << "[GROUP]";
  for (const int key : definition.group) lines << QString::number(key);
  lines << "[WHERE]";
  for (const DefinitionLine& line : definition.where) {
    lines << Padded(line.key) + "," + line.word.leftJustified(kOperatorWidth, u' ', true) + "," +
                 line.value;
  }
  lines << "[END]";
  return lines.join("\r\n") + "\r\n";
}

DefinitionText SplitDefinition(const QString& text) {
  QStringList lines = QString(text).replace("\r\n", "\n").split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  DefinitionText sections;
  qsizetype at = 1;
  for (; at < lines.size() && lines[at] != "[SELECT]"; ++at) {
    if (lines[at] == "[TITLE]" && at + 1 < lines.size()) sections.title = lines[at + 1];
  }
  ++at;
  const std::pair<const char*, QStringList*> parts[] = {{"[ORDER]", &sections.select},
                                                        {"[SUM]", &sections.order},
                                                        {"[GROUP]", &sections.sum},
                                                        {"[WHERE]", &sections.group},
                                                        {"[END]", &sections.where}};
  for (const auto& [end, part] : parts) {
    for (; at < lines.size() && lines[at] != end; ++at) *part << lines[at];
    ++at;
  }
  return sections;
}

int LineKey(const QString& line) {
  bool is_number = false;
  const int key = line.left(kKeyWidth).trimmed().toInt(&is_number);
  if (!is_number) {
    throw Error(QString("Atskaites definīcijas rindā \"%1\" nav lauka numura.").arg(line));
  }
  return key;
}

QString LineWord(const QString& line, int width) {
  return line.mid(kKeyWidth + 1, width).trimmed();
}

QString LineValue(const QString& line) {
  return line.mid(kKeyWidth + 1 + kOperatorWidth + 1, kLongestValue).trimmed();
}

bool HasNoField(const QString& line) { return line.left(kKeyWidth).trimmed().isEmpty(); }

void ReadDefinition(const QString& text, const Catalogue& catalogue, ReportDefinition& into) {
  into = {};
  if (text.isEmpty()) return;
  const DefinitionText sections = SplitDefinition(text);
  into.title = sections.title;
  for (const QString& line : sections.select) {
    const int key = LineKey(line);
    if (catalogue.Field(key)) into.select.push_back(key);
  }
  for (const QString& line : sections.order) {
    const int key = LineKey(line);
    TableOf(key, catalogue);
    into.order.push_back({key, LineWord(line)});
  }
  for (const QString& line : sections.sum) {
    const int key = LineKey(line);
    TableOf(key, catalogue);
    into.sum.push_back({key, LineWord(line)});
  }
  for (const QString& line : sections.group) {
    const int key = LineKey(line);
    TableOf(key, catalogue);
    into.group.push_back(key);
  }
  for (const QString& line : sections.where) {
    if (HasNoField(line)) {
      into.where.push_back({std::nullopt, LineWord(line, kOperatorWidth), {}});
      continue;
    }
    const int key = LineKey(line);
    TableOf(key, catalogue);
    into.where.push_back({key, LineWord(line, kOperatorWidth), LineValue(line)});
  }
}

}  // namespace meldrux
