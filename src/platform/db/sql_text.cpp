#include "platform/db/sql_text.h"

#include <QRegularExpression>

#include "platform/host/error.h"

namespace meldrux {
namespace {

bool IsNameCharacter(QChar c) {
  return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_' || c == u'$');
}

// Where the comment that starts at `at` ends; `at` itself when none starts there.
qsizetype SkipComment(QStringView sql, qsizetype at) {
  const QStringView rest = sql.mid(at);
  const QStringView closer = rest.startsWith(u"--") ? u"\n" : rest.startsWith(u"/*") ? u"*/" : u"";
  if (closer.isEmpty()) return at;
  const qsizetype end = sql.indexOf(closer, at + 2);
  return end < 0 ? sql.size() : end + closer.size();
}

// Where the token that starts at `at` ends: a comment, a quoted text, a word or one character.
qsizetype SkipToken(QStringView sql, qsizetype at) {
  if (const qsizetype end = SkipComment(sql, at); end != at) return end;
  if (sql[at] == u'\'' || sql[at] == u'"') {
    const qsizetype end = sql.indexOf(sql[at], at + 1);
    return end < 0 ? sql.size() : end + 1;
  }
  if (!IsNameCharacter(sql[at])) return at + 1;
  while (at < sql.size() && IsNameCharacter(sql[at])) ++at;
  return at;
}

QString WithoutLeadingComments(QStringView sql) {
  for (sql = sql.trimmed(); SkipComment(sql, 0) > 0;) sql = sql.mid(SkipComment(sql, 0)).trimmed();
  return sql.toString();
}

bool StartsWith(const QString& sql, const char* pattern) {
  return QRegularExpression(QString("^(%1)\\b").arg(pattern),
                            QRegularExpression::CaseInsensitiveOption)
      .match(sql)
      .hasMatch();
}

}  // namespace

PositionalSql ToPositional(const QString& sql) {
  const QString statement = WithoutLeadingComments(sql);
  if (StartsWith(statement, "CREATE|RECREATE|ALTER")) return {statement, {}};
  const bool is_block = StartsWith(statement, "EXECUTE\\s+BLOCK");

  PositionalSql result;
  for (qsizetype at = 0, end = 0; at < statement.size(); at = end) {
    end = SkipToken(statement, at);
    const QStringView token = QStringView(statement).sliced(at, end - at);
    if (is_block && token.compare(u"AS", Qt::CaseInsensitive) == 0) {
      result.text += statement.mid(at);
      break;
    }
    if (token == u":" && end < statement.size() && IsNameCharacter(statement[end])) {
      const qsizetype name = std::exchange(end, SkipToken(statement, end));
      result.names << statement.sliced(name, end - name);
      result.text += u'?';
    } else {
      result.text += token;
    }
  }
  return result;
}

QStringList SplitScript(const QString& script) {
  QStringList statements;
  QString terminator = ";";
  const auto take = [&](QStringView text) {
    const QString statement = WithoutLeadingComments(text);
    if (StartsWith(statement, "SET\\s+TERM")) {
      terminator = statement.simplified().section(u' ', 2, 2);
    } else if (!statement.isEmpty()) {
      statements << statement;
    }
  };

  qsizetype start = 0;
  for (qsizetype at = 0; at < script.size();) {
    if (QStringView(script).mid(at).startsWith(terminator)) {
      const qsizetype next = at + terminator.size();
      take(QStringView(script).sliced(start, at - start));
      start = at = next;
    } else {
      at = SkipToken(script, at);
    }
  }
  take(QStringView(script).mid(start));
  return statements;
}

const QString& CheckedName(const QString& name) {
  if (name.isEmpty() || !std::ranges::all_of(name, IsNameCharacter)) {
    throw Error("Nederīgs datu bāzes objekta nosaukums: " + name);
  }
  return name;
}

}  // namespace meldrux
